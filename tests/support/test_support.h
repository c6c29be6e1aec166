// Fixtures shared by the test layers: an error recorder, a temporary program folder, and the
// base fixture that puts the platform back to a fresh start on the test clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/errors.h"

// Records every raised error and answers as told (Continue by default).
class ErrorRecorder {
 public:
  explicit ErrorRecorder(ErrorAnswer answer = ErrorAnswer::Continue);
  ~ErrorRecorder();
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  std::vector<PlatformError> errors;
  std::vector<int> Numbers() const;
  ErrorAnswer answer;
};

// A fresh empty folder made current for the test's life, removed afterwards.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes a file with the given bytes (relative to the folder).
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Runs `body` where file modes are honoured: directly for an ordinary user, and for root in a
// child process that has given up root's rights (as the user nobody), so that the folders it
// works in must let others in. Failures in the child fail the test.
void RunWithoutRootRights(const std::function<void()>& body);

// Fresh platform (new 800x600 screen, no files, empty queues), test clock at 2026-12-14
// 13:05:09, errors recorded and answered with Continue.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ErrorRecorder* recorder_ = nullptr;
};
