/*
 * Shows a texture, or a rect of one, as a node whose content size follows that rect. Picture
 * changes pass through setTexture, which updates the path and name, then setTextureRect, which
 * resizes.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
  return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
  // Runs initWithFile in place of the plain init, so that method has to call init itself.
  return createAutoreleasedWith<Sprite>(&Sprite::initWithFile, file);
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(0.5f, 0.5f);
  return true;
}

bool Sprite::initWithFile(const std::string& file) {
  if (!init()) return false;
  setPictureFile(file);
  return true;
}

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  // A null texture yields an empty path, which clears the name below as well.
  const std::string path = texture ? texture->path() : std::string();
  // The name read back must describe the picture shown: a texture from another file drops it.
  if (path.empty() || path != picturePath_) pictureName_.clear();
  picturePath_ = path;
  if (!texture) {
    setTextureRect(Rect());
    return;
  }
  setTextureRect(
      Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
}

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::setPictureFile(const std::string& file) {
  // The cache logs a missing file the first time; the sprite just stays empty.
  Texture* texture = Stage::current().textureCache().textureFor(file);
  // Must come before the name is stored, because setTexture clears the name when the path changes
  // or is empty. A missing file thus still reports the name asked for.
  setTexture(texture);
  pictureName_ = file;
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
  if (!texture_) return;
  const Size size = contentSize();
  // The tint's own alpha is dropped here; opacity takes its place.
  const Color4B modulate(color_.r, color_.g, color_.b, opacity());
  renderer.drawTexture(*texture_, rect_, world, size.width, size.height, modulate, flippedX_);
}

}  // namespace engine
