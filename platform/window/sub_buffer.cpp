// GLX_MESA_copy_sub_buffer, looked up once on the window thread with the context current. The
// copy is checked against the window's size on the server and its errors are caught: a window
// resized under it loses that one partial frame instead of ending the program.
#include "platform/window/sub_buffer.h"

#include <GL/glx.h>

#include <cstring>

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
// The window thread's, once per process as the window is: no test reset touches it.
CopySubBuffer copySubBuffer = nullptr;
bool looked = false;
bool copyFailed = false;

int NoteError(Display*, XErrorEvent*) {
  copyFailed = true;
  return 0;
}

}  // namespace

bool SubBufferCopyAvailable() {
  if (looked) return copySubBuffer != nullptr;
  looked = true;
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return false;
  const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
  if (extensions == nullptr || std::strstr(extensions, "GLX_MESA_copy_sub_buffer") == nullptr)
    return false;
  copySubBuffer = reinterpret_cast<CopySubBuffer>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
  return copySubBuffer != nullptr;
}

bool CopySubBufferToWindow(int x, int y, int width, int height, int windowWidth, int windowHeight) {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (display == nullptr || drawable == 0 || copySubBuffer == nullptr) return false;
  ::Window root = 0;
  int at[2] = {0, 0};
  unsigned size[2] = {0, 0};
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display, drawable, &root, &at[0], &at[1], &size[0], &size[1], &border, &depth) ==
          0 ||
      static_cast<int>(size[0]) != windowWidth || static_cast<int>(size[1]) != windowHeight)
    return false;
  XSync(display, False);
  copyFailed = false;
  const auto previous = XSetErrorHandler(NoteError);
  copySubBuffer(display, drawable, x, y, width, height);
  XSync(display, False);
  XSetErrorHandler(previous);
  return !copyFailed;
}
