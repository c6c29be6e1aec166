// The program thread's input: the two key buffers, the waits for a key (on the test clock and
// on the real one), mouse messages, and the end of the program reaching blocked waits.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/testing.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "tests/support/platform_reset.h"
#include "tests/support/test_support.h"

namespace {

class InputTest : public PlatformTest {};

TEST_F(InputTest, KeyQueueAndTypedBufferAreSeparate) {
  InjectKeyPress(kKeyLeftCtrl);
  InjectKeyPress('q', "\x11");
  InjectKeyRelease('q');
  InjectKeyRelease(kKeyLeftCtrl);
  InjectKeyPress(kKeyUp);
  InjectKeyPress(kKeyEsc);

  // The typed-key buffer: nothing for Ctrl, the given text, the extended form for Up.
  EXPECT_EQ(ReadKeyString(), "\x11");
  EXPECT_EQ(ReadKeyString(), std::string("\0H", 2));
  EXPECT_EQ(ReadKeyString(), "\x1b");
  EXPECT_EQ(ReadKeyString(), "");

  // Reading the typed keys took nothing from the key-event queue.
  for (KeyCode expected : {100306, 113, -113, -100306, 18432, 27}) {
    EXPECT_EQ(NextKeyEvent(), expected);
  }
  EXPECT_EQ(NextKeyEvent(), 0);
}

// Each buffer is emptied on its own; the loss of the keyboard is a code of the key-event queue.
TEST_F(InputTest, DiscardingOneKeyBufferLeavesTheOther) {
  InjectKeyPress('a');
  InjectKeyRelease('a');
  DiscardTypedKeys();
  EXPECT_EQ(ReadKeyString(), "");
  InjectKeyPress(kKeyEsc);
  InjectKeyboardLost();
  EXPECT_EQ(NextKeyEvent(), 'a');
  DiscardKeyEvents();
  EXPECT_EQ(NextKeyEvent(), 0);
  EXPECT_EQ(ReadKeyString(), "\x1b");
  InjectKeyboardLost();
  EXPECT_EQ(NextKeyEvent(), kKeyboardLost);
  EXPECT_EQ(ReadKeyString(), "");
}

TEST_F(InputTest, WaitIgnoresAKeyPressedBeforeItBegan) {
  InjectKeyPress('x');
  const double start = MonotonicSeconds();
  WaitForKeyOrTime(10);
  EXPECT_NEAR(MonotonicSeconds() - start, 10.0, 1e-6);
  EXPECT_EQ(GetTimeString(), "13:05:19");
  // The earlier key is still there for both readers.
  EXPECT_EQ(NextKeyEvent(), 'x');
  EXPECT_EQ(ReadKeyString(), "x");
}

TEST_F(InputTest, WaitEndsAtAPressDuringItAndTakesNothing) {
  const double start = MonotonicSeconds();
  bool pressed = false;
  SetIdleHook([&] {
    if (!pressed && MonotonicSeconds() - start >= 2.0) {
      pressed = true;
      InjectKeyPress(kKeyLeftShift);  // a modifier alone ends the wait too
    }
  });
  WaitForKeyOrTime(10);
  EXPECT_NEAR(MonotonicSeconds() - start, 2.0, 0.11);
  EXPECT_EQ(NextKeyEvent(), kKeyLeftShift);
  EXPECT_EQ(ReadKeyString(), "");
}

TEST_F(InputTest, ReleasesDoNotEndAWait) {
  SetIdleHook([] { InjectKeyRelease('a'); });
  const double start = MonotonicSeconds();
  WaitForKeyOrTime(1);
  EXPECT_NEAR(MonotonicSeconds() - start, 1.0, 1e-6);
}

TEST_F(InputTest, WaitWithoutTimeEndsAtAKey) {
  int calls = 0;
  SetIdleHook([&] {
    if (++calls == 50) InjectKeyPress(kKeyEnter);
  });
  WaitForKeyOrTime();
  EXPECT_EQ(calls, 50);
  EXPECT_EQ(ReadKeyString(), "\r");
}

TEST_F(InputTest, WaitWithoutTimeFailsTheTestInsteadOfHanging) {
  EXPECT_THROW(WaitForKeyOrTime(), std::runtime_error);
}

TEST_F(InputTest, DelayIsNotShortenedByKeys) {
  int calls = 0;
  SetIdleHook([&] {
    ++calls;
    InjectKeyPress('k');
  });
  const double start = MonotonicSeconds();
  DelaySeconds(5);
  EXPECT_NEAR(MonotonicSeconds() - start, 5.0, 1e-6);
  EXPECT_GE(calls, 1);
}

TEST_F(InputTest, ReadKeyStringRunsTheIdleHookFirst) {
  SetIdleHook([] { InjectKeyPress(kKeyEsc); });
  EXPECT_EQ(ReadKeyString(), "\x1b");
}

TEST_F(InputTest, MouseMessagesAreTakenOneByOneAndClamped) {
  EXPECT_EQ(GetMouseX(), 0);
  EXPECT_EQ(GetMouseY(), 0);
  EXPECT_EQ(GetMouseButton(1), 0);
  InjectMouse(10.5, 20.25, false);
  InjectMouse(-5, 900, true);
  InjectMouse(1000, -1, false);

  ASSERT_EQ(NextMouseMessage(), -1);
  EXPECT_EQ(GetMouseX(), 10.5);
  EXPECT_EQ(GetMouseY(), 20.25);
  EXPECT_EQ(GetMouseButton(1), 0);
  ASSERT_EQ(NextMouseMessage(), -1);
  EXPECT_EQ(GetMouseX(), 0);
  EXPECT_EQ(GetMouseY(), 599);  // within the 800 x 600 screen
  EXPECT_EQ(GetMouseButton(1), -1);
  EXPECT_EQ(GetMouseButton(2), 0);
  ASSERT_EQ(NextMouseMessage(), -1);
  EXPECT_EQ(GetMouseX(), 799);
  EXPECT_EQ(GetMouseY(), 0);
  // Empty: the current message stays.
  EXPECT_EQ(NextMouseMessage(), 0);
  EXPECT_EQ(GetMouseX(), 799);
}

TEST_F(InputTest, ResetEmptiesEveryQueue) {
  InjectKeyPress('a');
  InjectMouse(5, 5, true);
  ASSERT_EQ(NextMouseMessage(), -1);
  InjectMouse(6, 6, true);
  ResetPlatformForTests();
  EXPECT_EQ(NextKeyEvent(), 0);
  EXPECT_EQ(ReadKeyString(), "");
  EXPECT_EQ(NextMouseMessage(), 0);
  EXPECT_EQ(GetMouseX(), 0);
  EXPECT_EQ(GetMouseButton(1), 0);
}

// The window thread feeds the queues while the program thread sleeps on the real clock.
TEST(InputRealClock, AKeyFromAnotherThreadEndsAWait) {
  ResetPlatformForTests();
  std::atomic<bool> waiting{false};
  std::thread feeder([&] {
    while (!waiting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InjectKeyPress(kKeyLeftAlt);
  });
  SetIdleHook([&] { waiting = true; });
  WaitForKeyOrTime(60);  // returns long before: the press ends it
  feeder.join();
  EXPECT_EQ(NextKeyEvent(), kKeyLeftAlt);
  ResetPlatformForTests();
}

TEST(InputRealClock, TheEndOfTheProgramUnwindsABlockedWait) {
  ResetPlatformForTests();
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    RequestProgramEnd();  // what closing the window does
  });
  const int status = RunHeadless([] {
    WaitForKeyOrTime();
    ADD_FAILURE() << "the wait returned";
  });
  closer.join();
  EXPECT_EQ(status, 0);
  EXPECT_THROW(NextKeyEvent(), ProgramEnded);
  ResetPlatformForTests();
  EXPECT_EQ(NextKeyEvent(), 0);
}

