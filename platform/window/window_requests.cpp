// Window requests from the program thread (recorded, and queued for a window backend when one
// runs): the image the window shows and its size, title, icon and mode; and ending the program.
#include <mutex>
#include <utility>

#include "platform/base/errors.h"
#include "platform/images/graphics.h"
#include "platform/images/image_store.h"
#include "platform/input/program_waits.h"
#include "platform/window/testing.h"
#include "platform/window/window.h"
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

// The screen image changed size: the window and the mouse take the new size.
void NotifyScreenSize(int width, int height) {
  SetInputScreenSize(width, height);
  {
    std::lock_guard lock(windowMutex);
    requests.window.width = width;
    requests.window.height = height;
  }
  Post(WindowRequest{WindowRequestKind::Size, width, height, {}, WindowMode::Window});
}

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

void SetScreenMode(ImageHandle image, SourceLine where) {
  const Image* found = StoreFindOrRaise(image, where);
  if (found == nullptr) return;
  const ImageHandle real = StoreResolve(image);
  StoreSetScreen(real);
  StoreSetTarget(real);
  NotifyScreenSize(found->width, found->height);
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

void ResetWindowForTests() {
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
