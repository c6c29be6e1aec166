/*
 * Shared test fixtures: ErrorRecorder installs a platform error handler that keeps each error and
 * returns a fixed answer, TempProgramFolder makes a new temporary folder the current directory for
 * its lifetime, and PlatformTest resets the platform around each test and owns a recorder.
 * RunWithoutRootRights runs checks directly, or as an unprivileged user in a forked child when the
 * process is root.
 */
#include "tests/support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

#include "platform/files/files.h"
#include "platform/testing.h"
#include "tests/support/platform_reset.h"

ErrorRecorder::ErrorRecorder(ErrorAnswer a) : answer(a) {
  // The handler captures this, so the destructor must install an empty handler before the recorder
  // goes away.
  SetErrorHandler([this](const PlatformError& e) {
    errors.push_back(e);
    return answer;
  });
}

ErrorRecorder::~ErrorRecorder() { SetErrorHandler({}); }

std::vector<int> ErrorRecorder::Numbers() const {
  std::vector<int> numbers;
  for (const auto& e : errors) numbers.push_back(e.number);
  return numbers;
}

TempProgramFolder::TempProgramFolder() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tallowin-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX within the string's own buffer, so pattern then names the created
  // folder.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempProgramFolder::~TempProgramFolder() {
  CloseFiles();
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  // Owner rights are added back first, so that a test which took them away still lets remove_all
  // empty the folder; errors are ignored.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempProgramFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempProgramFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempProgramFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

void PlatformTest::SetUp() {
  ResetPlatformForTests();
  UseTestClock(2026, 12, 14, 13, 5, 9);
  // The recorder is made after the reset, which installs the default handler and would otherwise
  // replace it.
  recorder_ = new ErrorRecorder();
}

void PlatformTest::TearDown() {
  delete recorder_;
  recorder_ = nullptr;
  ResetPlatformForTests();
}

void RunWithoutRootRights(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  // Flushing before fork keeps buffered output from being written once by each process.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0) << "fork failed";
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) std::_Exit(3);
    // The child never returns into the test framework: it would run the other tests too.
    int result = 1;
    try {
      body();
      // A failed expectation in the child is reported to the parent only through the exit code.
      result = ::testing::Test::HasFailure() ? 1 : 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "exception without root's rights: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "exception without root's rights\n");
    }
    std::fflush(nullptr);
    std::_Exit(result);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child without root's rights did not end normally";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks without root's rights failed (see above)";
}
