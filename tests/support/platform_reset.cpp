// Each subsystem's reset, lowest last but the window's, which takes the new screen's size.
#include "tests/support/platform_reset.h"

#include "platform/testing.h"

void ResetPlatformForTests() {
  ResetGraphicsForTests();
  ResetFontsForTests();
  ResetFontNameCacheForTests();
  ResetFilesForTests();
  ResetInputForTests();
  ResetErrorsForTests();
  ResetClockForTests();
  ResetWindowForTests();
}
