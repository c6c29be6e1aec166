// Test seams of the input: a hook at the program thread's yield points, and the reset.
#pragma once

#include <functional>

// Called on the program thread at every yield point: ReadKeyString, NextMouseMessage and each
// step of a wait. Tests inject input from it.
void SetIdleHook(std::function<void()> hook);

// Back to a fresh start: every queue empty, no current mouse message, no end request, counts
// from zero, no screen size, no idle hook.
void ResetInputForTests();
