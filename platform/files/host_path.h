// Program file names to host paths: a backslash is a path separator too, a drive letter names
// the root, and names in the Windows font folder lead to an installed font of the same family.
#pragma once

#include <string>
#include <string_view>

// Names with an embedded NUL byte name no file: the system would see them cut at the NUL. The
// calls that raise errors give 52 for them; the quiet ones answer as for a missing file.
inline bool HasEmbeddedNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
}

// The host file name for a program file name: backslashes become separators, and names in the
// Windows font folder are resolved to an installed font of the same family. A name with an
// embedded NUL gives the empty name, which every system call refuses as missing.
std::string HostPath(const std::string& name);
