// The program thread's input: the key-event queue, the typed-key buffer, the mouse messages and
// the waits for a key. Filled from the window thread (or a test), read on the program thread.
// Also the program thread's yield point and delays, which wait on the same queues.
#include "platform/input/input.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/base/testing.h"
#include "platform/input/input_feed.h"
#include "platform/input/program_waits.h"
#include "platform/input/testing.h"

namespace {

struct MouseMessage {
  double x = 0;
  double y = 0;
  bool leftDown = false;
};

// Far more than a person can type between two reads; beyond it, new keys are dropped (as a
// full keyboard buffer does) rather than memory growing without bound.
constexpr size_t kMaxKeys = 65536;
// Mouse moves arrive many times a second while nobody drains them (the pole display): keep
// the newest ones.
constexpr size_t kMaxMouseMessages = 4096;

// The longest the program's loops sleep at their yield point when nothing arrives: short enough
// that a write of POLE.DAT, seen on the next pass, still shows within a frame.
constexpr double kIdleWaitSeconds = 0.012;

// The limit of the simulated waits under the test clock without a time.
constexpr double kTestWaitLimit = 10 * 3600.0;

struct InputState {
  std::deque<KeyCode> keyEvents;
  std::deque<std::string> typedKeys;
  std::deque<MouseMessage> mouseMessages;
  MouseMessage currentMouse;
  unsigned long long pressCount = 0;
  // Counts everything that arrives for the program thread (keys, releases, mouse messages, the
  // end, a wake); `idleArrivals` is its value when a reader last found nothing to take.
  unsigned long long arrivals = 0;
  unsigned long long idleArrivals = 0;
  bool endRequested = false;
  int screenWidth = 0;
  int screenHeight = 0;
};
std::mutex inputMutex;
std::condition_variable inputChanged;
InputState input;  // under inputMutex

struct YieldPointState {
  std::shared_ptr<const std::function<void()>> idleHook;
};
std::mutex hookMutex;
YieldPointState yieldPoint;  // under hookMutex

double Clamp(double v, int size) {
  if (std::isnan(v)) return 0;
  const double high = size > 0 ? size - 1 : std::numeric_limits<double>::max();
  return std::clamp(v, 0.0, high);
}

// The waits under the test clock: nothing sleeps, the clock is advanced instead.
void SimulatedWait(double seconds, bool stopAtPress, unsigned long long mark) {
  const bool stopped = StepTestClock(seconds, [&](double elapsed) {
    if (stopAtPress && CurrentPressCount() != mark) return true;
    if (elapsed >= kTestWaitLimit) {
      throw std::runtime_error("waited 10 simulated hours for a key that never came");
    }
    return false;
  });
  if (!stopped) ProgramYield();  // one more look once the time is up
}

// The yield point of the program's loops, which have no pause of their own: returns at once
// when something arrived since a reader last found nothing, else sleeps until something arrives
// or the idle wait passes, never past the start of the next second (the clock on the display
// must not show late). On the test clock the wait advances the clock instead of sleeping.
template <typename Queue>
void YieldUntilInput(const Queue& queue) {
  ProgramYield();
  std::unique_lock lock(inputMutex);
  if (input.endRequested) throw ProgramEnded{0};
  if (!queue.empty() || input.arrivals != input.idleArrivals) return;
  const double wait = std::min(kIdleWaitSeconds, SecondsToNextWholeSecond());
  if (TestClockActive()) {
    lock.unlock();
    AdvanceTestClock(wait);
    return;
  }
  const unsigned long long seen = input.arrivals;
  inputChanged.wait_for(lock, std::chrono::duration<double>(wait),
                        [&] { return input.arrivals != seen || input.endRequested; });
  if (input.endRequested) throw ProgramEnded{0};
}

}  // namespace

void WakeProgramThread() {
  {
    std::lock_guard lock(inputMutex);
    ++input.arrivals;
  }
  inputChanged.notify_all();
}

void FeedKeyPress(KeyCode code, const std::string* typed) {
  if (code == 0) return;
  {
    std::lock_guard lock(inputMutex);
    if (input.keyEvents.size() < kMaxKeys) input.keyEvents.push_back(code);
    if (typed != nullptr && input.typedKeys.size() < kMaxKeys) input.typedKeys.push_back(*typed);
    ++input.pressCount;
    ++input.arrivals;
  }
  inputChanged.notify_all();
}

void FeedKeyRelease(KeyCode code) {
  if (code == 0) return;
  {
    std::lock_guard lock(inputMutex);
    if (input.keyEvents.size() < kMaxKeys) input.keyEvents.push_back(code < 0 ? code : -code);
    ++input.arrivals;
  }
  inputChanged.notify_all();
}

void FeedKeyboardLost() {
  {
    std::lock_guard lock(inputMutex);
    if (input.keyEvents.size() < kMaxKeys) input.keyEvents.push_back(kKeyboardLost);
    ++input.arrivals;
  }
  inputChanged.notify_all();
}

