#include "game/app/room_start.h"

#include <random>

#include "game/core/core_hooks.h"
#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/session.h"
#include "game/core/startup.h"

namespace quorvel {

void startOnItsOwn(engine::World& w, const OnItsOwn& how) {
  if (how.freshSeeds) seedFreshly(w);
  Scr_BuildFonts(w);
  Scr_StopGamepadVibration(w);
  // The defaults in memory; no save is tried now, so the one line about the hold is this one.
  holdSaves(w, how.reason);
  setSaveDefaults(w);
  if (!how.rateQuestion) setSave(w, Key::Sys_RateQuestion, 0.0);
  w.log().warning("save.held_for_run", "SAVING SYSTEM: this run saves nothing (" + how.reason +
                                   "): it plays on the defaults and leaves the save file as it is.");
  // Both are persistent: made before the first room, they are there when it starts.
  createWidget(w);
  if (!w.exists<Obj_God>()) w.create<Obj_God>(0, 0);
  if (GameSession* s = session(w)) s->OnePlayer_GameMode = "Story";
}

}  // namespace quorvel
