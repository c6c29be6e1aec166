// The program's window requests carried out with freeglut: size, title, icon, centring, full
// screen or window, hiding, showing and the pointer.
#include <GL/freeglut.h>

#include "platform/window/glut_backend.h"
#include "platform/window/window_backend.h"
#include "platform/window/x11_calls.h"

namespace {

// Whether the window manager made the window full screen (else it was sized to the screen).
// The window thread's, once per process as the window is.
bool managerFullScreen = false;

void ApplyMode(WindowMode mode) {
  GlutWindow& w = TheWindow();
  if (mode == w.mode) return;
  w.mode = mode;
  if (mode == WindowMode::FullScreenStretched) {
    managerFullScreen = XWindowManagerDoesFullScreen();
    if (managerFullScreen) {
      // No reshape may follow: it would cancel the full screen.
      glutFullScreen();
    } else {
      // Without a window manager the window itself covers the screen.
      glutPositionWindow(0, 0);
      glutReshapeWindow(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    }
  } else {
    if (managerFullScreen) glutLeaveFullScreen();
    managerFullScreen = false;
    glutReshapeWindow(w.imageWidth, w.imageHeight);
    CentreWindow();
  }
}

void ApplySize(int width, int height) {
  GlutWindow& w = TheWindow();
  if (width <= 0 || height <= 0) return;
  w.imageWidth = width;
  w.imageHeight = height;
  if (w.mode == WindowMode::Window) glutReshapeWindow(width, height);
}

}  // namespace

void CentreWindow() {
  const GlutWindow& w = TheWindow();
  if (w.mode != WindowMode::Window) return;
  const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
  const int screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
  const int x = (screenWidth - w.imageWidth) / 2;
  const int y = (screenHeight - w.imageHeight) / 2;
  glutPositionWindow(x > 0 ? x : 0, y > 0 ? y : 0);
}

void ServeWindowRequests() {
  GlutWindow& w = TheWindow();
  for (const WindowRequest& r : TakeWindowRequests()) {
    if (w.closed) return;
    switch (r.kind) {
      case WindowRequestKind::Size:
        ApplySize(r.width, r.height);
        break;
      case WindowRequestKind::Caption:
        glutSetWindowTitle(r.caption.c_str());
        glutSetIconTitle(r.caption.c_str());
        break;
      case WindowRequestKind::Icon:
        ApplyWindowIcon();
        break;
      case WindowRequestKind::Centre:
        CentreWindow();
        break;
      case WindowRequestKind::Mode:
        ApplyMode(r.mode);
        break;
      case WindowRequestKind::Hide:
        w.hidden = true;
        glutHideWindow();
        // The keys held now are let go elsewhere, where this window never hears of it.
        LoseKeyboard();
        break;
      case WindowRequestKind::Show:
        w.hidden = false;
        glutShowWindow();
        break;
      case WindowRequestKind::Pointer:
        glutSetCursor(GLUT_CURSOR_LEFT_ARROW);
        break;
    }
  }
}
