// Between the core's input queues, clock and window requests only: the program thread's
// waits, and what they need of the clock and of the screen's size. The feeding of the queues
// is in window_backend.h.
#pragma once

#include <functional>

// Program thread: sleeps until the time has passed on the real clock (waking for the end of
// the program and to run ProgramYield every few milliseconds). With stopAtPress, a key press
// made after `pressMark` also ends it. Returns true when ended by a press.
bool SleepOnProgramThread(double seconds, bool stopAtPress, unsigned long long pressMark);
unsigned long long CurrentPressCount();

// The screen image's size as last notified (for clamping mouse positions).
void SetInputScreenSize(int width, int height);

// Back to a fresh start: every queue empty, no current mouse message, no end request, counts
// from zero, no screen size.
void ResetInputForTests();

// Clock internals shared with the waits.
bool TestClockActive();
// From now to the next whole second of the time of day (real or the tests' clock), in (0, 1].
double SecondsToNextWholeSecond();
// The delays and waits under the test clock: nothing sleeps, the clock is advanced in steps
// with a yield point before each. `stop`, if given, is asked after each yield point with the
// time passed so far; true ends it early, and is returned.
bool StepTestClock(double seconds, const std::function<bool(double elapsed)>& stop);
