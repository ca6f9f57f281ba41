/*
 * Loads a button's pictures through the current stage's texture cache and draws one of them
 * centred on the content box. The normal picture alone sets the button's size. Drawing picks the
 * texture from the highlight that Widget's touch handlers set, so no touch code is needed here.
 */
#include "engine/ui/Button.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"

namespace engine {

namespace {

Texture* loadPicture(const std::string& name) {
  if (name.empty()) return nullptr;
  return Stage::current().textureCache().textureFor(name);
}

}  // namespace

Button::Button() = default;

Button::~Button() = default;

Button* Button::create(const std::string& normal, const std::string& pressed) {
  return createAutoreleasedWith<Button>(&Button::initWithPictures, normal, pressed);
}

bool Button::init() {
  return initWithPictures("", "");
}

bool Button::initWithPictures(const std::string& normal, const std::string& pressed) {
  if (!Widget::init()) return false;
  normalName_ = normal;
  pressedName_ = pressed;
  normal_ = loadPicture(normal);
  // Equal names share the texture already found, without a second cache lookup.
  pressed_ = normal == pressed ? normal_ : RefPtr<Texture>(loadPicture(pressed));
  if (normal_) {
    setContentSize(
        Size(static_cast<float>(normal_->width()), static_cast<float>(normal_->height())));
  }
  return true;
}

Texture* Button::shownTexture() const {
  if (isHighlighted() && pressed_) return pressed_.get();
  return normal_.get();
}

void Button::draw(Renderer& renderer, const Affine& world) {
  const Texture* texture = shownTexture();
  if (!texture) return;
  // Dims the colour only; opacity() still sets the alpha, so a button that is not bright is drawn
  // with (128, 128, 128, opacity()).
  const std::uint8_t rgb = bright_ ? 255 : kDimmed;
  // A pressed picture of another size stays centred on the button.
  renderer.drawTextureCentred(*texture, world, contentSize(), Color4B(rgb, rgb, rgb, opacity()));
}

}  // namespace engine
