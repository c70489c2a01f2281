/*
 * Runs a minigame round from placing the avatars to the change to the score table. The controller
 * places them and creates the title card; the card fades, then sets the countdown, whose end frees
 * the avatars and starts the game's timers. Deaths reach the controller through the death rule,
 * and its step looks for a last survivor, while counting games name a winner when their clock
 * ends. Either way the ending flag is set and a result timer leads to endRound. Rules that differ
 * between games come from one table, and points and round counts go to the party state.
 */
#include "game/party/round.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "game/party/avatar.h"
#include "game/party/party_buttons.h"
#include "game/party/party_lan.h"
#include "game/party/party_rooms.h"
#include "game/party/party_sound.h"
#include "game/party/party_state.h"
#include "game/party/roster.h"
#include "game/platformer/camera.h"
#include "game/platformer/death.h"
#include "game/platformer/particles.h"
#include "game/platformer/slots.h"

namespace quorvel {

namespace gfx = engine::gfx;

// The games' own timers (2, 10 and 11) are theirs; the skeleton only sets them as the table says.
const std::array<MinigameRules, 8> kMinigameRules = {{
    {"Coloryze", 224, 2, WinRule::TopCount, {2, 780}, {}, 2, false, false},
    {"ShyFloor", 115, 5, WinRule::LastStanding, {}, {{11, 60}, {}}, -1, false, false},
    {"SuicideSquad", 250, 6, WinRule::LastStanding, {}, {}, -1, true, true},
    {"TheBoulder", 250, 0, WinRule::LastStanding, {}, {}, -1, false, true},
    {"BlockCrush", 80, 1, WinRule::LastStanding, {}, {{11, 90}, {}}, -1, false, false},
    {"GemFinders", 250, 3, WinRule::TopCount, {}, {{11, 60}, {10, 750}}, 10, false, false},
    {"GiveMeMyJelly", 240, 4, WinRule::TopCount, {}, {{11, 750}, {}}, 11, false, true},
    {"LaserDanceFloor", 240, 7, WinRule::LastStanding, {}, {}, -1, false, true},
}};

namespace {

constexpr double kSplitRow = 112, kSplitLeft = 176, kSplitRight = 464, kSplitRowOthers = 250, kSplitSingleJump = 255;
constexpr int kBloodParticles = 50;
constexpr double kBloodSpread = 12;
constexpr double kBloodDepth = 10;
constexpr double kCardDepth = -1000;

// Gives the gap between neighbours, one fewer than the players: five players share the width over
// four gaps. Rounding can leave the last one slightly off the far end.
double spread(int players) {
  // One player stands at the start; nobody divides by zero.
  return players > 1 ? engine::roundHalfAway(kCreationWidth / (players - 1)) : 0;
}

// The round's death rule: every death is an elimination.
class EliminationRule : public DeathRule {
 public:
  // Keeps the controller's id and looks it up at each death, so a controller that has gone is
  // found missing instead of being reached through a stale pointer.
  explicit EliminationRule(engine::InstanceId controller) : controller_(controller) {}
  bool died(engine::World& w, const Death& d) override {
    // Said in the log so a run can be followed (who went, how and where) without a screen.
    const char* how = d.how == DeathKind::Fall ? "fell" : d.how == DeathKind::Burn ? "burnt" : "crushed";
    w.log().info("party.out", "ROUND: " + slotName(d.slot) + " is out (" + how + ") at x " +
                                  engine::numToText(engine::roundHalfAway(d.x)));
    if (auto* c = dynamic_cast<Obj_Multiplayer_Minigames_Controller*>(w.find(controller_))) c->eliminate(slotName(d.slot));
    return false;
  }
  // Left empty because an eliminated avatar does not return during the round.
  void comeBack(engine::World&, const Death&) override {}

