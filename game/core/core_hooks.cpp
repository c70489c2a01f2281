/*
 * Forwards the core's requests to the functions stored in the world's CoreHooks. Each wrapper
 * tests its hook first, because calling an empty std::function throws.
 */
#include "game/core/core_hooks.h"

namespace quorvel {

CoreHooks& coreHooks(engine::World& w) { return w.ext<CoreHooks>(); }

void createWidget(engine::World& w) {
  if (auto& f = coreHooks(w).createWidget) f(w);
}
void resetWidget(engine::World& w, StartupLook look) {
  if (auto& f = coreHooks(w).resetWidget) f(w, look);
}
void addStartupButton(engine::World& w, StartupButton button) {
  if (auto& f = coreHooks(w).addButton) f(w, button);
}
void clearWidget(engine::World& w) {
  if (auto& f = coreHooks(w).clearWidget) f(w);
}
bool levelRunning(engine::World& w) {
  auto& f = coreHooks(w).levelRunning;
  // The test short-circuits, so an empty hook yields false without being called.
  return f && f(w);
}
bool pauseMenuOpen(engine::World& w) {
  auto& f = coreHooks(w).pauseMenuOpen;
  return f && f(w);
}
void rebuildPauseButtons(engine::World& w) {
  if (auto& f = coreHooks(w).rebuildPauseButtons) f(w);
}
void rebuildMenuScreen(engine::World& w) {
  if (auto& f = coreHooks(w).rebuildMenuScreen) f(w);
}

}  // namespace quorvel
