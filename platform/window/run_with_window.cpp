// The windowed program: the window on the main thread (freeglut's loop, driven here so that
// it also serves the program's requests), the program on a thread of its own, and the way both
// end together.
#include <GL/glew.h>
// glew first.
#include <GL/freeglut.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/base/errors.h"
#include "platform/images/graphics.h"
#include "platform/window/glut_backend.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/x11_calls.h"
#include "platform/window/x11_window_events.h"

namespace {

// Once per process, as the window is: no test reset touches it.
GlutWindow theWindow;
int wakePipe[2] = {-1, -1};
std::atomic<unsigned long> windowSystemId{0};

// How long the loop sleeps at most between looks at its timers.
constexpr int kLoopSleepMs = 5;
// After the window closes, how long the program thread may take to notice.
constexpr auto kUnwindLimit = std::chrono::seconds(3);

// The program's folder is the executable's own folder.
void EnterProgramFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) std::filesystem::current_path(exe.parent_path(), error);
}

// freeglut calls this before it destroys the window, whoever asked for it.
void OnClose() {
  XUnwatchWindow();
  theWindow.closed = true;
  theWindow.id = 0;
  windowSystemId = 0;
  CancelErrorDialog();
  RequestProgramEnd();
}

// Another client destroyed the window: the program ends as when the window is closed, but with
// status 1 and a line saying why. No freeglut or GL call on the window from here on.
bool windowDestroyed = false;
void OnDestroyed() {
  windowDestroyed = true;
  std::fflush(stderr);
  XSayWindowDestroyed();
  OnClose();
}

// Sleeps until the X connection or the wake pipe has something, or a short while passed.
void SleepForEvents(bool withWindow) {
  std::vector<pollfd> fds;
  fds.push_back({wakePipe[0], POLLIN, 0});
  if (withWindow) {
    if (XEventsPending()) return;
    const int fd = XConnectionFd();
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  }
  poll(fds.data(), fds.size(), kLoopSleepMs);
  char drain[64];
  while (read(wakePipe[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace

GlutWindow& TheWindow() { return theWindow; }

void WakeWindowLoop() {
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const auto ignored = write(wakePipe[1], &byte, 1);
  }
}

unsigned long WindowSystemId() { return windowSystemId; }

int RunWithWindow(const std::function<void()>& program, int argc, char** argv) {
  EnterProgramFolder();
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;

  glutInit(&argc, argv);
  XEndProgramOnConnectionLoss();
  XCatchWindowErrors();
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
  const ImageHandle screen = GetScreenImage();
  theWindow.imageWidth = GetImageWidth(screen);
  theWindow.imageHeight = GetImageHeight(screen);
  glutInitWindowSize(theWindow.imageWidth, theWindow.imageHeight);
  theWindow.id = glutCreateWindow("");
  XWatchWindowEvents();
  theWindow.width = theWindow.imageWidth;
  theWindow.height = theWindow.imageHeight;
  glewInit();
  windowSystemId = XCurrentWindowId();
  glutCloseFunc(OnClose);
  InstallPresentation();
  InstallInputCallbacks();
  MakeKeyRepeatDetectable();
  WatchServerKeyEvents();
  CentreWindow();

  AttachWindowBackend(WakeWindowLoop);
  SetErrorHandler(AskInErrorDialog);

  std::atomic<bool> programDone{false};
  int status = 0;
  std::thread programThread([&] {
    try {
      program();
    } catch (const ProgramEnded& ended) {
      status = ended.status;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      status = 1;
    }
    programDone = true;
    WakeWindowLoop();
  });

  std::chrono::steady_clock::time_point closedAt{};
  // Destroyed while it was being set up: the loop hears of it only as it reads events.
  if (XWindowDestroyed()) OnDestroyed();
  while (!programDone) {
    if (!theWindow.closed) {
      glutMainLoopEvent();
      if (!theWindow.closed && XWindowDestroyed()) OnDestroyed();
      if (!theWindow.closed) {
        ServeUnreportedKeys();
        ServeWindowRequests();
        ServeErrorDialog();
      }
      SleepForEvents(!theWindow.closed);
    } else {
      // The window is gone; the program thread unwinds at its next wait or yield.
      if (closedAt == std::chrono::steady_clock::time_point{}) {
        closedAt = std::chrono::steady_clock::now();
      }
      TakeWindowRequests();
      if (std::chrono::steady_clock::now() - closedAt > kUnwindLimit) {
        // A program busy without a yield point: nothing left to show, so leave at once.
        std::fflush(nullptr);
        std::_Exit(windowDestroyed ? 1 : 0);
      }
      SleepForEvents(false);
    }
  }
  programThread.join();
  SetErrorHandler({});
  DetachWindowBackend();
  if (!theWindow.closed && theWindow.id != 0) {
    // Closed first: the frame timer may still fire in the last pass of the loop, and with no
    // current window freeglut would end the process at its glutPostRedisplay.
    const int id = theWindow.id;
    theWindow.closed = true;
    theWindow.id = 0;
    windowSystemId = 0;
    glutDestroyWindow(id);
    glutMainLoopEvent();
  }
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
  return windowDestroyed ? 1 : status;
}
