// Test seams of the shared pieces: the tests' clock, which the platform's waits step instead of
// sleeping, and the resets of the clock and of the error handler.
#pragma once

// Test clock: time stands still until advanced; waits advance it instead of sleeping.
void UseTestClock(int year, int month, int day, int hour, int minute, double second);
void AdvanceTestClock(double seconds);
void UseRealClock();
bool TestClockActive();

void ResetClockForTests();   // the real clock; the test clock's time from zero
void ResetErrorsForTests();  // the default handler
