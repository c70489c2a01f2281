#pragma once
// Room definitions: what a room is before it is entered.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/instance.h"  // KindId
#include "engine/core/value.h"

namespace engine {

struct ViewDef {
  bool enabled = false;
  double x = 0, y = 0, w = 1280, h = 720;            // the part of the room shown
  double portX = 0, portY = 0, portW = 1280, portH = 720;  // where it lands in the 1280x720 port
  double angle = 0;
  std::string follow;         // kind name the view keeps in sight ("" for none)
  double hborder = 0, vborder = 0;
  double hspeedMax = -1, vspeedMax = -1;  // -1: jump at once
};

struct PlacedInstance {
  std::string kind;
  double x = 0, y = 0;
  // Set before the create event, like the placement itself.
  std::optional<double> depth, xscale, yscale, angle, frame;
  // The parameter block: applied in order after every placed instance's create event.
  std::vector<std::pair<std::string, Value>> params;
  std::string label;  // where it came from, for messages ("object 12")
};

struct RoomDef {
  std::string name;
  int width = 1280, height = 720;
  double speed = 30;
  bool persistent = false;
  int background = 0;  // colour, blue in the high byte
  ViewDef view;
  std::vector<PlacedInstance> instances;
  std::string source;  // file it was loaded from, for messages
};

// The view as it stands while the room runs.
struct View {
  bool enabled = false;
  double x = 0, y = 0, w = 1280, h = 720;
  double portX = 0, portY = 0, portW = 1280, portH = 720;
  double angle = 0;
  KindId follow = -1;
  double hborder = 0, vborder = 0, hspeedMax = -1, vspeedMax = -1;
};

}  // namespace engine
