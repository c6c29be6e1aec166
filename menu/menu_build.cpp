// MenuInit: builds the whole menu bar once. Applies the defaults, reads the definition twice
// (count and measure, then fill the entries), lays out bar, titles and drop-downs, makes every
// image and has them painted, then gives the caller back its drawing target and font. And the
// reset that comes before a new build.
#include <string>
#include <vector>

#include "menu/menu_internal.h"
#include "platform/base/errors.h"
#include "platform/images/graphics.h"
#include "platform/text/text.h"

namespace {

// The item number must fit the identifier's last two digits. Items past this are refused:
// the build reports error 5 once for the menu and leaves them out.
constexpr int kMaxItems = 99;

struct MenuLayout {
  int16_t width = 0;  // W(m): the inner width of the panel
  int16_t count = 0;  // n(m)
};

// Working values of one build.
struct BuildLists {
  std::vector<MenuLayout> menus{1};  // index 0 unused
  int16_t largestCount = 0;
};

int16_t Measure(const std::string& text) { return static_cast<int16_t>(MeasureStringWidth(text)); }

// A pass stops at its closing "!" or, when the definition lacks it, at the end of the data.
bool AtEnd(const std::string& text) { return text == "!" || DataItemsExhausted(); }
bool AtMenuEnd(const std::string& text) { return text == "*" || DataItemsExhausted(); }

BuildLists CountAndMeasure() {
  const int padding = MenuBarState.Padding;
  BuildLists lists;
  RestoreDataItems();
  std::string text = ReadDataItem();
  while (!AtEnd(text)) {
    int16_t count = 0;
    int16_t textWidth = 0;
    int16_t shortcutWidth = 0;
    bool refused = false;
    text = ReadDataItem();
    while (!AtMenuEnd(text)) {
      if (count == kMaxItems) {
        if (!refused) RaiseError(kErrIllegalFunctionCall);
        refused = true;
        text = ReadDataItem();
        continue;
      }
      ++count;
      int16_t t = 0;
      int16_t s = 0;
      if (TextFind(text, "-") != 0) text = TextMid(text, 2);
      int amp = TextFind(text, "&");
      if (amp != 0) text = TextLeft(text, amp - 1) + TextMid(text, amp + 1);
      int hash = TextFind(text, "#");
      if (hash != 0) {
        t = static_cast<int16_t>(Measure(TextLeft(text, hash - 1)) + 2 * padding);
        s = static_cast<int16_t>(Measure(TextMid(text, hash + 1)) + padding);
      } else {
        t = static_cast<int16_t>(Measure(text) + 2 * padding);
      }
      if (t > textWidth) textWidth = t;
      if (s > shortcutWidth) shortcutWidth = s;
      text = ReadDataItem();
    }
    if (count > lists.largestCount) lists.largestCount = count;
    lists.menus.push_back({static_cast<int16_t>(textWidth + shortcutWidth), count});
    if (DataItemsExhausted()) break;
    text = ReadDataItem();
  }
  return lists;
}

// The hot letter after the first "&": its code, and where its underline starts and how long it
// is. The "&" is removed from the text.
void TakeHotLetter(std::string& text, MenuEntry& entry) {
  int h = TextFind(text, "&");
  if (h == 0) return;
  std::string upper = TextUpper(text);
  entry.HotKeyCode = TextCharCode(upper, h + 1);
  entry.HotKey = static_cast<int16_t>(TextCharCode(upper, h + 1));
  text = TextLeft(text, h - 1) + TextMid(text, h + 1);
  entry.HotKeyX = Measure(TextLeft(text, h - 1));
  entry.HotKeyWidth = static_cast<int16_t>(Measure(TextMid(text, h, 1)) - 2);
}

// A new image made the target once with the menu font and the background-keeping text mode,
// which the painting routines rely on.
ImageHandle MakeMenuImage(int width, int height) {
  ImageHandle image = NewImage(width, height);
  SetDestImage(image);
  SetImageFont(MenuBarState.Font);
  SetTextBackgroundMode(TextBackground::Keep);
  return image;
}

void MakeTitleImages(MenuEntry& title, const MenuLayout& layout) {
  const MenuBarRecord& s = MenuBarState;
  title.ImgNormal = MakeMenuImage(title.Width, s.Height);
  title.ImgHover = MakeMenuImage(title.Width, s.Height);
  title.ImgPressed = MakeMenuImage(title.Width, s.Height);
  int panelHeight = layout.count * s.Height + 4;
  title.ImgPanel = MakeMenuImage(layout.width + 4, panelHeight);
  title.ImgUnder = MakeMenuImage(layout.width + s.Shadow + 4, panelHeight + s.Shadow);
}

void FillItem(std::string text, MenuEntry& entry, int16_t item, const MenuLayout& layout) {
  const MenuBarRecord& s = MenuBarState;
  entry.Caption = text;
  entry.Id = item;
  entry.Width = layout.width;
  entry.X = 2;
  entry.Y = static_cast<int16_t>(s.Height * (item - 1) + 2);
  entry.ImgNormal = MakeMenuImage(layout.width, s.Height);
  entry.ImgHover = MakeMenuImage(layout.width, s.Height);
  entry.ImgDisabled = MakeMenuImage(layout.width, s.Height);
  entry.ImgDisabledHover = MakeMenuImage(layout.width, s.Height);
  entry.Enabled = kTrue;
  if (TextFind(text, "-") != 0) {
    if (item >= 2) entry.Separator = kTrue;
    text = TextMid(text, 2);
  }
  TakeHotLetter(text, entry);
  int hash = TextFind(text, "#");
  if (hash != 0) {
    entry.Text = TextLeft(text, hash - 1);
    entry.ShortcutText = TextMid(text, hash + 1);
    entry.ShortcutCode = ShortcutCodeOf(entry.ShortcutText.Trimmed());
  } else {
    entry.Text = text;
    entry.ShortcutText = "";
  }
}

void FillEntries(const BuildLists& lists) {
  MenuBarRecord& s = MenuBarState;
  int16_t x = s.Indent;
  int16_t m = 0;
  const int16_t menuCount = static_cast<int16_t>(lists.menus.size() - 1);
  RestoreDataItems();
  std::string text = ReadDataItem();
  while (!AtEnd(text) && m < menuCount) {
    ++m;
    const MenuLayout& layout = lists.menus[static_cast<size_t>(m)];
    MenuEntry& title = MenuItems(m, 0);
    TakeHotLetter(text, title);
    title.Caption = text;
    title.Id = static_cast<int16_t>(m * 100);
    title.Width = static_cast<int16_t>(Measure(text) + 2 * s.Padding);
    s.TitlesWidth = static_cast<int16_t>(s.TitlesWidth + title.Width);
    title.X = x;
    MakeTitleImages(title, layout);
    int16_t i = 0;
    text = ReadDataItem();
    while (!AtMenuEnd(text)) {
      // Items past the limit were reported while counting; they are left out here.
      if (i < layout.count) {
        ++i;
        FillItem(text, MenuItems(m, i), i, layout);
      }
      text = ReadDataItem();
    }
    title.Id = static_cast<int16_t>(title.Id + i);
    x = static_cast<int16_t>(x + title.Width);
    if (DataItemsExhausted()) break;
    text = ReadDataItem();
  }
}

}  // namespace

