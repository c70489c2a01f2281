/*
 * Carries a placing cursor from a random choice of piece to a block left in the level. A step
 * begins by reading the builder's device into seven input members, and movement, placing and
 * drawing work from those. Timers pace the opening wait, the roulette ticks and the repeat of
 * moves. Once the roulette is over, a step moves, tests the fit and then perhaps places, in that
 * order, so the test sees the final position. Placing destroys the cursor and tells the mode's
 * controller that the turn is done.
 */
#include "game/party/place_object.h"

#include <array>

#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "game/party/build_to_kill.h"
#include "game/party/build_to_kill_player.h"
#include "game/party/device_setup.h"
#include "game/party/party_buttons.h"
#include "game/party/roster.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace gfx = engine::gfx;
namespace in = engine::input;
namespace key = engine::input::key;

namespace {

// Indexed by the number of a BuildPiece, so the order must follow the enum: entry 5 belongs to
// AcidGun.
constexpr std::array<const char*, kBuildPieceCount> kPieceSprites = {
    "sBlock",      "sSpring",    "Spr_Pinchos",     "Spr_ArrowShooter", "Spr_GeneradorOndaExplosiva",
    "Spr_AcidGun", "sFadeBlock", "Spr_PinchosSalir"};

// The cursor's keys on one keyboard group.
struct CursorKeys {
  int left, right, up, down, rotateLeft, rotateRight, place;
};
// One row per keyboard device, counted from KeyBoard0. Left, right and up are the same keys as
// left, right and jump in the roster's kSlotKeys, row for row.
constexpr std::array<CursorKeys, 4> kKeyGroups = {{
    {key::A, key::D, key::W, key::S, key::Q, key::E, key::Z},
    {key::F, key::H, key::T, key::G, key::R, key::Y, key::V},
    {key::J, key::L, key::I, key::K, key::U, key::O, key::M},
    {key::Left, key::Right, key::Up, key::Down, key::digit(9), key::digit(0), key::Enter},
}};

}  // namespace

const char* buildPieceSprite(int piece) {
  return piece >= 0 && piece < kBuildPieceCount ? kPieceSprites[static_cast<std::size_t>(piece)] : kPieceSprites[0];
}

// The popping spikes show their last frame, fully out: their first frame, retracted, has no
// outline and would fit anywhere.
double buildPieceFrame(int piece) { return piece == static_cast<int>(BuildPiece::PoppingSpikes) ? 3 : 0; }

void Scr_PartyMode_SetUpControls_BuildToKill(Obj_Multiplayer_PartyMode_PlaceObject& c, const std::string& player) {
  engine::World& w = c.world();
  const auto* state = fourSlotState(w);
  const std::optional<int> slot = slotOfName(player);
  if (!state || !slot || *slot > kFourSlots) return;
  c.Controls = state->controls[static_cast<std::size_t>(*slot - 1)];
  const std::optional<InputDevice> device = inputDeviceOf(c.Controls);
  // A slot without a usable device returns with the seven inputs as they were, not cleared. The
  // index sums below rely on this test, as None has no pad number and no key row.
  if (!device || *device == InputDevice::None) return;
  const in::InputState& input = w.input();
  // This relies on the enum's order: pads run from GamePad0 upwards, and what is left below them
  // is taken as a keyboard. The device one past GamePad0 is pad 1.
  if (*device >= InputDevice::GamePad0) {
    const int pad = static_cast<int>(*device) - static_cast<int>(InputDevice::GamePad0);
    c.kLeft = input.padDown(pad, in::PadButton::PadLeft);
    c.kRight = input.padDown(pad, in::PadButton::PadRight);
    c.kUp = input.padDown(pad, in::PadButton::PadUp);
    c.kDown = input.padDown(pad, in::PadButton::PadDown);
    c.kRotateLeft = input.padDown(pad, in::PadButton::TriggerL);
    c.kRotateRight = input.padDown(pad, in::PadButton::TriggerR);
    c.kPlace = input.padReleased(pad, in::PadButton::Face1);
    return;
  }
  const CursorKeys& k =
      kKeyGroups[static_cast<std::size_t>(static_cast<int>(*device) - static_cast<int>(InputDevice::KeyBoard0))];
  c.kLeft = input.keyDown(k.left);
  c.kRight = input.keyDown(k.right);
  c.kUp = input.keyDown(k.up);
  c.kDown = input.keyDown(k.down);
  c.kRotateLeft = input.keyDown(k.rotateLeft);
  c.kRotateRight = input.keyDown(k.rotateRight);
  // Placing reads the release, so one press gives one chance to place however long it is held; the
  // other six inputs read the held state.
  c.kPlace = input.keyReleased(k.place);
}

void Scr_PartyMode_BuildToKill_Check(Obj_Multiplayer_PartyMode_PlaceObject& c) {
  engine::World& w = c.world();
  const bool blocked = engine::collision::placeMeeting(w, c, c.x, c.y, w.kinds().find("oParSolid")) ||
                       engine::collision::placeMeeting<Obj_Multiplayer_PartyMode_BuildToKill_Player>(w, c, c.x, c.y);
  // Tint and flag change only when the answer changes. CanPlace starts at 1, so a piece that fits
  // from the outset has its lime from the last roulette tick, not from here.
  if (blocked && c.CanPlace == 1) {
    c.image_blend = kRed;
    c.CanPlace = 0;
  } else if (!blocked && c.CanPlace == 0) {
    c.image_blend = kLime;
    c.CanPlace = 1;
  }
}

