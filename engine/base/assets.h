#pragma once
// Assets by name: sprite and sound declarations. The sprite bank (gfx) fills this from the
// manifest; collision reads the masks from it; rooms and code look assets up by name.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using SpriteId = int;  // -1: none
using SoundId = int;   // -1: none
inline constexpr SpriteId kNoSprite = -1;
inline constexpr SoundId kNoSound = -1;

// A box in sprite-local pixels (before the origin is taken off), inclusive edges.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};

enum class MaskShape {
  Box,       // the mask box
  None,      // the sprite collides with nothing
  Triangle,  // a right triangle filling half of the mask box (slopes); see `slope`
  Disc,      // the ellipse inscribed in the mask box
};

// Which corner holds the triangle's right angle: the solid half of the box.
enum class SlopeCorner { BottomLeft, BottomRight, TopLeft, TopRight };

struct SpriteDef {
  std::string name;
  int frames = 1;
  int width = 1, height = 1;
  double xorig = 0, yorig = 0;
  MaskShape mask = MaskShape::Box;
  SlopeCorner slope = SlopeCorner::BottomRight;
  PixelBox box;                     // the mask box; empty() means the whole sprite
  std::vector<PixelBox> frameBoxes;  // per-frame boxes when frames differ (an empty box: no mask)
  std::string shape = "box";         // placeholder drawing hint: box, triangle, disc, outline
  int colour = -1;                   // placeholder colour (red in the low byte); -1: one from the name
  // Per frame, the placeholder colour of that frame (-1: the sprite's, darkened frame by frame):
  // frames that stand for different things (the medals) differ in hue, not only in shade.
  std::vector<int> frameColours;
  std::string file;                  // optional art, relative to content/sprites
  // The art's pixels per declared pixel: art drawn finer than the sprite's size (say glyphs at 4x,
  // so text reads evenly at any scale) is kept at that detail and drawn smoothly at the declared size.
  int artScale = 1;
  // The art is a picture outside the content, read while the game runs (a downloaded preview):
  // `file` is that path as it stands, and the sprite may be removed again.
  bool externalFile = false;
  double speed = 1;                  // default frames advanced per game frame

  // The mask box of a frame, in sprite-local pixels.
  PixelBox maskBox(int frame) const;
};

struct SoundDef {
  std::string name;
  std::string file;        // optional, relative to content/sounds
  int lengthFrames = 15;   // nominal length for the silent backends
  bool music = false;
};

class Assets {
 public:
  SpriteId addSprite(SpriteDef def);  // replaces a sprite of the same name
  SoundId addSound(SoundDef def);
  // Takes a sprite away: its name and id find nothing from then on (ids are not reused).
  // Answers false when there was no such sprite.
  bool removeSprite(SpriteId id);
  SpriteId sprite(std::string_view name) const;
  SoundId sound(std::string_view name) const;
  const SpriteDef* spriteDef(SpriteId id) const;
  SpriteDef* spriteDefMut(SpriteId id);
  const SoundDef* soundDef(SoundId id) const;
  const std::string& spriteName(SpriteId id) const;
  const std::string& soundName(SoundId id) const;
  std::size_t spriteCount() const { return sprites_.size(); }
  std::size_t soundCount() const { return sounds_.size(); }

 private:
  std::vector<SpriteDef> sprites_;
  std::vector<bool> spriteRemoved_;  // by id
  std::vector<SoundDef> sounds_;
  std::unordered_map<std::string, SpriteId> spriteByName_;
  std::unordered_map<std::string, SoundId> soundByName_;
};

}  // namespace engine
