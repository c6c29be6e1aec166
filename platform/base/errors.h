// Error reporting: every failing platform operation raises one numbered error through the
// installed handler, which answers "continue" or "end". After "continue" the operation returns
// its failure value and the caller goes on.
#pragma once

#include <functional>
#include <string>

#include "platform/base/types.h"

constexpr int kErrOutOfData = 4;
constexpr int kErrIllegalFunctionCall = 5;
constexpr int kErrSubscriptOutOfRange = 9;
constexpr int kErrBadFileNameOrNumber = 52;
constexpr int kErrFileNotFound = 53;
constexpr int kErrInputPastEnd = 62;
constexpr int kErrDeviceUnavailable = 68;
constexpr int kErrPermissionDenied = 70;
constexpr int kErrPathNotFound = 76;
constexpr int kErrInvalidHandle = 258;

struct PlatformError {
  int number = 0;
  std::string message;  // e.g. "Illegal function call"
  std::string file;     // caller's source file
  int line = 0;         // caller's source line
};

enum class ErrorAnswer { Continue, End };

using ErrorHandler = std::function<ErrorAnswer(const PlatformError&)>;

// Thrown on the program thread to unwind it when the program ends (EndProgram, an error answered
// with "end", the window closed). Only the program's top level catches it.
struct ProgramEnded {
  int status = 0;
};

// The message of an error number ("Unknown error" for numbers the platform does not know).
const char* ErrorMessage(int number);

// Installs the handler; an empty handler restores the default (which answers Continue).
void SetErrorHandler(ErrorHandler handler);

// Raises an error: hands it to the handler; on End throws ProgramEnded{0}.
void RaiseError(int number, SourceLine where = SourceLine::current());
