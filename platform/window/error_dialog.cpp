// The error dialog of the windowed program: drawn over the screen image inside the window; its
// title gives the error number, its text the calling source line, the message and "Continue?".
// Yes (Y, Enter, a click) goes on; No (N, Esc, a click) ends the program. The program thread
// waits for the answer. Only a key pressed or a click made once the dialog is on the screen
// answers it: what was pressed before, while it was being drawn, is dropped.
#include <GL/freeglut.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/window/glut_backend.h"
#include "platform/window/window_backend.h"
#include "platform/window/x11_key_events.h"

namespace {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// Once per process, as the window is: no test reset touches it.
std::mutex dialogMutex;
std::condition_variable dialogAnswered;
bool pending = false;  // posted by the program thread, waiting for an answer
bool shown = false;    // on show in the window
bool answered = false;
bool cancelled = false;  // the window is gone
ErrorAnswer answer = ErrorAnswer::End;
std::string title;
std::string lines[3];
bool hideAfterwards = false;
Box yesButton;
Box noButton;
// Window thread: the dialog was seen on the screen, after the event numbered `seenAfter`.
bool seen = false;
unsigned long long seenAfter = 0;

void* const kFont = GLUT_BITMAP_9_BY_15;
constexpr int kLineHeight = 18;
constexpr int kTitleHeight = 24;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;

void Answer(ErrorAnswer a) {
  {
    std::lock_guard lock(dialogMutex);
    if (!shown) return;
    answered = true;
    answer = a;
    shown = false;
  }
  dialogAnswered.notify_all();
  if (hideAfterwards && !TheWindow().closed) glutHideWindow();
  hideAfterwards = false;
  glutPostRedisplay();
}

int TextWidth(const std::string& text) {
  return glutBitmapLength(kFont, reinterpret_cast<const unsigned char*>(text.c_str()));
}

void Text(int x, int baseline, const std::string& text) {
  glRasterPos2i(x, baseline);
  glutBitmapString(kFont, reinterpret_cast<const unsigned char*>(text.c_str()));
}

void Fill(const Box& b, float r, float g, float bl) {
  glColor3f(r, g, bl);
  glRecti(b.x, b.y, b.x + b.width, b.y + b.height);
}

void Frame(const Box& b, float shade) {
  glColor3f(shade, shade, shade);
  glBegin(GL_LINE_LOOP);
  glVertex2f(static_cast<float>(b.x) + 0.5f, static_cast<float>(b.y) + 0.5f);
  glVertex2f(static_cast<float>(b.x + b.width) - 0.5f, static_cast<float>(b.y) + 0.5f);
  glVertex2f(static_cast<float>(b.x + b.width) - 0.5f, static_cast<float>(b.y + b.height) - 0.5f);
  glVertex2f(static_cast<float>(b.x) + 0.5f, static_cast<float>(b.y + b.height) - 0.5f);
  glEnd();
}

void Button(const Box& b, const std::string& label) {
  Fill(b, 0.88f, 0.88f, 0.88f);
  Frame(b, 0.25f);
  glColor3f(0, 0, 0);
  Text(b.x + (b.width - TextWidth(label)) / 2, b.y + 17, label);
}

}  // namespace

ErrorAnswer AskInErrorDialog(const PlatformError& error) {
  std::unique_lock lock(dialogMutex);
  if (cancelled || ProgramEndRequested()) return ErrorAnswer::End;
  const auto slash = error.file.rfind('/');
  const std::string file = slash == std::string::npos ? error.file : error.file.substr(slash + 1);
  title = "Unhandled Error #" + std::to_string(error.number);
  lines[0] = "Line " + std::to_string(error.line) + " (in " + file + "):";
  lines[1] = error.message;
  lines[2] = "Continue?";
  pending = true;
  answered = false;
  lock.unlock();
  WakeWindowLoop();
  lock.lock();
  dialogAnswered.wait(lock, [] { return answered || cancelled; });
  pending = false;
  return answered ? answer : ErrorAnswer::End;
}

bool ErrorDialogShown() {
  std::lock_guard lock(dialogMutex);
  return shown;
}

void ServeErrorDialog() {
  {
    std::lock_guard lock(dialogMutex);
    if (!pending || shown || answered) return;
    shown = true;
  }
  seen = false;
  GlutWindow& w = TheWindow();
  if (w.hidden) {
    hideAfterwards = true;
    glutShowWindow();
  }
  glutPostRedisplay();
}

void CancelErrorDialog() {
  {
    std::lock_guard lock(dialogMutex);
    cancelled = true;
    shown = false;
  }
  dialogAnswered.notify_all();
}

void ErrorDialogFrameShown() {
  if (!seen && ErrorDialogShown()) seen = XFrameSeen(seenAfter);
}

void ErrorDialogKey(int key, bool special, unsigned long long pressedAt) {
  if (special || !seen || pressedAt <= seenAfter) return;
  if (key == 'y' || key == 'Y' || key == 13) Answer(ErrorAnswer::Continue);
  if (key == 'n' || key == 'N' || key == 27) Answer(ErrorAnswer::End);
}

void ErrorDialogClick(int x, int y, unsigned long long pressedAt) {
  if (!seen || pressedAt <= seenAfter) return;
  if (yesButton.Contains(x, y)) Answer(ErrorAnswer::Continue);
  if (noButton.Contains(x, y)) Answer(ErrorAnswer::End);
}

void DrawErrorDialog() {
  std::string titleText;
  std::string text[3];
  {
    std::lock_guard lock(dialogMutex);
    titleText = title;
    for (int i = 0; i < 3; ++i) text[i] = lines[i];
  }
  const GlutWindow& w = TheWindow();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, w.width, w.height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  int width = 2 * kButtonWidth + 60;
  for (const auto& t : text) width = std::max(width, TextWidth(t) + 32);
  width = std::max(width, TextWidth(titleText) + 32);
  const int height = kTitleHeight + 3 * kLineHeight + kButtonHeight + 34;
  const Box box{(w.width - width) / 2, (w.height - height) / 2, width, height};
  Fill(Box{box.x + 4, box.y + 4, box.width, box.height}, 0.1f, 0.1f, 0.1f);  // shadow
  Fill(box, 0.94f, 0.94f, 0.94f);
  Fill(Box{box.x, box.y, box.width, kTitleHeight}, 0.15f, 0.35f, 0.75f);
  Frame(box, 0.2f);
  glColor3f(1, 1, 1);
  Text(box.x + 10, box.y + 17, titleText);
  glColor3f(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    Text(box.x + 16, box.y + kTitleHeight + 18 + i * kLineHeight, text[i]);
  }
  const int buttonsY = box.y + box.height - kButtonHeight - 10;
  const int centre = box.x + box.width / 2;
  yesButton = Box{centre - kButtonWidth - 10, buttonsY, kButtonWidth, kButtonHeight};
  noButton = Box{centre + 10, buttonsY, kButtonWidth, kButtonHeight};
  Button(yesButton, "Yes");
  Button(noButton, "No");
}