void MenuInit() {
  MenuApplyDefaults();
  MenuBarRecord& s = MenuBarState;
  ImageHandle callerTarget = GetDestImage();
  int barWidth = GetImageWidth(callerTarget);
  FontHandle callerFont = GetImageFont(callerTarget);
  SetImageFont(s.Font);

  BuildLists lists = CountAndMeasure();
  const int16_t menuCount = static_cast<int16_t>(lists.menus.size() - 1);
  MenuItems.Dim(menuCount, lists.largestCount);
  s.TitlesWidth = 0;
  s.TextTop = static_cast<int16_t>((s.Height - GetFontHeight(s.Font)) / 2 - 1);
  FillEntries(lists);

  s.ImgBar = MakeMenuImage(barWidth, s.Height);
  s.ImgBarHover = MakeMenuImage(barWidth, s.Height);
  s.ImgBarPressed = MakeMenuImage(barWidth, s.Height);
  s.ImgUnderBar = NewImage(barWidth, s.Height);

  MenuDrawBar();
  for (int16_t m = 1; m <= menuCount; ++m) {
    MenuDrawTitle(m);
    MenuDrawPanelFrame(m);
    const int16_t count = static_cast<int16_t>(MenuItemCount(MenuItems(m, 0)));
    for (int16_t i = 1; i <= count; ++i) MenuDrawItem(m, i);
  }

  ReleaseImage(s.ImgBarHover);
  ReleaseImage(s.ImgBarPressed);
  SetDestImage(callerTarget);
  SetImageFont(callerFont);
}

void MenuResetState() {
  MenuBarState = MenuBarRecord{};
  MenuMouse = MenuMouseRecord{};
  MenuKeys = MenuKeyboardRecord{};
  MenuItems.Discard();
  RestoreDataItems();
}
