// What the drop-down menu bar offers an application: settings made before a build, the build,
// the items' enabled states, showing and hiding the bar, the per-pass poll and the queries.
// The records it works on are in menu_state.h; the bar's own building blocks in menu_internal.h.
#pragma once

#include <string>

#include "platform/base/types.h"

// --- settings, made before MenuInit (menu_settings.cpp) ---
// A setter with a limit writes the limited value back into the caller's variable.
void MenuSetFont(const std::string& fileName, int16_t& size,
                 SourceLine where = SourceLine::current());
void MenuSetBarColors(ColourArgb& titleText, ColourArgb& titleTextHover,
                      ColourArgb& titleTextPressed, ColourArgb& barBack, ColourArgb& titleBackHover,
                      ColourArgb& titleBackPressed);
void MenuSetItemColors(ColourArgb& itemText, ColourArgb& itemTextHover, ColourArgb& disabledText,
                       ColourArgb& disabledTextHover, ColourArgb& itemBack,
                       ColourArgb& itemBackHover, ColourArgb& disabledBack,
                       ColourArgb& disabledBackHover);
void MenuSetStyle3D(int16_t& bar3D, int16_t& panel3D, int16_t& title3D, int16_t& item3D);
void MenuSetBarHeight(int16_t& height);
void MenuSetPadding(int16_t& padding);
void MenuSetIndent(int16_t& indent);
void MenuSetTextOffset(int16_t& textAdjust);
void MenuSetUnderlineOffset(int16_t& underlineAdjust);
void MenuSetDropGap(int16_t& dropGap);
void MenuSetShadow(int16_t& shadow);

// --- the build (menu_build.cpp) ---
// The application's reset of the menu bar before a new build: records zeroed, the entry array
// discarded, the mouse and keyboard state zeroed, the definition's read position back at its
// start.
void MenuResetState();
void MenuInit();

// --- after the build ---
// -1 enabled, 0 disabled; an identifier outside the entries is error 9.
void MenuSetEnabled(ItemId& identifier, int16_t& state, SourceLine where = SourceLine::current());

// --- run time (menu_poll.cpp) ---
void MenuShow();
void MenuHide();
// Once per pass of the application's loop: the identifier of the item chosen on this pass, or 0.
// With keys 0 the keyboard is left alone.
ItemId MenuPoll(int16_t& keys);

// --- queries, at any time (menu_settings.cpp) ---
int16_t MenuIsActive();
int16_t MenuIsShown();
int16_t MenuBarHeight();
int16_t MenuCurrentCode();
