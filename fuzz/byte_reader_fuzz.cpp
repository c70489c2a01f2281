// Fuzzes the LAN wire's byte reader with whatever a peer might send: the first byte picks the
// order of field types, the rest is the buffer. No read may crash, run past the buffer or move
// back; a failed read must read nothing, and a failed reader must stay failed. Whatever reads as a
// value must write back to the very bytes it was read from (a bool and a float's bit pattern
// included), so the reader and the writer agree on every field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "engine/net/bytes.h"

namespace {

using engine::net::ByteReader;
using engine::net::ByteWriter;

// Writes a value read into `out`; false when nothing came back.
template <class T, class Write>
bool copy(const std::optional<T>& v, Write write) {
  if (!v) return false;
  write(*v);
  return true;
}

// Reads one field of type `t` (0 to 9) and writes what it read into `out`.
bool readField(ByteReader& r, int t, ByteWriter& out) {
  switch (t) {
    case 0: return copy(r.u8(), [&](auto v) { out.u8(v); });
    case 1: return copy(r.s8(), [&](auto v) { out.s8(v); });
    case 2: return copy(r.u16(), [&](auto v) { out.u16(v); });
    case 3: return copy(r.s16(), [&](auto v) { out.s16(v); });
    case 4: return copy(r.u32(), [&](auto v) { out.u32(v); });
    case 5: return copy(r.s32(), [&](auto v) { out.s32(v); });
    case 6: return copy(r.f32(), [&](auto v) { out.f32(v); });
    case 7: return copy(r.f64(), [&](auto v) { out.f64(v); });
    case 8: return copy(r.str(), [&](const std::string& v) { out.str(v); });
    default: return copy(r.boolean(), [&](bool v) { out.boolean(v); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned seed = data[0];
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  ByteReader r(bytes);
  ByteWriter back;
  // Every read takes a byte at least, and every read at the end fails: the loop ends by a failure.
  for (unsigned n = 0; !r.failed(); ++n) {
    const std::size_t before = r.position();
    const std::size_t written = back.size();
    const int type = static_cast<int>((seed + n * 7) % 10);
    const bool got = readField(r, type, back);
    if (r.position() > r.size() || r.position() < before) __builtin_trap();
    if (!got) {
      if (!r.failed() || r.position() != before || back.size() != written) __builtin_trap();
      break;
    }
    // The field's bytes as written again are the bytes it was read from, but for a bool's
    // any-other-byte, which writes back as 1.
    const std::size_t width = r.position() - before;
    if (back.size() - written != width) __builtin_trap();
    if (type != 9 && std::memcmp(back.bytes().data() + written, bytes.data() + before, width) != 0) __builtin_trap();
  }
  if (r.u8() || r.str() || r.f64()) __builtin_trap();  // a failed reader reads nothing more
  return 0;
}
