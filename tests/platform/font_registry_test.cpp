// The font registry: one loaded font per file and height however often it is loaded, damaged
// files refused quietly and their failure noted once, and the test reset forgetting all of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/support/platform_reset.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A system TrueType font whose bytes each test copies into its temporary folder; every good and
// damaged font below is derived from this one file.
constexpr const char* kMonoFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

// Streams the whole file through its buffer into a string, so binary bytes, zeros included, are
// kept intact for the substr cuts below.
std::string MonoFontBytes() {
  std::ifstream in(kMonoFont, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Counts the lines of the process's memory map that end in the file's canonical path, i.e. how
// many mappings of that file are open; canonical resolves symlinks so the match is by the real
// file, and it throws if the file is missing, so pass only files written to the folder.
int MappingsOf(const fs::path& file) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    if (line.ends_with(fs::canonical(file).string())) ++count;
  return count;
}

// Errors reads the recorder_ that PlatformTest provides; folder_ is the temporary folder in which
// relative font names like "cour.ttf" are found.
class FontRegistryTest : public PlatformTest {
 protected:
  std::vector<int> Errors() const { return recorder_->Numbers(); }
  TempProgramFolder folder_;
};

TEST_F(FontRegistryTest, OneFontPerFileAndHeight) {
  folder_.Write("cour.ttf", MonoFontBytes());
  fs::create_symlink(folder_.Path() / "cour.ttf", folder_.Path() / "link.ttf");
  const FontHandle font = LoadFontFile("cour.ttf", 15);
  // The tests treat a handle of 32 or more as a loaded font and -1 as a failed load.
  ASSERT_GE(font, 32);
  for (int load = 0; load < 100; ++load) {
    ASSERT_EQ(LoadFontFile("cour.ttf", 15), font);
    ASSERT_EQ(LoadFontFile((folder_.Path() / "cour.ttf").string(), 15), font);
    ASSERT_EQ(LoadFontFile("link.ttf", 15), font) << "another name of the same file";
  }
  const FontHandle taller = LoadFontFile("cour.ttf", 40);
  EXPECT_NE(taller, font);
  EXPECT_EQ(LoadFontFile("cour.ttf", 40), taller);
  EXPECT_EQ(GetFontHeight(font), 15);
  EXPECT_EQ(GetFontHeight(taller), 40);
  // Two mappings, one per height (15 and 40): the 300 repeated loads under three names add none.
  EXPECT_EQ(MappingsOf(folder_.Path() / "cour.ttf"), 2);
  // The Windows name of the clock font, too.
  const FontHandle clock = LoadFontFile("C:\\WINDOWS\\Fonts\\cour.TTF", 40);
  // The Windows-style path must load although no such file was written, and a second load gives
  // the same handle.
  EXPECT_GE(clock, 32);
  EXPECT_EQ(LoadFontFile("C:\\WINDOWS\\Fonts\\cour.TTF", 40), clock);
  EXPECT_TRUE(Errors().empty());
}

// For each damaged file: no note before any load, -1 on every load, a true note only on the first
// note after failing, false afterwards even after another failed load, and no mapping left behind.
TEST_F(FontRegistryTest, DamagedFilesFailQuietlyAndTheirFailureIsNotedOnce) {
  const std::string font = MonoFontBytes();
  struct Case {
    const char* name;
    std::string bytes;
    int height;
  };
  // The 2049-pixel case uses the intact font, so it must be refused for its height alone.
  const Case cases[] = {
      {"empty", "", 15},
      {"garbage", std::string(3000, 'x'), 15},
      {"truncated, opened by FreeType", font.substr(0, 50000), 15},
      {"truncated in its header", font.substr(0, 1000), 15},
      {"a good font above 2048 pixels", font, 2049},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own file name, so one case's noted failure cannot mask another's.
    const std::string name = std::string(c.name) + ".ttf";
    folder_.Write(name, c.bytes);
    EXPECT_FALSE(NoteFontLoadFailure(name, c.height)) << "not loaded yet";
    EXPECT_EQ(LoadFontFile(name, c.height), -1);
    EXPECT_EQ(LoadFontFile(name, c.height), -1);
    EXPECT_TRUE(NoteFontLoadFailure(name, c.height));
    EXPECT_FALSE(NoteFontLoadFailure(name, c.height));
    EXPECT_EQ(LoadFontFile(name, c.height), -1);
    EXPECT_FALSE(NoteFontLoadFailure(name, c.height));
    EXPECT_EQ(MappingsOf(folder_.Path() / name), 0);
  }
  // Nothing to note for a font that loads, or for a file that is not there.
  folder_.Write("good.ttf", font);
  EXPECT_GE(LoadFontFile("good.ttf", 15), 32);
  EXPECT_FALSE(NoteFontLoadFailure("good.ttf", 15));
  EXPECT_EQ(LoadFontFile("missing.ttf", 15), -1);
  EXPECT_FALSE(NoteFontLoadFailure("missing.ttf", 15));
  EXPECT_TRUE(Errors().empty());
}

// The same name, new contents: damaged, mended, damaged again.
TEST_F(FontRegistryTest, AFileChangedOnDiskIsLoadedAnew) {
  folder_.Write("cour.ttf", "");
  EXPECT_EQ(LoadFontFile("cour.ttf", 15), -1);
  EXPECT_TRUE(NoteFontLoadFailure("cour.ttf", 15));
  // The file is removed before it is rewritten, and the same name must then load the new contents
  // instead of reusing the earlier failure.
  fs::remove(folder_.Path() / "cour.ttf");
  folder_.Write("cour.ttf", MonoFontBytes());
  const FontHandle mended = LoadFontFile("cour.ttf", 15);
  EXPECT_GE(mended, 32);
  fs::remove(folder_.Path() / "cour.ttf");
  folder_.Write("cour.ttf", "not a font");
  EXPECT_EQ(LoadFontFile("cour.ttf", 15), -1);
  // The third contents fail again, and this failure is noted afresh even though the name failed
  // once before.
  EXPECT_TRUE(NoteFontLoadFailure("cour.ttf", 15)) << "a new damage";
  // The mended handle stays valid after the file under it has been replaced.
  EXPECT_EQ(GetFontHeight(mended), 15) << "a font once loaded stays";
}

// After the reset no mapping remains, the old handle raises an error, bad.ttf's failure is noted
// again as new, and numbering restarts so cour.ttf gets its old handle back.
TEST_F(FontRegistryTest, TheTestResetReleasesEveryFontAndForgetsEveryFile) {
  folder_.Write("cour.ttf", MonoFontBytes());
  folder_.Write("bad.ttf", "");
  const FontHandle font = LoadFontFile("cour.ttf", 15);
  ASSERT_GE(font, 32);
  LoadFontFile("bad.ttf", 15);
  ASSERT_TRUE(NoteFontLoadFailure("bad.ttf", 15));

  ResetPlatformForTests();
  // Created after the reset, so it holds only the errors raised from here on.
  ErrorRecorder recorder;
  EXPECT_EQ(MappingsOf(folder_.Path() / "cour.ttf"), 0);
  // The result is ignored; only the single error the stale handle raises is checked.
  GetFontHeight(font);
  EXPECT_EQ(recorder.Numbers(), std::vector<int>({kErrInvalidHandle}));
  EXPECT_EQ(LoadFontFile("bad.ttf", 15), -1);
  EXPECT_TRUE(NoteFontLoadFailure("bad.ttf", 15));
  EXPECT_EQ(LoadFontFile("cour.ttf", 15), font) << "numbered from the start again";
}

}  // namespace
