#pragma once
// The walk every receiver makes over a received buffer: a byte other than the marker is passed
// over, and after each marker one message (its id, then its body) is read and, only when it was
// read to its last field, applied. A message that runs past the end of the buffer is dropped
// whole and ends the scan. An id the reader does not know ends that message after the id, so
// the scan goes on with the next byte.
//
// TCP keeps no message boundaries, so a message may come in two receives. `StreamTail` keeps a
// connection's bytes from the marker of the message a receive ended inside and puts them before
// the next receive, so that message is read once, whole, when its end comes. A datagram holds
// one whole message, so UDP receives are scanned alone.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/net/bytes.h"

namespace quorvel::lan {

// What the scan of one buffer found.
struct ScanResult {
  std::size_t messages = 0;  // markers whose message was read to its end (unknown ids included)
  std::size_t skipped = 0;   // stray bytes passed over
  // Where the message that the end of the buffer cut off starts (its marker); none when the
  // buffer ended between two messages.
  std::optional<std::size_t> cutAt;
  bool tailDropped = false;  // a stream's kept tail grew past kMaxStreamTail and was let go
};

// Scans `bytes` for messages opened by `marker`. After each marker `read(reader)` reads the
// message from a reader over the bytes behind the marker and answers it as a value; when the
// reader did not fail, `apply(value)` takes it and the scan resumes right behind it.
template <class Read, class Apply>
ScanResult scanReceive(std::span<const std::uint8_t> bytes, std::uint8_t marker, Read&& read, Apply&& apply) {
  ScanResult out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const void* hit = std::memchr(bytes.data() + at, marker, bytes.size() - at);
    if (!hit) {
      out.skipped += bytes.size() - at;
      break;
    }
    const auto m = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes.data());
    out.skipped += m - at;
    engine::net::ByteReader r(bytes.subspan(m + 1));
    auto message = read(r);
    if (r.failed()) {
      out.cutAt = m;
      break;
    }
    ++out.messages;
    apply(std::move(message));
    at = m + 1 + r.position();
  }
  return out;
}

// The most a connection keeps of a message it has not seen the end of. No message of the game
// comes near it, so a tail this long is a peer that never ends its message.
inline constexpr std::size_t kMaxStreamTail = 64 * 1024;  // bytes

// One TCP connection's unread tail.
class StreamTail {
 public:
  // The bytes to scan for a receive: the kept tail with `received` after it (`received` itself
  // when nothing is kept). Valid until the next call.
  std::span<const std::uint8_t> join(std::span<const std::uint8_t> received);
  // After the scan of what join() answered: keeps its bytes from `cutAt` on (nothing when the
  // scan ended between messages). Answers false when they were longer than kMaxStreamTail and
  // were let go instead, so the next receive is scanned alone.
  bool keep(std::span<const std::uint8_t> scanned, std::optional<std::size_t> cutAt);
  std::size_t size() const { return tail_.size(); }
  void clear() { tail_.clear(); }

 private:
  engine::net::Bytes tail_;    // bytes kept from the receives before
  engine::net::Bytes joined_;  // the tail and the current receive, while it is scanned
};

// Scans one receive of a TCP connection with its tail (see scanReceive). A tail that grows past
// kMaxStreamTail is let go with a warning in `log` (code lan.tail_dropped).
template <class Read, class Apply>
ScanResult scanStream(StreamTail& tail, std::span<const std::uint8_t> received, std::uint8_t marker, Read&& read,
                      Apply&& apply, engine::Log* log = nullptr) {
  const std::span<const std::uint8_t> bytes = tail.join(received);
  ScanResult out = scanReceive(bytes, marker, std::forward<Read>(read), std::forward<Apply>(apply));
  if (!tail.keep(bytes, out.cutAt)) {
    out.tailDropped = true;
    if (log)
      log->warning("lan.tail_dropped", "LAN: a message longer than " + std::to_string(kMaxStreamTail) +
                                           " bytes never ended; its " + std::to_string(bytes.size() - *out.cutAt) +
                                           " bytes are dropped");
  }
  return out;
}

}  // namespace quorvel::lan
