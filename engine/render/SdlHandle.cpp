/*
 * Frees each SDL object with its matching call; unique_ptr picks the overload by pointer type and
 * skips null.
 */
#include "engine/render/SdlHandle.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

void SdlDeleter::operator()(SDL_Surface* surface) const {
  SDL_FreeSurface(surface);
}

void SdlDeleter::operator()(SDL_Texture* texture) const {
  SDL_DestroyTexture(texture);
}

void SdlDeleter::operator()(_TTF_Font* font) const {
  TTF_CloseFont(font);
}

}  // namespace engine
