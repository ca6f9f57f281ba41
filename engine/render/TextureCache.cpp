/*
 * Loads picture files into shared textures, either at once on the calling thread or through a
 * worker thread. Both ways stamp the file, decode it and file the result in one map keyed by path,
 * and an entry is served only while its stamp still matches the file. The worker decodes and
 * touches the job queue under a mutex, but leaves the map alone: its results are posted to the
 * main thread, which files them and runs the callbacks. The map therefore needs no lock, as long
 * as callers stay on the main thread.
 */
#include "engine/render/TextureCache.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <iterator>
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

// What a file looked like when it was read: a rewrite changes its size or its time.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  bool operator==(const FileStamp& o) const { return size == o.size && written == o.written; }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
};

// Failures don't throw: a missing file gets the library's error values for size and time, which
// differ from those of a file that was read, so its cached entry stops matching.
FileStamp stampOf(const std::string& path) {
  std::error_code ignored;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(path, ignored);
  stamp.written = std::filesystem::last_write_time(path, ignored);
  return stamp;
}

struct Entry {
  RefPtr<Texture> texture;
  FileStamp stamp;
};

using Entries = std::map<std::string, Entry>;
using Callback = std::function<void(Texture*)>;

struct Decoded {
  SurfacePtr surface;
  FileStamp stamp;
  Texture::DecodeError error = Texture::DecodeError::None;
};

// The stamp is taken first: a rewrite during the decode then counts as newer than the result.
Decoded decode(const std::string& path, PictureSize limit) {
  Decoded decoded;
  decoded.stamp = stampOf(path);
  decoded.surface = Texture::decodeFile(path, limit, &decoded.error);
  return decoded;
}

// A failed decode carries no dimensions, so the header is read again for the message.
void logTooLarge(const std::string& path, PictureSize limit) {
  const PictureSize size = readPictureHeader(path).size;
  log("TextureCache: \"%s\" is %dx%d, larger than %dx%d", path.c_str(), size.width, size.height,
      limit.width, limit.height);
}

// Runs on the main thread: files the decoded picture under its path and hands it over. A
// texture filed meanwhile from the same bytes is shared rather than doubled.
void deliver(const std::weak_ptr<Entries>& weakEntries, const std::string& path, Decoded decoded,
             PictureSize limit, const Callback& cb) {
  if (!decoded.surface) {
    if (decoded.error == Texture::DecodeError::TooLarge) logTooLarge(path, limit);
    if (cb) cb(nullptr);
    return;
  }
  // The lock fails once the cache is destroyed; the picture is then still made and handed over,
  // just not filed.
  std::shared_ptr<Entries> entries = weakEntries.lock();
  RefPtr<Texture> texture;
  if (entries) {
    auto found = entries->find(path);
    // Two requests for one path may both be decoded before either is delivered. The second
    // delivery finds the first one's entry with an equal stamp and drops its own pixels.
    if (found != entries->end() && found->second.stamp == decoded.stamp) {
      texture = found->second.texture;
    }
  }
  if (!texture) {
    texture = Texture::fromSurface(std::move(decoded.surface), path);
    if (entries) (*entries)[path] = Entry{texture, decoded.stamp};
  }
  // The local reference keeps the texture alive during the callback; a callback that wants it for
  // longer must take its own.
  if (cb) cb(texture.get());
}

void postDelivery(const std::weak_ptr<Entries>& entries, const std::string& path, Decoded decoded,
                  PictureSize limit, Callback cb) {
  // std::function needs a copyable callable, so the result travels in a shared holder.
  auto holder = std::make_shared<Decoded>(std::move(decoded));
  // Running the closure empties the holder, so it can deliver only once.
  postToMain([entries, path, holder, limit, cb = std::move(cb)] {
    deliver(entries, path, std::move(*holder), limit, cb);
  });
}

struct Job {
  std::string path;
  PictureSize limit;
  Callback cb;
};

}  // namespace

// The mutex guards jobs and stopping, which both threads use. The remaining state belongs to the
// main thread; the worker only copies the entries pointer.
struct TextureCache::Impl {
  std::shared_ptr<Entries> entries = std::make_shared<Entries>();
  bool synchronous = false;
  PictureSize limit = kDefaultLimit;
  // Names already logged as unusable: a frame animation asks for its pictures every cycle.
  std::set<std::string> reported;

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  bool stopping = false;
  std::thread worker;

  // Queued jobs are dropped without their callbacks, while a decode under way is finished and
  // posted. The join must end before the members go, since the worker uses them.
  ~Impl() {
    {
      // Set under the lock, so the worker cannot miss the change between testing its condition and
      // going to sleep.
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
      jobs.clear();
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
  }

  // The cached texture for path while its file is unchanged; null otherwise.
  Texture* current(const std::string& path) const {
    auto found = entries->find(path);
    if (found == entries->end()) return nullptr;
    // The file is examined on every lookup. A stale entry stays in the map until a later load
    // replaces or erases it.
    if (found->second.stamp != stampOf(path)) return nullptr;
    return found->second.texture.get();
  }

  void enqueue(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      jobs.push_back(std::move(job));
    }
    // The thread starts with the first job. That job is already queued, so the new thread finds it
    // even if the notification comes before it waits.
    if (!worker.joinable()) worker = std::thread([this] { run(); });
    wake.notify_one();
  }

