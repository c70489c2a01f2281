/*
 * Shows the standings between two rounds and then moves the party on. Creation starts timer 0
 * unless this is a LAN client, a LAN host passes its value on in every step, and the timer's end
 * chooses the next room from the rounds left in the party state. Drawing reads the same state and
 * timer afresh through scoreTexts, which needs no world and so keeps the wording apart from the
 * layout.
 */
#include "game/party/score_table.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "game/core/music.h"
#include "game/core/save_keys.h"
#include "game/party/games_setup.h"
#include "game/party/party_buttons.h"
#include "game/party/party_lan.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"

namespace quorvel {

namespace gfx = engine::gfx;

ScoreTexts scoreTexts(const PartyState& s, double countdown) {
  ScoreTexts t;
  // The rounds left and the rounds played add up to the party's length, since a round's end moves
  // one from the first to the second: 2 left and 3 played give "ROUND 3 OUT OF 5 RESULTS".
  t.heading = "ROUND " + std::to_string(s.PlayedRounds) + " OUT OF " + std::to_string(s.Rounds + s.PlayedRounds) +
              " RESULTS";
  for (int n = kFirstPartySlot; n <= kLastPartySlot; ++n)
    if (s.occupied(n)) t.rows.push_back("P" + std::to_string(n) + " POINTS: " + std::to_string(s.slot(n).points));
  // Thirty frames count as one second, rounded to the nearest: 150 shows 5, 45 (1.5) shows 2, 44
  // shows 1. A negative countdown with rounds left leaves the footer empty.
  if (s.Rounds > 0 && countdown >= 0)
    t.footer = "NEXT GAME STARTS IN: " + engine::numToText(engine::roundHalfAway(countdown / 30));
  else if (s.Rounds == 0)
    t.footer = "THE WINNER IS: PLAYER " + std::to_string(leadingSlot(s));
  return t;
}

void Obj_Multiplayer_Minigames_DrawScores::onCreate() {
  engine::World& w = world();
  w.audio().stopAll();
  for (int pad = 0; pad < 4; ++pad) w.input().setVibration(pad, 0, 0);
  if (!partyLan(w).isClient(w)) timer[kCountdownTimer] = kCountdownFrames;
}

void Obj_Multiplayer_Minigames_DrawScores::onStep() {
  engine::World& w = world();
  if (partyLan(w).isHost(w)) partyLan(w).sendScoreTimer(w, timer[kCountdownTimer]);
}

void Obj_Multiplayer_Minigames_DrawScores::onTimer(int n) {
  engine::World& w = world();
  if (n != kCountdownTimer || partyLan(w).isClient(w)) return;
  PartyState* s = partyState(w);
  if (!s) {
    leaveWithoutPartyState(w, "the score table");
    return;
  }
  if (s->Rounds > 0) {
    // No minigame picked (no set-up screen lets that happen): back to the set-up to pick one.
    if (!startNextRound(w)) partyLan(w).changeRoom(w, kRoomGamesSetup);
    return;
  }
  resetParty(*s);
  // Stopping has to come before the music, or it would silence the track just started.
  w.audio().stopAll();
  if (saveNumber(w, Key::Sys_MusicVol) > 0) applyLevelMusic(w, w.assets().sound(kPartyMenuMusic));
  partyLan(w).changeRoom(w, kRoomPlayersSetup);
}

void Obj_Multiplayer_Minigames_DrawScores::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  const PartyState* s = partyState(w);
  if (!s) return;
  const ScoreTexts texts = scoreTexts(*s, timer[kCountdownTimer]);
  const double W = w.roomWidth();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  g.drawTextTransformed(W / 2, 20, texts.heading, 2, 2, 0);

  const int rows = static_cast<int>(texts.rows.size());
  // Up to four rows stand 62 apart; from five on they share 270, so eight stand 33.75 apart and
  // the last lies at 70 + 7 * 33.75 = 306.25.
  const double step = rows > 0 ? std::min(62.0, 270.0 / rows) : 0;
  constexpr double kBarLeft = 110, kBarRight = 590, kBarHalf = 10;
  int row = 0;
  for (int n = kFirstPartySlot; n <= kLastPartySlot; ++n) {
    if (!s->occupied(n)) continue;
    const double y = 70 + row * step;
    g.drawSprite(poseSprite(Pose::Idle, s->slot(n).character), 0, 60, y, 3, 3);
    g.setColour(0xFFFFFF);
    g.drawRectangle(kBarLeft, y - kBarHalf, kBarRight, y + kBarHalf, false);
    const double share = pointsShare(*s, n);
    if (share > 0) {
      g.setColour(PlayerSlotColor(n));
      g.drawRectangle(kBarLeft, y - kBarHalf, kBarLeft + (kBarRight - kBarLeft) * share, y + kBarHalf, false);
    }
    usePartyFont(w, 0);
    // row counts occupied slots only, in the order scoreTexts adds its lines, so both loops must
    // skip the same slots or a bar gets another slot's text.
    g.drawText((kBarLeft + kBarRight) / 2, y, texts.rows[static_cast<std::size_t>(row)]);
    ++row;
  }
  usePartyFont(w);
  if (!texts.footer.empty()) g.drawTextTransformed(W / 2, w.roomHeight() - 18, texts.footer, 1.5, 1.5, 0);
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

void registerScoreTable(engine::World& w) {
  w.kinds().add<Obj_Multiplayer_Minigames_DrawScores>("Obj_Multiplayer_Minigames_DrawScores");
}

}  // namespace quorvel
