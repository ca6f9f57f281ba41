#pragma once
// A sprite whose picture comes from a URL: it is empty at first, downloads the
// picture by HTTP GET into a cache file under the writable folder, loads that
// file as its texture in the background, then shows it and runs the on-loaded
// callback. Every creation downloads anew; the cache file only carries the
// picture from the download to the texture load.
//
// Ownership: reference counted like every node; the parent that the caller
// adds it to owns it. While the download and the texture load run, each holds
// one more reference (the download's goes with its request, also when the HTTP
// client shuts down first), and each step goes on only while something besides
// itself (the parent) still holds the sprite. Main thread only.

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {
class HttpClient;
class Texture;
struct HttpResponse;
}  // namespace engine

class LazySprite : public engine::Sprite {
 public:
  using LoadedCallback = std::function<void(LazySprite*)>;

  // A new empty sprite, autoreleased, whose download of url has been sent; null when it cannot
  // be made. onLoaded (may be empty) runs on the main thread once the picture shows.
  static LazySprite* createWithURL(const std::string& url, LoadedCallback onLoaded,
                                   const std::string& folderName);

  ~LazySprite() override;

  // The second half of createWithURL: the cache paths under the writable folder, and the
  // request sent at once; false when the empty sprite cannot be made.
  bool initWithURL(const std::string& url, LoadedCallback onLoaded, const std::string& folderName);
  // The download's completion, on the main thread: writes the cache file and starts the texture
  // load while the sprite is still held; a failure is logged and leaves the sprite empty. The
  // request's reference is given up when its callback goes, after this call.
  void httpRequestCallback(engine::HttpClient& client, const engine::HttpResponse& response);
  // The texture load's completion, on the main thread: shows the texture and runs the callback
  // while the sprite is still held; a null texture changes nothing.
  void textureLoadCallback(engine::Texture* texture);

  // The cache file name for url: every ":", then "/", then "." turned into "_".
  static std::string replaceURLtoFilePath(const std::string& url);

  // The cache folder (writable path + folder name, ending with "/").
  const std::string& folderPath() const { return folderPath_; }
  // The cache file: folderPath() + replaceURLtoFilePath(url).
  const std::string& filePath() const { return filePath_; }

 private:
  std::string folderPath_;
  std::string filePath_;
  LoadedCallback onLoaded_;
};
