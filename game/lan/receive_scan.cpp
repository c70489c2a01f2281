/*
 * Carries the unfinished end of one receive over to the front of the next.
 */
#include "game/lan/receive_scan.h"

namespace quorvel::lan {

std::span<const std::uint8_t> StreamTail::join(std::span<const std::uint8_t> received) {
  if (tail_.empty()) return received;
  joined_.clear();
  joined_.reserve(tail_.size() + received.size());
  joined_.insert(joined_.end(), tail_.begin(), tail_.end());
  joined_.insert(joined_.end(), received.begin(), received.end());
  tail_.clear();
  return joined_;
}

bool StreamTail::keep(std::span<const std::uint8_t> scanned, std::optional<std::size_t> cutAt) {
  // What join() answers views joined_ or the received bytes, not tail_, so clearing first leaves
  // `scanned` whole. With 10 bytes and a cut at 7, 3 are kept.
  tail_.clear();
  if (!cutAt || *cutAt >= scanned.size()) return true;
  if (scanned.size() - *cutAt > kMaxStreamTail) return false;
  tail_.assign(scanned.begin() + static_cast<std::ptrdiff_t>(*cutAt), scanned.end());
  return true;
}

}  // namespace quorvel::lan
