// Commands of the program: the suite's tools run from the program's folder with an argument
// vector and waited for; "Del NAME" and "start TARGET[, n]" done here. Never through a shell;
// anything else is refused without a word, as the outcome is not reported anyway.
// Hidden or not makes no difference on this host: the tools open their own windows.
#include "platform/files/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/input/program_waits.h"

extern char** environ;

namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string Unquote(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Words split on blanks; a double-quoted part may hold blanks.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inQuotes = false;
  bool any = false;
  for (const char c : text) {
    if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (any) words.push_back(std::exchange(word, {}));
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

pid_t Spawn(const char* path, bool searchPath, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the standard streams go to the child; nothing of the window or the open files.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  const int failed = searchPath ? posix_spawnp(&pid, path, &actions, nullptr, argv.data(), environ)
                                : posix_spawn(&pid, path, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// Waits for the child, still answering the yield point, so that closing the window ends the
// program (the tool is left to finish on its own then).
void WaitForChild(pid_t pid) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return;
    ProgramYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void DeleteOneFile(const std::string& name) {
  if (name.empty()) return;
  const std::string path = HostPath(name);
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  unlink(path.c_str());
}

// "start TARGET[, n]": the opener runs detached; a thread of its own reaps it.
void OpenWithDesktop(std::string_view rest) {
  std::string target = Trim(rest);
  const auto comma = target.rfind(',');
  if (comma != std::string::npos) {
    const std::string tail = Trim(std::string_view(target).substr(comma + 1));
    if (!tail.empty() && std::all_of(tail.begin(), tail.end(), ::isdigit)) {
      target = Trim(std::string_view(target).substr(0, comma));
    }
  }
  target = Unquote(target);
  if (target.empty()) return;
  if (target.find("://") == std::string::npos) {
    target = HostPath(target);
    if (target.front() == '-') target.insert(0, "./");  // never an option of the opener
  }
  const pid_t pid = Spawn("xdg-open", true, {"xdg-open", target});
  if (pid > 0) std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

// A tool of the suite: a bare file name in the program's folder, nothing else.
void RunTool(const std::vector<std::string>& words) {
  const std::string& name = words.front();
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos) {
    return;
  }
  struct stat st {};
  if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const std::string path = "./" + name;
  const pid_t pid = Spawn(path.c_str(), false, words);
  if (pid > 0) WaitForChild(pid);
}

void Run(const std::string& command) {
  if (HasEmbeddedNul(command)) return;  // the system would see every name in it cut short
  const std::string line = Trim(command);
  const auto space = line.find_first_of(" \t");
  const std::string first = line.substr(0, space);
  const std::string_view rest =
      space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1);
  if (EqualsIgnoringCase(first, "del")) {
    DeleteOneFile(Unquote(Trim(rest)));
  } else if (EqualsIgnoringCase(first, "start")) {
    OpenWithDesktop(rest);
  } else {
    const auto words = SplitWords(line);
    if (!words.empty()) RunTool(words);
  }
}

}  // namespace

void RunShellCommand(const std::string& command) { Run(command); }

void RunShellCommandHidden(const std::string& command) { Run(command); }
