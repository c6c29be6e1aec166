// Window requests from the program thread (recorded, and queued for a window backend when one
// runs), ending the program, the yield point and the tests' reset.
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/input_feed.h"
#include "platform/internal.h"
#include "platform/testing.h"
#include "platform/window_backend.h"

namespace {

// Guards windowState, backendAttached, wakeBackend and pendingRequests. Each function here holds
// it only for a few assignments and never while a wake-up runs.
std::mutex windowMutex;
WindowStateForTests windowState;
bool backendAttached = false;
std::function<void()> wakeBackend;
std::vector<WindowRequest> pendingRequests;

// A lock of its own for the idle hook. It is held only while the pointer is copied or replaced,
// never while the hook runs.
std::mutex hookMutex;
std::shared_ptr<const std::function<void()>> idleHook;

// The request is dropped unless a backend is attached. The callers still record their state first,
// so tests without a backend read it through GetWindowStateForTests. The wake-up is copied under
// the lock and called after it is released, so a wake-up that takes windowMutex cannot deadlock. A
// Detach that slips in between still sees that last copy called.
void Post(WindowRequest request) {
  std::function<void()> wake;
  {
    std::lock_guard lock(windowMutex);
    if (!backendAttached) return;
    pendingRequests.push_back(std::move(request));
    wake = wakeBackend;
  }
  if (wake) wake();
}

// For kinds that carry no data: the size, caption and mode fields stay at their defaults.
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
  pendingRequests.clear();
}

std::vector<WindowRequest> TakeWindowRequests() {
  std::lock_guard lock(windowMutex);
  // Hands over the whole queue and leaves it empty, so each request is taken once, in the order
  // posted.
  return std::exchange(pendingRequests, {});
}

// The input side's clamping size is set first, then the recorded state, then the Size request is
// posted.
void NotifyScreenSize(int width, int height) {
  SetInputScreenSize(width, height);
  {
    std::lock_guard lock(windowMutex);
    windowState.width = width;
    windowState.height = height;
  }
  Post(WindowRequest{WindowRequestKind::Size, width, height, {}, WindowMode::Window});
}

void SetWindowCaption(const std::string& caption) {
  {
    std::lock_guard lock(windowMutex);
    windowState.caption = caption;
  }
  Post(WindowRequest{WindowRequestKind::Caption, 0, 0, caption, WindowMode::Window});
}

void SetWindowIcon() {
  {
    std::lock_guard lock(windowMutex);
    windowState.iconSet = true;
  }
  PostKind(WindowRequestKind::Icon);
}

void MoveProgramWindow() {
  {
    std::lock_guard lock(windowMutex);
    windowState.centred = true;
  }
  PostKind(WindowRequestKind::Centre);
}

void SetFullScreenMode(WindowMode mode) {
  {
    std::lock_guard lock(windowMutex);
    windowState.mode = mode;
  }
  Post(WindowRequest{WindowRequestKind::Mode, 0, 0, {}, mode});
}

void HideProgramWindow() {
  {
    std::lock_guard lock(windowMutex);
    windowState.hidden = true;
  }
  PostKind(WindowRequestKind::Hide);
}

void ShowProgramWindow() {
  {
    std::lock_guard lock(windowMutex);
    windowState.hidden = false;
  }
  PostKind(WindowRequestKind::Show);
}

void ShowMousePointer() {
  {
    std::lock_guard lock(windowMutex);
    windowState.pointerShown = true;
  }
  PostKind(WindowRequestKind::Pointer);
}

WindowStateForTests GetWindowStateForTests() {
  std::lock_guard lock(windowMutex);
  return windowState;
}

// Unwinds the program thread to whoever catches ProgramEnded, as RunFrom does in the tests.
void EndProgram() { throw ProgramEnded{0}; }

void SetIdleHook(std::function<void()> hook) {
  // An empty function is stored as a null pointer, so ProgramYield skips it. The shared copy is
  // built before the lock is taken.
  auto shared = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
  std::lock_guard lock(hookMutex);
  idleHook = std::move(shared);
}

void ProgramYield() {
  std::shared_ptr<const std::function<void()>> hook;
  {
    // A copy: the hook may replace itself while it runs.
    std::lock_guard lock(hookMutex);
    hook = idleHook;
  }
  if (hook) (*hook)();
  // The end check comes after the hook, so a hook that requests the end has it thrown at this same
  // yield.
  std::this_thread::yield();
  if (ProgramEndRequested()) throw ProgramEnded{0};
}

// The window state is cleared twice: once with the queue, and again after the graphics and font
// resets. It ends holding only the screen image's size, whatever those resets recorded in between.
void ResetPlatformForTests() {
  {
    std::lock_guard lock(windowMutex);
    windowState = {};
    pendingRequests.clear();
  }
  ResetGraphicsForTests();
  ResetFontsForTests();
  const ImageHandle screen = GetScreenImage();
  const int width = GetImageWidth(screen);
  const int height = GetImageHeight(screen);
  {
    std::lock_guard lock(windowMutex);
    windowState = {};
    windowState.width = width;
    windowState.height = height;
  }
  SetInputScreenSize(width, height);
  CloseFiles();
  ResetInputForTests();
  // The error handler, the clock and the idle hook go back to their defaults, so no test inherits
  // another's.
  SetErrorHandler({});
  UseRealClock();
  SetIdleHook({});
}
