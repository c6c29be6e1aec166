// Presentation of the screen image: a timer looks for pixels changed since the last frame,
// uploads only their rectangle into the texture, and has it drawn as one quad over the whole
// window (stretched in full screen). Nothing changed: no upload and no frame.
#include <GL/glew.h>
// glew first.
#include <GL/freeglut.h>

#include <atomic>
#include <chrono>

#include "platform/internal.h"
#include "platform/window/glut_backend.h"

namespace {

// Looks for changes this often, and presents at most one frame per frame interval (about 60
// a second, well above the 30 the program relies on): a change shows within a few
// milliseconds unless a frame has just gone out.
constexpr unsigned kLookMs = 4;
constexpr auto kFrameInterval = std::chrono::milliseconds(16);

std::chrono::steady_clock::time_point lastFrame{};

ScreenSnapshot snapshot;
GLuint texture = 0;
int textureWidth = 0;
int textureHeight = 0;
std::atomic<unsigned long long> framesPresented{0};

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
}

void OnFrameTimer(int) {
  GlutWindow& w = TheWindow();
  if (w.closed) return;
  glutTimerFunc(kLookMs, OnFrameTimer, 0);
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFrame < kFrameInterval) return;
  if (TakeScreenSnapshot(snapshot) && snapshot.width > 0 && snapshot.height > 0) {
    Upload();
    glutPostRedisplay();
    lastFrame = now;
  }
}

void OnDisplay() {
  const GlutWindow& w = TheWindow();
  glViewport(0, 0, w.width, w.height);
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
  glutSwapBuffers();
  ++framesPresented;
}

void OnReshape(int width, int height) {
  GlutWindow& w = TheWindow();
  w.width = width > 0 ? width : 1;
  w.height = height > 0 ? height : 1;
  glutPostRedisplay();
}

}  // namespace

void InstallPresentation() {
  glutDisplayFunc(OnDisplay);
  glutReshapeFunc(OnReshape);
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
