/*
 * Keeps each slot's device and character as names in one persistent state object, and provides the
 * screen that edits them. The screen makes the arrows once; a click on an arrow finds its slot by
 * name and moves one value along a ring through stepRing. Each step the screen tests the devices
 * with devicesReady to show or remove NEXT, which leads to the build-to-kill room, where the same
 * state is read. The state is looked up at each use and may be absent, so its users check for
 * null.
 */
#include "game/party/device_setup.h"

#include "engine/gfx/renderer.h"
#include "engine/input/keys.h"
#include "game/party/party_rooms.h"
#include "game/party/roster.h"

namespace quorvel {

namespace gfx = engine::gfx;

namespace {

// Shared by both rings: nameOf gets the name out of an entry, whether that is a struct or a plain
// string. The value is compared by its text, and the first match is the position to step from.
template <std::size_t N, class Name>
std::string stepRing(std::string_view value, int step, const std::array<Name, N>& ring,
                     const char* (*nameOf)(const Name&)) {
  for (std::size_t i = 0; i < N; ++i) {
    if (value != nameOf(ring[i])) continue;
    const int n = static_cast<int>(N);
    // In C++ step % n keeps the sign of step, so n is added before the last remainder to keep the
    // index from going negative. On the device ring of 9, one step back from "None" is (0 - 1 + 9)
    // % 9 = 8, "GamePad3"; one step on from there is (8 + 1 + 9) % 9 = 0, "None" again.
    return nameOf(ring[static_cast<std::size_t>((static_cast<int>(i) + step % n + n) % n)]);
  }
  return std::string(value);
}

const char* deviceName(const InputDeviceEntry& e) { return e.name; }
// The parameter is a reference to a const pointer because stepRing passes const Name&, and Name is
// const char* for this ring.
const char* characterName(const char* const& n) { return n; }

}  // namespace

// "None" is on the ring and gives InputDevice::None; an empty result means the name is unknown.
// Callers must keep the two apart.
std::optional<InputDevice> inputDeviceOf(std::string_view name) {
  for (const InputDeviceEntry& e : kDeviceRing)
    if (name == e.name) return e.device;
  return std::nullopt;
}

// Stored pad names count from 0 and the shown ones from 1: "GamePad0" reads "GamePad 1".
std::string Scr_ReturnInputName(std::string_view device) {
  for (const InputDeviceEntry& e : kDeviceRing)
    if (device == e.name) return e.text;
  return std::string(device);
}

std::string stepDevice(std::string_view device, int step) { return stepRing(device, step, kDeviceRing, deviceName); }

std::string stepCharacter(std::string_view name, int step) {
  return stepRing(name, step, kCharacterRing, characterName);
}

// Compares each used slot with the slots before it. KeyBoard0, None, KeyBoard0, GamePad0 fails at
// the third slot; KeyBoard0, None, GamePad0, None passes with a count of 2; one device alone fails
// on the count.
bool devicesReady(const std::array<std::string, kFourSlots>& controls) {
  int count = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == "None") continue;
    ++count;
    for (std::size_t j = 0; j < i; ++j)
      if (controls[j] == controls[i]) return false;
  }
  return count >= 2;
}

// ------------------------------------------------------------------ the four-slot state

void Obj_Multiplayer_PartyGame_GlobalController::onCreate() {
  // Persistence carries the picks over the change of room; onStep therefore has to end the object
  // itself.
  persistent = true;
  createdInFrame_ = world().frameCount();
}

// Back in the multiplayer menu the set-up is over; the frame it is made in (by the menu's button,
// in the frame that leaves the menu) does not count.
void Obj_Multiplayer_PartyGame_GlobalController::onStep() {
  engine::World& w = world();
  if (w.frameCount() != createdInFrame_ && w.roomName() == kRoomMultiplayer) destroySelf();
}

Obj_Multiplayer_PartyGame_GlobalController* fourSlotState(engine::World& w) {
  return w.first<Obj_Multiplayer_PartyGame_GlobalController>();
}

Obj_Multiplayer_PartyGame_GlobalController& ensureFourSlotState(engine::World& w) {
  // An existing state is returned as it is, so entering the screen again does not reset the picks.
  if (auto* s = fourSlotState(w)) return *s;
  return *w.create<Obj_Multiplayer_PartyGame_GlobalController>(0, 0);
}

// ------------------------------------------------------------------ the screen

void Obj_Multiplayer_PartyGame_PlayersSetup::onCreate() {
  engine::World& w = world();
  ensureFourSlotState(w);
  for (int n = 1; n <= kFourSlots; ++n) {
    const double cx = kFirstColumnX + (n - 1) * kColumnStep;
    for (const char* type : {"Controls", "Character"}) {
      const double y = std::string_view(type) == "Controls" ? kDeviceY : kCharacterY;
      for (const char* mode : {"Add", "Subtract"}) {
        const bool add = std::string_view(mode) == "Add";
        // Four slots with two rows and two directions make sixteen arrows. Slot 2 is centred on
        // 240, so its Subtract arrow stands at 182 and its Add arrow at 298.
        auto* a = w.create<Obj_Multiplayer_PartyGame_ArrowChange>(cx + (add ? kArrowGap : -kArrowGap), y);
        if (!a) continue;
        // New arrows all start as "Player1", "Controls" and "Add"; these lines give each its own
        // target, which onClick reads at the time of the click.
        a->Player = slotName(n);
        a->Type = type;
        a->Mode = mode;
        a->image_angle = add ? 0 : 180;  // a Subtract arrow points left
      }
    }
  }
}

