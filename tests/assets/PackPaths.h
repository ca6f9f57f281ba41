#pragma once
// Where the asset tests find the generated pack and the sources it came from:
// the CTest environment when it is set, else the folders this build was
// configured with. The pack is built by the `asset_pack` target.

#include <cstdlib>
#include <string>

namespace assetcheck {

// The generated pack, ending with "/".
inline std::string packRoot() {
  const char* binary = std::getenv("TASSELFIN_BINARY_DIR");
  return std::string(binary != nullptr ? binary : TASSELFIN_BUILD_ROOT) + "/assets/";
}

// The repository's assets/ folder, ending with "/".
inline std::string sourceAssets() {
  const char* source = std::getenv("TASSELFIN_SOURCE_DIR");
  return std::string(source != nullptr ? source : TASSELFIN_SOURCE_ROOT) + "/assets/";
}

// One line per entry, for a failure message that lists everything wrong at once.
template <class List>
std::string joined(const List& list) {
  std::string out;
  for (const auto& s : list) out += "\n  " + s;
  return out;
}

}  // namespace assetcheck