  void run() {
    const std::weak_ptr<Entries> weakEntries = entries;
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before sleeping and after each wake-up, so early notifications
        // and spurious wake-ups do no harm.
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (stopping) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      // Decoding runs with the mutex released, so the main thread can queue more jobs meanwhile.
      postDelivery(weakEntries, job.path, decode(job.path, job.limit), job.limit,
                   std::move(job.cb));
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
    // Unresolved names are remembered by name, undecodable files by full path; both share one set,
    // which clear empties.
    if (impl_->reported.insert(name).second) log("TextureCache: no file for \"%s\"", name.c_str());
    return nullptr;
  }
  if (Texture* cached = impl_->current(path)) return cached;
  Decoded decoded = decode(path, impl_->limit);
  if (!decoded.surface) {
    // A rewritten file that no longer decodes must not keep showing its old picture.
    impl_->entries->erase(path);
    if (impl_->reported.insert(path).second) {
      if (decoded.error == Texture::DecodeError::TooLarge) {
        logTooLarge(path, impl_->limit);
      } else {
        log("TextureCache: \"%s\" is not a readable picture", path.c_str());
      }
    }
    return nullptr;
  }
  RefPtr<Texture> texture = Texture::fromSurface(std::move(decoded.surface), path);
  (*impl_->entries)[path] = Entry{texture, decoded.stamp};
  // The map's reference keeps this pointer valid; a caller that needs it beyond the entry's life
  // must hold its own.
  return texture.get();
}

// Jobs already queued keep the limit they were given.
void TextureCache::setPictureLimit(PictureSize limit) {
  impl_->limit = limit;
}

PictureSize TextureCache::pictureLimit() const {
  return impl_->limit;
}

void TextureCache::removeTexture(const std::string& fullPath) {
  impl_->entries->erase(fullPath);
}

void TextureCache::loadAsync(const std::string& fullPath, std::function<void(Texture*)> cb) {
  loadAsync(fullPath, impl_->limit, std::move(cb));
}

void TextureCache::loadAsync(const std::string& fullPath, PictureSize limit,
                             std::function<void(Texture*)> cb) {
  Texture* cached = impl_->current(fullPath);
  // A cached picture over this call's limit is not handed out: with 3000x2000 cached and a limit
  // of 2048x2048, the call goes on to a decode that fails on the header, and the callback gets
  // null.
  if (cached && limit.holds({cached->width(), cached->height()})) {
    // Still a later frame, as for a fresh decode; the capture keeps the texture alive even if
    // it is removed from the cache meanwhile.
    RefPtr<Texture> texture(cached);
    postToMain([texture, cb = std::move(cb)] {
      if (cb) cb(texture.get());
    });
    return;
  }
  if (impl_->synchronous) {
    // Only the decode happens here; delivery is still posted, so callers see the same order as
    // with the worker.
    postDelivery(impl_->entries, fullPath, decode(fullPath, limit), limit, std::move(cb));
    return;
  }
  impl_->enqueue({fullPath, limit, std::move(cb)});
}

void TextureCache::setSynchronousAsync(bool on) {
  impl_->synchronous = on;
}

// Looks at the map alone, so an entry whose file has since changed still counts.
bool TextureCache::contains(const std::string& fullPath) const {
  return impl_->entries->count(fullPath) != 0;
}

std::size_t TextureCache::removeUnusedTextures() {
  std::size_t removed = 0;
  Entries& entries = *impl_->entries;
  for (auto it = entries.begin(); it != entries.end();) {
    const Texture* texture = it->second.texture.get();
    if (texture != nullptr && texture->heldElsewhere()) {
      ++it;
      continue;
    }
    // Erasing returns the next position, which keeps the loop valid. An entry without a texture
    // goes too.
    it = entries.erase(it);
    ++removed;
  }
  return removed;
}

std::size_t TextureCache::decodedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [path, entry] : *impl_->entries) {
    if (!entry.texture) continue;
    // Computed from the dimensions, so a texture counts even after its pixels were released on
    // upload: 1024x512 gives 2097152 bytes. Widening before multiplying avoids int overflow.
    bytes += static_cast<std::size_t>(entry.texture->width()) *
             static_cast<std::size_t>(entry.texture->height()) * 4;
  }
  return bytes;
}

std::size_t TextureCache::size() const {
  return impl_->entries->size();
}

// Queued decodes are not cancelled, so one may still file its texture afterwards.
void TextureCache::clear() {
  impl_->entries->clear();
  impl_->reported.clear();
  impl_->limit = kDefaultLimit;
}

}  // namespace engine
