/*
 * Turns message fields into bytes and back, lowest byte first. Number reads go through take, which
 * checks the bounds, moves the position and sets the failed flag; fixed then gives the bits their
 * type. Texts do their own check, because their length is unknown until the NUL is found.
 */
#include "engine/net/bytes.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace engine::net {

std::optional<std::uint64_t> ByteReader::take(std::size_t width) {
  // The position never passes the size, so this subtraction cannot wrap, whereas position plus
  // width could. With 5 bytes and position 3, a u32 needs 4 but 2 remain: it fails and the
  // position stays 3.
  if (failed_ || width > size_ - pos_) {
    failed_ = true;
    return std::nullopt;
  }
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v |= std::uint64_t(data_[pos_ + i]) << (8 * i);
  pos_ += width;
  return v;
}

namespace {

// The unsigned integer of a type's width, whose bits a fixed-width field carries.
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                  std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                     std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

}  // namespace

template <class T>
std::optional<T> ByteReader::fixed() {
  // The narrowing cast gives bit_cast the equal size it requires and loses nothing, as take read
  // only that many bytes: 0xFF becomes 255, then -1 as s8.
  if (auto v = take(sizeof(T))) return std::bit_cast<T>(static_cast<BitsOf<T>>(*v));
  return std::nullopt;
}

std::optional<bool> ByteReader::boolean() {
  if (auto v = take(1)) return *v != 0;
  return std::nullopt;
}

std::optional<std::uint8_t> ByteReader::u8() { return fixed<std::uint8_t>(); }
std::optional<std::int8_t> ByteReader::s8() { return fixed<std::int8_t>(); }
std::optional<std::uint16_t> ByteReader::u16() { return fixed<std::uint16_t>(); }
std::optional<std::int16_t> ByteReader::s16() { return fixed<std::int16_t>(); }
std::optional<std::uint32_t> ByteReader::u32() { return fixed<std::uint32_t>(); }
std::optional<std::int32_t> ByteReader::s32() { return fixed<std::int32_t>(); }
std::optional<float> ByteReader::f32() { return fixed<float>(); }
std::optional<double> ByteReader::f64() { return fixed<double>(); }

std::optional<std::string> ByteReader::str() {
  if (failed_) return std::nullopt;
  // At the end of the buffer, or in a default reader with no data, memchr is not called at all.
  const void* nul = pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
  if (!nul) {
    failed_ = true;
    return std::nullopt;
  }
  const auto* end = static_cast<const std::uint8_t*>(nul);
  std::string text(reinterpret_cast<const char*>(data_ + pos_), static_cast<std::size_t>(end - (data_ + pos_)));
  pos_ += text.size() + 1;
  return text;
}

void ByteWriter::put(std::uint64_t v, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v) { put(std::bit_cast<std::uint32_t>(v), 4); }

void ByteWriter::f64(double v) { put(std::bit_cast<std::uint64_t>(v), 8); }

void ByteWriter::str(std::string_view text) {
  // Without a NUL, find gives npos and the whole text is kept.
  text = text.substr(0, text.find('\0'));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
}

}  // namespace engine::net
