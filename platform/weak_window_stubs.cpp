// Stand-ins for the file side's entry points until its files are in.
#include <string>

#include "platform/files.h"

__attribute__((weak)) std::string HostPath(const std::string& name) { return name; }
__attribute__((weak)) void CloseFiles() {}