void FeedMouse(double x, double y, bool leftDown) {
  {
    std::lock_guard lock(inputMutex);
    if (input.mouseMessages.size() >= kMaxMouseMessages) input.mouseMessages.pop_front();
    input.mouseMessages.push_back(
        {Clamp(x, input.screenWidth), Clamp(y, input.screenHeight), leftDown});
    ++input.arrivals;
  }
  inputChanged.notify_all();
}

void RequestProgramEnd() {
  {
    std::lock_guard lock(inputMutex);
    input.endRequested = true;
    ++input.arrivals;
  }
  inputChanged.notify_all();
}

bool ProgramEndRequested() {
  std::lock_guard lock(inputMutex);
  return input.endRequested;
}

unsigned long long CurrentPressCount() {
  std::lock_guard lock(inputMutex);
  return input.pressCount;
}

bool SleepOnProgramThread(double seconds, bool stopAtPress, unsigned long long pressMark) {
  using Clock = std::chrono::steady_clock;
  // Wakes this often to run the yield point (idle hook) while waiting.
  constexpr auto kSlice = std::chrono::milliseconds(20);
  const bool forever = !std::isfinite(seconds);
  const auto deadline =
      forever ? Clock::time_point::max()
              : Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(std::max(seconds, 0.0)));
  for (;;) {
    ProgramYield();
    std::unique_lock lock(inputMutex);
    if (stopAtPress && input.pressCount != pressMark) return true;
    if (input.endRequested) throw ProgramEnded{0};
    const auto now = Clock::now();
    if (now >= deadline) return false;
    const auto until = (deadline - now > kSlice) ? now + kSlice : deadline;
    inputChanged.wait_until(lock, until, [&] {
      return input.endRequested || (stopAtPress && input.pressCount != pressMark);
    });
  }
}

void SetInputScreenSize(int width, int height) {
  std::lock_guard lock(inputMutex);
  input.screenWidth = width;
  input.screenHeight = height;
}

void ResetInputForTests() {
  {
    std::lock_guard lock(inputMutex);
    input = {};
  }
  std::lock_guard lock(hookMutex);
  yieldPoint = {};
}

KeyCode NextKeyEvent() {
  std::lock_guard lock(inputMutex);
  if (input.endRequested) throw ProgramEnded{0};
  if (input.keyEvents.empty()) return 0;
  const KeyCode code = input.keyEvents.front();
  input.keyEvents.pop_front();
  return code;
}

void DiscardKeyEvents() {
  std::lock_guard lock(inputMutex);
  input.keyEvents.clear();
}

void DiscardTypedKeys() {
  std::lock_guard lock(inputMutex);
  input.typedKeys.clear();
}

std::string ReadKeyString() {
  YieldUntilInput(input.typedKeys);
  std::lock_guard lock(inputMutex);
  if (input.typedKeys.empty()) {
    input.idleArrivals = input.arrivals;
    return {};
  }
  std::string text = std::move(input.typedKeys.front());
  input.typedKeys.pop_front();
  return text;
}

void WaitForKeyOrTime(double seconds) {
  const auto mark = CurrentPressCount();
  if (TestClockActive()) {
    SimulatedWait(std::isnan(seconds) ? 0 : seconds, true, mark);
  } else {
    SleepOnProgramThread(std::isnan(seconds) ? 0 : seconds, true, mark);
  }
}

void WaitForKeyOrTime() { WaitForKeyOrTime(std::numeric_limits<double>::infinity()); }

int NextMouseMessage() {
  YieldUntilInput(input.mouseMessages);
  std::lock_guard lock(inputMutex);
  if (input.mouseMessages.empty()) {
    input.idleArrivals = input.arrivals;
    return 0;
  }
  input.currentMouse = input.mouseMessages.front();
  input.mouseMessages.pop_front();
  return -1;
}

double GetMouseX() {
  std::lock_guard lock(inputMutex);
  return input.currentMouse.x;
}

double GetMouseY() {
  std::lock_guard lock(inputMutex);
  return input.currentMouse.y;
}

int GetMouseButton(int button) {
  std::lock_guard lock(inputMutex);
  return (button == 1 && input.currentMouse.leftDown) ? -1 : 0;
}

namespace {

// Steps of the simulated delays and waits.
constexpr double kTestClockStep = 0.1;

}  // namespace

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

void DelaySeconds(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  if (!TestClockActive()) {
    SleepOnProgramThread(seconds, false, 0);
    return;
  }
  if (seconds <= 0) ProgramYield();  // a delay of no time is still a yield point
  StepTestClock(seconds, {});
}

bool StepTestClock(double seconds, const std::function<bool(double elapsed)>& stop) {
  double elapsed = 0;
  while (elapsed < seconds) {
    ProgramYield();
    if (stop && stop(elapsed)) return true;
    const double step = std::min(kTestClockStep, seconds - elapsed);
    AdvanceTestClock(step);
    elapsed += step;
  }
  return false;
}
