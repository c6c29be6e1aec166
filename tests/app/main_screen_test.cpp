// The main screen as a user meets it, in a temporary program folder on the test clock: the reset,
// the bar's build, the display items, each command with its tool, and every way back to Start.
#include "app/main_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/pictures/pictures.h"
#include "app/pole_display.h"
#include "app/program_state.h"
#include "menu/menu_internal.h"
#include "menu/menu_state.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/files/host_path.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "platform/window/window.h"
#include "tests/app/main_screen_fixture.h"
#include "tests/support/platform_reset.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace main_screen;

namespace {

// Dirties the program, menu, data, image and file state, then checks that ClearProgramState puts
// each back. The font and the screen image are the two things that must survive.
TEST_F(MainScreenTest, ResetClearsStateClosesFilesAndFreesImagesButKeepsFonts) {
  FontHandle font = LoadFontFile(HostPath("C:\\WINDOWS\\Fonts\\cour.TTF"), 20);
  ASSERT_GT(font, 0);
  Program.PosPath = "Q:\\pos\\";
  Program.MenuChoice = 203;
  Program.Display.LastCounter = 7;
  Program.Display.TextImage = NewImage(350, 99);
  Program.About.HexText = "89504E47";
  Program.About.Position = 5;
  MenuBarState.Shown = kTrue;
  MenuBarState.SetMask = 2047;
  MenuItems.Dim(4, 3);
  MenuMouse.PrevMouseX = 12;
  MenuKeys.KeyCombo = 100305;
  MenuKeys.AltState = kTrue;
  // One read moves the data pointer on; after the clear, reading gives the first item again.
  ReadDataItem();
  // An image left unreferenced: after the clear only the screen image is live.
  NewImage(10, 10);
  OpenFileNumbered("POLE.DAT", FileAccess::Random, 1, 20);
  ImageHandle screen = GetScreenImage();

  ClearProgramState();

  EXPECT_EQ(Program.PosPath, "");
  EXPECT_EQ(Program.MenuChoice, 0);
  EXPECT_EQ(Program.Display.LastCounter, 0);
  EXPECT_EQ(Program.Display.TextImage, 0);
  EXPECT_EQ(Program.About.HexText, "");
  EXPECT_EQ(Program.About.Position, 0);
  EXPECT_EQ(MenuBarState.Shown, 0);
  EXPECT_EQ(MenuBarState.SetMask, 0);
  EXPECT_EQ(MenuItems.UpperMenu(), -1);
  EXPECT_EQ(MenuMouse.PrevMouseX, 0);
  EXPECT_EQ(MenuKeys.KeyCombo, 0);
  EXPECT_EQ(MenuKeys.AltState, 0);
  EXPECT_EQ(ReadDataItem(), "&File");
  EXPECT_EQ(CountLiveImages(), 1);
  EXPECT_EQ(GetScreenImage(), screen);
  EXPECT_TRUE(Errors().empty());

  // File 1 is closed, and the font still works.
  ReadRecord(1, 1);
  // Reading file 1 must fail as closed, and setting the font must add no error. So the exact list
  // holds one error, and only the first call produced it.
  SetImageFont(font);
  EXPECT_EQ(Errors(), std::vector<int>({kErrBadFileNameOrNumber}));
}

// The bar takes its width from the picture that start-up left on the screen; the first page is
// 800 wide, so a wider bar shows cut at its right edge.
TEST_F(MainScreenTest, BarTakesTheWidthOfThePreviousPicture) {
  // Each case names the picture shown before Start, whether the tillhost file sits in the folder,
  // and the width the bar must take.
  struct Case {
    const char* name;
    bool tillhostInFolder;
    std::function<void()> picture;
    int barWidth;
  };
  const Case cases[] = {
      {"disclaimer", true, ShowDisclaimer, 800},
      {"disclaimer and second notice", false, ShowDisclaimer, 805},
      {"invalid-path notice", false, [] { ShowInvalidPathNotice("Q:\\nowhere\\"); }, 805},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's SetUp runs once for the whole loop, so each case resets the platform and
    // program itself. Its own script's Install replaces the idle hook.
    ResetPlatformForTests();
    ClearProgramState();
    UseTestClock(2026, 12, 14, 13, 5, 9);
    SetErrorHandler([](const PlatformError&) { return ErrorAnswer::Continue; });
    InputScript script;
    script.Install();
    TempProgramFolder folder;
    CopyStandInTool(folder, "sharedir.exe");
    if (c.tillhostInFolder) folder.Write("tillhost.exe", "");

    // Enter dismisses the first page, and Ctrl+Q ends the run with status 0 once the bar is up.
    script.Do([] { Tap(kKeyEnter); });  // dismisses the picture
    script.WaitUntil(BarShown);
    script.Do(CtrlQ);
    c.picture();
    // Taken before Start so the picture's pixels can be checked after a new screen image has
    // replaced it.
    ImageHandle previous = GetScreenImage();
    int status = -1;
    try {
      Start();
    } catch (const ProgramEnded& ended) {
      status = ended.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetImageWidth(MenuBarState.ImgBar), c.barWidth);
    EXPECT_EQ(GetImageWidth(GetScreenImage()), 800);
    EXPECT_EQ(GetImageHeight(GetScreenImage()), 516);
    // Only columns 0 to 799 are compared: the screen is 800 wide, so an 805-wide bar loses its
    // last 5 columns.
    for (int x : {0, 400, 799}) {
      EXPECT_EQ(GetPixel(kScreenImage, x, 1), GetPixel(MenuBarState.ImgBar, x, 1)) << x;
    }
    // The previous picture turned blue before the first page took its place.
    ASSERT_NE(previous, GetScreenImage());
    for (Point p : {Point{0, 0}, Point{400, 300}, Point{799, 422}}) {
      EXPECT_EQ(GetPixel(previous, p.x, p.y), PackRgb32(50, 100, 200)) << p.x << "," << p.y;
    }
  }
  SetErrorHandler({});
}

struct DisplayItemsCase {
  const char* name;
  bool tillhostInFolder;
  // Only the first "@" is replaced by the folder's path, at the code below.
  const char* settings;  // nullptr: no settings file; "@" stands for the folder
  bool tillhostAtPath;
  int16_t enabled;
  std::vector<int> errors;
};

TEST_F(MainScreenTest, DisplayItemsFollowTillhostAtTheConfiguredPlace) {
  // Only an exact folder path ending in its separator and holding tillhost enables the two display
  // items. A missing separator or trailing blanks leave them disabled. An empty settings file
  // records error 62 whether or not tillhost is in the program's folder, yet the program's own
  // tillhost still enables the items.
  const DisplayItemsCase cases[] = {
      {"nothing anywhere", false, nullptr, false, kFalse, {}},
      {"tillhost in the program's folder", true, nullptr, false, kTrue, {}},
      {"settings naming the pos folder", false, "@/pos/\r\nignored\r\n", true, kTrue, {}},
      {"settings naming a folder without tillhost", false, "@/pos/\n", false, kFalse, {}},
      {"path without its separator", false, "@/pos", true, kFalse, {}},
      {"path with trailing blanks", false, "@/pos/  \n", true, kFalse, {}},
      {"empty settings, tillhost in the program's folder", true, "", false, kTrue, {62}},
      {"empty settings", false, "", false, kFalse, {62}},
  };
  for (const DisplayItemsCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramFolder folder;
    // The fixture's recorder spans every case, so each starts from an empty list.
    recorder_->errors.clear();
    fs::create_directory(folder.Path() / "pos");
    if (c.tillhostInFolder) folder.Write("tillhost.exe", "");
    if (c.tillhostAtPath) folder.Write("pos/tillhost.exe", "");
    if (c.settings != nullptr) {
      std::string text = c.settings;
      if (auto at = text.find('@'); at != std::string::npos) {
        text.replace(at, 1, folder.Path().string());
      }
      folder.Write("newtallow.ini", text);
    }
    InputScript script;
    script.Install();
    script.WaitUntil(BarShown);
    script.Do(CtrlQ);

    EXPECT_EQ(RunFrom(Next::Start), 0);
    // Items 1 and 2 of File follow tillhost; item 3, the one the Exit test chooses, is always
    // enabled.
    EXPECT_EQ(MenuItems(1, 1).Enabled, c.enabled);
    EXPECT_EQ(MenuItems(1, 2).Enabled, c.enabled);
    EXPECT_EQ(MenuItems(1, 3).Enabled, kTrue);
    EXPECT_EQ(Errors(), c.errors);
  }
}

// No tillhost anywhere, so both display items are disabled. Hot letters and clicks on them must
// leave the dispatcher at Start. Each mouse message gets a step of its own, so each poll of the
// bar sees one.
TEST_F(MainScreenTest, DisabledDisplayItemsCannotBeChosen) {
  script_.WaitUntil(BarShown);
  script_.Do([] {
    AltLetter('f');
    Tap('w');
    Tap('s');
    Tap(kKeyEsc);
  });
  // By the mouse too: File opened, then a click on Full Screen.
  script_.Do([] { InjectMouse(TitleCentre(1).x, TitleCentre(1).y, false); });
  script_.Do([] { InjectMouse(TitleCentre(1).x, TitleCentre(1).y, true); });
  script_.Do([] { InjectMouse(TitleCentre(1).x, TitleCentre(1).y, false); });
  script_.Do([] { InjectMouse(ItemCentre(1, 1).x, ItemCentre(1, 1).y, false); });
  script_.Do([] { InjectMouse(ItemCentre(1, 1).x, ItemCentre(1, 1).y, true); });
  script_.Do([] { InjectMouse(ItemCentre(1, 1).x, ItemCentre(1, 1).y, false); });
  // A click away from the bar and drop-down closes it without choosing anything.
  script_.Do([] { InjectMouse(400, 300, true); });  // closes the drop-down
  script_.Do([] { InjectMouse(400, 300, false); });
  script_.Do(CtrlQ);

  EXPECT_EQ(RunFrom(Next::Start), 0);
  EXPECT_EQ(visited_, Visits({Next::Start}));
  EXPECT_TRUE(script_.Finished());
}

// The copied sharedir.exe writes newtallow.ini naming pos/, and pos/ holds tillhost. On the second
// arrival at Start both items are enabled and PosPath is that folder.
TEST_F(MainScreenTest, PathToolThatWritesAGoodPathEnablesTheDisplayItems) {
  fs::create_directory(folder_.Path() / "pos");
  folder_.Write("pos/tillhost.exe", "");
  CopyStandInTool(folder_, "sharedir.exe");
  int16_t before = 1;
  script_.WaitUntil(BarShown);
  // Read while the bar is first up, before the tool has run.
  script_.Do([&before] {
    before = MenuItems(1, 1).Enabled;
    AltLetter('t');
    Tap('s');
  });
  ExitWhenShownAfter(2);

  EXPECT_EQ(RunFrom(Next::Start), 0);
  EXPECT_EQ(before, kFalse);
  EXPECT_EQ(visited_, Visits({Next::Start, Next::SetNetworkPath, Next::Start}));
  EXPECT_EQ(MenuItems(1, 1).Enabled, kTrue);
  EXPECT_EQ(MenuItems(1, 2).Enabled, kTrue);
  EXPECT_EQ(Program.PosPath, folder_.Path().string() + "/pos/");
  EXPECT_EQ(folder_.Read("tools.log"), ToolLogLine(folder_, "sharedir.exe"));
}

struct ToolCase {
  const char* name;
  char hotLetter;  // in the Tools menu
  const char* tool;
  Next command;
};
const ToolCase kToolCases[] = {
    {"desktop shortcut", 'd', "qlnk.exe", Next::MakeShortcut},
    {"network path", 's', "sharedir.exe", Next::SetNetworkPath},
};

// Each case gets its own folder and a cleared error list and visit list. The tool must run once,
// find its marker, and leave neither the marker nor a hidden window behind.
TEST_F(MainScreenTest, EachToolRunsWithTheMarkerAndLeadsBackToStart) {
  for (const ToolCase& c : kToolCases) {
    SCOPED_TRACE(c.name);
    TempProgramFolder folder;
    recorder_->errors.clear();
    visited_.clear();
    CopyStandInTool(folder, c.tool);
    InputScript script;
    script.Install();
    script.WaitUntil(BarShown);
    char letter = c.hotLetter;
    script.Do([letter] {
      AltLetter('t');
      Tap(letter);
    });
    script.WaitUntil(ShownAfter(2));
    script.Do(CtrlQ);

    EXPECT_EQ(RunFrom(Next::Start), 0);
    EXPECT_EQ(visited_, Visits({Next::Start, c.command, Next::Start}));
    EXPECT_EQ(folder.Read("tools.log"), ToolLogLine(folder, c.tool));
    EXPECT_FALSE(folder.Exists("test.txt"));
    EXPECT_FALSE(GetWindowStateForTests().hidden);
    EXPECT_TRUE(Errors().empty());
  }
}

// Calls each command directly, without the dispatcher. The tool removes test.txt itself, so the
// program's own removal reports kErrFileNotFound, and the command still leads to Start.
TEST_F(MainScreenTest, MarkerDeletedByTheToolIsReportedAndStartFollows) {
  for (const ToolCase& c : kToolCases) {
    SCOPED_TRACE(c.name);
    TempProgramFolder folder;
    recorder_->errors.clear();
    WriteTool(folder, c.tool, "rm -f test.txt");
    Next next = c.command == Next::MakeShortcut ? MakeShortcut() : SetNetworkPath();
    EXPECT_EQ(next, Next::Start);
    EXPECT_EQ(Errors(), std::vector<int>({kErrFileNotFound}));
    EXPECT_FALSE(GetWindowStateForTests().hidden);
  }
}

// A marker left in the folder that the program may not write: creating it fails with 70, as in a
// folder that cannot be written; the tool still runs, and the marker is deleted after it.
TEST_F(MainScreenTest, MarkerThatMayNotBeWrittenIsRefusedAndTheToolStillRuns) {
  for (const ToolCase& c : kToolCases) {
    SCOPED_TRACE(c.name);
    TempProgramFolder folder;
    recorder_->errors.clear();
    CopyStandInTool(folder, c.tool);
    folder.Write("test.txt", "");
    // Opens of test.txt for writing fail with EACCES until the 0 call right after the command, so
    // no later case inherits the failure.
    FailFileOpensForTests(EACCES, FailingOpens::Writing, "test.txt");
    const Next next = c.command == Next::MakeShortcut ? MakeShortcut() : SetNetworkPath();
    FailFileOpensForTests(0);
    EXPECT_EQ(next, Next::Start);
    EXPECT_EQ(Errors(), std::vector<int>({kErrPermissionDenied}));
    EXPECT_EQ(folder.Read("tools.log"), ToolLogLine(folder, c.tool));
    EXPECT_FALSE(folder.Exists("test.txt"));
    EXPECT_FALSE(GetWindowStateForTests().hidden);
  }
}

// "Not Implemented yet" goes to the screen's text cursor, in the built-in font, white on black:
// the first covers the left end of the bar, the second stands one row lower.
TEST_F(MainScreenTest, CheckForUpdatePrintsOneRowBelowTheOther) {
  // Choosing Check for Update twice runs it inside Start: the visit list stays at one Start.
  script_.WaitUntil(BarShown);
  script_.Do([] {
    AltLetter('t');
    Tap('c');
    AltLetter('t');
    Tap('c');
  });
  script_.Do(CtrlQ);
  EXPECT_EQ(RunFrom(Next::Start), 0);
  EXPECT_EQ(visited_, Visits({Next::Start}));

  // The expected picture prints the same two lines on a fresh 800x600 image from its own text
  // cursor.
  ImageHandle expected = NewImage(800, 600);
  SetDestImage(expected);
  PrintString("Not Implemented yet", EndLine::Yes);
  PrintString("Not Implemented yet", EndLine::Yes);
  SetDestImage(kScreenImage);
  // Opening Tools the second time repainted its title over the end of the first row.
  int firstRowEnd = MenuItems(2, 0).X;
  ASSERT_GT(firstRowEnd, 8);
  int compared = 0;
  int mismatches = 0;
  // Two 16-pixel rows of 19 characters 8 pixels wide, 152 columns. In the first row, the columns
  // from the Tools title's X onward are skipped because the repainted title covers them.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 19 * 8; ++x) {
      if (y < 16 && x >= firstRowEnd) continue;
      ++compared;
      if (GetPixel(kScreenImage, x, y) != GetPixel(expected, x, y)) ++mismatches;
    }
  }
  // 16*19*8 = 2432 is the second row alone. More than that means part of the first row was
  // compared too, which firstRowEnd > 8 ensures.
  EXPECT_GT(compared, 16 * 19 * 8);
  EXPECT_EQ(mismatches, 0);
  // No third row: the page shows below the second.
  EXPECT_NE(GetPixel(kScreenImage, 4, 40), GetPixel(expected, 4, 20));
}

