#pragma once
// Reading UTF-8 one code point at a time, for the places that turn bytes into
// characters (label layout, Java strings). Free functions; no state.

#include <cstddef>
#include <string>

namespace engine {

// Decodes the code point that starts at byte i of text into *codePoint and returns its length in
// bytes; 0 when the bytes there are not well-formed UTF-8 (truncated, overlong, a surrogate,
// beyond U+10FFFF, a stray continuation byte), leaving *codePoint unspecified.
std::size_t decodeUtf8At(const std::string& text, std::size_t i, char32_t* codePoint);

}  // namespace engine
