#pragma once
// Room definitions: what a room is before it is entered. The view types are in
// engine/base/view.h, below the world, for the renderer and the input to use.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/value.h"
#include "engine/base/view.h"

namespace engine {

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

}  // namespace engine
