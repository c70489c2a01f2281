/*
 * Tells which ids each direction defines and reads single fields as dynamic values, passing a
 * failed read on as no value.
 */
#include "game/lan/wire.h"

namespace quorvel::lan {

bool knownId(Direction d, std::uint8_t id) {
  if (d == Direction::FromClient) return id <= 1;
  // The last test needs no upper bound, as a byte ends at 255. An id added to the host's messages
  // outside these ranges has to be added here too.
  return id <= 11 || id == 125 || id == 126 || id >= 250;
}

namespace {

template <class T>
std::optional<engine::Value> number(const std::optional<T>& v) {
  if (!v) return std::nullopt;
  // A double holds every 32-bit integer and every float exactly.
  return engine::Value(static_cast<double>(*v));
}

}  // namespace

std::optional<engine::Value> Scr_BufferRead(engine::net::ByteReader& r, WireType type) {
  switch (type) {
    case WireType::Bool: return number(r.boolean());
    case WireType::U8: return number(r.u8());
    case WireType::S8: return number(r.s8());
    case WireType::U16: return number(r.u16());
    case WireType::S16: return number(r.s16());
    case WireType::U32: return number(r.u32());
    case WireType::S32: return number(r.s32());
    case WireType::F32: return number(r.f32());
    case WireType::F64: return number(r.f64());
    case WireType::Str:
      if (auto s = r.str()) return engine::Value(std::move(*s));
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace quorvel::lan
