// Helpers for the start-up and picture tests: a recorder of the pictures the program shows (by
// the screen's size) with what stood in the folder meanwhile, key presses given from the idle
// hook, the stand-in tools, and pixel comparisons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"

namespace scenes {

namespace fs = std::filesystem;

// Seconds since midnight on the platform's clock.
inline int ClockSeconds() {
  const std::string t = GetTimeString();
  return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 +
         std::stoi(t.substr(6, 2));
}

inline std::set<std::string> FolderFiles() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// One stretch of yield points with the same screen size: one picture's wait.
struct Scene {
  int width = 0;
  int height = 0;
  std::set<std::string> files;  // the folder at the first yield point of the scene
  int firstSecond = 0;
  int lastSecond = 0;
  long yields = 0;
  bool Is(int w, int h) const { return width == w && height == h; }
};

// Records the scenes from the idle hook and presses a key where told (by default in every
// scene, at its first yield point). Gives up with ProgramEnded{-77} when a scene never ends.
class SceneRecorder {
 public:
  std::function<bool(const Scene&)> pressWhen = [](const Scene&) { return true; };
  std::vector<Scene> scenes;

  void Install() {
    SetIdleHook([this] { Tick(); });
  }

  std::string Sizes() const {
    std::string s;
    for (const auto& scene : scenes) {
      s += std::to_string(scene.width) + "x" + std::to_string(scene.height) + " ";
    }
    return s;
  }

 private:
  void Tick() {
    const WindowStateForTests window = GetWindowStateForTests();
    const int now = ClockSeconds();
    if (scenes.empty() || !scenes.back().Is(window.width, window.height)) {
      scenes.push_back({window.width, window.height, FolderFiles(), now, now, 0});
    }
    Scene& scene = scenes.back();
    scene.lastSecond = now;
    if (++scene.yields > 200000) throw ProgramEnded{-77};
    if (pressWhen(scene)) InjectKeyPress('k');
  }
};

inline void CopyStandIn(const std::string& name) {
  const fs::path from = fs::path(TALLOWIN_SOURCE_DIR) / "scripts" / "standins" / name;
  fs::copy_file(from, fs::current_path() / name, fs::copy_options::overwrite_existing);
  fs::permissions(fs::current_path() / name, fs::perms::owner_all, fs::perm_options::add);
}

// The lines the stand-in tools wrote to tools.log ("<tool> ran in <folder>, marker ...").
inline std::vector<std::string> ToolRuns() {
  std::vector<std::string> runs;
  std::FILE* f = std::fopen("tools.log", "r");
  if (f == nullptr) return runs;
  char line[4096];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    runs.push_back(s);
  }
  std::fclose(f);
  return runs;
}

inline std::string ToolRun(const std::string& tool, bool markerPresent) {
  return tool + " ran in " + fs::current_path().string() + ", marker " +
         (markerPresent ? "present" : "absent");
}

// Number of pixels that differ between two images in a rectangle (both corners included).
inline int CountDifferences(ImageHandle a, ImageHandle b, Rect area) {
  int differences = 0;
  for (int y = area.first.y; y <= area.second.y; ++y) {
    for (int x = area.first.x; x <= area.second.x; ++x) {
      if (GetPixel(a, x, y) != GetPixel(b, x, y)) ++differences;
    }
  }
  return differences;
}

}  // namespace scenes

// Test names of a parameterised suite from the cases' name field.
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& param) const {
    return param.param.name;
  }
};
