// Numbered errors: their messages, the installed handler, and raising an error on behalf of
// the caller's source line.
#include "platform/base/errors.h"

#include <mutex>
#include <utility>

#include "platform/base/testing.h"

namespace {

struct ErrorsState {
  ErrorHandler handler;
};
std::mutex errorsMutex;
ErrorsState errors;  // under errorsMutex

}  // namespace

const char* ErrorMessage(int number) {
  switch (number) {
    case kErrOutOfData:
      return "Out of DATA";
    case kErrIllegalFunctionCall:
      return "Illegal function call";
    case kErrSubscriptOutOfRange:
      return "Subscript out of range";
    case kErrBadFileNameOrNumber:
      return "Bad file name or number";
    case kErrFileNotFound:
      return "File not found";
    case kErrInputPastEnd:
      return "Input past end of file";
    case kErrDeviceUnavailable:
      return "Device unavailable";
    case kErrPermissionDenied:
      return "Permission denied";
    case kErrPathNotFound:
      return "Path not found";
    case kErrInvalidHandle:
      return "Invalid handle";
    default:
      return "Unknown error";
  }
}

void SetErrorHandler(ErrorHandler handler) {
  std::lock_guard lock(errorsMutex);
  errors.handler = std::move(handler);
}

void ResetErrorsForTests() {
  std::lock_guard lock(errorsMutex);
  errors = {};
}

void RaiseError(int number, SourceLine where) {
  const PlatformError error{number, ErrorMessage(number), where.file_name(),
                            static_cast<int>(where.line())};
  ErrorHandler handler;
  {
    // A copy, so that the handler runs unlocked and may itself install another handler.
    std::lock_guard lock(errorsMutex);
    handler = errors.handler;
  }
  const ErrorAnswer answer = handler ? handler(error) : ErrorAnswer::Continue;
  if (answer == ErrorAnswer::End) throw ProgramEnded{0};
}
