// Putting the bar on the screen and taking it away, and the per-pass poll that feeds the
// pointer or the keys to their handlers.
#include <cmath>

#include "menu/menu_internal.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"

namespace {

// Nearest whole number, halves to the even neighbour, whatever the rounding mode is.
int16_t RoundHalfEven(double value) {
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole > 32767.0) whole = 32767.0;
  if (whole < -32768.0) whole = -32768.0;
  return static_cast<int16_t>(whole);
}

// Leaves the newest message as the current one.
void DrainMouseMessages() {
  while (NextMouseMessage() != 0) {
  }
}

// Takes messages up to the newest, but stops at one with the left button down: a touch screen or
// a fast hand sends the move, the press and even the release between two polls, and the press
// must not be drained away behind them. What follows it stays queued for the release wait.
void TakeMouseMessages() {
  while (NextMouseMessage() != 0) {
    if (GetMouseButton(1) != 0) return;
  }
}

// Takes messages until the current one has the button up. Messages after the release stay
// queued, so a second tap is the next poll's press.
void WaitForRelease() {
  while (GetMouseButton(1) != 0) NextMouseMessage();
}

}  // namespace

void MenuShow() {
  MenuBarRecord& s = MenuBarState;
  if (s.ImgBar == 0) return;  // not built yet
  const int width = GetImageWidth(s.ImgBar);
  const int height = GetImageHeight(s.ImgBar);
  PutImageRect(Point{0, 0}, GetDestImage(), s.ImgUnderBar,
               Rect{Point{0, 0}, Point{width - 1, height - 1}});
  PutImageRect(Point{0, 0}, s.ImgBar);
  s.Shown = -1;
  MenuMouse.BacklogTaken = 0;
}

void MenuHide() {
  MenuBarRecord& s = MenuBarState;
  if (s.ImgBar == 0) return;  // not built yet
  if (s.Open != 0) MenuCloseDropDown(s.CurMenu);
  s.CurItem = 0;
  s.PrevItem = 0;
  s.Active = 0;
  s.Open = 0;
  PutImageRect(Point{0, 0}, s.ImgUnderBar);
  s.Shown = 0;
}

ItemId MenuPoll(int16_t& keys) {
  if (MenuBarState.Shown == 0) return 0;
  MenuMouseRecord& mouse = MenuMouse;
  if (mouse.BacklogTaken == 0) {
    DrainMouseMessages();
    mouse.BacklogTaken = -1;
  } else {
    TakeMouseMessages();
  }
  mouse.MouseX = RoundHalfEven(GetMouseX());
  mouse.MouseY = RoundHalfEven(GetMouseY());
  mouse.MouseButton = static_cast<int16_t>(GetMouseButton(1));

  const bool moved = mouse.MouseX != mouse.PrevMouseX || mouse.MouseY != mouse.PrevMouseY;
  if (moved || mouse.MouseButton != 0) {
    if (moved && mouse.MouseButton != 0) {
      // The press came with the move: first what the pointer's arrival alone does, as a slower
      // click would have shown it on an earlier poll, so that the press acts on the new title
      // or item. Without a press, an arrival never chooses anything.
      int16_t up = 0;
      MenuHandleMouse(mouse.MouseX, mouse.MouseY, up);
    }
    const ItemId result = MenuHandleMouse(mouse.MouseX, mouse.MouseY, mouse.MouseButton);
    mouse.PrevMouseX = mouse.MouseX;
    mouse.PrevMouseY = mouse.MouseY;
    // One press reaches the handler once: hold here until the button is up.
    if (mouse.MouseButton != 0) WaitForRelease();
    return result;
  }
  if (keys != 0) return MenuHandleKeys();
  return 0;
}
