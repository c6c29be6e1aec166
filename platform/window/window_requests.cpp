// Window requests from the program thread (recorded, and queued for a window backend when one
// runs), ending the program, the yield point and the tests' reset.
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/base/errors.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/input/program_waits.h"
#include "platform/internal.h"
#include "platform/testing.h"
#include "platform/window/window_backend.h"

namespace {

// What the program asked of its window, and the requests the backend has not taken yet.
struct WindowRequestsState {
  WindowStateForTests window;
  std::vector<WindowRequest> pending;
};
std::mutex windowMutex;
WindowRequestsState requests;  // under windowMutex
// Under windowMutex too, but not part of the tests' reset: the backend and its thread live as
// long as the process.
bool backendAttached = false;
std::function<void()> wakeBackend;

struct YieldPointState {
  std::shared_ptr<const std::function<void()>> idleHook;
};
std::mutex hookMutex;
YieldPointState yieldPoint;  // under hookMutex

void Post(WindowRequest request) {
  std::function<void()> wake;
  {
    std::lock_guard lock(windowMutex);
    if (!backendAttached) return;
    requests.pending.push_back(std::move(request));
    wake = wakeBackend;
  }
  if (wake) wake();
}

void PostKind(WindowRequestKind kind) { Post(WindowRequest{kind, 0, 0, {}, WindowMode::Window}); }

}  // namespace

void AttachWindowBackend(std::function<void()> wake) {
  std::lock_guard lock(windowMutex);
  backendAttached = true;
  wakeBackend = std::move(wake);
}

void DetachWindowBackend() {
  std::lock_guard lock(windowMutex);
  backendAttached = false;
  wakeBackend = nullptr;
  requests.pending.clear();
}

std::vector<WindowRequest> TakeWindowRequests() {
  std::lock_guard lock(windowMutex);
  return std::exchange(requests.pending, {});
}

void NotifyScreenSize(int width, int height) {
  SetInputScreenSize(width, height);
  {
    std::lock_guard lock(windowMutex);
    requests.window.width = width;
    requests.window.height = height;
  }
  Post(WindowRequest{WindowRequestKind::Size, width, height, {}, WindowMode::Window});
}

void SetWindowCaption(const std::string& caption) {
  {
    std::lock_guard lock(windowMutex);
    requests.window.caption = caption;
  }
  Post(WindowRequest{WindowRequestKind::Caption, 0, 0, caption, WindowMode::Window});
}

void SetWindowIcon() {
  {
    std::lock_guard lock(windowMutex);
    requests.window.iconSet = true;
  }
  PostKind(WindowRequestKind::Icon);
}

void MoveProgramWindow() {
  {
    std::lock_guard lock(windowMutex);
    requests.window.centred = true;
  }
  PostKind(WindowRequestKind::Centre);
}

void SetFullScreenMode(WindowMode mode) {
  {
    std::lock_guard lock(windowMutex);
    requests.window.mode = mode;
  }
  Post(WindowRequest{WindowRequestKind::Mode, 0, 0, {}, mode});
}

void HideProgramWindow() {
  {
    std::lock_guard lock(windowMutex);
    requests.window.hidden = true;
  }
  PostKind(WindowRequestKind::Hide);
}

void ShowProgramWindow() {
  {
    std::lock_guard lock(windowMutex);
    requests.window.hidden = false;
  }
  PostKind(WindowRequestKind::Show);
}

void ShowMousePointer() {
  {
    std::lock_guard lock(windowMutex);
    requests.window.pointerShown = true;
  }
  PostKind(WindowRequestKind::Pointer);
}

WindowStateForTests GetWindowStateForTests() {
  std::lock_guard lock(windowMutex);
  return requests.window;
}

void EndProgram() { throw ProgramEnded{0}; }

void SetIdleHook(std::function<void()> hook) {
  auto shared = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
  std::lock_guard lock(hookMutex);
  yieldPoint.idleHook = std::move(shared);
}

void ProgramYield() {
  std::shared_ptr<const std::function<void()>> hook;
  {
    // A copy: the hook may replace itself while it runs.
    std::lock_guard lock(hookMutex);
    hook = yieldPoint.idleHook;
  }
  if (hook) (*hook)();
  std::this_thread::yield();
  if (ProgramEndRequested()) throw ProgramEnded{0};
}

// Each side's state back to a fresh value, then the window and the mouse take the new
// screen's size.
void ResetPlatformForTests() {
  ResetGraphicsForTests();
  ResetFontsForTests();
  ResetFilesForTests();
  ResetInputForTests();
  ResetErrorsForTests();
  ResetClockForTests();
  {
    std::lock_guard lock(hookMutex);
    yieldPoint = {};
  }
  const ImageHandle screen = GetScreenImage();
  const int width = GetImageWidth(screen);
  const int height = GetImageHeight(screen);
  {
    std::lock_guard lock(windowMutex);
    requests = {};
    requests.window.width = width;
    requests.window.height = height;
  }
  SetInputScreenSize(width, height);
}
