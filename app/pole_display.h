// The pole display: set-up on every entry, then passes over POLE.DAT until Esc.
#pragma once

#include "app/flow.h"

// Set-up and the loop; returns Next::Start when Esc is typed.
Next RunPoleDisplay();

// The two halves of RunPoleDisplay, for tests and figures: the set-up of an entry, and one
// pass of the loop (false when Esc ended the display, its files closed).
void SetUpPoleDisplay();
bool DisplayPass();