 private:
  engine::InstanceId controller_;
};

}  // namespace

// The pointer leads into the fixed table, so it stays valid for the whole run; an unknown key
// gives nullptr.
const MinigameRules* minigameRules(std::string_view key) {
  for (const MinigameRules& r : kMinigameRules)
    if (key == r.key) return &r;
  return nullptr;
}

std::vector<Placement> placeAvatars(const MinigameRules& rules, const std::array<bool, 8>& occupied) {
  std::vector<Placement> out;
  if (!rules.splitPlacement) {
    const int n = static_cast<int>(std::count(occupied.begin(), occupied.end(), true));
    // k counts occupied slots only, so empty slots leave no hole: with slots 1 and 4 taken, slot 4
    // stands one jump from the start.
    const double jump = spread(n);
    int k = 0;
    for (int slot = 1; slot <= 8; ++slot)
      if (occupied[static_cast<std::size_t>(slot - 1)]) out.push_back({slot, kCreationStart + k++ * jump, rules.avatarY});
    return out;
  }
  if (occupied[0]) out.push_back({1, kSplitLeft, kSplitRow});
  if (occupied[1]) out.push_back({2, kSplitRight, kSplitRow});
  const int rest = static_cast<int>(std::count(occupied.begin() + 2, occupied.end(), true));
  // A single avatar beyond slots 1 and 2 would get no gap from spread, so k starts at 1 and it
  // stands 255 right of the start. With two or more, k starts at 0 and they share the full width.
  const double jump = rest >= 2 ? spread(rest) : kSplitSingleJump;
  int k = rest >= 2 ? 0 : 1;
  for (int slot = 3; slot <= 8; ++slot)
    if (occupied[static_cast<std::size_t>(slot - 1)]) out.push_back({slot, kCreationStart + k++ * jump, kSplitRowOthers});
  return out;
}

// Counts of 2, 5, 5 and then zeros give "Player2", the lower of the tied slots. When no one has
// scored, the result is "Player1".
std::string topCountWinner(const std::array<int, 8>& counts) {
  const auto best = std::max_element(counts.begin(), counts.end());  // the first of the largest
  return slotName(static_cast<int>(best - counts.begin()) + 1);
}

std::string winnerText(std::string_view winner) { return std::string(winner) + " WINS THIS GAME"; }

// Counts in units of 30 frames, rounded to the nearest: 90 shows 3, 45 shows 2 and 44 shows 1. The
// '#' stands for a line break, which onDraw puts in.
std::string countdownText(double frames) {
  return "GAME STARTS IN:#" + engine::numToText(engine::roundHalfAway(frames / 30));
}

// ------------------------------------------------------------------ controller

void Obj_Multiplayer_Minigames_Controller::onCreate() {
  engine::World& w = world();
  // Bindings and the death rule are set up before the first avatar is created, so no avatar exists
  // without them.
  bindPartySlots(w);
  installDeathRule(w, *this, std::make_shared<EliminationRule>(id()));

  const PartyState* s = partyState(w);
  std::array<bool, 8> occupied{};
  if (s)
    for (int n = 1; n <= 8; ++n) occupied[static_cast<std::size_t>(n - 1)] = s->occupied(n);
  else
    w.log().warning("party.no_party_state", "a round runs without a party state; it places nobody");
  NumbPlayers = static_cast<int>(std::count(occupied.begin(), occupied.end(), true));
  CreationJump = spread(NumbPlayers);
  Creations = 0;
  const bool host = partyLan(w).isHost(w);
  // Without a party state no slot is occupied and the list is empty, so the loop body, which reads
  // s, does not run.
  for (const Placement& p : placeAvatars(rules(), occupied)) {
    auto* a = w.create<Obj_Multiplayer_Minigames_Player>(p.x, p.y);
    if (!a) continue;
    a->setPlayer(slotName(p.slot));
    a->CPU = s->slot(p.slot).cpu;
    if (host) {
      // On a host, slot 1 is the host's own player and has no connection; the other slots carry
      // the connection id of their client. On other machines both members keep their starting
      // values.
      a->LAN = p.slot == 1 ? 0 : 1;
      a->ID = p.slot == 1 ? -1 : s->slot(p.slot).lanId;
    }
    ++Creations;
  }
  // The card is what later sets the countdown timer, so without it the avatars would not be
  // released.
  w.create<Obj_Multiplayer_Minigames_Welcome>(w.roomWidth() / 2.0, w.roomHeight() / 2.0);
  Winner.clear();
  // This clock runs from creation, so the title card and the countdown use up part of it:
  // Coloryze's 780 frames are not all playing time. A negative timer number means no such clock.
  if (rules().creationClock.timer >= 0) timer[rules().creationClock.timer] = rules().creationClock.frames;
}

// Adds a point on each call, so the callers here first check that the round is not already ending.
// The round still ends when there is no party state to hold the point.
void Obj_Multiplayer_Minigames_Controller::nameWinner(const std::string& slotText) {
  Winner = slotText;
  if (PartyState* s = partyState(world()))
    if (auto n = slotOfName(slotText)) ++s->slot(*n).points;
  endWait();
}

// The flag stops a second winner from being named while the result is shown; the timer's end then
// calls endRound.
void Obj_Multiplayer_Minigames_Controller::endWait() {
  ending = true;
  timer[kResultTimer] = kResultFrames;
}

// With partyKill the victim is still counted here, because it is destroyed afterwards. Of two
// avatars, the first to die sees a count of 2 and names nobody, and a later step finds the
// survivor. A count of 1 means the victim was the last one, and it wins.
void Obj_Multiplayer_Minigames_Controller::eliminate(std::string_view victim) {
  lastRemoved = std::string(victim);
  if (rules().rule != WinRule::LastStanding || ending || testSuspended) return;
  if (world().count<Obj_Multiplayer_Minigames_Player>() <= 1) nameWinner(lastRemoved);
}

void Obj_Multiplayer_Minigames_Controller::onStep() {
  engine::World& w = world();
  if (rules().rule != WinRule::LastStanding || ending) return;
  // This check also settles kills made with the test suspended, since those record lastRemoved
  // without naming anyone.
  const int left = w.count<Obj_Multiplayer_Minigames_Player>();
  if (left > 1) return;
  if (left == 1) {
    Obj_Multiplayer_Minigames_Player* last = w.nth<Obj_Multiplayer_Minigames_Player>(0);
    if (last) nameWinner(last->Player);
    return;
  }
  // Nobody left and nobody named: the slot removed last wins; with none the round still ends.
  if (!lastRemoved.empty()) nameWinner(lastRemoved);
  else endWait();
}

// Called when the countdown timer ends. GemFinders, for example, asks for timer 11 at 60 frames
// and timer 10 at 750; entries with a negative timer number are skipped.
void Obj_Multiplayer_Minigames_Controller::start() {
  engine::World& w = world();
  w.with<Obj_Multiplayer_Minigames_Player>([](Obj_Multiplayer_Minigames_Player& a) { a.CanMove = true; });
  // The start runs inside the timer phase (the countdown's end); a later timer set here is counted
  // down once more in this same phase, so it gets that frame back to last its full length.
  for (const TimerSet& t : rules().startTimers)
    if (t.timer >= 0) timer[t.timer] = t.frames + (t.timer > kCountdownTimer ? 1 : 0);
  if (rules().startsObjects) w.with<oParRoundStarted>([](oParRoundStarted& o) { o.roundStarts(); });
}

void Obj_Multiplayer_Minigames_Controller::onTimer(int n) {
  if (n == kCountdownTimer) start();
  else if (n == kResultTimer) endRound(world());
  // A game without a counting clock has -1 here, which matches no timer. Coloryze ends on timer 2,
  // GemFinders on 10 and GiveMeMyJelly on 11.
  if (n == rules().countEndsAt && rules().rule == WinRule::TopCount && !ending) nameWinner(topCountWinner(counts));
}

void Obj_Multiplayer_Minigames_Controller::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  const double cx = w.roomWidth() / 2.0, cy = w.roomHeight() / 2.0;
  if (!Winner.empty()) g.drawTextTransformed(cx, cy, winnerText(Winner), 2, 2, 0);
  if (timer[kCountdownTimer] > 0) {
    std::string t = countdownText(timer[kCountdownTimer]);
    std::replace(t.begin(), t.end(), '#', '\n');
    g.drawTextTransformed(cx, cy, t, 2, 2, 0);
  }
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

Obj_Multiplayer_Minigames_Controller* roundController(engine::World& w) {
  return w.nth<Obj_Multiplayer_Minigames_Controller>(0);
}

// ------------------------------------------------------------------ title card

void Obj_Multiplayer_Minigames_Welcome::onCreate() {
  engine::World& w = world();
  depth = kCardDepth;
  sprite_index = w.assets().sprite("Spr_Multiplayer_Minigames_Welcome");
  image_speed = 0;
  // With image_speed at 0 the chosen frame stays; when no controller is found the card keeps its
  // starting frame.
  if (auto* c = roundController(w)) image_index = c->rules().titleCardFrame;
  image_alpha = 1;
  timer[0] = kShowFrames;
}

void Obj_Multiplayer_Minigames_Welcome::onTimer(int n) {
  if (n == 0) Fade = true;
}

void Obj_Multiplayer_Minigames_Welcome::onStep() {
  if (!Fade) return;
  image_alpha = image_alpha - kFadeStep;
  if (image_alpha < kGone) {
    // The countdown starts only once the card has faded, so the two are not shown over each other.
    if (auto* c = roundController(world())) c->timer[kCountdownTimer] = kCountdownFrames;
    world().destroy(this);
  }
}

void Obj_Multiplayer_Minigames_Welcome::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  g.drawSprite(sprite_index, image_index, x, y, 1, 1, 0, gfx::kWhite, image_alpha);
  // The game's title over its picture, so the card reads whatever the picture.
  const auto* c = roundController(w);
  const Minigame* m = c ? findMinigame(c->rules().key) : nullptr;
  if (!m) return;
  usePartyFont(w);
  // The renderer's alpha is shared, so it goes back to 1 at the end. The sprite above takes its
  // alpha as an argument, which lets the early return leave nothing to restore.
  g.setAlpha(image_alpha);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  g.drawTextTransformed(x, y, m->title, 3, 3, 0);
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
  g.setAlpha(1);
}

