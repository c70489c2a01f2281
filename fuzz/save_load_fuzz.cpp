// Fuzzes what start-up reads from the save file: the present format (first line, filler out, map
// text in) and the older format's secure map store. Neither may crash, hang or run away with
// memory, and whatever reads as a map must save and read back equal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/rng.h"
#include "engine/services/secure_map_store.h"
#include "game/core/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  if (auto map = quorvel::readSaveText(in)) {
    engine::Rng rng(size);
    auto back = quorvel::readSaveText(quorvel::makeSaveText(*map, rng));
    if (!back || !(*back == *map)) __builtin_trap();
  }

  if (auto map = engine::services::decodeSecureMap(in)) {
    auto back = engine::services::decodeSecureMap(engine::services::encodeSecureMap(*map));
    if (!back || !(*back == *map)) __builtin_trap();
  }
  return 0;
}
