// Numbered errors: messages, the handler's answer, and the caller's line in the record.
#include "platform/base/errors.h"

#include <gtest/gtest.h>

#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"

namespace {

TEST(ErrorMessages, NameEveryNumberThePlatformRaises) {
  const std::vector<std::pair<int, std::string>> known = {{4, "Out of DATA"},
                                                          {5, "Illegal function call"},
                                                          {9, "Subscript out of range"},
                                                          {52, "Bad file name or number"},
                                                          {53, "File not found"},
                                                          {62, "Input past end of file"},
                                                          {68, "Device unavailable"},
                                                          {70, "Permission denied"},
                                                          {76, "Path not found"},
                                                          {258, "Invalid handle"},
                                                          {1234, "Unknown error"}};
  // 1234 is not one of the listed numbers, so its message is the fallback "Unknown error".
  for (const auto& [number, message] : known) EXPECT_EQ(ErrorMessage(number), message);
}

TEST(RaiseError, RecordsNumberMessageAndTheCallersLine) {
  // Graphics start reset, so handle 77 names no image, and SetImageFont raises 258.
  ResetGraphicsForTests();
  ErrorRecorder recorder;
  // The record holds the line of the public call made here, not a line inside the graphics code.
  // So the next line is line, and the SetImageFont call after it is line + 1.
  const int line = __LINE__ + 1;
  EXPECT_EQ(NewImage(0, 5), -1);
  SetImageFont(77);
  ASSERT_EQ(recorder.errors.size(), 2u);
  EXPECT_EQ(recorder.errors[0].number, 5);
  EXPECT_EQ(recorder.errors[0].message, "Illegal function call");
  EXPECT_EQ(recorder.errors[0].line, line);
  EXPECT_NE(recorder.errors[0].file.find("errors_test.cpp"), std::string::npos);
  EXPECT_EQ(recorder.errors[1].number, 258);
  EXPECT_EQ(recorder.errors[1].message, "Invalid handle");
  EXPECT_EQ(recorder.errors[1].line, line + 1);
}

TEST(RaiseError, EndUnwindsTheProgramAndContinueGoesOn) {
  {
    // The scope ends the recorder before the last call, so that call runs with no handler.
    // Answering End makes RaiseError throw ProgramEnded, yet the number 53 is still recorded
    // before the throw.
    ErrorRecorder recorder(ErrorAnswer::End);
    EXPECT_THROW(RaiseError(kErrFileNotFound), ProgramEnded);
    EXPECT_EQ(recorder.Numbers(), std::vector<int>{53});
  }
  // No handler installed: the default answers Continue.
  EXPECT_NO_THROW(RaiseError(kErrPathNotFound));
}

}  // namespace
