// The program on its thread: start-up, then the dispatcher that passes control around.
#pragma once

#include "app/flow.h"

// Start-up: window, tool checks, pictures, network path. Ends the program or names where
// control goes next (Start or SetNetworkPath).
Next StartUp();

// Runs the part that control has passed to; gives back where control goes next.
Next RunPart(Next where);

// Runs start-up and then the dispatcher until the program ends.
void RunApplication();
