// Every file of the pack reads through SDL's file streams exactly as it lies
// on disk, from an absolute asset root as on the desktop and from a relative
// one as on a phone (where the package's assets are reached by relative
// names); fonts and sounds open from those streams, and a name that is no
// file gives no stream.

#include <SDL_mixer.h>
#include <SDL_rwops.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PackPaths.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"

namespace assetcheck {
namespace {

namespace fs = std::filesystem;

// The pack's own folders (the build keeps its own files beside them).
const char* const kPackFolders[] = {"csv", "db", "plugin", "sound", "ui"};

// Every file of the pack, relative to its root.
std::vector<std::string> packFiles() {
  std::vector<std::string> names;
  for (const char* folder : kPackFolders) {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(packRoot() + folder, ignored)) {
      if (entry.is_regular_file()) {
        names.push_back(fs::relative(entry.path(), packRoot()).string());
      }
    }
  }
  return names;
}

std::string bytesOnDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the stream to its end by SDL's calls alone.
std::string bytesOfStream(SDL_RWops* stream) {
  std::string bytes;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = SDL_RWread(stream, buffer, 1, sizeof buffer)) > 0) bytes.append(buffer, count);
  return bytes;
}

class PackStreams : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!saved_.empty()) {
      ASSERT_EQ(::chdir(saved_.c_str()), 0);
    }
  }

  // Runs from the pack's folder with a relative asset root, as a phone names its packed assets.
  void fromInsideThePack(const std::string& relativeRoot) {
    saved_ = fs::current_path().string();
    ASSERT_EQ(::chdir(fs::path(packRoot()).parent_path().parent_path().c_str()), 0);
    engine::FileUtils::instance().setAssetRoot(relativeRoot);
  }

  engine::FileUtils& files = engine::FileUtils::instance();

 private:
  std::string saved_;
};

TEST_F(PackStreams, EveryFileReadsWholeThroughSdlFromAnAbsoluteAndARelativeRoot) {
  const std::vector<std::string> names = packFiles();
  ASSERT_GT(names.size(), 50u) << "the pack is built before its tests";
  std::vector<std::string> wrong;
  auto check = [&](const std::string& root) {
    for (const std::string& name : names) {
      const std::string disk = bytesOnDisk(packRoot() + name);
      engine::StreamPtr stream = files.openForReading(name);
      if (!stream || SDL_RWsize(stream.get()) != static_cast<Sint64>(disk.size()) ||
          bytesOfStream(stream.get()) != disk || files.readAll(name) != disk) {
        wrong.push_back(root + " " + name);
      }
    }
  };
  files.setAssetRoot(packRoot());
  check(packRoot());
  fromInsideThePack("assets");
  check("assets/");
  EXPECT_TRUE(wrong.empty()) << joined(wrong);
}

TEST_F(PackStreams, FontsAndSoundsOpenFromTheirStreams) {
  // No sound card needed: the dummy driver unless the environment picked one.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  fromInsideThePack("assets/");
  std::vector<std::string> wrong;
  int fonts = 0, music = 0, effects = 0;
  for (const std::string& name : packFiles()) {
    const std::string extension = fs::path(name).extension().string();
    if (extension == ".ttf" || extension == ".otf") {
      ++fonts;
      if (!engine::FontCache::instance().font(files.fullPathFor(name), 24)) wrong.push_back(name);
      continue;
    }
    if (extension != ".mp3") continue;
    // Music is streamed as it plays, effects are decoded whole: the two loaders of the engine.
    engine::StreamPtr stream = files.openForReading(name);
    bool loaded = false;
    if (name.rfind("sound/bgm/", 0) == 0) {
      ++music;
      Mix_Music* decoded = stream ? Mix_LoadMUS_RW(stream.release(), 1) : nullptr;
      loaded = decoded != nullptr;
      Mix_FreeMusic(decoded);
    } else {
      ++effects;
      Mix_Chunk* decoded = stream ? Mix_LoadWAV_RW(stream.release(), 1) : nullptr;
      loaded = decoded != nullptr;
      Mix_FreeChunk(decoded);
    }
    if (!loaded) wrong.push_back(name + " (" + Mix_GetError() + ")");
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EXPECT_TRUE(wrong.empty()) << joined(wrong);
  EXPECT_EQ(fonts, 2);
  EXPECT_GE(music, 2);
  EXPECT_GE(effects, 10);
}

TEST_F(PackStreams, ANameThatIsNoFileGivesNoStreamAndNoBytes) {
  files.setAssetRoot(packRoot());
  for (const char* name : {"csv/none.csv", "csv", "ui/", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.openForReading(name), nullptr);
    EXPECT_EQ(files.readAll(name), "");
  }
}

}  // namespace
}  // namespace assetcheck
