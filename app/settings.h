// The settings file newtallow.ini and the names the program looks for in its folder.
#pragma once

inline constexpr const char* kSettingsFile = "newtallow.ini";
inline constexpr const char* kPathTool = "sharedir.exe";
inline constexpr const char* kShortcutTool = "qlnk.exe";
inline constexpr const char* kPosProgram = "tillhost.exe";
inline constexpr const char* kMarkerFile = "test.txt";
inline constexpr const char* kPoleFile = "POLE.DAT";

// Reads the first line of newtallow.ini into Program.PosPath under file number 9.
void ReadPosPath();

// Creates the empty marker test.txt (opened under file number 1 and closed at once).
void CreateMarker();

// Run the suite's set-up tools and wait for them, with the marker present while they run; the
// path tool runs with the program's window hidden.
void RunPathTool();
void RunShortcutTool();
