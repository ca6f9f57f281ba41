#include "engine/ui/Layout.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

Layout::Layout() = default;

Layout::~Layout() = default;

Layout* Layout::create() {
  auto* layout = new Layout();
  if (!layout->init()) {
    delete layout;
    return nullptr;
  }
  layout->autorelease();
  return layout;
}

bool Layout::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(false);
  return true;
}

void Layout::setBackgroundImage(const std::string& file) {
  backgroundName_ = file;
  background_ = file.empty() ? nullptr : Director::instance().textureCache().textureFor(file);
}

void Layout::draw(Renderer& renderer, const Affine& world) {
  if (!background_) return;
  const float w = static_cast<float>(background_->width());
  const float h = static_cast<float>(background_->height());
  const Size size = contentSize();
  // Natural size, centred: a picture narrower or wider than the row is not stretched.
  const Affine placed = world * Affine::translation((size.width - w) / 2, (size.height - h) / 2);
  renderer.drawTexture(*background_, Rect(0, 0, w, h), placed, w, h,
                       Color4B(255, 255, 255, opacity()), false);
}

}  // namespace engine
