/*
 * Lets the four local slots join, leave and choose characters, writing straight into the shared
 * party state. onCreate first brings that state into order, onStep then turns each slot's controls
 * into changes and decides whether NEXT is shown, and onDraw reads the result back without
 * changing it. The screen itself remembers only the directions held last step and each slot's last
 * character.
 */
#include "game/party/character_pick.h"

#include <string>

#include "engine/gfx/renderer.h"
#include "engine/input/keys.h"
#include "game/party/next_button.h"
#include "game/party/party_buttons.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"

namespace quorvel {

namespace gfx = engine::gfx;

void Obj_Multiplayer_PlayersSetup::onCreate() {
  PartyState* s = partyState(world());
  if (!s) return;
  for (int n = kLocalPartySlots + 1; n <= kLastPartySlot; ++n) s->slot(n).character = kNoCharacter;
  for (int n = kFirstPartySlot; n <= kLocalPartySlots; ++n) {
    int& c = s->slot(n).character;
    // An unknown character becomes 0 rather than kNoCharacter, so the slot keeps playing.
    if (c != kNoCharacter && !isPartyCharacter(c)) c = 0;
    if (c != kNoCharacter) lastCharacter_[static_cast<std::size_t>(n - 1)] = c;
  }
  // Runs after the loop, which skipped the empty slot 1; its lastCharacter_ entry still holds the
  // starting 0 and so agrees.
  if (s->slot(1).character == kNoCharacter) s->slot(1).character = 0;
}

void Obj_Multiplayer_PlayersSetup::onStep() {
  engine::World& w = world();
  PartyState* s = partyState(w);
  if (!s) {
    leaveWithoutPartyState(w, "the character pick");
    return;
  }
  for (int n = kFirstPartySlot; n <= kLocalPartySlots; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    const ControlState c = readPartyControls(w.input(), n);
    const bool leftPress = c.left && !held_[i].left;
    const bool rightPress = c.right && !held_[i].right;
    // Stored before the joining and leaving branches, so a direction held while joining does not
    // count as a new press on the next step.
    held_[i] = {c.left, c.right};
    int& character = s->slot(n).character;
    if (character == kNoCharacter) {
      // c.jump has no held check here, so joining and leaving rely on it being true just for the
      // step of the press. The continue keeps one press from doing both.
      if (c.jump) character = lastCharacter_[i];
      continue;
    }
    if (c.jump && n != kFirstPartySlot) {
      character = kNoCharacter;
      continue;
    }
    // Adding the count less one avoids a negative remainder: with 29 characters, left from 0 gives
    // 28 % 29 = 28, and right from 28 gives 29 % 29 = 0. Both pressed in one step cancel out.
    if (leftPress) character = (character + kPartyCharacterCount - 1) % kPartyCharacterCount;
    if (rightPress) character = (character + 1) % kPartyCharacterCount;
    lastCharacter_[i] = character;
  }
  // LAN play needs only the local player's character (slot 1 always has one): the others join
  // over the network. Slot 1 always plays, so two playing slots are slot 1 and one more.
  const bool lan = w.globals().stringOr(kMultyModeGlobal, "") == "LAN";
  // The button's action runs later, so it takes lan by value and looks the party up again instead
  // of keeping s.
  showNextButton(w, lan || s->occupiedCount() >= 2, kNextX, kNextY, [lan](engine::World& world) {
    const PartyState* party = partyState(world);
    if (lan) world.gotoRoom(kRoomLanPreferences);
    else if (party && party->occupiedCount() >= 2) world.gotoRoom(kRoomGamesSetup);
  });
}

void Obj_Multiplayer_PlayersSetup::onKeyPressed(int key) {
  if (key == engine::input::key::Escape) world().gotoRoom(kRoomMultiplayer);
}

void Obj_Multiplayer_PlayersSetup::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  const PartyState* s = partyState(w);
  if (!s) return;
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  g.drawTextTransformed(w.roomWidth() / 2.0, 22, "PICK YOUR CHARACTERS", 2, 2, 0);
  constexpr double kPanelStep = 150, kFirstX = 95, kTop = 55, kBottom = 285;
  for (int n = kFirstPartySlot; n <= kLocalPartySlots; ++n) {
    // The centres fall at 95, 245, 395 and 545. Panels are 136 wide, which leaves a gap of 14
    // between neighbours.
    const double x = kFirstX + (n - 1) * kPanelStep;
    const int colour = PlayerSlotColor(n);
    const PartyKeys keys = *partyKeys(n);
    const int character = s->slot(n).character;
    g.setColour(colour);
    g.drawRectangle(x - 68, kTop, x + 68, kBottom, true);
    g.drawTextTransformed(x, kTop + 16, "P" + std::to_string(n), 2, 2, 0);
    g.setColour(0xFFFFFF);
    if (character == kNoCharacter) {
      g.drawText(x, 160, "PRESS " + std::string(keys.jumpName));
      g.drawText(x, 176, "TO JOIN");
      continue;
    }
    g.drawSprite(poseSprite(Pose::Idle, character), 0, x, 130, 3, 3);
    usePartyFont(w);
    g.drawTextTransformed(x, 190, Scr_PlayerNumbToName(character), 1.5, 1.5, 0);
    g.drawText(x, 215, std::string(keys.leftName) + " / " + keys.rightName);
    if (n != kFirstPartySlot) g.drawText(x, 265, std::string(keys.jumpName) + ": LEAVE");
  }
  g.setHAlign(gfx::HAlign::Left);
  g.drawText(15, kNextY, "ESC: BACK");
  // The exact opposite of the NEXT condition in onStep, so the hint and the button take turns;
  // change both together.
  if (s->occupiedCount() < 2 && w.globals().stringOr(kMultyModeGlobal, "") != "LAN") {
    g.setHAlign(gfx::HAlign::Centre);
    g.drawText(w.roomWidth() / 2.0, kNextY, "A SECOND PLAYER MUST JOIN");
  }
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

void registerCharacterPick(engine::World& w) {
  w.kinds().add<Obj_Multiplayer_PlayersSetup>("Obj_Multiplayer_PlayersSetup");
}

}  // namespace quorvel
