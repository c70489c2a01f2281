// Fuzzes the LAN receive scan with whatever a peer might send: the first byte picks where the
// bytes are cut in two receives, the rest is what arrives, scanned as the host reads a client,
// as a client reads the host and as a lobby finder reads announcements. No scan may crash or
// read past its buffer. The same bytes in two receives, joined by the connection's tail, must
// apply exactly the messages one receive applies. Every message applied must come back the same
// when written and read again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "engine/net/bytes.h"
#include "game/lan/receive_scan.h"
#include "game/lan/session_messages.h"

namespace {

using engine::net::ByteReader;
using engine::net::ByteWriter;
using engine::net::Bytes;
using namespace quorvel::lan;

// A message written again as bytes, or nothing for one that is not taken.
template <class Message>
Bytes rewrite(const Message& m) {
  ByteWriter w;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (!std::is_same_v<V, UnknownMessage> && !std::is_same_v<V, RefusedMessage>) writeMessage(w, v);
      },
      m);
  return w.bytes();
}

template <class Message, class Read>
void checkRoundTrip(const Message& m, Read read) {
  const Bytes bytes = rewrite(m);
  if (bytes.empty()) return;
  ByteReader r(std::span<const std::uint8_t>(bytes).subspan(1));
  const Message again = read(r);
  if (r.failed() || !r.atEnd() || !(again == m)) __builtin_trap();
}

template <class Message, class Read>
void checkDirection(std::span<const std::uint8_t> bytes, std::size_t cut, Read read) {
  std::vector<Bytes> whole, split;
  scanReceive(bytes, PacketMarker, read, [&](Message m) {
    checkRoundTrip<Message>(m, read);
    whole.push_back(rewrite(m));
  });
  StreamTail tail;
  for (std::span<const std::uint8_t> part : {bytes.first(cut), bytes.subspan(cut)})
    scanStream(tail, part, PacketMarker, read, [&](Message m) { split.push_back(rewrite(m)); });
  if (whole != split) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  const std::size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
  checkDirection<ClientMessage>(bytes, cut, readClientMessage);
  checkDirection<HostMessage>(bytes, cut, readHostMessage);
  scanReceive(bytes, LobbyMarker, readLobbyAnnounce, [&](std::optional<LobbyAnnounce> a) {
    if (!a) __builtin_trap();  // a lobby announcement is applied only when read whole
    ByteWriter w;
    writeMessage(w, *a);
    ByteReader r(std::span<const std::uint8_t>(w.bytes()).subspan(1));
    if (readLobbyAnnounce(r) != a) __builtin_trap();
  });
  return 0;
}
