// A test program on the real window: the system's menu bar on a plain 800x600 screen, with
// Full Screen (101) disabled, polled without end. Every chosen item is logged to the file named
// by the first argument; choosing Exit (103) ends the program. The bar's geometry goes to
// standard output for the driving script.
#include <cstdio>
#include <string>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "platform/base/clock.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

std::FILE* logFile = nullptr;

void PrintGeometry() {
  std::printf("height %d\n", MenuBarState.Height);
  for (int m = 1; m <= MenuItems.UpperMenu(); ++m) {
    const MenuEntry& title = MenuItems(m, 0);
    std::printf("title %d %d %d\n", m, title.X, title.Width);
    std::printf("panel %d %d %d\n", m, GetImageWidth(title.ImgPanel),
                GetImageHeight(title.ImgPanel));
    for (int i = 1; i <= title.Id % 100; ++i) {
      std::printf("item %d %d %d\n", m, i, MenuItems(m, i).Y);
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
}

void Probe() {
  SetWindowCaption("menu probe");
  SetScreenMode(NewImage(800, 600));
  MoveProgramWindow();
  ShowMousePointer();
  ClearScreen(MapRgbToColor(0, 96, 160));
  DrawLineOrBox({40, 200}, {760, 420}, MapRgbToColor(240, 200, 40), LineKind::FilledBox);

  MenuResetState();
  int16_t size = 15;
  MenuSetFont(kFont, size);
  MenuInit();
  ItemId fullScreen = 101;
  int16_t disabled = 0;
  MenuSetEnabled(fullScreen, disabled);
  MenuShow();
  PrintGeometry();

  int16_t keys = -1;
  for (;;) {
    const ItemId chosen = MenuPoll(keys);
    if (chosen != 0) {
      std::fprintf(logFile, "%d\n", chosen);
      std::fflush(logFile);
      if (chosen == 103) return;
    }
    DelaySeconds(0.002);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: menu_probe LOGFILE\n");
    return 2;
  }
  logFile = std::fopen(argv[1], "w");
  if (logFile == nullptr) return 2;
  const int status = RunWithWindow(Probe, argc, argv);
  std::fclose(logFile);
  return status;
}
