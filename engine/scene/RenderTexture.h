#pragma once
// An offscreen picture of w × h pixels (1 pixel per unit) that nodes can be
// drawn into outside any scene, then read back or saved as a PNG. Between
// begin() and end(), a visited node is drawn with its own local transform and
// its subtree, ignoring its ancestors, with the picture's lower-left corner
// as origin. What is drawn is fixed at the visit: moving or hiding the nodes
// afterwards changes nothing.
//
// Ownership: reference counted. It lives on the renderer it was made for and
// owns its SDL target texture; a pending save keeps it alive until the save's
// callback has run. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/SdlHandle.h"

namespace engine {

class Node;
class Renderer;

class RenderTexture : public Ref {
 public:
  using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;

  // On the director's view, cleared to transparent; null (and a log line) without a view or
  // for a size below 1 × 1. Autoreleased.
  static RenderTexture* create(int width, int height);
  // The same on a given renderer. Autoreleased.
  static RenderTexture* create(Renderer& renderer, int width, int height);

  RenderTexture();
  ~RenderTexture() override;
  bool init(Renderer& renderer, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Sends the renderer's drawing into the picture until end(); the picture keeps what it holds.
  void begin();
  // Back to the previous target; everything drawn since begin() is in the picture.
  void end();
  // Draws node and its subtree in the picture's space (between begin and end).
  void visit(Node* node);
  // Fills the whole picture with colour (transparent black makes it blank).
  void clear(Color4B color);
  // A copy of the pixels, RGBA32 with straight (not premultiplied) alpha, top row first; null
  // when the renderer is gone.
  SurfacePtr readPixels();
  // After the next frame's draw, writes writable folder + name (an absolute name as it is) as a
  // PNG with straight alpha (rgba) or without (the picture over black), then calls
  // cb(this, fullPath) on the main thread; fullPath is empty when the file could not be written
  // whole (then the name holds what it held before).
  // Never calls back synchronously.
  void saveToFile(const std::string& name, bool rgba, SaveCallback cb);
  // Writes the PNG at once, whole (see PngWriter); false on failure, leaving fullPath as it was.
  bool writePng(const std::string& fullPath, bool rgba);

 private:
  bool rendererAlive() const;
  // The pixels as the blend leaves them: colour multiplied by alpha.
  SurfacePtr readComposed();
  Affine pictureRoot() const;

  Renderer* renderer_ = nullptr;
  std::uint64_t rendererId_ = 0;
  SDL_Texture* target_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool drawing_ = false;
};

}  // namespace engine