// ------------------------------------------------------------------ kills, the end, bindings

void partyKill(engine::World& w, Obj_Multiplayer_Minigames_Player& victim, KillTest test) {
  // A victim hit twice before it is removed dies once, with one elimination, one sound and one set
  // of particles.
  if (!victim.alive()) return;
  // Particles draw from the effects stream, so their number, which shrinks when create fails, does
  // not shift the play stream.
  auto& rng = w.effectsRng();
  for (int i = 0; i < kBloodParticles; ++i) {
    auto* b = w.create<oBlood>(victim.xprevious + rng.randomRange(-kBloodSpread, kBloodSpread),
                               victim.yprevious + rng.randomRange(-kBloodSpread, kBloodSpread));
    if (!b) break;
    b->depth = kBloodDepth;
  }
  Death d;
  d.slot = victim.slot;
  d.kind = victim.kind();
  d.how = DeathKind::Crush;
  d.x = victim.x;
  d.y = victim.y;
  Obj_Multiplayer_Minigames_Controller* round = roundController(w);
  // Suspending the test keeps eliminate from naming a winner, though it still records the victim.
  // The flag covers only the mark call and is cleared straight after, so later deaths are tested
  // as usual.
  if (round && test == KillTest::None) round->testSuspended = true;
  Obj_PlayerDie::mark(w, d);  // the room's rule runs the elimination test; the marker stays silent
  if (round) round->testSuspended = false;
  // The slot is copied out before the avatar is destroyed, because the camera shake still needs
  // it.
  const int slot = victim.slot;
  w.destroy(&victim);
  playPartySound(w, "S_SpikeDeath");
  Scr_CameraShake(w, slot);
}

