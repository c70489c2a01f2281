/*
 * Wraps received bytes in an async event, moving the buffer along instead of copying it, and
 * recognises such events by the event type together with their "type" entry.
 */
#include "engine/net/receive.h"

#include <string>
#include <utility>

namespace engine::net {

AsyncEvent receivedEvent(int connection, Bytes bytes) {
  AsyncEvent e;
  e.type = std::string(kNetworkEvent);
  e.data.set("type", std::string(kDataReceived));
  e.connection = connection;
  e.bytes = std::move(bytes);
  return e;
}

void postReceived(World& world, int connection, Bytes bytes) {
  world.postAsync(receivedEvent(connection, std::move(bytes)));
}

bool isReceive(const AsyncEvent& e) {
  return e.type == kNetworkEvent && e.data.stringOr("type", "") == kDataReceived;
}

}  // namespace engine::net