void Scr_PartyMode_BuildToKill_Place(Obj_Multiplayer_PartyMode_PlaceObject& c) {
  if (auto* block = c.world().create<oBlock>(c.x, c.y)) {
    block->image_angle = c.image_angle;
    block->visible = true;
  }
}

void Obj_Multiplayer_PartyMode_PlaceObject::onCreate() {
  // Both draws come from the play stream, start first and tick count second; swapping them changes
  // what the same stream yields.
  engine::Rng& rng = world().playRng();
  ShufflePos = static_cast<int>(rng.irandom(1));
  ShuffleAmount = static_cast<int>(rng.irandomRange(kFewestTicks, kMostTicks));
  sprite_index = world().assets().sprite(buildPieceSprite(ShufflePos));
  image_index = buildPieceFrame(ShufflePos);
  image_speed = 0;
  timer[kWaitTimer] = kWaitFrames;
}

void Obj_Multiplayer_PartyMode_PlaceObject::onTimer(int n) {
  if (n == kWaitTimer) AllowShuffle = 1;
  if (n != kTickTimer) return;
  // The remainder brings piece 7 back to 0. Starting on 1 with 12 ticks ends on 13 mod 8 = 5, the
  // acid gun.
  ShufflePos = (ShufflePos + 1) % kBuildPieceCount;
  sprite_index = world().assets().sprite(buildPieceSprite(ShufflePos));
  image_index = buildPieceFrame(ShufflePos);
  --ShuffleAmount;
  CanShuffle = 1;
  if (ShuffleAmount <= 0) image_blend = kLime;
}

void Obj_Multiplayer_PartyMode_PlaceObject::moveAndTurn() {
  if (timer[kRepeatTimer] >= 1) return;
  const int dx = kRight - kLeft, dy = kDown - kUp, turn = kRotateLeft - kRotateRight;
  // The delay starts for any held direction or turn, even when opposite ones cancel and nothing
  // moves. kPlace is left out, so placing never waits for it.
  if (kLeft || kRight || kUp || kDown || kRotateLeft || kRotateRight) timer[kRepeatTimer] = kRepeatFrames;
  if (dx != 0) x = x + dx * kGrid;
  if (dy != 0) y = y + dy * kGrid;
  if (turn != 0) image_angle = image_angle + turn * 90.0;
}

void Obj_Multiplayer_PartyMode_PlaceObject::onStep() {
  Scr_PartyMode_SetUpControls_BuildToKill(*this, Player);
  // CanShuffle lets the timer be set once per tick. Without it each step would put the timer back
  // to 8 and it would never run out.
  if (AllowShuffle == 1 && ShuffleAmount > 0 && CanShuffle == 1) {
    timer[kTickTimer] = kTickFrames;
    CanShuffle = 0;
  }
  if (!rouletteOver()) return;
  moveAndTurn();
  Scr_PartyMode_BuildToKill_Check(*this);
  if (kPlace != 1 || CanPlace != 1) return;
  Scr_PartyMode_BuildToKill_Place(*this);
  // world() is still called on this object after destroySelf, so the instance has to outlast that
  // call.
  destroySelf();
  if (auto* controller = world().first<Obj_Multiplayer_PartyGame_BuildToKill_Controller>()) controller->turnDone();
}

void Obj_Multiplayer_PartyMode_PlaceObject::onDraw() {
  if (AllowShuffle != 1) return;  // nothing shows before the roulette starts
  drawSelf();
  if (!rouletteOver()) return;
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  const engine::View& v = w.view();
  // Text is placed from the view's corner, so it keeps its place on the screen when the view
  // moves.
  const double W = v.w, H = v.h, L = v.x, T = v.y;
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Top);
  g.drawText(L + W / 2, T + 30, Player + " IS PLACING SOME LOVE IN THE LEVEL");
  g.setVAlign(gfx::VAlign::Middle);
  auto state = [](int on) { return std::to_string(on ? 1 : 0); };
  g.drawText(L + W / 2, T + H - 10, "OK: " + state(kPlace));
  g.setHAlign(gfx::HAlign::Left);
  g.drawText(L + 10, T + H - 70, "MOVE LEFT: " + state(kLeft));
  g.drawText(L + 10, T + H - 50, "MOVE RIGHT: " + state(kRight));
  g.drawText(L + 10, T + H - 30, "MOVE UP: " + state(kUp));
  g.drawText(L + 10, T + H - 10, "MOVE DOWN: " + state(kDown));
  g.drawText(L + W - 150, T + H - 30, "ROTATE LEFT: " + state(kRotateLeft));
  g.drawText(L + W - 150, T + H - 10, "ROTATE RIGHT: " + state(kRotateRight));
  g.setVAlign(gfx::VAlign::Top);
}

void registerPlaceObject(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Multiplayer_PartyMode_PlaceObject>("Obj_Multiplayer_PartyMode_PlaceObject");
  k.field("Player", &Obj_Multiplayer_PartyMode_PlaceObject::Player);
  k.field("Controls", &Obj_Multiplayer_PartyMode_PlaceObject::Controls);
  k.stateField("ShufflePos", &Obj_Multiplayer_PartyMode_PlaceObject::ShufflePos);
  k.stateField("ShuffleAmount", &Obj_Multiplayer_PartyMode_PlaceObject::ShuffleAmount);
  k.stateField("CanPlace", &Obj_Multiplayer_PartyMode_PlaceObject::CanPlace);
}

}  // namespace quorvel
