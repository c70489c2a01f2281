/*
 * Settles a platform on one OsCode, from a received byte or from the running machine.
 */
#include "game/lan/os_code.h"

namespace quorvel::lan {

// 7 is the last code, so 8 becomes Other; a new code has to raise this bound.
OsCode osCodeFromWire(std::uint8_t b) { return b <= 7 ? static_cast<OsCode>(b) : OsCode::Other; }

OsCode osCodeOf(engine::services::PlatformKind kind) {
  using engine::services::PlatformKind;
  switch (kind) {
    case PlatformKind::Android: return OsCode::Android;
    case PlatformKind::IOS: return OsCode::IOS;
    case PlatformKind::Desktop: break;
  }
#if defined(_WIN32)
  return OsCode::Windows;
#elif defined(__APPLE__)
  return OsCode::MacOS;
#elif defined(__linux__)
  return OsCode::Linux;
#else
  return OsCode::Other;
#endif
}

}  // namespace quorvel::lan
