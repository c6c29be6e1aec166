// Where control goes next. Routines that pass control instead of returning give one of these
// back, and the dispatcher in application.cpp goes there.
#pragma once

enum class Next {
  Start,           // the main screen's restart point
  SetNetworkPath,  // run the path tool, then Start
  MakeShortcut,    // run the shortcut tool, then Start
  PoleDisplay,     // the pole display loop, left by Esc to Start
  AboutBox,        // the About picture until a key, then Start
};
