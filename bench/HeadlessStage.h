#pragma once
// A scratch folder and a headless view with the director shown on it, for one
// benchmark run: the end resets the director, drains the pool and removes the
// folder, so each run leaves nothing behind.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/app/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/View.h"

namespace benchstage {

class HeadlessStage {
 public:
  // pattern is a mkdtemp pattern; the folder stays empty when it cannot be made.
  explicit HeadlessStage(std::string pattern) {
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
  }
  ~HeadlessStage() {
    engine::Director::instance().reset();
    engine::Director::instance().setView(nullptr);
    view_.reset();
    engine::AutoreleasePool::instance().drain();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  HeadlessStage(const HeadlessStage&) = delete;
  HeadlessStage& operator=(const HeadlessStage&) = delete;

  const std::string& folder() const { return folder_; }

  // Makes the view and sets the director on it at that design size; false when there is no view.
  bool show(int width, int height) {
    view_ = engine::View::createHeadless(width, height);
    if (!view_) return false;
    engine::Director& director = engine::Director::instance();
    director.setView(view_.get());
    director.setDesignResolution(width, height, engine::ResolutionPolicy::ShowAll);
    return true;
  }

  engine::View& view() { return *view_; }

 private:
  std::string folder_;
  engine::RefPtr<engine::View> view_;
};

}  // namespace benchstage
