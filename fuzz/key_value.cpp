// The key-value file reader on any bytes: what it keeps, written out and read again, must come
// back byte for byte, so nothing a damaged file leaves in memory is lost at the next flush.

#include <cstdint>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  store.readBytes(std::string(reinterpret_cast<const char*>(data), size));
  const std::string written = store.bytes();
  store.readBytes(written);
  FUZZ_CHECK(store.bytes() == written);
  return 0;
}
