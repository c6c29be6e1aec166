// The anchor of bench/cpu_figures.sh: the least a freeglut program can do to present an 800x600
// image the way the display does (a 16 ms frame timer, the whole image uploaded as a texture
// and drawn as one quad when it changed), with the image changing CHANGES times a second.
//   glut_anchor CHANGES [full]
#include <GL/glew.h>
// glew first.
#include <GL/freeglut.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr unsigned kFrameMs = 16;

std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0xFF2040A0u);
GLuint texture = 0;
double changesPerSecond = 0;
long changesMade = 0;
auto started = std::chrono::steady_clock::now();
int windowWidth = kWidth;
int windowHeight = kHeight;

void OnTimer(int) {
  glutTimerFunc(kFrameMs, OnTimer, 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const long due = static_cast<long>(seconds * changesPerSecond);
  if (due == changesMade) return;
  changesMade = due;
  // A clock-sized change: a band of 40 rows.
  const uint32_t colour = (due & 1) != 0 ? 0xFFFFFFFFu : 0xFF808080u;
  std::fill(pixels.begin() + 360 * kWidth, pixels.begin() + 400 * kWidth, colour);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                  pixels.data());
  glutPostRedisplay();
}

void OnDisplay() {
  glViewport(0, 0, windowWidth, windowHeight);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 1, 0, -1, 1);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = windowWidth == kWidth && windowHeight == kHeight ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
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
  glutSwapBuffers();
}

void OnReshape(int width, int height) {
  windowWidth = width;
  windowHeight = height;
  glutPostRedisplay();
}

}  // namespace

int main(int argc, char** argv) {
  changesPerSecond = argc > 1 ? std::atof(argv[1]) : 0;
  const bool full = argc > 2 && std::strcmp(argv[2], "full") == 0;
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  glutInitWindowSize(kWidth, kHeight);
  glutCreateWindow("glut anchor");
  glewInit();
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               pixels.data());
  glutDisplayFunc(OnDisplay);
  glutReshapeFunc(OnReshape);
  glutTimerFunc(kFrameMs, OnTimer, 0);
  if (full) glutFullScreen();
  glutMainLoop();
}