// The loops' yield point (ReadKeyString, NextMouseMessage) on the test clock: an idle wait
// advances the clock by its deadline, an arrival ends it at once.
struct YieldCase {
  const char* name;
  std::function<void()> arrive;  // from the idle hook; empty: nothing arrives
  double start;                  // seconds past 13:05:00
  double waited;                 // what the clock moved
};

class YieldTest : public PlatformTest, public ::testing::WithParamInterface<YieldCase> {};

TEST_P(YieldTest, WaitsForItsDeadlineUnlessSomethingArrives) {
  const YieldCase& c = GetParam();
  UseTestClock(2026, 12, 14, 13, 5, c.start);
  const double before = MonotonicSeconds();
  if (c.arrive) SetIdleHook([&] { c.arrive(); });
  const bool ended = RunHeadless([] { NextMouseMessage(); }) != 0 || ProgramEndRequested();
  SetIdleHook({});
  EXPECT_NEAR(MonotonicSeconds() - before, c.waited, 1e-9);
  EXPECT_EQ(ended, std::string(c.name) == "end");
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, YieldTest,
    ::testing::Values(YieldCase{"nothing", {}, 9.0, 0.012},
                      // Never past the start of a second: the clock shows its new second.
                      YieldCase{"nothing_before_a_second", {}, 9.995, 0.005},
                      YieldCase{"key", [] { InjectKeyPress('k'); }, 9.0, 0},
                      YieldCase{"release", [] { InjectKeyRelease('k'); }, 9.0, 0},
                      YieldCase{"mouse", [] { InjectMouse(5, 5, false); }, 9.0, 0},
                      YieldCase{"wake", [] { WakeProgramThread(); }, 9.0, 0},
                      YieldCase{"end", [] { RequestProgramEnd(); }, 9.0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(InputTest, YieldReturnsAtOnceWhileWhatArrivedIsUnread) {
  EXPECT_EQ(NextMouseMessage(), 0);
  InjectMouse(1, 1, false);
  InjectMouse(2, 2, false);
  InjectKeyPress('a');
  const double before = MonotonicSeconds();
  // Messages waiting, then the key that arrived after the reader last found nothing.
  EXPECT_EQ(NextMouseMessage(), -1);
  EXPECT_EQ(NextMouseMessage(), -1);
  EXPECT_EQ(NextMouseMessage(), 0);
  EXPECT_EQ(MonotonicSeconds(), before);
  // The typed key still waits in its buffer, so its reader does not wait.
  EXPECT_EQ(ReadKeyString(), "a");
  EXPECT_EQ(MonotonicSeconds(), before);
  // Nothing new since then: the next reader waits its deadline.
  EXPECT_EQ(ReadKeyString(), "");
  EXPECT_NEAR(MonotonicSeconds() - before, 0.012, 1e-9);
}

TEST(InputRealClock, YieldWakesAtOnceWhenAKeyArrives) {
  ResetPlatformForTests();
  EXPECT_EQ(ReadKeyString(), "");
  std::atomic<bool> waiting{false};
  SetIdleHook([&] { waiting = true; });
  std::thread typist([&] {
    while (!waiting) std::this_thread::yield();
    InjectKeyPress('z');
  });
  // Ends with the key: at its deadline it would return "" (and the loop try again).
  std::string got;
  while (got.empty()) got = ReadKeyString();
  typist.join();
  EXPECT_EQ(got, "z");
  ResetPlatformForTests();
}

TEST(Headless, EndProgramEndsTheRunWithStatusZero) {
  ResetPlatformForTests();
  bool after = false;
  EXPECT_EQ(RunHeadless([&] {
              EndProgram();
              after = true;
            }),
            0);
  EXPECT_FALSE(after);
  EXPECT_EQ(RunHeadless([] { throw ProgramEnded{3}; }), 3);
}

}  // namespace
