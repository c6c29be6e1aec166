// Presentation of the screen image: a timer looks for pixels changed since the last frame,
// uploads only their rectangle into the texture, and has it drawn as one quad over the whole
// window (stretched in full screen). Nothing changed: no upload and no frame. Where the GL
// offers a copy of part of the back buffer, a frame redraws and sends only the changed part of
// the window. When frames go out, and which are whole, is the plan's (frame_plan.h).
#include <GL/glew.h>
// glew first.
#include <GL/freeglut.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/window/frame_plan.h"
#include "platform/window/glut_backend.h"
#include "platform/window/sub_buffer.h"
#include "platform/window/window_backend.h"
#include "platform/window/x11_window_events.h"

namespace {

// Looks for changes this often.
constexpr unsigned kLookMs = 4;

// The state here is the window thread's, once per process as the window is: no test reset
// touches it.
FramePlan plan;

ScreenSnapshot snapshot;
GLuint texture = 0;
int textureWidth = 0;
int textureHeight = 0;
std::atomic<unsigned long long> framesPresented{0};

// Partial frames: the window area the changes cover (x, y from the top-left, exclusive ends).
struct WindowArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};
WindowArea damage;
bool dialogWasShown = false;

void NeedWholeFrames() {
  plan.WindowChanged(std::chrono::steady_clock::now());
  glutPostRedisplay();
}
// The window pixels that show image pixels of `r` (with a margin where stretching smooths).
WindowArea WindowAreaOf(const Rect& r) {
  const GlutWindow& w = TheWindow();
  if (w.width == textureWidth && w.height == textureHeight)
    return {r.first.x, r.first.y, r.second.x + 1, r.second.y + 1};
  const double sx = static_cast<double>(w.width) / textureWidth;
  const double sy = static_cast<double>(w.height) / textureHeight;
  return {std::max(0, static_cast<int>(std::floor(r.first.x * sx)) - 2),
          std::max(0, static_cast<int>(std::floor(r.first.y * sy)) - 2),
          std::min(w.width, static_cast<int>(std::ceil((r.second.x + 1) * sx)) + 2),
          std::min(w.height, static_cast<int>(std::ceil((r.second.y + 1) * sy)) + 2)};
}

void AddDamage(const WindowArea& area) {
  if (damage.Empty()) {
    damage = area;
    return;
  }
  damage.left = std::min(damage.left, area.left);
  damage.top = std::min(damage.top, area.top);
  damage.right = std::max(damage.right, area.right);
  damage.bottom = std::max(damage.bottom, area.bottom);
}

void Upload() {
  if (texture == 0) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // 0xAARRGGBB words are B, G, R, A bytes on this little-endian host.
  if (snapshot.resized || snapshot.width != textureWidth || snapshot.height != textureHeight) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, snapshot.width, snapshot.height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, snapshot.pixels.data());
    textureWidth = snapshot.width;
    textureHeight = snapshot.height;
  } else {
    // Only the changed rectangle, read in place from the copy.
    const Rect& r = snapshot.changed;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, snapshot.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.first.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, r.first.y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.first.x, r.first.y, r.second.x - r.first.x + 1,
                    r.second.y - r.first.y + 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    snapshot.pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  }
  GlutWindow& w = TheWindow();
  w.presentedWidth = snapshot.width;
  w.presentedHeight = snapshot.height;
  if (snapshot.resized) {
    damage = {0, 0, w.width, w.height};
  } else {
    AddDamage(WindowAreaOf(snapshot.changed));
  }
}

void OnFrameTimer(int) {
  GlutWindow& w = TheWindow();
  if (w.closed) return;
  glutTimerFunc(kLookMs, OnFrameTimer, 0);
  const auto now = std::chrono::steady_clock::now();
  if (plan.MayLook(now) && TakeScreenSnapshot(snapshot) && snapshot.width > 0 &&
      snapshot.height > 0) {
    Upload();
    glutPostRedisplay();
    plan.ImageChanged(now);
  } else if (plan.WholeFrameDue(now)) {
    glutPostRedisplay();
  }
}

// Whether this frame may redraw and send only the damaged part: what the plan allows, with
// something damaged, no dialog now or in the frame before.
bool PartialFrame(const GlutWindow& w) {
  return plan.MayBePartial(std::chrono::steady_clock::now(), w.width, w.height) &&
         !damage.Empty() && !ErrorDialogShown() && !dialogWasShown && SubBufferCopyAvailable();
}

// Draws the frame into the back buffer, all of it or only inside the scissor rectangle.
void DrawFrame(const GlutWindow& w, const WindowArea* only) {
  glViewport(0, 0, w.width, w.height);
  if (only != nullptr) {
    // GL counts rows from the bottom.
    glEnable(GL_SCISSOR_TEST);
    glScissor(only->left, w.height - only->bottom, only->right - only->left,
              only->bottom - only->top);
  }
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 1, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (texture != 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Pixels exactly in a window of the image's size; smoothed when stretched.
    const bool exact = w.width == textureWidth && w.height == textureHeight;
    const GLint filter = exact ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(0, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
  }
  if (ErrorDialogShown()) DrawErrorDialog();
  if (only != nullptr) glDisable(GL_SCISSOR_TEST);
}

void OnDisplay() {
  const GlutWindow& w = TheWindow();
  // freeglut redraws after an exposure without saying so: the exposed part needs a whole frame.
  if (XTakeExposure()) plan.WindowChanged(std::chrono::steady_clock::now());
  const bool partial = PartialFrame(w);
  const WindowArea area = damage;
  damage = {};
  dialogWasShown = ErrorDialogShown();
  bool shown = false;
  if (partial) {
    DrawFrame(w, &area);
    shown = CopySubBufferToWindow(area.left, w.height - area.bottom, area.right - area.left,
                                  area.bottom - area.top, w.width, w.height);
  }
  if (!shown) {
    DrawFrame(w, nullptr);
    glutSwapBuffers();
    ErrorDialogFrameShown();
  }
  plan.Shown(std::chrono::steady_clock::now(), !shown, w.width, w.height);
  ++framesPresented;
}

void OnReshape(int width, int height) {
  GlutWindow& w = TheWindow();
  w.width = width > 0 ? width : 1;
  w.height = height > 0 ? height : 1;
  NeedWholeFrames();
}

// Mapped, unmapped, covered or uncovered: the window's pixels may be gone.
void OnWindowStatus(int) { NeedWholeFrames(); }

}  // namespace

void InstallPresentation() {
  glutDisplayFunc(OnDisplay);
  glutReshapeFunc(OnReshape);
  glutWindowStatusFunc(OnWindowStatus);
  glutTimerFunc(kLookMs, OnFrameTimer, 0);
}

unsigned long long PresentedFrameCount() { return framesPresented; }

void WindowToImage(int x, int y, double& imageX, double& imageY) {
  const GlutWindow& w = TheWindow();
  const int imageWidth = w.presentedWidth > 0 ? w.presentedWidth : w.imageWidth;
  const int imageHeight = w.presentedHeight > 0 ? w.presentedHeight : w.imageHeight;
  imageX = static_cast<double>(x) * imageWidth / w.width;
  imageY = static_cast<double>(y) * imageHeight / w.height;
}
