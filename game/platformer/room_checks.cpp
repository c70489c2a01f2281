#include "game/platformer/room_checks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/collision/shape.h"
#include "engine/rooms/content_check.h"
#include "game/core/save_keys.h"
#include "game/platformer/checkpoints.h"
#include "game/platformer/controller.h"
#include "game/platformer/deadly_kinds.h"

namespace quorvel {

namespace {

namespace shape = engine::collision;

constexpr const char* kRobotMask = "sPlayerMask";
// A placed instance this far from a return place (times its largest scale) cannot reach it: no
// sprite of a solid or a deadly kind spans half of it.
constexpr double kReach = 256;

std::string fileOf(const engine::RoomDef& room) { return room.source.empty() ? room.name : room.source; }

std::string at(double x, double y) { return "(" + engine::numToText(x) + ", " + engine::numToText(y) + ")"; }

void say(engine::World& w, const engine::RoomDef& room, const std::string& where, const std::string& what) {
  w.log().error("content.check", "CONTENT: " + fileOf(room) + ": " + where + ": " + what);
}

std::string named(const engine::PlacedInstance& p) { return p.label + " (" + p.kind + ")"; }

// Where a robot is made, and what says so.
struct ReturnPlace {
  const engine::PlacedInstance* placed = nullptr;
  double x = 0, y = 0;  // the robot's position there, px
  const char* what = "";
};

// What kills a robot made near the return places: a room's solids and deadly kinds, made in the
// world as the room places them (their create event picks their sprite), then gone again.
struct Threat {
  const engine::PlacedInstance* placed = nullptr;
  engine::Instance* made = nullptr;
  const DeadlyKind* deadly = nullptr;
  bool solid = false;
};

const DeadlyKind* deadlyEntryOf(engine::World& w, engine::KindId kind) {
  for (const DeadlyKind& d : deadlyKinds(w).inOrder())
    if (w.kinds().isA(kind, d.kind)) return &d;
  return nullptr;
}

bool near(const engine::PlacedInstance& p, const std::vector<ReturnPlace>& places) {
  double reach = kReach;
  for (const std::optional<double>& s : {p.xscale, p.yscale})
    if (s && std::isfinite(*s)) reach = std::max(reach, kReach * std::fabs(*s));
  return std::any_of(places.begin(), places.end(), [&](const ReturnPlace& r) {
    return std::fabs(p.x - r.x) <= reach && std::fabs(p.y - r.y) <= reach;
  });
}

engine::Instance* makeAsPlaced(engine::World& w, const engine::PlacedInstance& p) {
  engine::Instance* i = w.create(p.kind, p.x, p.y);
  if (!i) return nullptr;
  if (p.xscale) i->image_xscale = *p.xscale;
  if (p.yscale) i->image_yscale = *p.yscale;
  if (p.angle) i->image_angle = *p.angle;
  if (p.frame) i->image_index = *p.frame;
  // The parameter block may pick the look, and so the mask (a push block's size).
  for (const auto& [field, value] : p.params)
    if (const engine::FieldSpec* f = w.kinds().findField(i->kind(), field);
        f && (f->type == engine::FieldSpec::Type::String) == value.isString())
      f->set(*i, value);
  return i;
}

// Whether the threat's mask shares area with the robot's shape: a solid as it stands, a deadly
// kind in any frame of its picture.
bool overlaps(engine::World& w, Threat& t, const shape::Shape& robot) {
  engine::Instance& i = *t.made;
  if (t.deadly && t.deadly->harmful && !t.deadly->harmful(i)) return false;
  if (t.solid) return shape::shapesMeet(robot, shape::maskShape(w.assets(), i));
  const double frame = i.image_index;
  bool met = false;
  for (int f = 0; f < std::max(1, i.imageNumber()) && !met; ++f) {
    i.image_index = f;
    met = shape::shapesMeet(robot, shape::maskShape(w.assets(), i));
  }
  i.image_index = frame;
  return met;
}

}  // namespace

int checkReturnPlacesClear(engine::World& w, const engine::RoomDef& room) {
  const engine::KindRegistry& k = w.kinds();
  const engine::KindId robot = k.find("oPlayer"), respawn = k.find("Obj_Respawn"),
                       checkpoint = k.find("Obj_CheckPointOff"), solid = k.find("oParSolid");
  std::vector<ReturnPlace> places;
  for (const engine::PlacedInstance& p : room.instances) {
    const engine::KindId kind = k.find(p.kind);
    if (kind == engine::kNoKind) continue;
    if (k.isA(kind, robot)) {
      places.push_back({&p, p.x, p.y, "the robot starts at"});
    } else if (k.isA(kind, respawn)) {
      places.push_back({&p, p.x, p.y, "the robot comes back at"});
    } else if (k.isA(kind, checkpoint)) {
      places.push_back({&p, p.x + Obj_CheckPointOff::kCellCentre, p.y + Obj_CheckPointOff::kCellCentre,
                        "once it is passed, the robot comes back at"});
    }
  }
  if (places.empty()) return 0;

  const std::vector<engine::Instance*> before = w.instances();
  const std::set<engine::Instance*> had(before.begin(), before.end());
  std::vector<Threat> threats;
  for (const engine::PlacedInstance& p : room.instances) {
    const engine::KindId kind = k.find(p.kind);
    if (kind == engine::kNoKind) continue;
    const DeadlyKind* deadly = deadlyEntryOf(w, kind);
    const bool isSolid = solid != engine::kNoKind && k.isA(kind, solid);
    if ((!deadly && !isSolid) || !near(p, places)) continue;
    if (engine::Instance* made = makeAsPlaced(w, p)) threats.push_back({&p, made, deadly, isSolid});
  }

  // The robot's shape: its mask, without the robot (whose create event makes a camera and more).
  engine::Instance body;
  body.mask_index = w.assets().sprite(kRobotMask);
  int problems = 0;
  for (const ReturnPlace& r : places) {
    const shape::Shape robotShape = shape::maskShape(w.assets(), body, r.x, r.y);
    for (Threat& t : threats) {
      if (!t.made->alive() || !overlaps(w, t, robotShape)) continue;
      ++problems;
      say(w, room, named(*r.placed),
          std::string(r.what) + " " + at(r.x, r.y) + ", inside " + named(*t.placed) +
              (t.solid ? ", a solid: it is crushed there at once" : ", which kills it there at once") +
              "; move it into open space");
      break;
    }
  }
  // Everything made here goes again, with whatever it made itself.
  for (engine::Instance* i : w.instances())
    if (!had.count(i)) w.destroy(i);
  return problems;
}

int checkLevelRoomHolds(engine::World& w, const engine::RoomDef& room) {
  if (!parseLevelRoomName(room.name)) return 0;
  const engine::KindRegistry& k = w.kinds();
  const engine::KindId robot = k.find("oPlayer"), respawn = k.find("Obj_Respawn"), door = k.find("Obj_Door");
  int problems = 0;
  const engine::PlacedInstance* firstRobot = nullptr;
  bool hasDoor = false, hasRespawn = false;
  const double width = room.width, height = room.height;
  for (const engine::PlacedInstance& p : room.instances) {
    const engine::KindId kind = k.find(p.kind);
    if (kind != engine::kNoKind && k.isA(kind, door)) hasDoor = true;
    if (kind != engine::kNoKind && k.isA(kind, respawn)) hasRespawn = true;
    if (kind != engine::kNoKind && k.isA(kind, robot)) {
      if (firstRobot) {
        ++problems;
        say(w, room, named(p), "a second robot: a level room places one (" + firstRobot->label + ")");
      } else {
        firstRobot = &p;
      }
    }
    if (!(p.x >= -width && p.x <= 2 * width && p.y >= -height && p.y <= 2 * height)) {
      ++problems;
      say(w, room, named(p),
          "placed at " + at(p.x, p.y) + ", further outside the room (" + engine::numToText(width) + " x " +
              engine::numToText(height) + ") than its own size");
    }
  }
  auto missing = [&](bool has, const char* what) {
    if (has) return;
    ++problems;
    say(w, room, "the level room", std::string("has no ") + what);
  };
  missing(hasDoor, "door (Obj_Door) to leave it by");
  missing(firstRobot != nullptr, "robot (oPlayer)");
  missing(hasRespawn, "respawn point (Obj_Respawn)");
  return problems;
}

void addRoomChecks(engine::World& world) {
  engine::rooms::addRoomCheck(world, checkReturnPlacesClear);
  engine::rooms::addRoomCheck(world, checkLevelRoomHolds);
}

}  // namespace quorvel
