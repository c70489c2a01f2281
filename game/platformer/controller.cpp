#include "game/platformer/controller.h"

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/services/platform.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/music.h"
#include "game/core/records.h"
#include "game/core/save_keys.h"
#include "game/core/session.h"
#include "game/core/sound.h"
#include "game/core/text.h"
#include "game/platformer/death.h"
#include "game/platformer/decorations.h"
#include "game/platformer/door.h"
#include "game/platformer/kind_lists.h"
#include "game/platformer/mirror.h"
#include "game/platformer/movement.h"
#include "game/platformer/particles.h"
#include "game/platformer/pause_menu.h"
#include "game/platformer/player.h"
#include "game/platformer/screws.h"
#include "game/platformer/slots.h"

namespace quorvel {

namespace key = engine::input::key;
using engine::gfx::HAlign;
using engine::gfx::VAlign;

// ---------------------------------------------------------------- room names, clock text

std::string levelKeyOfRoom(std::string_view roomName) {
  constexpr std::string_view prefix = "Room_";
  // "Room_C1_Lvl3" becomes "C1_Lvl3", the form passed to the time trial functions; a name without
  // the prefix is returned whole.
  if (roomName.substr(0, prefix.size()) == prefix) return std::string(roomName.substr(prefix.size()));
  return std::string(roomName);
}

std::string clockText(double hours, double minutes, double seconds) {
  // Minutes and seconds below 10 get a leading zero, hours do not: 0, 5 and 7 read "0:05:07".
  auto two = [](double v) { return (v < 10 ? "0" : "") + engine::numToText(v); };
  return engine::numToText(hours) + ":" + two(minutes) + ":" + two(seconds);
}

ClockParts countdownStart(double t) {
  ClockParts c;
  // Each unit is taken out before the next is worked out: 3725 gives 1 hour and leaves 125, which
  // gives 2 minutes and 5 seconds. A fraction of a second is dropped, so 90.7 becomes 1 minute 30.
  if (t >= 3600) {
    c.hours = static_cast<int>(std::floor(t / 3600));
    t -= 3600.0 * c.hours;
  }
  if (t >= 60) {
    c.minutes = static_cast<int>(std::floor(t / 60));
    t -= 60.0 * c.minutes;
  }
  c.seconds = std::floor(t);
  return c;
}

int decorationsToRemove(double setting, int n) {
  // Of ten decorations, setting 2 removes 3 (2.5 rounded away from zero), setting 1 removes 7
  // (6.67 rounded) and setting 0 removes all ten. Any other value removes none.
  if (setting == 2) return static_cast<int>(engine::roundHalfAway(n / 4.0));
  if (setting == 1) return static_cast<int>(engine::roundHalfAway(n / 1.5));
  if (setting == 0) return n;
  return 0;
}

// ---------------------------------------------------------------- level start

void Obj_Controller::onCreate() {
  depth = kDepth;
  OptimizarTime = kCullPeriodSeconds * world().roomSpeed;
  // A level's deaths count and the robot comes back.
  installLevelDeathRule(world(), *this);
}

void Obj_Controller::onRoomStart() {
  // A level room kept alive while the settings are visited runs its room start again on the way
  // back: the visit goes on, it does not start anew.
  if (!started_) levelStart();
}

engine::Backdrop chapterBackdrop(int bg, int chapter) {
  engine::Backdrop b;
  b.on = true;
  b.top = engine::gfx::mergeColour(bg, engine::gfx::kBlack, 0.5);
  b.bottom = engine::gfx::mergeColour(bg, engine::gfx::kWhite, 0.08);
  // Between the two ends of the gradient, so that the far row is seen but never read as a wall.
  b.far = engine::gfx::mergeColour(bg, engine::gfx::kBlack, 0.2);
  b.style = chapter > 0 ? (chapter - 1) % 3 : 0;
  b.seed = chapter;
  return b;
}

void Obj_Controller::levelStart() {
  started_ = true;
  engine::World& w = world();
  // The engine has no pointer to place and keeps no texture memory to flush; asked all the same.
  w.gfx().flushTextures();

  seconds = 0;
  minutes = 0;
  hours = 0;
  Count = 1;
  count_up = 1;
  globals(w).PlatformActive = 0;

  const std::string& room = w.roomName();
  const auto numbers = parseLevelRoomName(room);
  // A room of another form keeps the characters that stand where a level room's numbers would.
  TheChap = numbers ? std::to_string(numbers->chapter) : room.size() > 6 ? room.substr(6, 1) : "";
  TheLvl = numbers ? std::to_string(numbers->level) : room.size() > 11 ? room.substr(11, 2) : "";
  GameSession* game = session(w);
  if (numbers) {
    w.roomBackdrop = chapterBackdrop(w.roomBackground, numbers->chapter);
    if (game) {
      game->CurrentChapter = numbers->chapter;
      game->CurrentLevel = numbers->level;
    }
  } else {
    w.log().warning("level.not_a_level_room",
                    "LEVEL: room \"" + room + "\" is not named Room_C<chapter>_Lvl<level>; chapter and level kept");
  }

  stopMenuMusic(w);  // also where the chapter has no music of its own
  if (auto* god = w.first<Obj_God>()) {
    god->CurrentMusic = w.assets().sound("Snd_BG_C" + TheChap);
    god->ApplyMusic();
  }
  Deaths = 0;

  // Decorations: the first ones in the room's order go.
  const auto decorations = w.all(w.kinds().id<Obj_Parent_Decorations>());
  const int remove = decorationsToRemove(saveNumber(w, Key::Sys_Decorations), static_cast<int>(decorations.size()));
  for (int i = 0; i < remove; ++i) w.destroy(decorations[static_cast<std::size_t>(i)]);

  const std::string mode = game ? game->OnePlayer_GameMode : std::string("Story");
  if (mode == "Hardcore") {
    for (engine::Instance* c : w.all(w.kinds().id<Obj_CheckPointOff>())) w.destroy(c);
  }
  if (mode == "Mirror") {
    if (auto* mirror = w.create<Obj_MirrorMode>(0, 0)) mirror->depth = Obj_MirrorMode::kDepth;
  }
  if (mode == "TimeTrial") {
    const ClockParts start = countdownStart(timeTrialAllowance(w, levelKeyOfRoom(room)));
    hours = start.hours;
    minutes = start.minutes;
    seconds = start.seconds;
    count_up = 0;
  }
  if (engine::services::isPhone(engine::services::platformKind(w))) {
    VK_Alpha = 1;
    CreateVirtualKeys();
  }
  ActivateAroundView();
  timer[kCullTimer] = OptimizarTime;
  timer[kKeysFadeTimer] = kKeysFadeDelaySeconds * w.roomSpeed;
}

// ---------------------------------------------------------------- culling

void Obj_Controller::ActivateAroundView() {
  engine::World& w = world();
  const engine::View& v = w.view();
  const double l = v.x - kCullMargin, t = v.y - kCullMargin;
  const double r = v.x + v.w + kCullMargin, b = v.y + v.h + kCullMargin;
  // One walk: what meets the rectangle wakes, what lies wholly outside it sleeps (an instance
  // without a mask counts as its point).
  for (engine::Instance* i : w.instances()) {
    // The controller must stay awake: asleep, it could not run the next pass that wakes the
    // others.
    if (i == this) continue;
    const engine::BBox box = w.bbox(*i);
    const bool inside = box.none ? (i->x >= l && i->x <= r && i->y >= t && i->y <= b)
                                 : (box.right >= l && box.left <= r && box.bottom >= t && box.top <= b);
    if (inside) w.activate(*i);
    else w.deactivate(*i);
  }
  if (alwaysActive_.empty()) alwaysActive_ = resolveKinds(w, kAlwaysActiveKinds);
  // These kinds are woken after the walk because the walk has just put to sleep those outside the
  // rectangle. Their ids are resolved on the first pass and kept.
  for (engine::KindId k : alwaysActive_) w.activateKind(k);
  LastcamX = v.x;
  LastcamY = v.y;
}

void Obj_Controller::WakeAround(double x, double y) {
  engine::World& w = world();
  const engine::View& v = w.view();
  // The rectangle is the size of the view plus the margin, centred on the point: with a view 640
  // wide and x at 1000 it runs from 680 to 1320 before the margin. Unlike ActivateAroundView, this
  // puts nothing to sleep and leaves the stored view position alone.
  w.activateRegion(x - v.w / 2 - kCullMargin, y - v.h / 2 - kCullMargin, v.w + 2 * kCullMargin,
                   v.h + 2 * kCullMargin, true);
}

// ---------------------------------------------------------------- the step

double Obj_Controller::clockValue() const { return clockSeconds(hours, minutes, seconds); }

double Obj_Controller::timeTaken() {
  // A clock that counts up already holds the time taken. A countdown holds the time left, which
  // has to be turned into time used for this level.
  if (count_up) return clockValue();
  return timeTrialTimeUsed(world(), levelKeyOfRoom(world().roomName()), clockValue());
}

void Obj_Controller::onStep() {
  engine::World& w = world();
  if (!nextLevelRead_) {
    // The level's first frame reads the next level's room, so the door frame, which already
    // saves and changes rooms, does not read and parse a file too.
    nextLevelRead_ = true;
    const std::string room = w.roomName();
    const std::string next = w.nextRoomName(room);
    if (room != kLastLevelRoom && parseLevelRoomName(room) && parseLevelRoomName(next)) w.preloadRoom(next);
  }
  const engine::View& v = w.view();
  if (std::abs(v.x - LastcamX) >= kViewTrigger || std::abs(v.y - LastcamY) >= kViewTrigger) {
    ActivateAroundView();
    timer[kCullTimer] = OptimizarTime;
  }
  if (Count == 1) runClock();
  if (Count == 0 && hours == 0 && minutes == 0 && seconds < 0.01 && w.exists<oPlayer>()) timeUpKill();
  if (!w.exists<Obj_PauseMenu>() && pauseAsked()) openPause();
}

void Obj_Controller::runClock() {
  const double frame = 1 / world().roomSpeed;
  if (count_up) {
    // The rollover window below is 0.1 s wide, so a step has to be shorter than that to land in
    // it. At 30 frames a second a step is about 0.033 s, and frame 1798 lands at about 59.93.
    seconds += frame;
    // The minute rolls over on the first frame past 59.9: a clock minute is 1798 frames.
    if (seconds > 59.9 && seconds < 60) {
      seconds = 0;
      ++minutes;
    }
    if (minutes == 60) {
      minutes = 0;
      ++hours;
    }
    return;
  }
  seconds -= frame;
  // Borrows a minute when the seconds run out: a countdown from 2 minutes 0 seconds shows 1 minute
  // 60 after its first step.
  if (seconds < 0.01 && minutes > 0) {
    seconds = 60;
    --minutes;
  }
  // An hour is traded for 60 minutes as soon as the minutes reach 0, without waiting for the
  // seconds: 1:00:30 becomes 0:60:30, the same total. The seconds then have minutes to borrow
  // from, and the time-up test below cannot pass early.
  if (minutes == 0 && hours > 0) {
    minutes = 60;
    --hours;
  }
  if (hours == 0 && minutes == 0 && seconds < 0.01) {
    // Stops the clock, so this block runs once and the restart timer is not set again on later
    // frames.
    Count = 0;
    seconds = 0;
    timer[kTimeUpRestartTimer] = kTimeUpRestartSeconds * world().roomSpeed;
  }
}

void Obj_Controller::timeUpKill() {
  engine::World& w = world();
  w.with<oCamera>([](oCamera& cam) {
    cam.timer[oCamera::kShakeTimer] = 8;
    cam.screenShake = true;
  });
  // No death marker: the time up counts no death and nobody comes back; the room restarts.
  auto& rng = w.effectsRng();
  for (engine::Instance* p : w.all(w.kinds().id<oPlayer>())) {
    const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 40, 25, 10, 0));
    for (int i = 0; i < n; ++i) {
      // Blood starts within 12 px, on each axis, of the robot's position in the previous frame.
      const double bx = p->xprevious + rng.randomRange(-12, 12), by = p->yprevious + rng.randomRange(-12, 12);
      if (auto* b = w.create<oBlood>(bx, by)) b->depth = 10;
    }
    w.destroy(p);
  }
  playEffect(w, w.assets().sound("S_SpikeDeath"));
}

