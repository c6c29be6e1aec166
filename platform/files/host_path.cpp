// Program file names to host paths: backslashes, drive letters, and names in the Windows font
// folder resolved through fontconfig to an installed font of the same family.
#include "platform/files/host_path.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/files/testing.h"

namespace {

struct FontAlias {
  std::string_view fileStem;  // lower case, as in the Windows font folder
  std::string_view family;
  std::string_view style;
};

// The Windows fonts a program of this suite may name, by file.
constexpr std::array<FontAlias, 8> kFontAliases = {{
    {"cour", "Courier New", "Regular"},
    {"courbd", "Courier New", "Bold"},
    {"couri", "Courier New", "Italic"},
    {"courbi", "Courier New", "Bold Italic"},
    {"arial", "Arial", "Regular"},
    {"arialbd", "Arial", "Bold"},
    {"times", "Times New Roman", "Regular"},
    {"timesbd", "Times New Roman", "Bold"},
}};

// Families with the same metrics as the Windows family; only these stand in for it, so that a
// text laid out for the Windows font still fits.
bool MetricCompatible(std::string_view windowsFamily, std::string_view family) {
  static const std::map<std::string_view, std::array<std::string_view, 4>> kCompatible = {
      {"Courier New", {"Courier New", "Liberation Mono", "Cousine", "Nimbus Mono PS"}},
      {"Arial", {"Arial", "Liberation Sans", "Arimo", "Nimbus Sans"}},
      {"Times New Roman", {"Times New Roman", "Liberation Serif", "Tinos", "Nimbus Roman"}},
  };
  const auto it = kCompatible.find(windowsFamily);
  if (it == kCompatible.end()) return false;
  return std::find(it->second.begin(), it->second.end(), family) != it->second.end();
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::optional<std::string> MatchFont(const FontAlias& alias) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  const std::string family(alias.family);
  const std::string style(alias.style);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<std::string> path;
  FcChar8* file = nullptr;
  FcChar8* matchedFamily = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      MetricCompatible(alias.family, reinterpret_cast<const char*>(matchedFamily))) {
    path = reinterpret_cast<const char*>(file);
  }
  FcPatternDestroy(match);
  return path;
}

struct FontNameCache {
  // The installed font for each file of the Windows font folder met so far.
  std::map<std::string, std::optional<std::string>> resolved;
};
std::mutex cacheMutex;
FontNameCache cache;  // under cacheMutex

// The installed font for a file of the Windows font folder, looked up once per name.
std::optional<std::string> ResolveWindowsFont(std::string_view fileName) {
  const std::string lower = Lower(fileName);
  std::lock_guard lock(cacheMutex);
  if (const auto it = cache.resolved.find(lower); it != cache.resolved.end()) return it->second;
  std::optional<std::string> resolved;
  const auto dot = lower.rfind('.');
  const std::string stem = lower.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : lower.substr(dot);
  if (extension == ".ttf") {
    for (const auto& alias : kFontAliases) {
      if (alias.fileStem == stem) resolved = MatchFont(alias);
    }
  }
  cache.resolved[lower] = resolved;
  return resolved;
}

}  // namespace

std::string HostPath(const std::string& name) {
  if (HasEmbeddedNul(name)) return {};
  const bool driveLetter =
      name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  // A drive letter names the root of this host's file system. Built forwards in a new string:
  // erasing and inserting in place gives GCC's -O3 a false overlap warning.
  std::string path;
  path.reserve(name.size() + 1);
  size_t from = 0;
  if (driveLetter) {
    path += '/';
    from = name.size() > 2 && (name[2] == '\\' || name[2] == '/') ? 3 : 2;
  }
  for (size_t i = from; i < name.size(); ++i) path += name[i] == '\\' ? '/' : name[i];
  if (!driveLetter) return path;
  constexpr std::string_view kFontFolder = "/windows/fonts/";
  const std::string lower = Lower(path);
  if (lower.size() > kFontFolder.size() && lower.starts_with(kFontFolder) &&
      lower.find('/', kFontFolder.size()) == std::string::npos) {
    if (auto font = ResolveWindowsFont(path.substr(kFontFolder.size()))) return *font;
  }
  return path;
}

void ResetFontNameCacheForTests() {
  std::lock_guard lock(cacheMutex);
  cache = {};
}
