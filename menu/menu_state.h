// The menu bar's records and shared state: one entry per title and item, the bar's settings and
// run-time state, and the mouse and keyboard state kept between polls. The application owns
// them and zeroes them with MenuResetState at every restart of its main screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

// A fixed-length text field, padded with blanks, cut when longer.
template <int N>
struct FixedText {
  char bytes[N];

  FixedText() { std::memset(bytes, ' ', N); }
  FixedText& operator=(std::string_view text) {
    std::memset(bytes, ' ', N);
    std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), N));
    return *this;
  }
  std::string Str() const { return std::string(bytes, N); }
  // Without trailing blanks.
  std::string Trimmed() const {
    int n = N;
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return std::string(bytes, static_cast<size_t>(n));
  }
};

struct MenuEntry {
  int16_t Id = 0;
  FixedText<64> Caption;
  FixedText<64> Text;
  FixedText<64> ShortcutText;
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Width = 0;
  int16_t Enabled = 0;
  int32_t ShortcutCode = 0;
  int32_t HotKeyCode = 0;
  int16_t HotKey = 0;
  int16_t HotKeyX = 0;
  int16_t HotKeyWidth = 0;
  int16_t Separator = 0;
  ImageHandle ImgNormal = 0;
  ImageHandle ImgHover = 0;
  ImageHandle ImgPressed = 0;
  ImageHandle ImgDisabled = 0;
  ImageHandle ImgDisabledHover = 0;
  ImageHandle ImgPanel = 0;
  ImageHandle ImgUnder = 0;
};

// The two-dimensional entry array, indexed (menu, entry) from 0 to its upper bounds. Every
// access checks both indices; one outside raises error 9 and yields a scratch entry.
class MenuEntryArray {
 public:
  MenuEntryArray() { Dim(1, 1); }
  // Discards the contents; both indices then run from 0 to the given bounds.
  void Dim(int upperMenu, int upperEntry);
  // No menus, no entries (the state after the application's reset, before MenuInit).
  void Discard();
  int UpperMenu() const { return upperMenu_; }
  int UpperEntry() const { return upperEntry_; }
  bool InBounds(int menu, int entry) const {
    return menu >= 0 && menu <= upperMenu_ && entry >= 0 && entry <= upperEntry_;
  }
  MenuEntry& operator()(int menu, int entry, SourceLine where = SourceLine::current());

 private:
  int upperMenu_ = -1;
  int upperEntry_ = -1;
  std::vector<MenuEntry> entries_;
  MenuEntry scratch_;
};

struct MenuBarRecord {
  int16_t CurMenu = 0;
  int16_t PrevMenu = 0;
  int16_t Active = 0;
  int16_t Open = 0;
  int16_t CurItem = 0;
  int16_t PrevItem = 0;
  int16_t TitlesWidth = 0;
  int16_t Height = 0;
  FontHandle Font = 0;
  int16_t Padding = 0;
  int16_t TextTop = 0;
  int16_t Indent = 0;
  int16_t UnderlineAdjust = 0;
  int16_t TextAdjust = 0;
  int16_t DropGap = 0;
  int16_t Bar3D = 0;
  int16_t Panel3D = 0;
  int16_t Title3D = 0;
  int16_t Item3D = 0;
  int16_t Shadow = 0;
  ColourArgb TitleText = 0;
  ColourArgb TitleTextHover = 0;
  ColourArgb TitleTextPressed = 0;
  ColourArgb ItemText = 0;
  ColourArgb ItemTextHover = 0;
  ColourArgb DisabledText = 0;
  ColourArgb DisabledTextHover = 0;
  ColourArgb BarBack = 0;
  ColourArgb TitleBackHover = 0;
  ColourArgb TitleBackPressed = 0;
  ColourArgb ItemBack = 0;
  ColourArgb ItemBackHover = 0;
  ColourArgb DisabledBack = 0;
  ColourArgb DisabledBackHover = 0;
  int16_t SetMask = 0;
  int16_t Shown = 0;
  ImageHandle ImgUnderBar = 0;
  ImageHandle ImgBar = 0;
  ImageHandle ImgBarHover = 0;
  ImageHandle ImgBarPressed = 0;
};

// Kept by MenuPoll between polls.
struct MenuMouseRecord {
  int16_t MouseX = 0;
  int16_t MouseY = 0;
  int16_t PrevMouseX = 0;
  int16_t PrevMouseY = 0;
  int16_t MouseButton = 0;
  // -1 once a poll has taken what was queued before MenuShow: clicks made on other screens are
  // old, and only the newest of those messages counts.
  int16_t BacklogTaken = 0;
};

// The most keys whose presses the shortcut sum keeps at once; more held together are not summed.
constexpr int kMaxSummed = 16;

// Kept by MenuHandleKeys between calls.
struct MenuKeyboardRecord {
  int32_t CurKey = 0;
  int16_t AltState = 0;
  int16_t PrevAlt = 0;
  int16_t KeyUsed = 0;
  int32_t LastKey = 0;
  int32_t KeyCombo = 0;
  int16_t SearchStart = 0;
  // Which Shift, Ctrl and Alt keys are down now (kHeld* bits), whatever the bar did with their
  // events, as far as their presses came since the last reset: the sum alone cannot tell Shift+S
  // from Ctrl+Q, and an Alt let go whose press was never seen is no Alt event.
  int16_t ModifiersHeld = 0;
  // The codes, upper-cased and folded, whose presses are in KeyCombo: a release takes out only
  // one of these.
  int32_t Summed[kMaxSummed] = {};
  int16_t SummedCount = 0;
};

constexpr int16_t kHeldRightShift = 1;
constexpr int16_t kHeldLeftShift = 2;
constexpr int16_t kHeldRightCtrl = 4;
constexpr int16_t kHeldLeftCtrl = 8;
constexpr int16_t kHeldRightAlt = 16;
constexpr int16_t kHeldLeftAlt = 32;

extern MenuEntryArray MenuItems;
extern MenuBarRecord MenuBarState;
extern MenuMouseRecord MenuMouse;
extern MenuKeyboardRecord MenuKeys;