bool Obj_Controller::pauseAsked() {
  engine::World& w = world();
  const auto& in = w.input();
  if (in.keyReleased(key::Escape) || in.keyReleased(key::Backspace)) return true;
  if (anyJoinedPad(w, [&](int pad) { return in.padReleased(pad, engine::input::PadButton::Start); })) return true;
  GameSession* game = session(w);
  return game && game->ActivatePause != 0;
}

void Obj_Controller::openPause() {
  engine::World& w = world();
  // The request is cleared as it is served; left set, it would open the menu again after the
  // player resumes.
  if (GameSession* game = session(w)) game->ActivatePause = 0;
  if (engine::services::isPhone(engine::services::platformKind(w))) deleteVirtualKeys();
  // Everything is put to sleep first and the exceptions are woken afterwards, since the reverse
  // order would put them back to sleep. The menu is created after this call for the same reason.
  w.deactivateAll();
  w.activateKind(w.kinds().id<Obj_God>());
  // Looked up with find because the kind may not be registered, in which case there is nothing to
  // wake.
  if (engine::KindId widget = w.kinds().find("Obj_ButtonSys"); widget != engine::kNoKind) w.activateKind(widget);
  w.audio().pauseAll();
  if (auto* god = w.first<Obj_God>()) god->ApplyMusic();
  const engine::View& v = w.view();
  if (auto* pause = w.create<Obj_PauseMenu>(v.x, v.y)) {
    pause->depth = Obj_PauseMenu::kDepth;
    pause->CurrentDeaths = Deaths;
    pause->CurrentTime = timeTaken();
  }
}

