#pragma once
// The kind of platform the game runs on and what the system tells about it. A runtime value held
// per world, so every phone branch of the game runs (and is tested) in the desktop build.
#include <string_view>

#include "engine/core/world.h"

namespace engine::services {

enum class PlatformKind { Desktop, Android, IOS };

struct PlatformState {
  PlatformKind kind = PlatformKind::Desktop;
  // Whether the system reports a network connection.
  bool networkConnected = true;
  // Whether the platform's debug overlay is shown (the game asks; the window layer draws it).
  bool debugOverlay = false;
};

// The world's platform state (part of its services, services.h).
PlatformState& platform(World& w);

inline bool isPhone(PlatformKind k) { return k == PlatformKind::Android || k == PlatformKind::IOS; }
inline bool isDesktop(PlatformKind k) { return k == PlatformKind::Desktop; }

inline std::string_view platformName(PlatformKind k) {
  switch (k) {
    case PlatformKind::Desktop: return "desktop";
    case PlatformKind::Android: return "Android";
    case PlatformKind::IOS: return "iOS";
  }
  return "desktop";
}

inline PlatformKind platformKind(World& w) { return platform(w).kind; }

}  // namespace engine::services
