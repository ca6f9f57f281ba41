#include "LazySprite.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/services/HttpClient.h"

namespace {

// The place a failed download is reported under: log readers search for this text.
constexpr const char* kLogTag = "LazySprite";
constexpr const char* kLogSource = "Classes/LazySprite";
constexpr const char* kLogOperation = "httpRequestCallback";
constexpr int kLogLine = 126;

// Checked from the header before decoding: the HTTP body cap alone lets a small compressed file
// claim gigabytes of pixels.
constexpr engine::PictureSize kLargestDownload{4096, 4096};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void writeFile(const std::string& path, const std::string& bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

}  // namespace

LazySprite* LazySprite::createWithURL(const std::string& url, LoadedCallback onLoaded,
                                      const std::string& folderName) {
  return engine::createAutoreleasedWith<LazySprite>(&LazySprite::initWithURL, url,
                                                    std::move(onLoaded), folderName);
}

LazySprite::~LazySprite() = default;

bool LazySprite::initWithURL(const std::string& url, LoadedCallback onLoaded,
                             const std::string& folderName) {
  if (!Sprite::init()) return false;
  folderPath_ = engine::FileUtils::instance().writablePath() + folderName;
  if (folderPath_.empty() || folderPath_.back() != '/') folderPath_ += '/';
  filePath_ = folderPath_ + replaceURLtoFilePath(url);
  onLoaded_ = std::move(onLoaded);

  // The request's own reference: the sprite outlives its screen until the response is in. It
  // lives in the callback, so a client that drops the request (a shutdown) releases it too.
  engine::HttpRequest request;
  request.url = url;
  request.callback = [self = engine::RefPtr<LazySprite>(this)](
                         engine::HttpClient& client, const engine::HttpResponse& response) {
    self->httpRequestCallback(client, response);
  };
  engine::HttpClient::instance().send(std::move(request));
  return true;
}

void LazySprite::httpRequestCallback(engine::HttpClient& /*client*/,
                                     const engine::HttpResponse& response) {
  if (response.succeeded) {
    if (engine::FileUtils::instance().createDirectory(folderPath_)) {
      writeFile(filePath_, response.body);
    }
    // Only the request holds it once its screen has gone: then nothing is left to show it on.
    if (heldElsewhere()) {
      retain();
      // The bytes just written are the picture, even where a rewrite within the file system's
      // time step left size and time as they were.
      engine::Director::instance().textureCache().removeTexture(filePath_);
      engine::Director::instance().textureCache().loadAsync(
          filePath_, kLargestDownload,
          [this](engine::Texture* texture) { textureLoadCallback(texture); });
    }
  } else {
    engine::log("%s", filePath_.c_str());
    engine::platformLog(engine::LogLevel::Error, kLogTag, "%s %s(%d)", kLogSource, kLogOperation,
                        kLogLine);
  }
}

void LazySprite::textureLoadCallback(engine::Texture* texture) {
  if (heldElsewhere() && texture != nullptr) {
    setTexture(texture);
    setTextureRect(engine::Rect(0, 0, static_cast<float>(texture->width()),
                                static_cast<float>(texture->height())));
    if (onLoaded_) onLoaded_(this);
  }
  release();
}

std::string LazySprite::replaceURLtoFilePath(const std::string& url) {
  std::string name = url;
  // The name has neither a separator nor a dot left, so it always stays inside the folder.
  for (const char from : {':', '/', '.'}) std::replace(name.begin(), name.end(), from, '_');
  return name;
}
