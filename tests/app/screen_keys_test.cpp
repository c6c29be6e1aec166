// Keys act only on the screen where they were pressed: what was typed before the pole display
// began does not end it, and what was typed in the display, in a picture or while a tool ran does
// not act on the main screen once it is back. Whole flows on the test clock, as a hand types.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_screen.h"
#include "app/program_state.h"
#include "menu/menu_state.h"
#include "platform/input/input.h"
#include "platform/testing.h"
#include "tests/app/main_screen_fixture.h"
#include "tests/support/platform_reset.h"
#include "tests/support/test_support.h"

using namespace main_screen;

namespace {

constexpr int kHelpMenu = 4;

class ScreenKeysTest : public MainScreenTest {
 protected:
  // The program folder with the suite's tools and settings that name pos/, where the
  // point-of-sale program stands; a fresh platform, program state and script.
  void Fresh() {
    ResetPlatformForTests();
    ClearProgramState();
    UseTestClock(2026, 12, 14, 13, 5, 9);
    recorder_->errors.clear();
    SetErrorHandler([this](const PlatformError& e) {
      recorder_->errors.push_back(e);
      return ErrorAnswer::Continue;
    });
    std::filesystem::create_directories(folder_.Path() / "pos");
    folder_.Write("pos/tillhost.exe", "");
    folder_.Write("newtallow.ini", folder_.Path().string() + "/pos/\n");
    CopyStandInTool(folder_, "sharedir.exe");
    CopyStandInTool(folder_, "qlnk.exe");
    std::filesystem::remove(folder_.Path() / "tools.log");
    std::filesystem::remove(folder_.Path() / "go");
    visited_.clear();
    modeAfterStart_.clear();
    script_ = InputScript{};
    script_.Install();
  }

  // Enter in the welcome picture; the given key in the disclaimer.
  void PassPictures(KeyCode disclaimerKey) {
    PassPicture(820, 520, "splash_WELCOME480.PNG");
    script_.WaitUntil([this] {
      const WindowStateForTests window = GetWindowStateForTests();
      return window.width == 800 && window.height == 480 &&
             !folder_.Exists("splash_DISCLAIM480.PNG");
    });
    script_.Do([disclaimerKey] { Tap(disclaimerKey); });
  }

  // The display, once entered, still runs after it has had the time to read every key pending.
  static std::function<bool()> DisplayKeptRunning() {
    auto passes = std::make_shared<int>(0);
    return [passes] {
      if (Program.Display.TextImage == 0) {
        *passes = 0;
        return false;
      }
      return ++*passes >= 40;
    };
  }

  static void EnterWindowMode() {
    AltLetter('f');
    Tap('w');
  }

