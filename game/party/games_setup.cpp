/*
 * Runs the screen on which the party picks its minigames and its number of rounds. The controller,
 * the toggles and the arrows share the world's party state, which their handlers look up afresh
 * because it may be closed. Clicks edit the picked list or the round count, and the controller's
 * next step reads the list to make or remove NEXT. NEXT calls startNextRound, which takes a key
 * from the shuffled bag and asks the LAN hooks for the room change. The description box is fed
 * apart from this: a toggle writes its key into Hover, and the box looks that key up when it
 * draws.
 */
#include "game/party/games_setup.h"

#include <algorithm>
#include <utility>

#include "engine/gfx/renderer.h"
#include "game/party/next_button.h"
#include "game/party/party_lan.h"
#include "game/party/party_state.h"

namespace quorvel {

namespace gfx = engine::gfx;

constexpr int kPickedFrameColour = 65280;  // lime

// The key leaves the bag before the room change is asked for, so each call that returns true uses
// up one entry of the bag.
bool startNextRound(engine::World& w) {
  PartyState* s = partyState(w);
  if (!s) return false;
  const std::optional<std::string> key = takeNextMinigame(w, *s);
  if (!key) {
    w.log().warning("party.no_minigame_picked", "a round was to start with no minigame picked");
    return false;
  }
  partyLan(w).changeRoom(w, minigameRoom(*key));
  return true;
}

void Obj_Multiplayer_PartyGame_GamesSetup::onCreate() {
  engine::World& w = world();
  // With the count at x 455 and a gap of 55, the arrows stand at 510 and 400. Mode is assigned
  // after create returns, so the arrow's onCreate must not depend on it.
  auto* add = w.create<Obj_Multiplayer_PartyGame_ChangeRounds>(kRoundsX + kArrowGap, kRoundsY);
  if (add) add->Mode = "ADD";
  auto* sub = w.create<Obj_Multiplayer_PartyGame_ChangeRounds>(kRoundsX - kArrowGap, kRoundsY);
  if (sub) {
    sub->Mode = "SUBTRACT";
    sub->image_angle = 180;
  }
}

void Obj_Multiplayer_PartyGame_GamesSetup::onStep() {
  engine::World& w = world();
  const PartyState* s = partyState(w);
  if (!s) {
    leaveWithoutPartyState(w, "the minigames' set-up");
    return;
  }
  // Runs in every step, but showNextButton acts only when the wish and the button's existence
  // differ. The lambda captures nothing, so the button can keep it without relying on this
  // object's lifetime.
  showNextButton(w, !s->GamesPicked.empty(), kNextX, kNextY, [](engine::World& world) { startNextRound(world); });
}

void Obj_Multiplayer_PartyGame_GamesSetup::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  const PartyState* s = partyState(w);
  g.drawSprite("Spr_Multiplayer_NumberRounds", 0, kRoundsX, kRoundsY);
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  g.drawText(kRoundsX, kRoundsY - 28, "ROUNDS");
  // Without a party state the plate and the headings are still drawn, only the number is left out.
  if (s) g.drawTextTransformed(kRoundsX, kRoundsY, std::to_string(s->Rounds), 2, 2, 0);
  g.drawTextTransformed(w.roomWidth() / 2.0, 18, "PICK THE MINIGAMES", 2, 2, 0);
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

void Obj_Multiplayer_PartyGame_Toggle::onCreate() {
  engine::World& w = world();
  sprite_index = w.assets().sprite("Spr_Multiplayer_Menu_" + std::string(minigame().key));
  // The frame number stands for the pick, so the sprite must not animate; onDraw reads the same
  // number to decide on the frame.
  image_speed = 0;
  const PartyState* s = partyState(w);
  // The picked list outlives the room, so a toggle made anew takes its frame from the list instead
  // of starting unpicked.
  image_index = s && s->picked(minigame().key) ? 1 : 0;
}

void Obj_Multiplayer_PartyGame_Toggle::onClick() {
  PartyState* s = partyState(world());
  if (!s) return;
  togglePick(*s, minigame().key);
  // Read back from the list rather than flipped, so that the picture cannot drift from the state.
  image_index = s->picked(minigame().key) ? 1 : 0;
}

void Obj_Multiplayer_PartyGame_Toggle::onPointerEnter() {
  // Nothing clears Hover when the pointer leaves, so the box goes on showing the last toggle
  // entered.
  if (auto* box = world().first<Obj_Multiplayer_Minigames_Description>()) box->Hover = minigame().key;
}

void Obj_Multiplayer_PartyGame_Toggle::onDraw() {
  drawPartyButton(*this, minigame().title, kTitleDrop);
  // A picked toggle is framed, so the pick reads whatever its picture.
  if (image_index < 0.5) return;
  engine::World& w = world();
  const engine::BBox box = w.bbox(*this);
  if (box.none) return;
  gfx::Renderer& g = w.gfx();
  g.setColour(kPickedFrameColour);
  // Two nested rectangles lie 2 and 3 pixels outside the box: around a box from 100 to 139 they
  // span 98 to 141 and 97 to 142.
  g.drawRectangle(box.left - 2, box.top - 2, box.right + 2, box.bottom + 2, true);
  g.drawRectangle(box.left - 3, box.top - 3, box.right + 3, box.bottom + 3, true);
  g.setColour(0xFFFFFF);
}

void Obj_Multiplayer_PartyGame_ChangeRounds::onCreate() {
  sprite_index = world().assets().sprite("Spr_Multiplayer_ChangeRounds");
  // PartyButton tests this flag before it touches the scale, so the arrows keep their size on
  // enter and on leave.
  growsUnderPointer_ = false;
}

// The sign tells the arrows apart whatever their picture.
void Obj_Multiplayer_PartyGame_ChangeRounds::onDraw() { drawPartyButton(*this, Mode == "ADD" ? "+" : "-"); }

void Obj_Multiplayer_PartyGame_ChangeRounds::onClick() {
  PartyState* s = partyState(world());
  if (!s) return;
  if (Mode == "ADD" && s->Rounds < kMaxRounds) ++s->Rounds;
  if (Mode == "SUBTRACT" && s->Rounds > kMinRounds) --s->Rounds;
}

void Obj_Multiplayer_Minigames_Description::onCreate() {
  sprite_index = world().assets().sprite("Spr_Multiplayer_Minigames_Description");
}

void Obj_Multiplayer_Minigames_Description::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  drawSelf();
  usePartyFont(w);
  // An empty or unknown key skips the title and leaves Text as it was, so a Text set through its
  // registered field is still drawn below.
  if (const Minigame* m = findMinigame(Hover)) {
    const engine::BBox box = w.bbox(*this);
    // The right edge is the last pixel inside the box, hence the 1: edges 100 and 139 give a
    // centre of 120.
    const double cx = box.none ? x : (box.left + box.right + 1) / 2.0;
    const double top = box.none ? y : box.top;
    g.setHAlign(gfx::HAlign::Centre);
    g.setVAlign(gfx::VAlign::Top);
    g.drawTextTransformed(cx, top + 8, m->title, 1.5, 1.5, 0);
    Text = m->rules;
  }
  // Lines a font size and that size over 1.22 apart.
  const double size = g.textHeight("W");
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
  // A text height of 12.2 gives a line distance of 22.2.
  if (!Text.empty()) g.drawTextExt(kRulesX, kRulesY, Text, size + size / 1.22, kWrapWidth);
}

