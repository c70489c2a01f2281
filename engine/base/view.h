#pragma once
// Views: the part of a room shown and where it lands in the port. The definition is read with
// the room; the view itself is what the world moves while the room runs and what the renderer
// and the mouse mapping use.
#include <string>

#include "engine/base/ids.h"  // KindId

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

// The view as it stands while the room runs.
struct View {
  bool enabled = false;
  double x = 0, y = 0, w = 1280, h = 720;
  double portX = 0, portY = 0, portW = 1280, portH = 720;
  double angle = 0;
  KindId follow = -1;
  double hborder = 0, vborder = 0, hspeedMax = -1, vspeedMax = -1;
};

// What a room shows behind everything it draws: a vertical gradient over the view and one row of
// far shapes that scroll slower than the view, so the play layer stands out in front. Off by
// default (the room's background colour alone); a room's code turns it on for its visit.
struct Backdrop {
  bool on = false;
  int top = 0, bottom = 0;  // the gradient's colours at the view's top and bottom edges
  int far = 0;              // the far shapes' colour
  double parallax = 0.2;    // the share of the view's motion the far shapes follow
  double rise = 0.45;       // the far shapes' tallest, as a share of the view's height
  int style = 0;            // the far shapes: 0 towers, 1 hills, 2 pipes and tanks
  int seed = 0;             // varies the shapes' sizes
};

}  // namespace engine
