// The platform back to a fresh start for tests and figures: each subsystem resets its own state.
#pragma once

// Every image freed and a new 800x600 screen, fonts released, files closed, queues emptied, no
// idle hook, default error handler, real clock, window state cleared and sized to the screen.
void ResetPlatformForTests();
