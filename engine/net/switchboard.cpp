/*
 * Stands in for real sockets with an in-memory transport whose endpoints share one board. The
 * board maps addresses to handles and each handle to its line: the owning endpoint and, for a
 * connection, the handle of the other end. Sending, connecting and closing put events straight
 * into the inbox of the endpoint concerned, and each endpoint hands its inbox over at its next
 * poll. Events therefore arrive in the order they were caused, with no threads or waiting.
 */
#include "engine/net/switchboard.h"

#include <vector>

#include "engine/net/network.h"

namespace engine::net {

class SwitchboardEndpoint final : public Transport {
 public:
  SwitchboardEndpoint(std::shared_ptr<Switchboard> board, std::string address)
      : board_(std::move(board)), address_(std::move(address)) {}
  // Lines hold a plain pointer to their owner, so none may stay on the board after it is gone. The
  // handles are gathered first because close erases lines; where both ends belong to this
  // endpoint, closing one removes the other and the second close does nothing.
  ~SwitchboardEndpoint() override {
    std::vector<Handle> mine;
    for (const auto& [h, line] : board_->lines_)
      if (line.owner == this) mine.push_back(h);
    for (Handle h : mine) close(h);
  }

  Handle listen(std::uint16_t port, std::string& error) override {
    const Endpoint at{address_, port};
    if (board_->listeners_.count(at)) {
      error = "address in use";
      return 0;
    }
    const Handle h = board_->next_++;
    board_->listeners_[at] = h;
    board_->lines_[h] = {this, 0};
    return h;
  }

  // Never answers 0: a refusal also returns a handle and is reported by the next poll, so the
  // caller can record the handle before it learns the outcome. The time-out is not used, as the
  // outcome is settled here.
  Handle connect(const Endpoint& to, std::chrono::milliseconds, std::string&) override {
    const Handle h = board_->next_++;
    board_->lines_[h] = {this, 0};
    auto l = board_->listeners_.find(to);
    if (l == board_->listeners_.end()) {
      board_->lines_.erase(h);
      inbox_.push_back(event(TransportEvent::Kind::ConnectFailed, h, to, {}, "connection refused"));
      return h;
    }
    SwitchboardEndpoint* server = board_->lines_.at(l->second).owner;
    const Handle ph = board_->next_++;
    // The two lines name each other, and close removes them as a pair, so a nonzero peer has a
    // line on the board.
    board_->lines_[h].peer = ph;
    board_->lines_[ph] = {server, h};
    inbox_.push_back(event(TransportEvent::Kind::Connected, h, to));
    // The listener's owner sees the caller under its address and a port counted up for each
    // connection. This event enters the inbox before any bytes sent on the connection.
    TransportEvent accepted = event(TransportEvent::Kind::Accepted, ph, Endpoint{address_, board_->nextEphemeralPort_++});
    accepted.listener = l->second;
    server->inbox_.push_back(std::move(accepted));
    return h;
  }

  bool send(Handle connection, std::span<const std::uint8_t> bytes) override {
    auto it = board_->lines_.find(connection);
    // Listeners and UDP sockets have peer 0, so they cannot send here, nor can an endpoint use a
    // handle it does not own.
    if (it == board_->lines_.end() || it->second.owner != this || !it->second.peer) return false;
    const Handle peer = it->second.peer;
    board_->lines_.at(peer).owner->inbox_.push_back(
        event(TransportEvent::Kind::Received, peer, {}, Bytes(bytes.begin(), bytes.end())));
    return true;
  }

  Handle openUdp(std::uint16_t port, std::string& error) override {
    const Endpoint at{address_, port};
    if (board_->udp_.count(at)) {
      error = "address in use";
      return 0;
    }
    const Handle h = board_->next_++;
    board_->udp_[at] = h;
    board_->lines_[h] = {this, 0};
    udpPorts_[h] = port;
    return h;
  }

  bool sendTo(Handle udpSocket, const Endpoint& to, std::span<const std::uint8_t> bytes) override {
    auto mine = udpPorts_.find(udpSocket);
    if (mine == udpPorts_.end()) return false;
    const Endpoint from{address_, mine->second};
    // A broadcast reaches every UDP socket on that port, the sender's own included if it is bound
    // there. The answer is true even when nobody matched, since a datagram's sender is not told
    // whether it arrived.
    for (const auto& [at, h] : board_->udp_)
      if (at.port == to.port && (at.address == to.address || to.address == kLanBroadcast))
        board_->lines_.at(h).owner->inbox_.push_back(
            event(TransportEvent::Kind::Datagram, h, from, Bytes(bytes.begin(), bytes.end())));
    return true;
  }

  void close(Handle socket) override {
    auto it = board_->lines_.find(socket);
    if (it == board_->lines_.end() || it->second.owner != this) return;
    if (const Handle peer = it->second.peer) {
      Switchboard::Line& other = board_->lines_.at(peer);
      // Queued behind bytes already sent, so the other end still receives those first. This end
      // gets no event for its own close.
      other.owner->inbox_.push_back(event(TransportEvent::Kind::Closed, peer, {}, {}, "closed by the peer"));
      other.peer = 0;
      board_->lines_.erase(peer);  // the other end reports it and is gone, as with sockets
    }
    board_->lines_.erase(it);
    // Dropping the address entries frees the port for a later listen or openUdp.
    std::erase_if(board_->listeners_, [&](const auto& kv) { return kv.second == socket; });
    std::erase_if(board_->udp_, [&](const auto& kv) { return kv.second == socket; });
    udpPorts_.erase(socket);
  }

  std::vector<std::string> localAddresses() const override { return {address_}; }

  void poll(std::vector<TransportEvent>& out) override {
    for (TransportEvent& e : inbox_) out.push_back(std::move(e));
    inbox_.clear();
  }

 private:
  static TransportEvent event(TransportEvent::Kind kind, Handle socket, Endpoint peer, Bytes bytes = {},
                              std::string error = {}) {
    TransportEvent e;
    e.kind = kind;
    e.socket = socket;
    e.peer = std::move(peer);
    e.bytes = std::move(bytes);
    e.error = std::move(error);
    return e;
  }

  std::shared_ptr<Switchboard> board_;
  std::string address_;
  std::vector<TransportEvent> inbox_;         // what reaches this endpoint by its next poll
  std::map<Handle, std::uint16_t> udpPorts_;  // this endpoint's UDP sockets
};

std::unique_ptr<Transport> Switchboard::endpoint(const std::shared_ptr<Switchboard>& board, std::string address) {
  return std::make_unique<SwitchboardEndpoint>(board, std::move(address));
}

}  // namespace engine::net
