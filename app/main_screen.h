// The main screen: the restart point with its reset, the menu loop and the commands.
#pragma once

#include "app/flow.h"

void ClearProgramState();
Next Start();  // builds the main screen and runs the menu loop until a command leaves it
Next SetNetworkPath();
Next MakeShortcut();
void OpenManual();
