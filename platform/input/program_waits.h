// Between the input queues and the platform's other subsystems: the program thread's yield
// point and sleep, and the screen's size for the mouse. The feeding of the queues is in
// input_feed.h.
#pragma once

#include <functional>

// A yield point of the program thread: runs the test idle hook, lets the window thread run,
// and unwinds the program thread (throws ProgramEnded{0}) once its end was requested.
void ProgramYield();

// Program thread: sleeps until the time has passed on the real clock (waking for the end of
// the program and to run ProgramYield every few milliseconds). With stopAtPress, a key press
// made after `pressMark` also ends it. Returns true when ended by a press.
bool SleepOnProgramThread(double seconds, bool stopAtPress, unsigned long long pressMark);
unsigned long long CurrentPressCount();

// The screen image's size as last notified (for clamping mouse positions).
void SetInputScreenSize(int width, int height);

// The delays and waits under the test clock: nothing sleeps, the clock is advanced in steps
// with a yield point before each. `stop`, if given, is asked after each yield point with the
// time passed so far; true ends it early, and is returned.
bool StepTestClock(double seconds, const std::function<bool(double elapsed)>& stop);
