// Between the platform's parts only: the requests that the program thread posts for the window
// (carried out by the window backend on its own thread).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

enum class WindowRequestKind { Size, Caption, Icon, Centre, Mode, Hide, Show, Pointer };

struct WindowRequest {
  WindowRequestKind kind = WindowRequestKind::Size;
  int width = 0;
  int height = 0;
  std::string caption;
  WindowMode mode = WindowMode::Window;
};

// From now on requests are queued for the backend, and `wake` is called after each is posted
// (from the posting thread). Detach stops the queueing.
void AttachWindowBackend(std::function<void()> wake);
void DetachWindowBackend();

// Window thread: every request posted since the last call, in order.
std::vector<WindowRequest> TakeWindowRequests();
