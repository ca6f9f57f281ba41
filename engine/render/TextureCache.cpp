#include "engine/render/TextureCache.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

using Entries = std::map<std::string, RefPtr<Texture>>;
using Callback = std::function<void(Texture*)>;

// Runs on the main thread: files the decoded picture under its path and hands it over.
void deliver(const std::weak_ptr<Entries>& weakEntries, const std::string& path, SurfacePtr surface,
             const Callback& cb) {
  if (!surface) {
    if (cb) cb(nullptr);
    return;
  }
  std::shared_ptr<Entries> entries = weakEntries.lock();
  RefPtr<Texture> texture;
  if (entries) {
    auto found = entries->find(path);
    if (found != entries->end()) texture = found->second;
  }
  if (!texture) {
    texture = Texture::fromSurface(std::move(surface), path);
    if (entries) (*entries)[path] = texture;
  }
  if (cb) cb(texture.get());
}

void postDelivery(const std::weak_ptr<Entries>& entries, const std::string& path,
                  SurfacePtr surface, Callback cb) {
  // std::function needs a copyable callable, so the surface travels in a shared holder.
  auto holder = std::make_shared<SurfacePtr>(std::move(surface));
  postToMain([entries, path, holder, cb = std::move(cb)] {
    deliver(entries, path, std::move(*holder), cb);
  });
}

struct Job {
  std::string path;
  Callback cb;
};

}  // namespace

struct TextureCache::Impl {
  std::shared_ptr<Entries> entries = std::make_shared<Entries>();
  bool synchronous = false;
  // Names already logged as unusable: a frame animation asks for its pictures every cycle.
  std::set<std::string> reported;

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool stopping = false;
  std::thread worker;

  ~Impl() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
      jobs.clear();
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
  }

  void enqueue(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      jobs.push_back(std::move(job));
    }
    if (!worker.joinable()) worker = std::thread([this] { run(); });
    wake.notify_one();
  }

  void run() {
    const std::weak_ptr<Entries> weakEntries = entries;
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      postDelivery(weakEntries, job.path, Texture::decodeFile(job.path), std::move(job.cb));
    }
  }
};

TextureCache::TextureCache() : impl_(new Impl()) {}

TextureCache::~TextureCache() {
  delete impl_;
}

Texture* TextureCache::textureFor(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string path = FileUtils::instance().fullPathFor(name);
  if (path.empty()) {
    if (impl_->reported.insert(name).second) log("TextureCache: no file for \"%s\"", name.c_str());
    return nullptr;
  }
  auto found = impl_->entries->find(path);
  if (found != impl_->entries->end()) return found->second.get();
  SurfacePtr surface = Texture::decodeFile(path);
  if (!surface) {
    if (impl_->reported.insert(path).second) {
      log("TextureCache: \"%s\" is not a readable picture", path.c_str());
    }
    return nullptr;
  }
  RefPtr<Texture> texture = Texture::fromSurface(std::move(surface), path);
  (*impl_->entries)[path] = texture;
  return texture.get();
}

void TextureCache::removeTexture(const std::string& fullPath) {
  impl_->entries->erase(fullPath);
}

void TextureCache::loadAsync(const std::string& fullPath, std::function<void(Texture*)> cb) {
  auto found = impl_->entries->find(fullPath);
  if (found != impl_->entries->end()) {
    // Still a later frame, as for a fresh decode; the capture keeps the texture alive even if
    // it is removed from the cache meanwhile.
    RefPtr<Texture> texture = found->second;
    postToMain([texture, cb = std::move(cb)] {
      if (cb) cb(texture.get());
    });
    return;
  }
  if (impl_->synchronous) {
    postDelivery(impl_->entries, fullPath, Texture::decodeFile(fullPath), std::move(cb));
    return;
  }
  impl_->enqueue({fullPath, std::move(cb)});
}

void TextureCache::setSynchronousAsync(bool on) {
  impl_->synchronous = on;
}

bool TextureCache::contains(const std::string& fullPath) const {
  return impl_->entries->count(fullPath) != 0;
}

void TextureCache::clear() {
  impl_->entries->clear();
  impl_->reported.clear();
}

}  // namespace engine