namespace {

// The fold adds one kind per index, each with its own MinigameToggle class. Index 3, for example,
// has the key TheBoulder and becomes Obj_Multiplayer_PartyGame_TheBoulder_Menu. A new entry in
// kMinigames gets its toggle kind without a change here.
template <int... I>
void registerToggles(engine::KindRegistry& k, std::integer_sequence<int, I...>) {
  (k.add<MinigameToggle<I>, Obj_Multiplayer_PartyGame_Toggle>(minigameToggleKind(kMinigames[I].key)), ...);
}

}  // namespace

void registerGamesSetup(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Multiplayer_PartyGame_GamesSetup>("Obj_Multiplayer_PartyGame_GamesSetup");
  // This class is abstract, since minigame() is pure virtual; it is added ahead of the eight kinds
  // that name it as their base.
  k.add<Obj_Multiplayer_PartyGame_Toggle>("Obj_Multiplayer_PartyGame_Toggle");
  registerToggles(k, std::make_integer_sequence<int, int(kMinigames.size())>{});
  k.add<Obj_Multiplayer_PartyGame_ChangeRounds>("Obj_Multiplayer_PartyGame_ChangeRounds");
  k.field("Mode", &Obj_Multiplayer_PartyGame_ChangeRounds::Mode);
  k.add<Obj_Multiplayer_Minigames_Description>("Obj_Multiplayer_Minigames_Description");
  k.field("Hover", &Obj_Multiplayer_Minigames_Description::Hover);
  k.field("Text", &Obj_Multiplayer_Minigames_Description::Text);
}

}  // namespace quorvel
