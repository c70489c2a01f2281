#pragma once
// The static terrain: the solid family and its plain kinds, slopes, rails and the one-way
// platform. Their meaning lies in which collision tests name them; only the one-way platform
// runs code of its own.
#include <optional>

#include "engine/core/world.h"

namespace quorvel {

// The parent of every solid: every test for a solid at some place names this family.
class oParSolid : public engine::Instance {};

// Terrain whose only behaviour is to show its sprite (the kind's own look).
template <class Base>
class TerrainPiece : public Base {
 protected:
  void takeSprite(const char* name) { this->sprite_index = this->world().assets().sprite(name); }
};

// A plain block's picture shows a lit rim on each side that no solid covers: its frame is the set
// of open sides (1 top, 2 right, 4 bottom, 8 left), found once the room's pieces all stand. Only
// the picture depends on it.
int openSides(engine::World& w, const engine::Instance& block);

// The plain block: the walker's only ground and wall, where bouncing particles turn back and
// arrows stick.
class oBlock : public TerrainPiece<oParSolid> {
 public:
  void onCreate() override { takeSprite("sBlock"), image_speed = 0; }
  void onRoomStart() override { image_index = openSides(world(), *this); }
};

// A solid that rays pass.
class oBlockTransparent : public TerrainPiece<oParSolid> {
 public:
  void onCreate() override { takeSprite("sBlockTransparent"); }
};

// A plain block that the culling never leaves inactive.
class oBlockNoDeactivation : public TerrainPiece<oParSolid> {
 public:
  void onCreate() override { takeSprite("sBlockNoDeactivation"), image_speed = 0; }
  void onRoomStart() override { image_index = openSides(world(), *this); }
};

// The two slope pieces, climbed by the movers' one-pixel step rule: oSlopeR rises to the right,
// oSlopeL to the left.
class oSlopeR : public TerrainPiece<oParSolid> {
 public:
  void onCreate() override { takeSprite("sSlopeR"); }
};
class oSlopeL : public TerrainPiece<oParSolid> {
 public:
  void onCreate() override { takeSprite("sSlopeL"); }
};

// The rail family: the pieces along which movers run. Not a solid.
class oParRail : public TerrainPiece<engine::Instance> {
 public:
  void onCreate() override { takeSprite("sRail"); }
};

// The one-way platform: solid from one side only. Its step switches its collision shape on and
// off from where the robot's box lies, by its rotation (0 solid from above, 180 from below,
// 90 from the left, 270 from the right). It draws itself, stepping through the frames of its
// sprite up to its own frame index and restarting at 0.
// A robot that overlaps it when it first meets that robot (placed inside it at the room's start,
// or respawned inside it) finds it passable until the robot has wholly left its box: a solid
// platform round a new robot would crush it at once. It looks at the robot from its creation and
// from its begin step on, so a new robot never sees it solid.
class Obj_PlataformaAtravesable : public oParSolid {
 public:
  enum Timer { kFrameTimer = 0 };  // the picture's next frame
  double SubImage = 0;

  void onCreate() override;
  void onTimer(int n) override;
  void onBeginStep() override;
  void onStep() override;
  void onDraw() override;

  bool solid() const { return mask_index != engine::kNoSprite; }
  void setSolid(bool on);
  // The box of its shape as placed, whether the shape is on or off now.
  engine::BBox shapeBox();

 private:
  engine::SpriteId platformSprite() const;
  // Meets the living robot: one not met before that lies inside its box is spared. Answers
  // whether the robot is spared now (the platform then stays passable).
  bool spareNewRobotInside();

  engine::InstanceId metRobot_ = engine::kNoone;     // the last robot it looked at
  engine::InstanceId sparedRobot_ = engine::kNoone;  // the robot it lets out, until it has left
  std::optional<engine::BBox> cachedBox_;
  double cachedX_ = 0, cachedY_ = 0, cachedAngle_ = 0;
};

// Registers the terrain kinds (parents first).
void registerTerrain(engine::World& world);

}  // namespace quorvel
