#pragma once
// A node that shows one picture (a texture, or a rect of it) at 1 pixel per
// unit. The picture can be swapped whole (frame animation): the content size
// always follows the picture shown. A sprite without a picture draws nothing
// and has size (0, 0).
//
// Ownership: reference counted like every node; the sprite holds one
// reference on its texture. Default anchor (0.5, 0.5).

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class Sprite : public Node {
 public:
  // An empty sprite; autoreleased.
  static Sprite* create();
  // The picture named file, through the search paths (an absolute path as it is) and the
  // texture cache; a missing or broken file gives an empty sprite, never null. Autoreleased.
  static Sprite* create(const std::string& file);

  Sprite();
  ~Sprite() override;
  // An empty sprite with the default anchor.
  bool init() override;
  // Loads file as create(file) does; true even when the file is missing (the sprite stays empty).
  bool initWithFile(const std::string& file);

  // Shows the whole texture (or nothing for null) and resizes to it; retains the texture. The
  // picture name is kept only when the texture comes from the same file.
  void setTexture(Texture* texture);
  Texture* texture() const { return texture_.get(); }
  // The part of the texture shown (texture pixels, y down); the content size becomes its size.
  void setTextureRect(const Rect& rect);
  Rect textureRect() const { return rect_; }
  // Swaps the whole picture for the file's (frame display); a missing file leaves the sprite
  // empty. The requested name and the resolved path are kept for read-back.
  void setPictureFile(const std::string& file);
  // The name last asked for through create(file) or setPictureFile; empty otherwise.
  const std::string& pictureName() const { return pictureName_; }
  // The resolved full path of the picture shown; empty when the picture came from elsewhere.
  const std::string& picturePath() const { return picturePath_; }

  // Mirrors the picture about the content centre; size, box and children are unchanged.
  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  // Multiplies the picture's colour channels (a greyed button uses 128); alpha comes from
  // opacity alone.
  void setColor(Color4B color) { color_ = color; }
  Color4B color() const { return color_; }

  void draw(Renderer& renderer, const Affine& world) override;

 private:
  RefPtr<Texture> texture_;
  Rect rect_;
  std::string pictureName_;
  std::string picturePath_;
  bool flippedX_ = false;
  Color4B color_ = Color4B::white();
};

}  // namespace engine