void Obj_Multiplayer_PartyGame_PlayersSetup::onStep() {
  engine::World& w = world();
  const auto* s = fourSlotState(w);
  // Without a state the condition is false and NEXT goes away. The action looks up the state and
  // tests it again, because the picks may have changed since the button was shown.
  showNextButton<Obj_Multiplayer_PartyGame_Next>(w, s && devicesReady(s->controls), kNextX, kNextY,
                                                 [](engine::World& world) {
                                                   const auto* state = fourSlotState(world);
                                                   if (state && devicesReady(state->controls))
                                                     world.gotoRoom(kRoomBuildToKill);
                                                 });
}

void Obj_Multiplayer_PartyGame_PlayersSetup::onKeyPressed(int key) {
  if (key == engine::input::key::Escape) world().gotoRoom(kRoomMultiplayer);
}

void Obj_Multiplayer_PartyGame_PlayersSetup::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  const auto* s = fourSlotState(w);
  if (!s) return;
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Middle);
  g.drawTextTransformed(w.roomWidth() / 2.0, 18, "BUILD TO KILL: PICK YOUR DEVICES", 2, 2, 0);
  for (int n = 1; n <= kFourSlots; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    const double cx = kFirstColumnX + (n - 1) * kColumnStep;
    g.setColour(PlayerSlotColor(n));
    g.drawText(cx, 48, slotName(n));
    g.setColour(0xFFFFFF);
    // The sprite name is built from the stored character name, so each name on the character ring
    // needs a matching sprite. A slot without a device shows no portrait but still shows its
    // character's name.
    if (s->controls[i] != "None") g.drawSprite("sPlayerIdle_" + s->characters[i], 0, cx, kPortraitY, 6, 6);
    g.drawText(cx, kDeviceY, Scr_ReturnInputName(s->controls[i]));
    g.drawText(cx, kCharacterY, s->characters[i]);
  }
  g.setHAlign(gfx::HAlign::Left);
  g.drawText(15, kNextY, "ESC: BACK");
  // The same test that hides NEXT, so the player sees either the button or the reason it is
  // missing.
  if (!devicesReady(s->controls)) {
    g.setHAlign(gfx::HAlign::Centre);
    g.drawText(w.roomWidth() / 2.0, kNextY, "TWO PLAYERS NEED TWO DIFFERENT DEVICES");
  }
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Top);
}

// ------------------------------------------------------------------ the arrows

void Obj_Multiplayer_PartyGame_ArrowChange::onCreate() {
  sprite_index = world().assets().sprite("Spr_Multiplayer_PartyGame_ArrowChange");
  growsUnderPointer_ = false;
}

void Obj_Multiplayer_PartyGame_ArrowChange::onClick() {
  auto* s = fourSlotState(world());
  const std::optional<int> slot = slotOfName(Player);
  // The upper limit matters because the slot indexes arrays of four. "Player3" becomes index 2.
  if (!s || !slot || *slot > kFourSlots) return;
  const std::size_t i = static_cast<std::size_t>(*slot - 1);
  // Any other Mode gives 0 and leaves the state alone, as does any other Type below. A "Subtract"
  // click on a "Character" arrow at "Tobin" wraps to "Rafe".
  const int step = Mode == "Add" ? 1 : Mode == "Subtract" ? -1 : 0;
  if (step == 0) return;
  if (Type == "Controls") s->controls[i] = stepDevice(s->controls[i], step);
  if (Type == "Character") s->characters[i] = stepCharacter(s->characters[i], step);
}

void registerDeviceSetup(engine::World& w) {
  auto& k = w.kinds();
  // The kind's id is kept because the slot fields below are added to it by name.
  const engine::KindId state =
      k.add<Obj_Multiplayer_PartyGame_GlobalController>("Obj_Multiplayer_PartyGame_GlobalController");
  for (int n = 1; n <= kFourSlots; ++n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    // Adds one string field that reads and writes a single array element, such as
    // "Player1Controls" for controls[0]. Two calls for each of the four slots make eight fields.
    auto slotField = [&](const char* what,
                         std::array<std::string, kFourSlots> Obj_Multiplayer_PartyGame_GlobalController::*member) {
      engine::FieldSpec spec;
      spec.type = engine::FieldSpec::Type::String;
      // member and i are captured by value because the field outlives this pass of the loop. The
      // cast relies on the field being added to the state's own kind.
      spec.set = [member, i](engine::Instance& in, const engine::Value& v) {
        (static_cast<Obj_Multiplayer_PartyGame_GlobalController&>(in).*member)[i] = v.str();
      };
      spec.get = [member, i](const engine::Instance& in) {
        return engine::Value((static_cast<const Obj_Multiplayer_PartyGame_GlobalController&>(in).*member)[i]);
      };
      k.addField(state, "Player" + std::to_string(n) + what, std::move(spec));
    };
    slotField("Controls", &Obj_Multiplayer_PartyGame_GlobalController::controls);
    slotField("Character", &Obj_Multiplayer_PartyGame_GlobalController::characters);
  }
  k.add<Obj_Multiplayer_PartyGame_PlayersSetup>("Obj_Multiplayer_PartyGame_PlayersSetup");
  k.add<Obj_Multiplayer_PartyGame_ArrowChange>("Obj_Multiplayer_PartyGame_ArrowChange");
  k.field("Player", &Obj_Multiplayer_PartyGame_ArrowChange::Player);
  k.field("Type", &Obj_Multiplayer_PartyGame_ArrowChange::Type);
  k.field("Mode", &Obj_Multiplayer_PartyGame_ArrowChange::Mode);
  k.add<Obj_Multiplayer_PartyGame_Next, Obj_Multiplayer_Menu_Next>("Obj_Multiplayer_PartyGame_Next");
}

}  // namespace quorvel
