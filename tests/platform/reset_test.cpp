// The tests' reset: whatever a test did to any part of the platform, the next one finds the
// platform as the reset leaves it every time.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/files/testing.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/input/program_waits.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "tests/support/platform_reset.h"
#include "tests/support/test_support.h"

namespace {

using Observation = std::map<std::string, std::string>;

// Turns a ProgramEnded exception into the text "program ended". An observation made while a
// program end is pending then becomes a comparable string instead of escaping the test.
std::string Try(const std::function<std::string()>& look) {
  try {
    return look();
  } catch (const ProgramEnded&) {
    return "program ended";
  }
}

// Error numbers joined with a trailing space; an empty recorder gives "".
std::string Numbers(const ErrorRecorder& recorder) {
  std::string text;
  for (const int number : recorder.Numbers()) text += std::to_string(number) + " ";
  return text;
}

// What the public routines show of every part of the platform. Changes it as it looks.
Observation Observe(const int& hookCalls, const bool& oldHandlerCalled) {
  Observation seen;
  // The count is taken before the yield point, so the next entry shows whether DelaySeconds(0)
  // called the idle hook.
  const int callsBefore = hookCalls;
  seen["yield point"] = Try([] {
    DelaySeconds(0);
    return "";
  });
  seen["idle hook ran"] = std::to_string(hookCalls != callsBefore);
  seen["key event"] = Try([] { return std::to_string(NextKeyEvent()); });
  seen["typed key"] = Try(ReadKeyString);
  seen["mouse message"] = Try([] {
    const int message = NextMouseMessage();
    return std::to_string(message) + " at " + std::to_string(GetMouseX()) + "," +
           std::to_string(GetMouseY()) + " button " + std::to_string(GetMouseButton(1));
  });
  seen["mouse kept on the screen"] = Try([] {
    // A position far beyond the screen shows where the platform holds the pointer.
    InjectMouse(5000, 5000, true);
    NextMouseMessage();
    return std::to_string(GetMouseX()) + "," + std::to_string(GetMouseY());
  });

  const WindowStateForTests window = GetWindowStateForTests();
  seen["window"] = window.caption + " icon " + std::to_string(window.iconSet) + " centred " +
                   std::to_string(window.centred) + " mode " +
                   std::to_string(static_cast<int>(window.mode)) + " hidden " +
                   std::to_string(window.hidden) + " pointer " +
                   std::to_string(window.pointerShown) + " size " + std::to_string(window.width) +
                   "x" + std::to_string(window.height);
  seen["images"] = std::to_string(CountLiveImages()) + " screen " +
                   std::to_string(GetImageWidth(GetScreenImage())) + "x" +
                   std::to_string(GetImageHeight(GetScreenImage()));
  // The handle number depends on how many fonts are already loaded, so an equal number shows that
  // the font table was reset.
  seen["font handle"] = std::to_string(LoadFontFile("C:\\WINDOWS\\Fonts\\cour.TTF", 15));

  // The result depends on the installed error handler. The handler set later in the test answers
  // End.
  seen["error answer"] = Try([] {
    RaiseError(kErrFileNotFound);
    return "continue";
  });
  seen["earlier handler called"] = std::to_string(oldHandlerCalled);
  {
    // This recorder gathers errors only for the probe file's open and read, which would expose any
    // leftover failing reads or open file number 1.
    ErrorRecorder recorder;
    OpenFileNumbered("probe.dat", FileAccess::Random, 1, 4);
    seen["open file number 1"] = Numbers(recorder);
    ReadRecord(1, 1);
    seen["read a record"] = Numbers(recorder);
    CloseFiles(1);
  }

  const std::string date = GetDateString();
  // The date string changes after a three-day advance only if a test clock is running.
  AdvanceTestClock(3 * 86400.0);
  seen["test clock on"] = std::to_string(GetDateString() != date);
  // A fixed clock time is set before the monotonic reading, so the value compares equal only when
  // the reset leaves the same clock state.
  UseTestClock(2026, 12, 14, 13, 5, 9);
  seen["test clock's time"] = std::to_string(MonotonicSeconds());
  return seen;
}

// Observes the platform after one reset, changes something in every part, resets, and requires the
// same observation.
TEST(PlatformReset, LeavesEveryPartAsAnyEarlierResetDid) {
  TempProgramFolder folder;
  int hookCalls = 0;
  bool oldHandlerCalled = false;
  ResetPlatformForTests();
  const Observation fresh = Observe(hookCalls, oldHandlerCalled);
  // Observe itself changes the platform, so its changes must be reset before the test begins its
  // own.
  ResetPlatformForTests();

  // Something in every part.
  UseTestClock(2001, 2, 3, 4, 5, 6);
  AdvanceTestClock(7.5);
  SetIdleHook([&] { ++hookCalls; });
  SetErrorHandler([&](const PlatformError&) {
    oldHandlerCalled = true;
    return ErrorAnswer::End;
  });
  InjectKeyPress('a');
  InjectKeyRelease('a');
  InjectMouse(3, 4, true);
  // The pressed event is consumed here, and the release at (5, 6) stays queued for the reset to
  // clear.
  ASSERT_EQ(NextMouseMessage(), -1);
  InjectMouse(5, 6, false);
  SetWindowCaption("Tallowin");
  SetFullScreenMode(WindowMode::FullScreenStretched);
  ShowMousePointer();
  // The screen is replaced, and a second image is left live, so the image count and screen size
  // must return to their fresh values.
  SetScreenMode(NewImage(820, 520));
  NewImage(10, 10);
  folder.Write("cour.ttf", "");
  // Two fonts are loaded, which would shift the font handle returned by Observe if the table were
  // kept.
  LoadFontFile("cour.ttf", 15);
  LoadFontFile("C:\\WINDOWS\\Fonts\\cour.TTF", 20);
  OpenFileNumbered("dirty.dat", FileAccess::Random, 1, 4);
  // Failing reads and a pending program end must both be undone by the reset.
  FailFileReadsForTests(EIO);
  RequestProgramEnd();

  ResetPlatformForTests();
  EXPECT_EQ(Observe(hookCalls, oldHandlerCalled), fresh);
  // The final reset leaves the platform clean for the next test.
  ResetPlatformForTests();
}

}  // namespace
