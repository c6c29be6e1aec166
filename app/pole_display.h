// The pole display: set-up on every entry, then passes over POLE.DAT until Esc.
#pragma once

#include "app/flow.h"

// Set-up and the loop; returns Next::Start when Esc is typed.
Next RunPoleDisplay();
