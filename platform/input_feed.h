// Between the platform's parts only: how the window side (or a test) feeds the program
// thread's input queues, and how the end of the program reaches the program thread's waits.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

// Any thread. A press goes into the key-event queue, the text (if any) into the typed-key
// buffer, and counts as a press for the waits; a release goes into the key-event queue only.
void FeedKeyPress(KeyCode code, const std::string* typed);
void FeedKeyRelease(KeyCode code);
// Position in pixels of the screen image, clamped here to the screen's size.
void FeedMouse(double x, double y, bool leftDown);

// The window was closed (or the program must end otherwise): the program thread's next yield,
// wait or queue read throws ProgramEnded{0}.
void RequestProgramEnd();
// Something for the program thread other than input (a window event): its loops' next yield
// point returns at once.
void WakeProgramThread();
bool ProgramEndRequested();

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