// The chat page and the manual go to the desktop's opener and leave the main screen as it is.
TEST_F(MainScreenTest, ChatPageAndManualGoToTheOpener) {
  // A bin folder holding an xdg-open script that appends its arguments to opened.log is put first
  // on PATH. PATH is restored before any expectation, so a failure cannot leave it changed.
  fs::create_directory(folder_.Path() / "bin");
  WriteTool(folder_, "bin/xdg-open", "echo \"$@\" >> opened.log");
  std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", ((folder_.Path() / "bin").string() + ":" + oldPath).c_str(), 1);

  script_.WaitUntil(BarShown);
  script_.Do([] {
    AltLetter('l');
    Tap('t');
    AltLetter('h');
    Tap('t');
  });
  script_.Do(CtrlQ);
  int status = RunFrom(Next::Start);
  setenv("PATH", oldPath.c_str(), 1);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(visited_, Visits({Next::Start}));
  std::string opened;
  // The opener runs apart from the program, so opened.log is polled up to 100 times 50 ms apart,
  // about 5 seconds, until both entries appear.
  for (int i = 0; i < 100; ++i) {
    opened = folder_.Read("opened.log");
    if (opened.find("https") != std::string::npos && opened.find("docx") != std::string::npos) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(opened.find("https://www.zelpa.com/chat"), std::string::npos) << opened;
  EXPECT_NE(opened.find("TallowinDisplay.docx"), std::string::npos) << opened;
}

TEST_F(MainScreenTest, ExitEndsTheProgramAtOnceWithStatusZero) {
  struct Case {
    const char* name;
    std::function<void(InputScript&)> choose;
  };
  const Case cases[] = {
      {"mouse",
       [](InputScript& s) {
         // The position is a function called when the step runs, after the bar and its titles
         // exist, not when the script is built.
         auto mouse = [&s](std::function<Point()> at, bool down) {
           s.Do([at, down] { InjectMouse(at().x, at().y, down); });
         };
         mouse([] { return TitleCentre(1); }, false);
         mouse([] { return TitleCentre(1); }, true);
         mouse([] { return TitleCentre(1); }, false);
         mouse([] { return ItemCentre(1, 3); }, false);
         mouse([] { return ItemCentre(1, 3); }, true);
         mouse([] { return ItemCentre(1, 3); }, false);
       }},
      {"hot letter",
       [](InputScript& s) {
         s.Do([] {
           AltLetter('f');
           Tap('x');
         });
       }},
      {"Ctrl+Q", [](InputScript& s) { s.Do(CtrlQ); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlatformForTests();
    ClearProgramState();
    UseTestClock(2026, 12, 14, 13, 5, 9);
    TempProgramFolder folder;
    folder.Write("tillhost.exe", "");
    InputScript script;
    script.Install();
    script.WaitUntil(BarShown);
    c.choose(script);
    int starts = 0;
    // starts stays at 1: Start never returns, and the end comes only through ProgramEnded with
    // status 0.
    EXPECT_EQ(RunHeadless([&starts] {
                ++starts;
                Start();
                ++starts;
              }),
              0);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(script.Finished());
  }
}

// Full Screen, then Esc in the display: back in window mode with the first page and a new bar.
TEST_F(MainScreenTest, EscFromFullScreenDisplayComesBackInWindowMode) {
  folder_.Write("tillhost.exe", "");
  ImageHandle firstBar = 0;
  script_.WaitUntil(BarShown);
  script_.Do([&firstBar] {
    firstBar = MenuBarState.ImgBar;
    AltLetter('f');
    Tap('s');
  });
  // The display has begun once its text image exists; only then does Esc go to it.
  script_.WaitUntil([] { return Program.Display.TextImage != 0; });
  script_.Do([] { Tap(kKeyEsc); });
  ExitWhenShownAfter(2);

  EXPECT_EQ(RunFrom(Next::Start), 0);
  EXPECT_EQ(visited_, Visits({Next::Start, Next::PoleDisplay, Next::Start}));
  // Recorded once, after the first Start returned: Full Screen left Start in stretched full
  // screen. The second Start put window mode and the pointer back.
  ASSERT_EQ(modeAfterStart_.size(), 1u);
  EXPECT_EQ(modeAfterStart_[0], WindowMode::FullScreenStretched);
  WindowStateForTests window = GetWindowStateForTests();
  EXPECT_EQ(window.mode, WindowMode::Window);
  EXPECT_TRUE(window.pointerShown);
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 516);
  EXPECT_EQ(GetImageWidth(MenuBarState.ImgBar), 800);
  EXPECT_NE(MenuBarState.ImgBar, 0);
  EXPECT_EQ(MenuBarState.Open, 0);
  // The display created POLE.DAT in the program's folder.
  EXPECT_TRUE(folder_.Exists("POLE.DAT"));
  EXPECT_TRUE(Errors().empty()) << Errors().size();
}

TEST_F(MainScreenTest, AboutPictureStaysUntilAKeyThenStart) {
  int aboutHeight = 0;
  script_.WaitUntil(BarShown);
  script_.Do([] {
    AltLetter('h');
    Tap('a');
  });
  // The About picture is 154 high while shown; the wait captures that height for the check below.
  script_.WaitUntil([&aboutHeight] {
    aboutHeight = GetImageHeight(GetScreenImage());
    return aboutHeight == 154;
  });
  script_.Do([] { Tap(kKeyEnter); });
  ExitWhenShownAfter(2);

  EXPECT_EQ(RunFrom(Next::Start), 0);
  EXPECT_EQ(visited_, Visits({Next::Start, Next::AboutBox, Next::Start}));
  EXPECT_EQ(aboutHeight, 154);
  EXPECT_EQ(GetImageHeight(GetScreenImage()), 516);
  EXPECT_EQ(GetImageWidth(MenuBarState.ImgBar), 800);
  // The About picture's file is gone once the main screen is back.
  EXPECT_FALSE(folder_.Exists("splash_about.png"));
}

}  // namespace

// A capital S is Shift (100303) with S (83), the sum of Ctrl+Q (100386). Typed where the bar
// reads no keys, it waits in the queue for the main screen, which must not end the program.
class CapitalSTest : public MainScreenTest {
 protected:
  static void CapitalS() {
    InjectKeyPress(kKeyLeftShift);
    Tap('S');
    InjectKeyRelease(kKeyLeftShift);
  }

  // Once the bar is up for the given time, About is opened by its hot letters and left with a
  // key; back at the main screen, Ctrl+Q ends the program.
  void ThenAboutAndExit(int arrival) {
    script_.WaitUntil(ShownAfter(arrival));
    script_.Do([] {
      AltLetter('h');
      Tap('a');
    });
    script_.WaitUntil([] { return GetImageHeight(GetScreenImage()) == 154; });
    script_.Do([] { Tap(kKeyEnter); });
    ExitWhenShownAfter(arrival + 1);
  }
};

// "Sale" is typed into the display, with a capital S, before Esc. Back at Start, About is opened
// and left, which shows the keys left queued did not end the program.
TEST_F(CapitalSTest, SaleTypedDuringTheDisplayThenEsc) {
  folder_.Write("tillhost.exe", "");
  script_.WaitUntil(BarShown);
  script_.Do([] {
    AltLetter('f');
    Tap('w');
  });
  script_.WaitUntil([] { return Program.Display.TextImage != 0; });
  script_.Do([] {
    CapitalS();
    Tap('a');
    Tap('l');
    Tap('e');
    Tap(kKeyEsc);
  });
  ThenAboutAndExit(2);

  EXPECT_EQ(RunFrom(Next::Start), 0);
  EXPECT_EQ(visited_,
            Visits({Next::Start, Next::PoleDisplay, Next::Start, Next::AboutBox, Next::Start}));
  EXPECT_TRUE(script_.Finished());
}

// With no settings file, StartUp shows the welcome page (820x520) and the disclaimer (800x480).
// The notice then shows at height 485, and the capital S is typed there. Network path comes first,
// then Start, where About is reached on the first arrival.
TEST_F(CapitalSTest, TypedDuringTheFirstRunNotice) {
  CopyStandInTool(folder_, "sharedir.exe");
  CopyStandInTool(folder_, "qlnk.exe");
  PassPicture(820, 520, "splash_WELCOME480.PNG");
  PassPicture(800, 480, "splash_DISCLAIM480.PNG");
  script_.WaitUntil([] { return GetWindowStateForTests().height == 485; });
  script_.Do(CapitalS);
  ThenAboutAndExit(1);

  EXPECT_EQ(RunFrom(StartUp()), 0);
  EXPECT_EQ(visited_, Visits({Next::SetNetworkPath, Next::Start, Next::AboutBox, Next::Start}));
  EXPECT_TRUE(script_.Finished());
}
