// The main screen's test fixture: input fed step by step from the program's yield points, keys
// as a hand types them, the places the dispatcher visits, and stand-ins for the suite's tools.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_screen.h"
#include "menu/menu_internal.h"
#include "menu/menu_state.h"
#include "platform/base/errors.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"
#include "platform/window/window.h"
#include "tests/support/test_support.h"

// The places the dispatcher visits, by name in test messages.
inline void PrintTo(Next next, std::ostream* out) {
  static const char* const kNames[] = {"Start", "SetNetworkPath", "MakeShortcut", "PoleDisplay",
                                       "AboutBox"};
  *out << kNames[static_cast<int>(next)];
}

namespace main_screen {

// Input fed from the idle hook, one step at a time with a few yield points between steps, so
// that each poll of the bar sees one mouse message. A step returns false to be tried again later
// (a wait for some state). A program that makes no progress for long ends with status -77.
class InputScript {
 public:
  using Step = std::function<bool()>;

  void Add(Step step) { steps_.push_back(std::move(step)); }
  void Do(std::function<void()> action) {
    Add([action] {
      action();
      return true;
    });
  }
  void WaitUntil(std::function<bool()> ready) { Add(std::move(ready)); }

  void Install() {
    SetIdleHook([this] { Tick(); });
  }
  bool Finished() const { return steps_.empty(); }

 private:
  void Tick() {
    // No progress for this long: the program is stuck (or never reached the state awaited).
    if (++sinceProgress_ > 1'000'000) throw ProgramEnded{-77};
    if (steps_.empty() || ++calls_ % 3 != 0) return;
    if (steps_.front()()) {
      steps_.pop_front();
      sinceProgress_ = 0;
    }
  }

  std::deque<Step> steps_;
  long calls_ = 0;
  long sinceProgress_ = 0;
};

inline void Tap(KeyCode code, const std::string& typed = {}) {
  if (typed.empty()) {
    InjectKeyPress(code);
  } else {
    InjectKeyPress(code, typed);
  }
  InjectKeyRelease(code);
}

// Alt held while the letter is typed: opens the title with that hot letter.
inline void AltLetter(char letter) {
  InjectKeyPress(kKeyLeftAlt);
  Tap(letter);
  InjectKeyRelease(kKeyLeftAlt);
}

inline void CtrlQ() {
  InjectKeyPress(kKeyLeftCtrl);
  Tap('q', "\x11");
  InjectKeyRelease(kKeyLeftCtrl);
}

inline bool BarShown() { return MenuBarState.Shown == kTrue; }

// Centre of a title on the bar, and of an item row in its open drop-down.
inline Point TitleCentre(int menu) {
  const MenuEntry& title = MenuItems(menu, 0);
  return {title.X + title.Width / 2, MenuBarState.Height / 2};
}
inline Point ItemCentre(int menu, int item) {
  const MenuEntry& title = MenuItems(menu, 0);
  const MenuEntry& entry = MenuItems(menu, item);
  return {title.X + GetImageWidth(title.ImgPanel) / 2,
          MenuBarState.Height + MenuBarState.DropGap + entry.Y + MenuBarState.Height / 2};
}

// A small shell script standing in for one of the suite's tools.
inline void WriteTool(const TempProgramFolder& folder, const std::string& name,
                      const std::string& body) {
  folder.Write(name, "#!/bin/sh\ncd '" + folder.Path().string() + "'\n" + body + "\n");
  std::filesystem::permissions(folder.Path() / name, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
}

// The suite's tools as the demo folder has them: they log their runs in tools.log, and the path
// tool names pos/ beside the program in newtallow.ini.
inline void CopyStandInTool(const TempProgramFolder& folder, const std::string& name) {
  std::filesystem::copy_file(
      std::filesystem::path(TALLOWIN_SOURCE_DIR) / "scripts" / "standins" / name,
      folder.Path() / name, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(folder.Path() / name, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
}

inline std::string ToolLogLine(const TempProgramFolder& folder, const std::string& tool) {
  return tool + " ran in " + folder.Path().string() + ", marker present\n";
}

class MainScreenTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ClearProgramState();
    script_.Install();
  }

  // Runs the dispatcher from `next` until the program ends; returns the exit status and keeps
  // the places visited.
  int RunFrom(Next next) {
    try {
      for (;;) {
        visited_.push_back(next);
        const Next from = next;
        next = RunPart(from);
        if (from == Next::Start) modeAfterStart_.push_back(GetWindowStateForTests().mode);
      }
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
  }

  // The bar is up after the given number of arrivals at Start.
  std::function<bool()> ShownAfter(int arrivals) {
    return [this, arrivals] {
      return std::count(visited_.begin(), visited_.end(), Next::Start) >= arrivals && BarShown();
    };
  }
  void ExitWhenShownAfter(int arrivals) {
    script_.WaitUntil(ShownAfter(arrivals));
    script_.Do(CtrlQ);
  }

  std::vector<int> Errors() const { return recorder_->Numbers(); }

  // The picture of that size is waiting for its key once its file is gone: Enter passes it.
  void PassPicture(int width, int height, const std::string& file) {
    script_.WaitUntil([this, width, height, file] {
      const WindowStateForTests window = GetWindowStateForTests();
      return window.width == width && window.height == height && !folder_.Exists(file);
    });
    script_.Do([] { Tap(kKeyEnter); });
  }

  TempProgramFolder folder_;
  InputScript script_;
  std::vector<Next> visited_;
  std::vector<WindowMode> modeAfterStart_;
};

using Visits = std::vector<Next>;

}  // namespace main_screen