  // Back at the main screen for the given time: Alt+H opens Help, so every key queued before it
  // has been handled; Esc and Ctrl+Q then end the program.
  void ThenHelpAndExit(int arrival) {
    script_.WaitUntil(ShownAfter(arrival));
    script_.Do([] { AltLetter('h'); });
    script_.WaitUntil(
        [] { return MenuBarState.Open == kTrue && MenuBarState.CurMenu == kHelpMenu; });
    script_.Do([] {
      Tap(kKeyEsc);
      CtrlQ();
    });
  }
};

struct FlowCase {
  const char* name;
  bool fromStartUp;  // else from the main screen
  std::function<void()> script;
  std::vector<Next> visits;
};

// Keys typed before the display began, on the main screen or at the start-up pictures, Esc among
// them: the display shows and runs until an Esc typed in it.
TEST_F(ScreenKeysTest, KeysFromBeforeTheDisplayDoNotEndIt) {
  const Visits once = {Next::Start, Next::PoleDisplay, Next::Start};
  const FlowCase cases[] = {
      {"Esc on the main screen after the pictures' keys", true,
       [this] {
         PassPictures(kKeyEnter);
         script_.WaitUntil(ShownAfter(1));
         script_.Do([] {
           Tap(kKeyEsc);
           EnterWindowMode();
         });
       },
       once},
      {"Esc that dismissed the disclaimer", true,
       [this] {
         PassPictures(kKeyEsc);
         script_.WaitUntil(ShownAfter(1));
         script_.Do(EnterWindowMode);
       },
       once},
      {"Alt+F, then Esc", false,
       [this] {
         script_.WaitUntil(ShownAfter(1));
         script_.Do([] {
           AltLetter('f');
           Tap(kKeyEsc);
           EnterWindowMode();
         });
       },
       once},
      {"Alt+H, Esc, Esc", false,
       [this] {
         script_.WaitUntil(ShownAfter(1));
         script_.Do([] {
           AltLetter('h');
           Tap(kKeyEsc);
           Tap(kKeyEsc);
           EnterWindowMode();
         });
       },
       once},
      {"Esc held to leave the display, then Window Mode again",
       false,
       [this] {
         script_.WaitUntil(ShownAfter(1));
         script_.Do(EnterWindowMode);
         script_.WaitUntil(DisplayKeptRunning());
         script_.Do([] {
           for (int press = 0; press < 12; ++press) InjectKeyPress(kKeyEsc);  // repeating
           InjectKeyRelease(kKeyEsc);
         });
         script_.WaitUntil(ShownAfter(2));
         script_.Do(EnterWindowMode);
       },
       {Next::Start, Next::PoleDisplay, Next::Start, Next::PoleDisplay, Next::Start}},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    c.script();
    script_.WaitUntil(DisplayKeptRunning());
    script_.Do([] { Tap(kKeyEsc); });
    ExitWhenShownAfter(static_cast<int>(c.visits.size() + 1) / 2);

    EXPECT_EQ(RunFrom(c.fromStartUp ? StartUp() : Next::Start), 0);
    EXPECT_EQ(visited_, c.visits);
    EXPECT_TRUE(script_.Finished());
    EXPECT_TRUE(Errors().empty());
  }
}

// Keys typed in the display, to leave a picture or while a tool ran are not replayed on the main
// screen: no Exit, no tool, no display again, no drop-down.
TEST_F(ScreenKeysTest, KeysFromAnotherScreenDoNotActOnTheMainScreen) {
  const FlowCase cases[] = {
      {"Ctrl+Q in the display",
       false,
       [this] {
         script_.WaitUntil(ShownAfter(1));
         script_.Do(EnterWindowMode);
         script_.WaitUntil([] { return Program.Display.TextImage != 0; });
         script_.Do([] {
           CtrlQ();
           Tap(kKeyEsc);
         });
       },
       {Next::Start, Next::PoleDisplay, Next::Start}},
      {"Alt+T, S in the display",
       false,
       [this] {
         script_.WaitUntil(ShownAfter(1));
         script_.Do(EnterWindowMode);
         script_.WaitUntil([] { return Program.Display.TextImage != 0; });
         script_.Do([] {
           AltLetter('t');
           Tap('s');
           Tap(kKeyEsc);
         });
       },
       {Next::Start, Next::PoleDisplay, Next::Start}},
      {"Alt+F, S in the display",
       false,
       [this] {
         script_.WaitUntil(ShownAfter(1));
         script_.Do(EnterWindowMode);
         script_.WaitUntil([] { return Program.Display.TextImage != 0; });
         script_.Do([] {
           AltLetter('f');
           Tap('s');
           Tap(kKeyEsc);
         });
       },
       {Next::Start, Next::PoleDisplay, Next::Start}},
      {"Alt+F to leave the About picture",
       false,
       [this] {
         script_.WaitUntil(ShownAfter(1));
         script_.Do([] {
           AltLetter('h');
           Tap('a');
         });
         script_.WaitUntil([] { return GetWindowStateForTests().height == 154; });
         script_.Do([] { AltLetter('f'); });
       },
       {Next::Start, Next::AboutBox, Next::Start}},
      {"Ctrl+Q while the shortcut tool runs",
       false,
       [this] {
         WriteTool(folder_, "qlnk.exe", "while [ ! -e go ]; do sleep 0.01; done");
         script_.WaitUntil(ShownAfter(1));
         script_.Do([] {
           AltLetter('t');
           Tap('d');
         });
         script_.WaitUntil([this] { return folder_.Exists("test.txt"); });
         script_.Do([this] {
           CtrlQ();
           folder_.Write("go", "");
         });
       },
       {Next::Start, Next::MakeShortcut, Next::Start}},
      {"the start-up pictures passed with Alt+F",
       true,
       [this] {
         PassPicture(820, 520, "splash_WELCOME480.PNG");
         script_.WaitUntil([] { return GetWindowStateForTests().height == 480; });
         script_.Do([] { AltLetter('f'); });
       },
       {Next::Start}},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    c.script();
    const int arrivals = static_cast<int>(c.visits.size() + 1) / 2;
    ThenHelpAndExit(arrivals);

    EXPECT_EQ(RunFrom(c.fromStartUp ? StartUp() : Next::Start), 0);
    EXPECT_EQ(visited_, c.visits);
    EXPECT_TRUE(script_.Finished());
    EXPECT_FALSE(folder_.Exists("tools.log")) << folder_.Read("tools.log");
    EXPECT_EQ(modeAfterStart_.front(), WindowMode::Window);
    EXPECT_TRUE(Errors().empty());
  }
}

// Alt held while Tools > Set Network Path runs the path tool, and let go once the main screen is
// back: a release whose press came before the reset is no Alt, so F is a plain key and Ctrl+Q
// ends the program.
TEST_F(ScreenKeysTest, AltHeldThroughThePathToolIsNoAltOnTheMainScreen) {
  Fresh();
  script_.WaitUntil(ShownAfter(1));
  script_.Do([] {
    InjectKeyPress(kKeyLeftAlt);
    Tap('t');
    Tap('s');
  });
  script_.WaitUntil(ShownAfter(2));
  script_.Do([] {
    InjectKeyRelease(kKeyLeftAlt);
    Tap('f');
  });
  script_.Do(CtrlQ);

  EXPECT_EQ(RunFrom(Next::Start), 0);
  EXPECT_EQ(visited_, Visits({Next::Start, Next::SetNetworkPath, Next::Start}));
  EXPECT_EQ(MenuBarState.Open, 0);
  EXPECT_TRUE(script_.Finished());
}

}  // namespace
