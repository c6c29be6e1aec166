// Running the suite's tools and the command interpreter's two built-ins, never through a shell.
#pragma once

#include <string>

#include "platform/base/types.h"

// "PROGRAM [args]": the program is started from the program's folder with an argument vector
// and waited for. "Del NAME": that one file is removed (a missing one is silent).
// "start TARGET[, n]": TARGET is handed to the desktop's opener without waiting for it.
// Anything else is refused. The outcome is not reported.
void RunShellCommand(const std::string& command);
void RunShellCommandHidden(const std::string& command);