void Obj_Controller::onTimer(int n) {
  switch (n) {
    case kCullTimer:
      ActivateAroundView();
      // The timer fires once per setting, so each pass has to set it again.
      timer[kCullTimer] = OptimizarTime;
      break;
    case kHardcoreRestartTimer:
    case kTimeUpRestartTimer: world().restartRoom(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- on-screen keys

namespace {
constexpr const char* kVKSprite = "Spr_VKKeys";
double vkSize(engine::World& w) {
  const auto* def = w.assets().spriteDef(w.assets().sprite(kVKSprite));
  // With no sprite definition the size is 0, so the keys get no area.
  return def ? def->width : 0;
}
}  // namespace

void Obj_Controller::CreateVirtualKeys() {
  engine::World& w = world();
  VKMargin = kVKMargin;
  const double d = vkSize(w);
  const double W = engine::gfx::kPortWidth, H = engine::gfx::kPortHeight;
  auto& in = w.input();
  // Existing keys go first; otherwise the new handles would overwrite theirs and the old keys
  // could no longer be deleted.
  deleteVirtualKeys();
  VK_Up = in.addVirtualKey(W - d - VKMargin, H - d - VKMargin, d, d, key::Up);
  // Left and Right stand edge to edge: with keys 100 wide and a margin of 10, Left covers 10 to
  // 110 and Right starts at 110.
  VK_Left = in.addVirtualKey(VKMargin, H - d - VKMargin, d, d, key::Left);
  VK_Right = in.addVirtualKey(d + VKMargin, H - d - VKMargin, d, d, key::Right);
  VK_Pause = in.addVirtualKey(W - d - VKMargin, 85, d, d, key::Backspace);
}

void Obj_Controller::deleteVirtualKeys() {
  auto& in = world().input();
  for (int* k : {&VK_Up, &VK_Left, &VK_Right, &VK_Pause}) {
    // A negative handle means no key, so calling this before any key exists, or twice in a row,
    // deletes nothing.
    if (*k >= 0) in.deleteVirtualKey(*k);
    *k = -1;
  }
}

void Obj_Controller::onDrawGui() {
  engine::World& w = world();
  if (!engine::services::isPhone(engine::services::platformKind(w))) return;
  // A timer below 0 is not running, so the keys keep their full opacity through the delay and then
  // move step by step to the faded value, where they stay.
  if (timer[kKeysFadeTimer] < 0 && VK_Alpha > kVKFadedAlpha) VK_Alpha = Approach(VK_Alpha, kVKFadedAlpha, kVKFadeStep);
  const double d = vkSize(w);
  const double W = engine::gfx::kPortWidth, H = engine::gfx::kPortHeight;
  // These repeat the rectangles of CreateVirtualKeys in the order up, left, right, pause, which is
  // also the order of the sprite's frames. Change both places together, or the pictures will no
  // longer match the touch areas.
  const double corners[4][2] = {
      {W - d - VKMargin, H - d - VKMargin}, {VKMargin, H - d - VKMargin}, {d + VKMargin, H - d - VKMargin},
      {W - d - VKMargin, 85}};
  const auto s = w.gfx().sprite(kVKSprite);
  for (int f = 0; f < 4; ++f)
    w.gfx().drawSprite(s, f, corners[f][0], corners[f][1], 1, 1, 0, engine::gfx::kWhite, VK_Alpha);
}

// ---------------------------------------------------------------- HUD and messages

namespace {
// The HUD's text: the panels' frames are 32 px tall (the clock's 44) with an icon at their left;
// the text is centred in the room right of the icon (as it always stood), its capitals about a
// third of the frame.
constexpr double kHudTextRoom = 140;    // px of the panel the text may span
constexpr double kHudTextScale = 1.6;
constexpr double kHudClockRoom = 170;
constexpr double kHudClockScale = 2;
}  // namespace

void Obj_Controller::onDraw() {
  drawHud();
  drawMessages();
}

void Obj_Controller::drawHud() {
  engine::World& w = world();
  auto& g = w.gfx();
  const engine::View& v = w.view();
  const double vx = v.x, vy = v.y, vw = v.w;
  g.setFont(globals(w).Font_Default);
  g.setColour(engine::gfx::kWhite);
  g.setAlpha(1);
  g.setHAlign(HAlign::Centre);
  g.setVAlign(VAlign::Middle);

  // Each panel's text is sized to its frame: as large as the frame's height allows, narrowed for
  // a long text (a long translation, a large count) so that it stays clear of the icon and the edge.
  auto fitted = [&](double x, double y, const std::string& text, double room, double scale) {
    const double width = g.textWidth(text);
    if (width * scale > room) scale = room / width;
    g.drawTextTransformed(x, y, text, scale, scale, 0);
  };
  g.drawSprite("Spr_HUD_Deaths", 0, vx, vy + 7);
  fitted(vx + 105, vy + 23, Scr_Trans_Menu_Buttons(w, 35) + ": " + engine::numToText(Deaths), kHudTextRoom,
         kHudTextScale);
  g.drawSprite("Spr_HUD_Time", 0, vx + vw / 2 - 105, vy);
  fitted(vx + vw / 2 + 7, vy + 22, clockText(hours, minutes, seconds), kHudClockRoom, kHudClockScale);
  g.drawSprite("Spr_HUD_Money", 0, vx + vw - 186, vy + 7);
  fitted(vx + vw - 83, vy + 23,
         Scr_Trans_Menu_Buttons(w, 36) + ": " + engine::numToText(saveNumber(w, Key::Data_Screws)), kHudTextRoom,
         kHudTextScale);

  if (auto* p = w.first<oPlayer>(); p && p->Bullets > 0 && p->Gun != GunKind::None) {
    const int frame = p->Gun == GunKind::Machinegun ? 0 : p->Gun == GunKind::Shotgun ? 1 : 2;
    g.drawSprite("Spr_GunIcons", frame, p->x - 16, p->y - 25);
    g.setHAlign(HAlign::Left);
    g.drawTextTransformed(p->x - 6, p->y - 25, "x " + engine::numToText(p->Bullets), 0.68, 0.68, 0);
  }
}

void Obj_Controller::drawMessages() {
  engine::World& w = world();
  // A timer at 0 or above is still running, so this message lasts from the end of the countdown
  // until the room restarts. It takes precedence when a death message is due as well.
  const bool timeUp = timer[kTimeUpRestartTimer] >= 0;
  const bool died = showsDeathMessage();
  if (!timeUp && !died) return;
  // Spanish has its own headings; every other language reads the English ones.
  const bool spanish = saveNumber(w, Key::Sys_Lang) == 1;
  std::string text;
  if (timeUp) text = spanish ? "SE ACABÓ EL TIEMPO" : "TIME UP";
  else text = std::string(spanish ? "HAS MUERTO" : "YOU DIED") + "\n\n" + PhraseDead;
  auto& g = w.gfx();
  const engine::View& v = w.view();
  g.setColour(engine::gfx::kWhite);
  g.setHAlign(HAlign::Centre);
  g.setVAlign(VAlign::Middle);
  Scr_DrawTextFit(w, v.x + v.w / 2, v.y + v.h / 2, v.w - 60, 0, 0, text, globals(w).Font_Default, 2, 1,
                  1);
}

// ---------------------------------------------------------------- registration

void registerLevelKinds(engine::World& w) {
  auto& k = w.kinds();
  k.field("seconds", &Obj_Controller::seconds);
  k.field("minutes", &Obj_Controller::minutes);
  k.field("hours", &Obj_Controller::hours);
  k.field("Count", &Obj_Controller::Count);
  k.field("count_up", &Obj_Controller::count_up);
  k.field("Deaths", &Obj_Controller::Deaths);
  k.field("PhraseDead", &Obj_Controller::PhraseDead);
  k.field("TheChap", &Obj_Controller::TheChap);
  k.field("TheLvl", &Obj_Controller::TheLvl);
  k.field("LastcamX", &Obj_Controller::LastcamX);
  k.field("LastcamY", &Obj_Controller::LastcamY);
  k.field("OptimizarTime", &Obj_Controller::OptimizarTime);
  k.field("VK_Alpha", &Obj_Controller::VK_Alpha);

  k.add<Obj_MirrorMode>("Obj_MirrorMode");
  k.add<Obj_Door>("Obj_Door");
  k.add<Obj_DoorEnter>("Obj_DoorEnter");
  k.add<Obj_Coin>("Obj_Coin");
  k.field("DirToRot", &Obj_Coin::DirToRot);
  k.add<Obj_Chest>("Obj_Chest");
  k.contact<Obj_Door, oPlayer>();
  k.contact<Obj_Coin, oPlayer>();
  k.contact<Obj_Chest, oPlayer>();
}

}  // namespace quorvel
