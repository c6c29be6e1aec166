// What the program asks of its window, as the headless backend records it, and the reset.
#include <gtest/gtest.h>

#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"
#include "platform/window/window.h"
#include "tests/support/platform_reset.h"
#include "tests/support/test_support.h"

namespace {

class WindowStateTest : public PlatformTest {};

// The reset leaves an 800x600 window; each request call only sets its recorded field, and
// SetScreenMode takes the new image's size, here 820x520.
TEST_F(WindowStateTest, RecordsRequestsAndTakesTheScreenImagesSize) {
  WindowStateForTests state = GetWindowStateForTests();
  EXPECT_EQ(state.width, 800);
  EXPECT_EQ(state.height, 600);
  EXPECT_FALSE(state.iconSet);

  SetWindowCaption("Tallowin");
  SetWindowIcon();
  MoveProgramWindow();
  SetFullScreenMode(WindowMode::FullScreenStretched);
  HideProgramWindow();
  ShowMousePointer();
  SetScreenMode(NewImage(820, 520));
  state = GetWindowStateForTests();
  EXPECT_EQ(state.caption, "Tallowin");
  EXPECT_TRUE(state.iconSet);
  EXPECT_TRUE(state.centred);
  EXPECT_EQ(state.mode, WindowMode::FullScreenStretched);
  EXPECT_TRUE(state.hidden);
  EXPECT_TRUE(state.pointerShown);
  EXPECT_EQ(state.width, 820);
  EXPECT_EQ(state.height, 520);

  // Mouse positions are kept within the new screen.
  InjectMouse(5000, 5000, false);
  // The queued move is read first so that GetMouseX and GetMouseY report it; 5000 is clamped to
  // the width and height minus one, 819 and 519.
  ASSERT_EQ(NextMouseMessage(), -1);
  EXPECT_EQ(GetMouseX(), 819);
  EXPECT_EQ(GetMouseY(), 519);

  ShowProgramWindow();
  SetFullScreenMode(WindowMode::Window);
  EXPECT_FALSE(GetWindowStateForTests().hidden);
  EXPECT_EQ(GetWindowStateForTests().mode, WindowMode::Window);

  // The reset clears caption and centring and sizes the window to its fresh 800x600 screen, not
  // the 820x520 set above.
  ResetPlatformForTests();
  state = GetWindowStateForTests();
  EXPECT_EQ(state.caption, "");
  EXPECT_FALSE(state.centred);
  EXPECT_EQ(state.width, 800);
  EXPECT_EQ(state.height, 600);
}

}  // namespace
