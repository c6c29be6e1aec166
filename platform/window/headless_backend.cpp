// The headless window backend of tests and figures, written to window_backend.h: the program
// runs on the calling thread and no window shows. Requests are not queued (the core records
// them for GetWindowStateForTests); frames are not presented (a test reads the screen image, or
// takes snapshots as a presenter would); input is what a test injects, before the run or from
// the idle hook at the program's yield points; a test ends the run with RequestProgramEnd.
#include <functional>
#include <string>

#include "platform/base/errors.h"
#include "platform/window/testing.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"

int RunHeadless(const std::function<void()>& program) {
  try {
    program();
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
  return 0;
}

void InjectKeyPress(KeyCode code) {
  const auto typed = TypedTextForCode(code);
  FeedKeyPress(code, typed ? &*typed : nullptr);
}

void InjectKeyPress(KeyCode code, const std::string& typed) { FeedKeyPress(code, &typed); }

void InjectKeyRelease(KeyCode code) { FeedKeyRelease(code); }

void InjectMouse(double x, double y, bool leftDown) { FeedMouse(x, y, leftDown); }

void InjectKeyboardLost() { FeedKeyboardLost(); }
