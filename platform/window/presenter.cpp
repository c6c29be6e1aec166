// Presentation of the screen image: a frame timer copies the image when it changed, uploads it
// as a texture and has it drawn as one quad over the whole window (stretched in full screen).
#include <GL/glew.h>
// glew first.
#include <GL/freeglut.h>

#include <atomic>

#include "platform/internal.h"
#include "platform/window/glut_backend.h"

namespace {

// About 60 frames a second: well above the 30 the program relies on, and a changed screen
// shows within one frame.
constexpr unsigned kFrameMs = 16;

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
  if (snapshot.width != textureWidth || snapshot.height != textureHeight) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, snapshot.width, snapshot.height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, snapshot.pixels.data());
    textureWidth = snapshot.width;
    textureHeight = snapshot.height;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, snapshot.width, snapshot.height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, snapshot.pixels.data());
  }
  GlutWindow& w = TheWindow();
  w.presentedWidth = snapshot.width;
  w.presentedHeight = snapshot.height;
}

void OnFrameTimer(int) {
  GlutWindow& w = TheWindow();
  if (w.closed) return;
  glutTimerFunc(kFrameMs, OnFrameTimer, 0);
  if (TakeScreenSnapshot(snapshot) && snapshot.width > 0 && snapshot.height > 0) {
    Upload();
    glutPostRedisplay();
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
  glutTimerFunc(kFrameMs, OnFrameTimer, 0);
}

unsigned long long PresentedFrameCount() { return framesPresented; }

void WindowToImage(int x, int y, double& imageX, double& imageY) {
  const GlutWindow& w = TheWindow();
  const int imageWidth = w.presentedWidth > 0 ? w.presentedWidth : w.imageWidth;
  const int imageHeight = w.presentedHeight > 0 ? w.presentedHeight : w.imageHeight;
  imageX = static_cast<double>(x) * imageWidth / w.width;
  imageY = static_cast<double>(y) * imageHeight / w.height;
}
