#pragma once
// The byte buffers of the LAN wire: fields one after another with nothing between them and no
// lengths, numbers little-endian whatever the machine, texts as their UTF-8 bytes and one NUL.
//
// Rules:
// - Widths on the wire: bool, u8, s8 one byte; u16, s16 two; u32, s32, f32 four; f64 eight; a
//   text its bytes + 1. f32 and f64 are IEEE 754 bit patterns; s8 to s32 are two's complement.
// - A read that would run past the end (a number cut off, a text whose NUL is not in the buffer)
//   answers no value and reads nothing: the position stays before that field. The reader is then
//   failed and every later read answers no value too, so a message cut off by the end of its
//   buffer can only be dropped whole: no field behind the cut can be taken for one of its own.
// - A bool reads 0 as false and any other byte as true.
// - Texts are read and written as bytes: the reader does not check their UTF-8 (whoever draws
//   one decodes it, and the font's decoder stands bad bytes in for U+FFFD). The writer ends a
//   text at its first NUL, which the wire could not carry inside it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

using Bytes = std::vector<std::uint8_t>;

// Reads fields from bytes it does not own (they must outlive it), from the first byte on.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

  std::optional<bool> boolean();
  std::optional<std::uint8_t> u8();
  std::optional<std::int8_t> s8();
  std::optional<std::uint16_t> u16();
  std::optional<std::int16_t> s16();
  std::optional<std::uint32_t> u32();
  std::optional<std::int32_t> s32();
  std::optional<float> f32();
  std::optional<double> f64();
  std::optional<std::string> str();

  std::size_t size() const { return size_; }
  // Bytes read so far: where the next field starts.
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ >= size_; }
  // A read has run past the end; nothing more is read.
  bool failed() const { return failed_; }

 private:
  // The next `width` bytes as a little-endian number, or no value (and failed) when fewer remain.
  std::optional<std::uint64_t> take(std::size_t width);
  // A field of T's width whose bits are T's (two's complement, IEEE 754).
  template <class T>
  std::optional<T> fixed();

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;  // bytes
  std::size_t pos_ = 0;   // bytes read
  bool failed_ = false;
};

// Builds one message after another in a buffer it owns and keeps, so sending allocates nothing
// once the buffer has grown to the largest message.
class ByteWriter {
 public:
  // Empties the buffer for the next message; its room is kept.
  void clear() { bytes_.clear(); }
  // Cuts the message back to its first `size` bytes (no change when it is not longer), so the
  // next field overwrites what stood there: one message sent to several peers with a different
  // last field each is built once.
  void truncate(std::size_t size) {
    if (size < bytes_.size()) bytes_.resize(size);
  }

  void boolean(bool v) { bytes_.push_back(v ? 1 : 0); }
  void u8(std::uint8_t v) { bytes_.push_back(v); }
  void s8(std::int8_t v) { put(static_cast<std::uint8_t>(v), 1); }
  void u16(std::uint16_t v) { put(v, 2); }
  void s16(std::int16_t v) { put(static_cast<std::uint16_t>(v), 2); }
  void u32(std::uint32_t v) { put(v, 4); }
  void s32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
  void f32(float v);
  void f64(double v);
  void str(std::string_view text);

  const Bytes& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  void put(std::uint64_t v, std::size_t width);

  Bytes bytes_;  // the message written since the last clear
};

}  // namespace engine::net