// Counts are updated before the scores are sent and the room changes, so both steps come after
// this round is counted. The first round of a fresh party leaves Rounds at 7 and PlayedRounds at
// 1.
void endRound(engine::World& w) {
  if (PartyState* s = partyState(w)) {
    --s->Rounds;
    ++s->PlayedRounds;
  }
  PartyLan& lan = partyLan(w);
  if (lan.isHost(w)) lan.sendScores(w);
  lan.changeRoom(w, kRoomScoreTable);
}

void bindPartySlots(engine::World& w) {
  const PartyState* s = partyState(w);
  if (!s) return;
  PlayerSlots& slots = playerSlots(w);
  for (int n = 1; n <= kLocalPartySlots; ++n) {
    // A slot fed by WrittenControls keeps its source; joining it here would replace the remote
    // player's input with local keys.
    if (dynamic_cast<WrittenControls*>(slots.source(n))) continue;  // a remote player's
    // The dereference holds because n stays within 1 to 4, where partyBinding has a value. An
    // empty slot is released, except the single player's, which stays joined.
    if (s->occupied(n)) slots.join(n, std::make_unique<PartyControls>(*partyBinding(n)));
    else if (n != kSinglePlayerSlot) slots.leave(n);
  }
}

// The template numbers match the rows of kMinigameRules by key, 2 for SuicideSquad and 7 for
// LaserDanceFloor, so the table's order and these lines must change together.
void registerRounds(engine::World& w) {
  auto& k = w.kinds();
  k.add<oParRoundStarted>("oParRoundStarted");
  k.add<Obj_Multiplayer_Minigames_Controller>("Obj_Multiplayer_Minigames_Controller");
  k.add<MinigameController<0>, Obj_Multiplayer_Minigames_Controller>("Obj_Multiplayer_Minigames_Controller_Coloryze");
  // ShyFloor's controller picks its tiles: its own kind (game/party/shy_floor.h).
  k.add<MinigameController<2>, Obj_Multiplayer_Minigames_Controller>("Obj_Multiplayer_Minigames_Controller_SuicideSquad");
  k.add<MinigameController<3>, Obj_Multiplayer_Minigames_Controller>("Obj_Multiplayer_Minigames_Controller_TheBoulder");
  // BlockCrush's controller has waves of its own (registerBlockCrush).
  k.add<MinigameController<5>, Obj_Multiplayer_Minigames_Controller>("Obj_Multiplayer_Minigames_Controller_GemFinders");
  k.add<MinigameController<6>, Obj_Multiplayer_Minigames_Controller>("Obj_Multiplayer_Minigames_Controller_GiveMeMyJelly");
  k.add<MinigameController<7>, Obj_Multiplayer_Minigames_Controller>("Obj_Multiplayer_Minigames_Controller_LaserDanceFloor");
  k.add<Obj_Multiplayer_Minigames_Welcome>("Obj_Multiplayer_Minigames_Welcome");
  k.stateField("Winner", &Obj_Multiplayer_Minigames_Controller::Winner);
}

}  // namespace quorvel
