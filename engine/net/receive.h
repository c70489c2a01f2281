#pragma once
// What the network receives reaches the game as an async event on the frame loop (before the
// begin step, like every answer from outside): type "network", data {"type": "data"}, the
// connection the bytes came on and the bytes as they came. Nothing of the bytes is read or
// copied into the event's value map; the receiver reads them with a ByteReader.
#include <string_view>

#include "engine/core/world.h"
#include "engine/net/bytes.h"

namespace engine::net {

inline constexpr std::string_view kNetworkEvent = "network";
inline constexpr std::string_view kDataReceived = "data";  // data["type"] of a receive

// The event of `bytes` received on `connection`.
AsyncEvent receivedEvent(int connection, Bytes bytes);
// Queues it for the world's next frame.
void postReceived(World& world, int connection, Bytes bytes);

// Whether an event is a receive; a reader over its bytes (valid while the event lives).
bool isReceive(const AsyncEvent& e);
inline ByteReader readerOf(const AsyncEvent& e) { return ByteReader(e.bytes); }

}  // namespace engine::net
