/*
 * Paints a named sprite's frame by running an ordered chain of name tests, the first match
 * choosing a look and painting it on the caller's canvas. Nothing is kept between calls: the
 * picture depends on the name, the frame number, the frame count and the canvas size, and speckles
 * come from a fixed hash, so repeated runs give the same pixels. Looks are built back to front,
 * since a later shape overwrites an earlier one, and most finish with the outline, which needs the
 * silhouette complete. A true result means the name had art, and false leaves the canvas
 * untouched. Many looks use literal coordinates, so a sprite's declared size must fit the numbers
 * in its branch.
 */
#pragma once
// The pictures of the game's sprites, drawn in code from the shared palette: one function per
// look, chosen by sprite name, each drawing one frame at the sprite's declared size. Sprites left
// out (kPlaceholderSprites) keep the generated placeholder on purpose.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/assets.h"
#include "tools/art/canvas.h"

namespace quorvel::art {

// The sprites that have no art, and why: they are never drawn in play.
struct Placeholder {
  const char* name;
  const char* why;
};
// drawFrame does not read this table. The demo names simply match none of its tests, while the
// mask needs its own exclusion there because it shares the characters' prefix. A sprite added here
// must therefore also miss every test in drawFrame.
inline constexpr Placeholder kPlaceholderSprites[] = {
    {"sPlayerMask", "the robot's collision mask, never drawn"},
    {"sDemoBlock", "the engine's demonstration room only"},
    {"sDemoSpinner", "the engine's demonstration room only"},
    {"sDemoMover", "the engine's demonstration room only"},
};
// The fonts have art of their own (make_font_art), which this tool leaves alone.
inline bool isFont(std::string_view name) { return name.starts_with("Spr_Font_"); }

namespace detail {

// Gives a repeatable pseudo-random number for a position, used instead of a random generator so
// that speckles, grass and confetti stay put between runs. Callers pass different seeds (5, 7, 11,
// 19, 23) so that their patterns do not line up.
inline std::uint32_t hash2(int x, int y, std::uint32_t seed = 0) {
  // The casts come before the products so that the arithmetic wraps modulo 2^32. The same products
  // in signed int could overflow, which is undefined.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  // Folding the high bits down matters because callers take small remainders such as % 3 and % 23
  // straight from the result.
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// ------------------------------------------------------------------ characters

enum class Pose { Idle, Run, JumpUp, JumpMid, JumpDown, Slide };

// A robot of the ramp, facing right: a rounded body with an antenna, a dark face plate and one
// eye, two feet. Each pose keeps the feet on the frame's bottom row where the pose stands.
inline void robot(Canvas& c, const Ramp& body, Pose pose, int f) {
  const int H = c.height();
  // Inclusive pixel bounds: 3 to 12 is ten columns and 3 to 11 is nine rows. Idle and Run adjust
  // these standing values, while the jumps and the slide replace them outright.
  int x0 = 3, x1 = 12, y0 = 3, y1 = 11;  // the body
  // The eye's top left pixel; the open eye is a 2 by 2 block from here.
  int eyeX = 9, eyeY = 6;
  bool blink = false;
  // The lean is how far the antenna's tip sits sideways from its base. The robot faces right, so a
  // negative lean trails behind it.
  double antennaX = 5, antennaLean = 0;
  // A foot is three columns wide starting at x, and covers rows y0 to y1 inclusive.
  struct Foot {
    int x, y0, y1;
  };
  Foot a{4, 12, 14}, b{9, 12, 14};
  switch (pose) {
    case Pose::Idle: {
      // Frames 1 and 2 lower the top of the body and the eye by one row while y1 stays, so the
      // body squashes from nine rows to eight and the feet do not move. Frame 3 stands at full
      // height and blinks.
      const int bob = f == 1 || f == 2 ? 1 : 0;
      y0 += bob;
      eyeY += bob;
      blink = f == 3;
      break;
    }
    case Pose::Run: {
      // Six frames make one stride, 60 degrees each, so frame 6 would repeat frame 0.
      const double ph = f * 2 * M_PI / 6;
      // The stride offset is added to one foot and taken from the other. Frame 1 gives
      // lround(1.73) = 2, putting the feet at columns 6 and 7 as they pass; frame 4 gives -2,
      // putting them at 2 and 11, the widest step.
      const int da = static_cast<int>(std::lround(2 * std::sin(ph)));
      // At whole frames the cosine is 1, 0.5, -0.5, -1, -0.5, 0.5, so with a threshold of 0.3
      // exactly one foot is lifted in each. Lifting takes the foot's bottom row away (14 becomes
      // 13) and leaves its top attached to the body.
      const int liftA = std::cos(ph) > 0.3 ? 1 : 0, liftB = std::cos(ph) < -0.3 ? 1 : 0;
      a = {4 + da, 12, 14 - liftA};
      b = {9 - da, 12, 14 - liftB};
      const int bob = liftA || liftB ? 0 : 1;
      y0 += bob;
      y1 += bob > 0 ? 0 : 0;
      eyeY += bob;
      antennaLean = -1.5;
      eyeX = 10;
      x0 = 4, x1 = 13;
      antennaX = 6;
      break;
    }
    case Pose::JumpUp:
      // Rising stretches the body to eight columns by ten rows. Rows and feet are set together in
      // each jump pose, because the feet must start on the row just under y1 (12, then 13) or a
      // gap would show.
      x0 = 3, x1 = 10, y0 = 3, y1 = 12, eyeX = 7, eyeY = 5, antennaX = 5, antennaLean = -0.5;
      // The legs are three rows long in the first frame, as if pushing off, and one row shorter
      // afterwards.
      a = {3, 13, f == 0 ? 15 : 14}, b = {8, 13, f == 0 ? 15 : 14};
      break;
    case Pose::JumpMid:
      // At the top of the jump the body flattens to twelve columns by six rows, with two-row feet
      // tucked under it.
      x0 = 3, x1 = 14, y0 = 3, y1 = 8, eyeX = 11, eyeY = 4, antennaX = 6, antennaLean = -1;
      a = {4, 9, 10}, b = {11, 9, 10};
      break;
    case Pose::JumpDown:
      // Falling uses the rising body one row lower at the top, with the antenna thrown forward and
      // the legs one row longer than on the way up.
      x0 = 3, x1 = 10, y0 = 4, y1 = 12, eyeX = 7, eyeY = 6, antennaX = 5, antennaLean = 1.5;
      a = {3, 13, f == 0 ? 16 : 15}, b = {8, 13, f == 0 ? 16 : 15};
      break;
    case Pose::Slide:
      // The body is pushed left to columns 2 to 8 so that the hand and the sparks fit to its
      // right.
      x0 = 2, x1 = 8, y0 = 3, y1 = 13, eyeX = 6, eyeY = 6, antennaX = 4, antennaLean = -1;
      a = {2, 14, 16}, b = {5, 14, 15};
      break;
  }
  (void)H;
  // The tip stands 2.5 above the body's top row, which floors to row 0 when y0 is 3 and to row 1
  // when it is 4. A body starting above row 3 would push the tip off the canvas.
  const double ay = y0 - 2.5;
  // Drawn before the body, which then covers the antenna's lower end and hides the join.
  c.fill(line(antennaX + 0.5, y0 + 0.5, antennaX + 0.5 + antennaLean, ay + 0.5, 1.2), body.dark);
  // Only T5N's antenna carries its own light; the other characters' is their light shade.
  c.px(static_cast<int>(std::floor(antennaX + antennaLean)), static_cast<int>(std::floor(ay)), body.mid == kRobot.mid ? kRobotTip : body.light);
  for (const Foot& ft : {a, b}) c.part(rect(ft.x, ft.y0, ft.x + 2, ft.y1), kRobotLegs);
  c.part(roundRect(x0, y0, x1, y1, 2), body);
  // The face plate and the eye.
  c.fill(roundRect(eyeX - 2, eyeY - 1, std::min(x1 - 1, eyeX + 2), eyeY + 1, 1), kVisor);
  // A blink leaves just the lower row of the eye white and has no pupil.
  if (blink) {
    c.fill(rect(eyeX, eyeY + 1, eyeX + 1, eyeY + 1), kWhite);
  } else {
    c.fill(rect(eyeX, eyeY, eyeX + 1, eyeY + 1), kWhite);
    // Placing the pupil in the lower right corner makes the eye look the way the robot faces.
    c.px(eyeX + 1, eyeY + 1, kPupil);
  }
  if (pose == Pose::Slide) {
    // A hand against the wall and the sparks of the slide.
    c.part(rect(x1 + 1, 7, x1 + 2, 8), body);
    // The sparks are inked before the outline is made, so it edges them like the rest of the
    // silhouette.
    c.px(10, 15, 0xFFFFE47Au);
    c.px(9, 16, 0xFFFFC060u);
  }
  // Must stay last, since it edges whatever is inked when it runs. The edge takes pixels outside
  // the body, so each pose needs a clear pixel round it wherever an edge should show.
  c.outline();
}

// ------------------------------------------------------------------ terrain

// A block's rock: the ground ramp with a speckle and faint strata, the same in every block so
// that walls read as one mass.
inline void rock(Canvas& c, const Shape& inside) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // Tests the pixel's centre, as Canvas::fill does, so the rock and shapes filled over it
      // agree about which pixels are inside.
      if (!inside(x + 0.5, y + 0.5)) continue;
      const std::uint32_t h = hash2(x, y, 7);
      Px p = kGround.mid;
      // The strata repeat every 11 rows and step up three rows for each 8 columns: columns 0 to 7
      // have them at rows 0, 11 and 22, columns 8 to 15 at 8, 19 and 30. The hash drops about a
      // third of their pixels, which then go on to the speckle tests below, so the lines look
      // broken.
      if ((y + (x / 8) * 3) % 11 == 0 && h % 3 != 0) p = kGround.dark;
      else if (h % 23 == 0) p = kGround.light;
      else if (h % 17 == 0) p = kGround.dark;
      c.px(x, y, p);
    }
}

// A plain block, frame = which sides are open (1 top, 2 right, 4 bottom, 8 left): each open
// side has a lit rim, the top the brightest, as light falls from above.
inline void block(Canvas& c, int f) {
  // The frame number is a set of bits, so the edges combine: 0 is bare rock, 9 is open at the top
  // and left, 15 is open all round. Later edges overwrite earlier ones at the corners.
  const int W = c.width(), H = c.height();
  rock(c, rect(0, 0, W - 1, H - 1));
  // The left rim is laid two columns wide in the shade, then its outer column is repainted
  // brighter.
  if (f & 8) c.fill(rect(0, 0, 1, H - 1), kGroundRimShade), c.fill(rect(0, 0, 0, H - 1), kGroundRim);
  if (f & 2) c.fill(rect(W - 2, 0, W - 1, H - 1), kGroundRimShade);
  // The underside gets a dark row with a single shaded row below it, weaker than the top since the
  // light comes from above.
  if (f & 4) c.fill(rect(0, H - 2, W - 1, H - 1), kGround.dark), c.fill(rect(0, H - 1, W - 1, H - 1), kGroundRimShade);
  // Done after the other sides so that the bright top edge wins the corners. With 9, pixel (0, 0)
  // goes from the left rim's colour to the top highlight.
  if (f & 1) {
    c.fill(rect(0, 0, W - 1, 2), kGroundRim);
    c.fill(rect(0, 0, W - 1, 0), kGroundRimHi);
    // About a third of the pixels in row 3 are shaded, which frays the rim's lower edge so it does
    // not end in a hard line.
    for (int x = 0; x < W; ++x)
      if (hash2(x, 3, 11) % 3 == 0) c.px(x, 3, kGroundRimShade);
  }
}

// A slope: rock under the diagonal, its face lit.
inline void slope(Canvas& c, bool risesRight) {
  const int W = c.width(), H = c.height();
  // Works in fractions of the width and height. A slope rising right is solid where the two
  // fractions add up to at least 1, so its right column is nearly full and its left column nearly
  // empty; the other slope mirrors the x fraction.
  auto under = [=](double x, double y) {
    const double u = x / W, v = y / H;
    return risesRight ? u + v >= 1.0 : (1 - u) + v >= 1.0;
  };
  rock(c, under);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (!under(px, py)) continue;
      // The depth of the pixel below the sloping face, measured at right angles to it. It holds
      // for a square tile, since it uses the width alone. In a 32 pixel tile, pixel (16, 16) is
      // (16.5 + 16.5 - 32) / 1.414 = 0.71 deep and gets the highlight, while (17, 16) is 1.41 deep
      // and gets the plain rim.
      const double d = risesRight ? (px + py - W) / std::sqrt(2.0) : (py - px) / std::sqrt(2.0);
      if (d < 1.0) c.px(x, y, kGroundRimHi);
      else if (d < 2.6) c.px(x, y, kGroundRim);
      else if (d < 3.4 && hash2(x, y, 5) % 2) c.px(x, y, kGroundRimShade);
    }
}

// The one-way platform: a thin lit plank with open struts and chevrons rising through the gap
// below it, so that it says "up through me".
inline void oneWay(Canvas& c, int f) {
  // The whole strip is the solid part: a lit plank with up-chevrons along its face, so that it
  // says "up through me"; the chevrons step along from frame to frame.
  const int W = c.width(), H = c.height();
  c.fill(rect(0, 0, W - 1, H - 1), kPale.dark);
  c.fill(rect(0, 0, W - 1, 1), kPale.light);
  c.fill(rect(0, H - 1, W - 1, H - 1), kSteel.dark);
  // Four chevrons at a pitch of 8 fill a 32 pixel strip. The brighter one is the k for which k + f
  // divides by 4: the first in frame 0, the fourth in frame 1, the third in frame 2.
  for (int k = 0; k < 4; ++k) {
    // Odd frames set the chevrons one row lower, which makes them bob.
    const double cx = 4 + k * 8 + (f % 2) * 0.0, top = 2.5 + (f % 2);
    // Cutting a narrower triangle out of a wider one leaves just the two arms, and the plank shows
    // through between them.
    c.fill(minus(poly({{cx - 3, top + 3.5}, {cx, top}, {cx + 3, top + 3.5}}), poly({{cx - 1.6, top + 4}, {cx, top + 2}, {cx + 1.6, top + 4}})),
           (k + f) % 4 == 0 ? kPale.light : kPale.mid);
  }
}

// Draws a block arrow that reaches s from the centre in its pointing direction and s behind it.
// The shaft is half as thick as the head. Directions run from 0 to 3.
inline void arrowGlyph(Canvas& c, double cx, double cy, double s, int dir, Px col) {
  // dir: 0 right, 1 down, 2 left, 3 up
  std::vector<std::pair<double, double>> p = {{s, 0}, {0, -s}, {0, -s / 2}, {-s, -s / 2}, {-s, s / 2}, {0, s / 2}, {0, s}};
  // The points are defined for an arrow to the right, then turned and moved in place.
  for (auto& [x, y] : p) {
    double nx = x, ny = y;
    // Each pass is a quarter turn clockwise on screen, because y grows downwards: the tip (s, 0)
    // becomes (0, s), pointing down, and after a second pass (-s, 0), pointing left.
    for (int k = 0; k < dir; ++k) {
      const double t = nx;
      nx = -ny;
      ny = t;
    }
    x = cx + nx;
    y = cy + ny;
  }
  c.fill(poly(p), col);
}

// A moving platform: a steel slab with rivets and its direction lit on it.
inline void mover(Canvas& c, int f, int dir, bool wheels, bool hub) {
  const int W = c.width(), H = c.height();
  c.part(rect(0, 0, W - 1, H - 1), kSteel);
  c.fill(rect(1, 1, W - 2, 1), kPale.light);
  for (int x : {3, W - 4}) c.px(x, H / 2, kSteel.dark), c.px(x, H / 2 - 1, kSteel.light);
  // A negative direction means no arrows; the rail and circle movers pass -1 and show wheels or a
  // hub instead.
  if (dir >= 0)
    for (int k = 0; k < 3; ++k) {
      // One of the three arrows is bright at a time, moving on by one each frame and starting
      // again after three.
      const bool lit = (f % 3) == k;
      const double cx = dir == 0 || dir == 2 ? W / 2.0 - 12 + k * 12 : W / 2.0 - 12 + k * 12;
      arrowGlyph(c, cx, H / 2.0, 4, dir, lit ? kPale.light : kPale.dark);
    }
  if (wheels)
    for (int x : {10, W - 11}) c.fill(disc(x + 0.5, H - 2.5, 2.5), kSteel.dark), c.px(x, H - 3, kSteel.light);
  if (hub) c.fill(disc(W / 2.0, H / 2.0, 3), kSteel.dark), c.px(W / 2, H / 2 - 1, kSteel.light);
  // The slab fills the whole canvas, so no clear pixels are left for Canvas::outline to colour.
  // The edge is painted over the outermost pixels instead, last of all, and so also trims the
  // wheels.
  c.fill(rect(0, 0, W - 1, 0), kOutline);
  c.fill(rect(0, H - 1, W - 1, H - 1), kOutline);
  c.fill(rect(0, 0, 0, H - 1), kOutline);
  c.fill(rect(W - 1, 0, W - 1, H - 1), kOutline);
}

inline void crate(Canvas& c, const Ramp& r, int f) {
  const int W = c.width(), H = c.height();
  // Inset by one pixel on each side to leave room for the outline.
  c.part(rect(1, 1, W - 2, H - 2), r);
  // The plank thickness follows the crate's size but stays at 2 or more, so that small crates keep
  // readable boards: 3.2 for a width of 32, and 2 rather than 1.6 for a width of 16.
  const double t = std::max(2.0, W / 10.0);
  c.fill(rect(1, 1, W - 2, t), r.dark);
  c.fill(rect(1, H - 1 - t, W - 2, H - 2), r.dark);
  c.fill(line(t + 1, t + 1, W - t - 2, H - t - 2, t * 0.8), r.dark);
  c.fill(line(W - t - 2, t + 1, t + 1, H - t - 2, t * 0.8), r.dark);
  // The top board has just painted over the lit rim, so the highlight is put back after it.
  c.fill(rect(1, 1, W - 2, 1), r.light);
  (void)f;
  c.outline();
}

// Levels add up: each keeps the cracks of the level before and adds two more lines. Level 0 draws
// nothing, and anything above 3 looks like 3. The lines are placed as fractions of the size and
// mostly meet near the middle, so they read as one fracture.
inline void cracks(Canvas& c, int level, Px col) {
  const int W = c.width(), H = c.height();
  if (level >= 1) c.fill(line(W * 0.3, 2, W * 0.45, H * 0.5, 1.2), col), c.fill(line(W * 0.45, H * 0.5, W * 0.35, H - 3, 1.2), col);
  if (level >= 2) c.fill(line(W * 0.45, H * 0.5, W - 3, H * 0.4, 1.2), col), c.fill(line(W * 0.7, 3, W * 0.65, H * 0.42, 1.2), col);
  if (level >= 3) c.fill(line(3, H * 0.7, W * 0.4, H * 0.62, 1.2), col), c.fill(line(W * 0.6, H - 3, W * 0.55, H * 0.45, 1.2), col);
}

// ------------------------------------------------------------------ danger

inline void spikes(Canvas& c, int height) {
  const int W = c.width(), H = c.height();
  // Zero is a normal value, passed for the first frame of the rising spikes, when none show yet.
  if (height <= 0) return;
  // A strip of points on a base half their height, so the strip reads as one deadly edge.
  const int n = W / 8;
  // Integer half of the height, painted first so that the gaps between the points are closed near
  // the bottom. A height of 16 fills the lowest eight rows.
  c.fill(rect(0, H - height / 2, W - 1, H - 1), kDanger.dark);
  for (int k = 0; k < n; ++k) {
    // Points stand 8 pixels apart and are 7 wide, the first running from 0.5 to 7.5 with its apex
    // at 4. Columns left over when the width does not divide by 8 show the base alone.
    const double x0 = k * 8.0 + 0.5, top = H - height + 0.5;
    c.part(poly({{x0, H - 1.0}, {x0 + 3.5, top}, {x0 + 7.0, H - 1.0}}), kDanger);
    c.fill(poly({{x0 + 2.3, top + 3.2}, {x0 + 3.5, top}, {x0 + 4.7, top + 3.2}}), kSpikeTip);
  }
}

inline void lava(Canvas& c, int f) {
  const int H = c.height();
  // The wave swings between 1.4 and 4.6 rows with a period of 16 pixels, so tiles join seamlessly
  // when their width is a multiple of 16. A frame moves it 4 pixels, which brings it back to the
  // start after four frames.
  auto surface = [=](double x) { return 3 + 1.6 * std::sin((x + f * 4) * 2 * M_PI / 16); };
  // The body, the hot band and the bright skin start at the same surface and get thinner, so they
  // must be painted in this order for each to remain visible under the next.
  c.fill([=](double x, double y) { return y >= surface(x); }, kFire.mid);
  c.fill([=](double x, double y) { return y >= surface(x) && y < surface(x) + 2; }, kHeat.mid);
  c.fill([=](double x, double y) { return y >= surface(x) && y < surface(x) + 0.9; }, kHeat.light);
  c.fill([=](double x, double y) { return y > H * 0.6 && std::sin(x * 0.7 + y * 0.3 + f) > 0.6; }, kFire.dark);
  for (int k = 0; k < 3; ++k) {
    // Bubbles climb 5 pixels a frame and return to the bottom after four: the first is at H - 6, H
    // - 11, H - 16, H - 21. The k * 3 puts them at different heights. The remainder of -f is zero
    // or negative, so the outer two drift left by up to 2 while the middle one drifts right.
    const double bx = 5 + k * 10 + (k == 1 ? f : -f) % 3, by = H - 6 - ((f + k * 3) % 4) * 5;
    c.fill(ring(bx, by, 1.0, 2.2), kHeat.mid);
  }
}

inline void saw(Canvas& c) {
  // The blade stops one pixel short of the frame to leave room for the outline.
  const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 1;
  c.part(star(cx, cy, r * 0.74, r, 12, 0), kDanger);
  // The teeth's cutting edges are hot.
  for (int k = 0; k < 12; ++k) {
    // The blade's star has 12 tips and starts at angle 0, so its tips lie at multiples of 30
    // degrees. This step must match that count and start, or the hot spots would slide off the
    // teeth.
    const double a = k * M_PI / 6;
    c.fill(disc(cx + (r - 1.2) * std::cos(a), cy + (r - 1.2) * std::sin(a), 0.9), kSpikeTip);
  }
  c.fill(ring(cx, cy, r * 0.45, r * 0.55), kDanger.dark);
  c.part(disc(cx, cy, r * 0.3), kSteel);
  c.fill(disc(cx, cy, 1.2), kOutline);
  c.outline();
}

inline void flame(Canvas& c, int f, int n) {
  const double cx = c.width() / 2.0, cy = c.height() / 2.0;
  // Runs from 0 in the first frame to 1 in the last. The test avoids dividing by zero for a flame
  // of a single frame.
  const double t = n > 1 ? f / double(n - 1) : 0;
  // The flame shrinks to 65 percent of its starting radius as it burns out.
  const double r = (c.width() / 2.0 - 1) * (1.0 - 0.35 * t);
  // The tip leans to alternate sides from frame to frame, so the flame flickers while it shrinks.
  const double flick = (f % 2) ? 0.6 : -0.6;
  c.fill(poly({{cx - r, cy + r * 0.3}, {cx - r * 0.5, cy - r * 0.6}, {cx + flick, cy - r * 1.05}, {cx + r * 0.5, cy - r * 0.6},
               {cx + r, cy + r * 0.3}, {cx + r * 0.6, cy + r * 0.9}, {cx - r * 0.6, cy + r * 0.9}}),
         kFire.mid);
  c.fill(disc(cx, cy + r * 0.15, r * 0.62), kHeat.mid);
  c.fill(disc(cx, cy + r * 0.25, r * 0.3), kHeat.light);
  // Fading works on the whole canvas, so it comes after the last fill and thins the layers
  // equally. In the last frame an opacity of 255 becomes 153.
  c.fade(1.0 - 0.4 * t);
}

inline void beam(Canvas& c, bool vertical) {
  const int W = c.width(), H = c.height();
  // The beam's thickness: its width when vertical, its height otherwise. Shading changes across
  // this axis alone, so pieces laid end to end along the beam match.
  const double L = vertical ? W : H;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Distance from the beam's middle line, 0 at the centre and 1 at the edge. The outer glow
      // then falls from 0.4 opacity at 0.7 to 0.05 at the edge, so the beam fades out instead of
      // ending sharply.
      const double d = std::fabs((vertical ? x + 0.5 : y + 0.5) - L / 2) / (L / 2);
      Px p;
      if (d < 0.18) p = kHeat.light;
      else if (d < 0.36) p = kDanger.light;
      else if (d < 0.7) p = withAlpha(kDanger.mid, 0.85);
      else p = withAlpha(kDanger.mid, 0.35 * (1 - d) / 0.3 + 0.05);
      c.px(x, y, p);
    }
}

// A turret's housing: a steel box (or round body) with a barrel along +x.
inline void housing(Canvas& c, bool round, double barrelLen, double barrelW, Px lens) {
  const int W = c.width(), H = c.height();
  const double cx = W / 2.0, cy = H / 2.0;
  if (barrelLen > 0) c.part(rect(cx, cy - barrelW / 2, std::min(W - 2.0, cx + barrelLen), cy + barrelW / 2 - 1), kSteel);
  if (round) c.part(disc(cx, cy, std::min(W, H) / 2.0 - 3), kSteel);
  else c.part(roundRect(2, 2, W * 0.66, H - 3, 2), kSteel);
  c.fill(disc(round ? cx : W * 0.36, cy, std::min(W, H) / 7.0), lens);
  c.px(static_cast<int>(round ? cx : W * 0.36) - 1, static_cast<int>(cy) - 1, kWhite);
}

// ------------------------------------------------------------------ creatures

// An eye: white, an iris of the ramp looking along (lookX, lookY), a pupil and a glint.
inline void eye(Canvas& c, double cx, double cy, double r, const Ramp& iris, double lookX = 0.35, double lookY = 0,
                double lid = 0) {
  c.fill(disc(cx, cy, r), kWhite);
  // A full look of 1 moves the iris by half the eye's radius. With a radius of 4 and a look of
  // 0.5, that is one pixel.
  const double ix = cx + lookX * r * 0.5, iy = cy + lookY * r * 0.5;
  // Subtracting everything outside the eyeball is how this draws the overlap of two discs. It
  // keeps an iris that looks far to one side from spilling onto the body.
  c.fill(minus(disc(ix, iy, r * 0.6), [=](double x, double y) { return !disc(cx, cy, r)(x, y); }), iris.mid);
  c.fill(disc(ix, iy, r * 0.3), kPupil);
  c.px(static_cast<int>(ix - r * 0.3), static_cast<int>(iy - r * 0.35), kWhite);
  // The lid is the covered share of the eye's height, counted from the top: with a radius of 10,
  // 0.6 covers down to 2 below the centre. It is half a pixel wider than the eyeball so no white
  // shows at its edge, and comes last so that it hides the pupil and glint too.
  if (lid > 0) c.fill([=](double x, double y) { return disc(cx, cy, r + 0.5)(x, y) && y < cy - r + 2 * r * lid; }, iris.dark);
}

inline void walker(Canvas& c, int f) {
  const int W = c.width(), H = c.height();
  for (int k = 0; k < 3; ++k) {
    // Neighbouring legs swing opposite ways and swap on the next frame, which gives a two-frame
    // walk. They are drawn before the body so that it covers their upper ends.
    const double lx = 6 + k * 5.5, swing = ((f + k) % 2 ? 1.5 : -1.5);
    c.fill(line(lx, H - 7, lx + swing, H - 2, 1.6), kDanger.dark);
  }
  c.part(ellipse(W / 2.0, H - 9.5, W / 2.0 - 2, 7), kDanger);
  c.fill(ellipse(W / 2.0 - 3, H - 13, 3, 1.2), kDanger.light);
  eye(c, W / 2.0 + 4, H - 10, 3.2, kIrisRed, 0.6);
  c.outline();
}

inline void patroller(Canvas& c, int f) {
  const int W = c.width(), H = c.height();
  c.part(roundRect(2, H - 6, W - 3, H - 2, 2), kSteel);
  // The marks are 4 pixels apart and move by half of that on odd frames, so two frames are enough
  // to make the track seem to roll.
  for (int x = 4 + (f % 2) * 2; x < W - 4; x += 4) c.px(x, H - 4, kSteel.dark);
  c.part(roundRect(4, 5, W - 5, H - 7, 3), kFire);
  c.fill(rect(8, 8, W - 6, 12), kVisor);
  // In every fourth frame the red of the eye moves one pixel left, while the white core painted
  // after it stays put, giving a brief sideways glance.
  c.fill(rect(12 + (f % 4 == 3 ? -1 : 0), 9, 15 + (f % 4 == 3 ? -1 : 0), 11), kDanger.light);
  c.fill(rect(13, 10, 14, 10), kWhite);
  c.outline();
}

inline void ghost(Canvas& c, int f) {
  const int W = c.width(), H = c.height();
  // Shifts the ragged hem by one column on odd frames. The finished enemy passes frame 0, so it
  // shows the still version.
  const double wob = (f % 2) ? 1 : 0;
  // The body is a round head joined to a skirt. The skirt's lower edge steps by one pixel every
  // three columns, since the integer division by 3 groups the columns and the remainder by 2
  // alternates them.
  c.fill(both(disc(W / 2.0, H / 2.0 - 1, W / 2.0 - 2), [=](double x, double y) {
           return x > 2 && x < W - 2 && y > H / 2.0 - 1 && y < H - 2 - ((int(x + wob) / 3) % 2);
         }),
         withAlpha(kDanger.light, 0.85));
  c.fill(disc(W / 2.0 - 2.5, H / 2.0 - 1.5, 1.6), kOutline);
  c.fill(disc(W / 2.0 + 2.5, H / 2.0 - 1.5, 1.6), kOutline);
  c.outline(withAlpha(kDanger.dark, 0.9));
}

inline void orb(Canvas& c, const Ramp& r, int f) {
  // Wider orbs keep one clear pixel at the edge. At 6 pixels or less the margin is halved, or too
  // little of the orb would be left.
  const double cx = c.width() / 2.0, cy = c.height() / 2.0, R = c.width() / 2.0 - (c.width() > 6 ? 1 : 0.5);
  // Odd frames shrink the ball and its halo to 90 percent; the highlight keeps its size, so the
  // orb seems to throb.
  const double pulse = (f % 2) ? 0.9 : 1.0;
  // The translucent halo is left out under 8 pixels and the white glint under 6, where they would
  // crowd out the ball itself.
  if (c.width() >= 8) c.fill(disc(cx, cy, R * pulse), withAlpha(r.mid, 0.55));
  c.fill(disc(cx, cy, R * 0.72 * pulse), r.mid);
  c.fill(disc(cx - R * 0.15, cy - R * 0.15, R * 0.38), r.light);
  if (c.width() >= 6) c.px(static_cast<int>(cx - R * 0.3), static_cast<int>(cy - R * 0.3), kWhite);
}

// The style picks the extras: 0 hair, 1 and 4 wings, 3 a horn, and 2 the bare body.
inline void buddy(Canvas& c, const Ramp& r, int f, int style) {
  const int W = c.width();
  const double bob = (f == 1 || f == 2) ? 1 : 0;
  // The body's centre, 6 at rest and 7 when bobbing. The hair, horn, wings and eye are placed from
  // it, so they move together.
  const double cy = 6.5 + bob - 0.5;
  // Wings go in before the body, which covers their inner ends. They rise one pixel on odd frames.
  if (style == 1 || style == 4) {  // wings
    c.fill(ellipse(3, cy - 2 - (f % 2), 2, 1.5), withAlpha(0xFFE8ECF4u, 0.8));
    c.fill(ellipse(W - 3, cy - 2 - (f % 2), 2, 1.5), withAlpha(0xFFE8ECF4u, 0.8));
  }
  c.part(disc(W / 2.0, cy, 4), r);
  if (style == 0) c.fill(poly({{2, cy - 2}, {6, cy - 6}, {10, cy - 2}}), 0xFFE86A2Au);  // the red head's hair
  if (style == 3) c.fill(poly({{7, cy - 3}, {9.5, cy - 6}, {9, cy - 2}}), r.dark);      // a horn
  c.fill(rect(6, static_cast<int>(cy) - 1, 7, static_cast<int>(cy)), kWhite);
  c.px(7, static_cast<int>(cy), kPupil);
  c.outline();
}

// ------------------------------------------------------------------ pick-ups and devices

inline void screw(Canvas& c, int f, int n, int mark) {
  const double cx = c.width() / 2.0, cy = c.height() / 2.0;
  // Half a turn is spread over the n frames, which is enough for a seamless loop because the far
  // side of the coin looks like the near one. The frame count must not be zero.
  const double turn = f * M_PI / n;
  // The cosine gives the apparent width of the turning coin. With 8 frames, frame 2 is 0.71 wide
  // and frame 4 would be 0; the floor of 0.22 keeps a sliver visible edge on.
  const double sx = std::max(0.22, std::fabs(std::cos(turn)));
  const double r = c.width() / 2.0 - 1;
  c.part(ellipse(cx, cy, r * sx, r), kGold);
  // The marks show while the coin is more than half open. With 8 frames, frame 3 is 0.38 wide and
  // is left blank, as the bars would not be readable.
  if (sx > 0.5) {
    // Marks build up with the number: 1 is a bar, 2 adds a crossing bar, 3 adds a white centre. On
    // a frame of even size the half-pixel bounds touch two rows of pixel centres, so the bar is
    // two pixels thick.
    if (mark >= 1) c.fill(rect(cx - r * sx * 0.55, cy - 0.5, cx + r * sx * 0.55 - 1, cy - 0.5), kGold.dark);
    if (mark >= 2) c.fill(rect(cx - 0.5, cy - r * 0.55, cx - 0.5, cy + r * 0.55 - 1), kGold.dark);
    if (mark >= 3) c.px(static_cast<int>(cx), static_cast<int>(cy), kWhite);
  }
  // A glint in the first frame alone, so the coin flashes once per loop.
  if (f == 0) c.px(static_cast<int>(cx - r * sx * 0.5), static_cast<int>(cy - r * 0.5), kWhite);
  c.outline();
}

inline void medal(Canvas& c, int f) {
  // Frames 0 to 2 are the three medals; any later frame leaves the pointer null and means a medal
  // not yet won.
  const Ramp* r = f == 0 ? &kMedalGold : f == 1 ? &kMedalSilver : f == 2 ? &kMedalBronze : nullptr;
  const double cx = c.width() / 2.0;
  // Draws a bare grey ring and returns before the ribbon and the outline, so the empty place stays
  // faint.
  if (!r) {
    c.fill(ring(cx, 9.5, 4.5, 5.5), kCheckOff.dark);
    return;
  }
  // The two ribbons cross on their way down and are painted first, so the disc, whose top is at
  // row 4, covers their ends at row 5.
  c.fill(poly({{cx - 4, 0}, {cx - 1, 0}, {cx + 1, 5}, {cx - 1, 5}}), 0xFF3A6AD0u);
  c.fill(poly({{cx + 4, 0}, {cx + 1, 0}, {cx - 1, 5}, {cx + 1, 5}}), 0xFFD04A4Au);
  c.part(disc(cx, 9.5, 5.5), *r);
  // A turn of minus a quarter circle points the star's first tip straight up.
  c.fill(star(cx, 9.5, 1.2, 2.8, 5, -M_PI / 2), r->light);
  c.outline();
}

// The origin is the gun's top left corner. The shapes reach 11 columns to the right and 6 rows
// down, and the shotgun's stock also sticks out one column to the left. No outline is made here,
// so a caller that wants one adds it.
inline void gunShape(Canvas& c, double ox, double oy, int kind) {
  // 0 machine gun, 1 shotgun, 2 laser; the muzzle to the right.
  if (kind == 0) {
    c.part(rect(ox, oy, ox + 11, oy + 2), kSteel);
    c.part(rect(ox + 2, oy + 3, ox + 4, oy + 6), kSteel);
    c.part(rect(ox + 6, oy + 3, ox + 7, oy + 5), kSteel);
  } else if (kind == 1) {
    // The barrels are two separate parts, so each gets its own light and dark rim and a line shows
    // between them. A single rectangle would look like one thick tube.
    c.part(rect(ox, oy, ox + 11, oy + 1), kSteel);
    c.part(rect(ox, oy + 2, ox + 11, oy + 3), kSteel);
    c.part(rect(ox - 1, oy + 2, ox + 2, oy + 6), kWood);
  } else {
    c.part(roundRect(ox, oy, ox + 9, oy + 3, 1), kSteel);
    c.fill(rect(ox + 10, oy + 1, ox + 11, oy + 2), kDanger.light);
    c.part(rect(ox + 2, oy + 4, ox + 3, oy + 6), kSteel);
  }
}

inline void giveGun(Canvas& c, int f, int kind) {
  const double cx = c.width() / 2.0, cy = c.height() / 2.0;
  c.fill(disc(cx, cy, 10.5), withAlpha(kGold.light, 0.18 + 0.06 * (f % 2)));
  // The inner radius drops from 9.5 to 8.3 over four frames while the outer one stays, so the ring
  // thickens and then snaps back.
  c.fill(ring(cx, cy, 9.5 - (f % 4) * 0.4, 11), withAlpha(kGold.mid, 0.9));
  gunShape(c, cx - 6, cy - 3, kind);
  c.outline();
  // The glint circles the gun at a radius of 7, a quarter turn a frame: right, below, left, above.
  c.px(static_cast<int>(cx + 7 * std::cos(f * M_PI / 2)), static_cast<int>(cy + 7 * std::sin(f * M_PI / 2)), kWhite);
}

inline void checkpoint(Canvas& c, bool on, int f) {
  const int H = c.height();
  c.part(rect(6, H - 4, 17, H - 2), kSteel);
  c.part(rect(10, 4, 12, H - 5), kSteel);
  if (on) {
    // The flag's free corners move in opposite directions: in even frames they lie at rows 6 and
    // 16, in odd frames at 8 and 14, so the end opens and closes as if in the wind.
    const double w = (f % 2) ? 1 : -1;
    c.part(poly({{13, 5}, {27, 7 + w}, {25, 11 + w * 0.5}, {27, 15 - w}, {13, 15}}), kCheckOn);
    c.fill(disc(11.5, 3.5, 3), kCheckOn.light);
    c.px(11, 2, kWhite);
  } else {
    // While off, the flag hangs as a narrow strip beside the pole, so the two states differ in
    // shape as well as in colour.
    c.part(poly({{13, 6}, {17, 7}, {16, 20}, {13, 21}}), kCheckOff);
    c.fill(disc(11.5, 3.5, 2.2), kCheckOff.mid);
  }
  c.outline();
}

inline void door(Canvas& c, int f, bool exit) {
  const int W = c.width(), H = c.height();
  // One helper builds the doorway at any inset: a rectangle from row 14 down, capped by a disc as
  // wide as the rectangle. Calling it with 1 and then with 5 leaves a frame 4 pixels thick round
  // the opening.
  auto arch = [=](double inset) {
    return both(rect(inset, 14, W - 1 - inset, H - 1), disc(W / 2.0, 14.5, W / 2.0 - inset));
  };
  c.part(arch(1), kDoor);
  c.fill(arch(5), exit ? mix(kDoorGlow, kDoor.light, 0.15) : 0xFF140F22u);
  if (exit) {
    for (int k = 0; k < 5; ++k) {
      // The sparks climb 3 pixels a frame. The remainder by 34 sends each back to the bottom, and
      // the 9 between neighbours spreads them over the height.
      const double y = H - 4 - ((k * 9 + f * 3) % 34);
      c.fill(disc(W / 2.0 + ((k % 2) ? 4 : -4), y, 1.4), kWhite);
    }
    // The ring grows by one pixel a frame for four frames and then starts again.
    c.fill(ring(W / 2.0, 16, 6 + (f % 4), 7 + (f % 4)), withAlpha(kDoor.light, 0.8));
  } else {
    c.fill(rect(W / 2.0 - 0.5, 10, W / 2.0 - 0.5, H - 2), kDoor.dark);
    c.px(W / 2 + 3, H / 2 + 6, kDoor.light);
  }
  // The step at the threshold.
  c.fill(rect(0, H - 2, W - 1, H - 1), kDoor.dark);
  c.outline();
}

inline void panel(Canvas& c, int icon) {
  const int W = c.width(), H = c.height();
  c.fill(roundRect(1, 1, W - 2, H - 2, 4), kPanel);
  // The rims are differences of two rounded boxes rather than smaller boxes stacked on top, so the
  // translucent fill in the middle is not painted over. The light rim is two pixels wide and the
  // dark one inside it is one.
  c.fill(minus(roundRect(1, 1, W - 2, H - 2, 4), roundRect(3, 3, W - 4, H - 4, 3)), kPanelEdge);
  c.fill(minus(roundRect(3, 3, W - 4, H - 4, 3), roundRect(4, 4, W - 5, H - 5, 3)), kPanelEdgeDark);
  // The icon keeps a fixed place at the left end however wide the panel is, and the rest of the
  // plate stays empty.
  const double cx = 20, cy = H / 2.0;
  if (icon == 0) {  // deaths: a skull
    c.fill(both(disc(cx, cy - 2, 7), rect(cx - 4, cy + 2, cx + 3, cy + 6)), 0xFFE8E8F0u);
    c.fill(disc(cx - 3, cy - 2, 2), kOutline);
    c.fill(disc(cx + 3, cy - 2, 2), kOutline);
    for (int k = -3; k <= 3; k += 2) c.px(static_cast<int>(cx) + k, static_cast<int>(cy) + 5, kOutline);
  } else if (icon == 1) {  // time: a clock
    c.fill(disc(cx, cy, 10), 0xFFE8E8F0u);
    c.fill(ring(cx, cy, 8.5, 10), kPanelEdge);
    c.fill(line(cx, cy, cx, cy - 7, 2), kOutline);
    c.fill(line(cx, cy, cx + 5, cy, 2), kOutline);
  } else {  // screws
    c.fill(disc(cx, cy, 8), kGold.mid);
    c.fill(ring(cx, cy, 6.5, 8), kGold.dark);
    c.fill(rect(cx - 5, cy - 1, cx + 4, cy), kGold.dark);
    c.px(static_cast<int>(cx) - 4, static_cast<int>(cy) - 5, kWhite);
  }
}

// ------------------------------------------------------------------ the party screens

// A party screen's plate: a filled rounded box with a lit outer rim and a dark inner one, as the
// HUD's panels are drawn, the caption drawn over it in play.
inline void plate(Canvas& c, double x0, double y0, double x1, double y1, double r, Px fill, Px edge, Px edgeDark) {
  c.fill(roundRect(x0, y0, x1, y1, r), fill);
  // Each rim is a rounded box less the same box inset, two pixels and then one, so the fill inside
  // keeps its own opacity. The radius is held at zero or above, because with a small corner the
  // subtraction could make it negative.
  c.fill(minus(roundRect(x0, y0, x1, y1, r), roundRect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, std::max(0.0, r - 1))), edge);
  c.fill(minus(roundRect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, std::max(0.0, r - 1)), roundRect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, std::max(0.0, r - 1))),
         edgeDark);
}

// The colour of each minigame, frame by frame of the title card (TheBoulder 0, BlockCrush 1,
// Coloryze 2, GemFinders 3, GiveMeMyJelly 4, ShyFloor 5, SuicideSquad 6, LaserDanceFloor 7), so
// that a game's toggle and its title card share it.
inline const Ramp& minigameRamp(int card) {
  // The position in this list is the title card's frame number, so reordering it recolours both
  // the cards and the toggles. ShyFloor's tile also takes its colours from here, as number 5.
  static constexpr Ramp kGames[] = {kWood, kIrisRed, kReality, kPortalA, kGold, kPale, kFire, kGravity};
  // The remainder keeps card 8 and above inside the list by starting over at 0. A negative number
  // would still index before it, so cards must be 0 or more. The returned reference stays valid,
  // as the list is static.
  return kGames[card % 8];
}

// These follow the order of the toggle table, not that of the cards: Paint is 0 here while its
// game's card is 2. An icon must not be used as a card number.
enum class GameIcon { Paint, TileFloor, Bomb, Boulder, FallingBlocks, Gem, Jar, Beam };

// A minigame's icon, about 18 x 16 px round (cx, cy), in its full colours.
inline void gameIcon(Canvas& c, GameIcon icon, double cx, double cy, const Ramp& game) {
  // The icons have no outline of their own and are drawn over a plate already in place, so they
  // need enough contrast with it.
  switch (icon) {
    case GameIcon::Paint:  // a brush laying a splash of paint, with a drip
      // The splash goes down first so that the brush, drawn over it, seems to rest in the paint.
      c.fill(both(both(disc(cx - 2, cy + 1, 5), disc(cx + 3, cy + 3, 3.2)), both(disc(cx - 6, cy + 5, 2), rect(cx - 3, cy + 4, cx - 2, cy + 8))),
             game.mid);
      c.fill(disc(cx - 3, cy - 1, 1.6), game.light);
      c.fill(line(cx + 2, cy - 2, cx + 8, cy - 8, 2.2), kWood.mid);
      c.part(poly({{cx - 1, cy + 1}, {cx + 1, cy - 4}, {cx + 4, cy - 1}}), kSteel);
      break;
    case GameIcon::TileFloor:  // a row of floor tiles, one dropping away
      // Tiles are 4 pixels wide at a pitch of 5, which leaves a one-pixel gap. The third sits 4
      // pixels lower as the one that falls.
      for (int k = 0; k < 4; ++k) {
        const double x = cx - 9 + k * 5, y = cy - 1 + (k == 2 ? 4 : 0);
        c.part(rect(x, y, x + 3, y + 3), game);
      }
      c.fill(rect(cx - 9, cy + 4, cx - 6, cy + 4), game.dark);
      c.fill(line(cx + 1.5, cy - 5, cx + 1.5, cy - 2, 1), game.light);
      break;
    case GameIcon::Bomb:  // a round bomb, its fuse lit
      c.part(disc(cx - 1, cy + 2, 6), kSteel);
      c.fill(disc(cx - 3, cy, 1.6), kSteel.light);
      c.part(rect(cx + 1, cy - 5, cx + 3, cy - 3), kSteel);
      c.fill(line(cx + 3, cy - 5, cx + 6, cy - 7, 1.2), kWood.light);
      c.fill(star(cx + 6.5, cy - 7.5, 1.0, 2.8, 4, 0.3), kHeat.mid);
      c.px(static_cast<int>(cx + 6), static_cast<int>(cy - 8), kHeat.light);
      break;
    case GameIcon::Boulder:  // the boulder, cracked, lit from above
      c.part(disc(cx, cy + 0.5, 7.5), kWood);
      c.fill(line(cx - 4, cy - 2, cx, cy + 1, 1), kWood.dark);
      c.fill(line(cx, cy + 1, cx - 1, cy + 5, 1), kWood.dark);
      c.fill(line(cx + 2, cy - 5, cx + 4, cy - 2, 1), kWood.dark);
      c.fill(disc(cx - 3.5, cy - 3.5, 1.6), kWood.light);
      break;
    case GameIcon::FallingBlocks:  // two blocks falling, their fall lines above them
      c.part(rect(cx - 8, cy - 2, cx - 2, cy + 4), game);
      c.part(rect(cx + 2, cy + 1, cx + 8, cy + 7), game);
      // These lines stop one row above the left block. The right block sits three rows lower, so
      // its lines are moved down by the same amount.
      for (double x : {cx - 7.0, cx - 4.0}) c.fill(rect(x, cy - 7, x, cy - 4), game.light);
      for (double x : {cx + 3.0, cx + 6.0}) c.fill(rect(x, cy - 4, x, cy - 1), game.light);
      break;
    case GameIcon::Gem:  // a cut gem with a glint
      // The facets are layered: the whole stone, a dark lower half, a brighter middle wedge over
      // that, and finally the light top face.
      c.fill(poly({{cx - 7, cy - 2}, {cx - 3, cy - 6}, {cx + 3, cy - 6}, {cx + 7, cy - 2}, {cx, cy + 7}}), game.mid);
      c.fill(poly({{cx - 7, cy - 2}, {cx + 7, cy - 2}, {cx, cy + 7}}), game.dark);
      c.fill(poly({{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx, cy + 6}}), game.mid);
      c.fill(poly({{cx - 3, cy - 6}, {cx + 3, cy - 6}, {cx + 1.5, cy - 2}, {cx - 1.5, cy - 2}}), game.light);
      c.px(static_cast<int>(cx - 2), static_cast<int>(cy - 5), kWhite);
      break;
    case GameIcon::Jar:  // a glass jar of jelly with its lid
      c.fill(roundRect(cx - 5, cy - 4, cx + 4, cy + 7, 2), withAlpha(kPale.light, 0.9));
      // The jelly is one pixel smaller than the glass at the sides and bottom, so the jar shows as
      // a pale wall round it.
      c.fill(roundRect(cx - 4, cy - 1, cx + 3, cy + 6, 1.5), kTrell.mid);
      c.fill(rect(cx - 4, cy - 1, cx + 3, cy - 1), kTrell.light);
      c.part(rect(cx - 6, cy - 7, cx + 5, cy - 5), kWood);
      c.px(static_cast<int>(cx - 3), static_cast<int>(cy + 1), kWhite);
      break;
    case GameIcon::Beam:  // an emitter firing its white-hot beam
      c.fill(rect(cx - 3, cy - 1, cx + 9, cy + 1), kDanger.mid);
      c.fill(rect(cx - 3, cy, cx + 9, cy), kHeat.light);
      // The emitter comes after the beam and covers its first column, so the beam seems to leave
      // from inside it.
      c.part(roundRect(cx - 9, cy - 4, cx - 3, cy + 4, 1.5), kSteel);
      c.fill(disc(cx - 5.5, cy + 0.5, 1.5), kDanger.light);
      break;
  }
}

// A minigame's toggle on the set-up screen: frame 0 off, a dark plate with a dim rim and a dim
// icon; frame 1 on, the plate in the game's colour with a lit rim, the icon bright and the lamp
// in the corner lit. The icon sits in the upper band; the game's title is drawn in the lower.
inline void minigameToggle(Canvas& c, GameIcon icon, int card, bool on) {
  const int W = c.width(), H = c.height();
  const Ramp& g = minigameRamp(card);
  // This colour has two uses: it is the off plate's fill, and the dimming pass compares pixels
  // against it to tell the plate from the icon.
  const Px offFill = 0xFF191D2Au;
  if (on) {
    // The game's dark shade is moved 45 percent toward the off fill, so a lit plate has the game's
    // colour but stays dark enough for the icon.
    plate(c, 0, 0, W - 1, H - 1, 4, mix(g.dark, offFill, 0.45), g.light, g.dark);
    c.fill(rect(5, 3, W - 6, 3), withAlpha(g.light, 0.55));  // the lit plate's sheen
  } else {
    plate(c, 0, 0, W - 1, H - 1, 4, offFill, mix(g.dark, kPanelEdgeDark, 0.5), 0xFF10131Cu);
  }
  gameIcon(c, icon, W / 2.0, 12, g);
  // Pixels that differ from the plate's fill are moved 35 percent toward it, so a channel of 125
  // over the plate's 25 becomes 90. The full opacity is forced first because mix keeps the opacity
  // of its first colour, and the jar's glass would otherwise leave the off toggle see-through.
  if (!on) {
    // Dim the icon toward the plate, so the off toggle stays readable but unlit.
    for (int y = 2; y < 23; ++y)
      for (int x = 3; x < W - 3; ++x)
        if (c.at(x, y) != offFill) c.px(x, y, mix(c.at(x, y) | 0xFF000000u, offFill, 0.35));
  }
  // The lamp: unlit grey while off, the game's light with a glint while on.
  const double lx = W - 10.5, ly = 10.5;
  // The lamp must follow the dimming pass, since its rows 7 to 13 lie within the dimmed area and
  // its edge would be washed out.
  c.fill(disc(lx, ly, 3.5), kOutline);
  c.fill(disc(lx, ly, 2.5), on ? g.light : 0xFF2E3444u);
  if (on) c.px(static_cast<int>(lx) - 1, static_cast<int>(ly) - 1, kWhite);
}

// A party screen's button: the HUD's plate with a chevron at its right end saying "on".
inline void partyButton(Canvas& c, bool chevron) {
  const int W = c.width(), H = c.height();
  plate(c, 0, 0, W - 1, H - 1, 4, 0xFF1C2A40u, kPanelEdge, kPanelEdgeDark);
  // The plate's rims take rows 0 to 2, so row 3 is the first free one for the sheen.
  c.fill(rect(5, 3, W - 6, 3), withAlpha(kPanelEdge, 0.45));
  if (chevron)
    for (int k = 0; k < 2; ++k) {
      // Two chevrons 6 pixels apart, the right one brighter, so the eye is led to the right.
      const double x = W - 20 + k * 6, cy = H / 2.0;
      c.fill(minus(poly({{x, cy - 5}, {x + 5, cy}, {x, cy + 5}}), poly({{x - 2, cy - 5}, {x + 2.5, cy}, {x - 2, cy + 5}})),
             k ? kPanelEdge : kPanelEdgeDark);
    }
}

// The party's entry button: the plate with confetti in the characters' colours at both ends.
inline void partyEntry(Canvas& c) {
  const int W = c.width(), H = c.height();
  plate(c, 0, 0, W - 1, H - 1, 6, 0xFF1C2A40u, kPanelEdge, kPanelEdgeDark);
  c.fill(rect(7, 3, W - 8, 3), withAlpha(kPanelEdge, 0.45));
  const Ramp* colours[] = {&kHarlo, &kTollis, &kTrell, &kGold, &kPortalA, &kReality};
  // The first six pieces go to the left end and the other six to the right. The colour index
  // restarts at the seventh, so both ends show the same six colours.
  for (int k = 0; k < 12; ++k) {
    // The hash depends on the piece alone, so the confetti lies in the same places in each frame.
    const std::uint32_t h = hash2(k, 3, 19);
    const bool left = k < 6;
    // Pieces land in columns 10 to 39 on the left, or W - 42 to W - 13 on the right. The height
    // uses other bits of the hash so that it is not tied to the column. The button must be more
    // than 18 pixels high for the remainder to have a valid range.
    const double x = (left ? 10 : W - 42) + (h % 30), y = 9 + ((h >> 8) % (H - 18));
    const Ramp& r = *colours[k % 6];
    if (k % 3 == 0) c.fill(star(x, y, 1.2, 3.2, 4, (h % 7) * 0.2), r.light);
    else if (k % 3 == 1) c.fill(line(x - 2, y + 1, x + 2, y - 1, 2), r.mid);
    else c.fill(disc(x, y, 1.6), r.light);
  }
}

// The rounds arrow: a plate pointing right (the game turns it for the other one), its sign drawn
// over it in play.
inline void roundsArrow(Canvas& c) {
  const auto body = poly({{1, 2}, {14, 2}, {22.5, 12}, {14, 22}, {1, 22}});
  // The same arrow about two pixels smaller; painting it over the first leaves the lit colour as a
  // border.
  const auto inner = poly({{3, 4}, {13, 4}, {20, 12}, {13, 20}, {3, 20}});
  c.fill(body, kPanelEdge);
  c.fill(inner, 0xFF2A3A5Au);
  c.fill(rect(4, 5, 12, 5), withAlpha(kPanelEdge, 0.5));
  c.outline();
}

// The rounds' number box: a dark inset plate, its lit edge below as if sunk into the screen.
inline void numberBox(Canvas& c) {
  const int W = c.width(), H = c.height();
  plate(c, 0, 0, W - 1, H - 1, 3, 0xFF10141Eu, kPanelEdgeDark, 0xFF0A0D14u);
  // Painted after the plate so that it replaces the lower rim. A lit bottom edge under a dark top
  // reverses the usual light and makes the box look sunken.
  c.fill(rect(3, H - 2, W - 4, H - 2), kPanelEdge);
}

// The minigames' description box: the HUD's panel, a lit rule under the title's line.
inline void descriptionBox(Canvas& c) {
  const int W = c.width(), H = c.height();
  plate(c, 0, 0, W - 1, H - 1, 5, kPanel, kPanelEdge, kPanelEdgeDark);
  c.fill(rect(12, 29, W - 13, 29), kPanelEdgeDark);
  c.fill(rect(12, 30, W - 13, 30), withAlpha(kPanelEdge, 0.6));
}

// ------------------------------------------------------------------ decorations

inline void decoFan(Canvas& c, int f) {
  const int W = c.width();
  // Both coordinates come from the width, so the fan sits in the square at the top of its canvas.
  const double cx = W / 2.0, cy = W / 2.0;
  c.part(roundRect(4, 4, W - 5, W - 5, 6), kDeco);
  c.fill(disc(cx, cy, W / 2.0 - 9), kDeco.dark);
  for (int k = 0; k < 4; ++k) {
    // Four blades, 90 degrees apart, turn 22.5 degrees a frame, so the picture repeats after four
    // frames.
    const double a = f * M_PI / 8 + k * M_PI / 2;
    c.fill(ellipse(cx + 11 * std::cos(a), cy + 11 * std::sin(a), 7, 7), kDeco.light);
  }
  c.fill(disc(cx, cy, 4), kDeco.mid);
  // The rim is painted after the blades and covers them where they reach it.
  c.fill(ring(cx, cy, W / 2.0 - 10, W / 2.0 - 9), kDeco.mid);
}

inline void decoMachine(Canvas& c, int f, int style) {
  const int W = c.width(), H = c.height();
  c.part(rect(6, 6, W - 7, H - 3), kDeco);
  // Styles 0 to 2 are the computers and 3 upwards the measurers; drawFrame makes this number from
  // the digit at the end of the sprite's name.
  if (style <= 2) {  // computers: a screen and a row of lights
    c.fill(rect(12, 12, W - 13, 32 + style * 3), kDeco.dark);
    // The three text lines change length with the frame: the remainder by 20 keeps the last column
    // between 23 and 42. For style 0 the first line ends at column 23 in frame 0 and at 28 in
    // frame 1, like text scrolling past.
    for (int r = 0; r < 3; ++r)
      c.fill(rect(15, 16 + r * 5, 15 + ((r * 7 + f * 5 + style * 3) % 20) + 8, 17 + r * 5), kDeco.light);
    for (int k = 0; k < 5; ++k) c.fill(rect(14 + k * 8, H - 14, 16 + k * 8, H - 12), (k + f) % 3 == 0 ? kDecoLight : kDeco.dark);
  } else {  // measurers: a gauge with a needle
    const double cx = W / 2.0, cy = 26;
    c.fill(disc(cx, cy, 14), kDeco.dark);
    c.fill(ring(cx, cy, 12, 13), kDeco.light);
    // The angle is negative because y grows downwards and the needle must point up. It starts at
    // 144 degrees, up and to the left, and swings 27 degrees clockwise a frame. Style 4 is 36
    // degrees further on, so two gauges side by side differ.
    const double a = -M_PI * (0.8 - 0.15 * f - (style == 4 ? 0.2 : 0));
    c.fill(line(cx, cy, cx + 10 * std::cos(a), cy + 10 * std::sin(a), 1.6), kDecoLight);
    c.fill(rect(14, H - 16, W - 15, H - 12), kDeco.dark);
    // The bar under the gauge grows by 6 pixels a frame, in step with the needle.
    c.fill(rect(14, H - 16, 14 + 6 * (f + 1) + style, H - 12), kDeco.light);
  }
}

// Chapter 1's grass: a tuft of blades rising from the bottom row, a different tuft each frame,
// in a dim green-grey that stays within the decorations' limits.
inline void decoGrass(Canvas& c, int f) {
  static constexpr Ramp kGrass{0xFF1E2A22u, 0xFF2A3A2Cu, 0xFF3C5040u};
  const int W = c.width(), H = c.height();
  // 9, 11 and 13 blades in the first three frames, so later tufts are denser.
  const int blades = 9 + f * 2;
  for (int k = 0; k < blades; ++k) {
    const std::uint32_t h = hash2(k, f, 23);
    // Blades are spread evenly between margins of 3 pixels, then moved by -1, 0 or 1 so they do
    // not stand in a regular row.
    const double x = 3 + (W - 6) * (k + 0.5) / blades + (h % 3) - 1.0;
    // A height of 5 to 13 from the hash, less a quarter of the distance from the middle, which
    // gives the tuft its rounded top.
    const double tall = 5 + (h >> 4) % 9 - std::fabs(x - W / 2.0) * 0.25;
    // The cast to int must come before the subtraction: in unsigned arithmetic 0 - 3 would wrap to
    // a huge number. The lean runs from -2.4 to 2.4 pixels.
    const double lean = (static_cast<int>((h >> 9) % 7) - 3) * 0.8;
    // A blade is at least 3 pixels tall, so those at the edges do not vanish when the distance
    // takes most of their height.
    c.fill(line(x, H - 0.5, x + lean, H - std::max(3.0, tall), 1.3), k % 3 == 0 ? kGrass.light : k % 3 == 1 ? kGrass.mid : kGrass.dark);
  }
  c.fill(rect(1, H - 1, W - 2, H - 1), kGrass.dark);
}

// Chapter 1's small rock: one stone and a pebble or two lying on the bottom row, lit from above,
// in the decorations' greys.
inline void decoSmallRock(Canvas& c, int f) {
  const int W = c.width(), H = c.height();
  // The stone grows with the frame: half sizes of 6 by 4, then 7.5 by 5, then 9 by 6.
  const double rx = 6 + f * 1.5, ry = 4 + f;
  // Placing the centre one half height above the bottom makes the stone rest on the ground at any
  // size.
  const double cx = W / 2.0 - 1, cy = H - ry;
  c.part(ellipse(cx, cy, rx, ry), kDeco);
  c.fill(ellipse(cx - rx * 0.3, cy - ry * 0.45, rx * 0.45, ry * 0.3), kDecoLight);
  // The pebble lies beside the stone but is held 3 pixels from the right edge, because the largest
  // stone could push it out of the frame.
  c.part(ellipse(std::min(W - 3.0, cx + rx + 2.5), H - 2, 2.5, 2), kDeco);
  // The smallest stone has room on its left for a second pebble.
  if (f == 0) c.part(ellipse(cx - rx - 2.5, H - 1.5, 2, 1.5), kDeco);
}

}  // namespace detail

// Draws frame `f` of the sprite's art; false when the sprite has none (it keeps its placeholder).
// The party's other characters: colour variants of the drawn robot, one ramp per name so that
// neighbours on the pick differ; the first stays the pale one they all had.
inline const Ramp& partyRamp(const std::string& who) {
  // The length of this list takes part in the choice, so adding or removing an entry changes the
  // colours of many names, not just new ones.
  static constexpr Ramp kVariants[] = {kNimbus, kGold, kCrate, kIrisRed, kPortalA, kReality, kPad, kIrisBlue, kWood};
  std::uint32_t h = 0;
  // A plain polynomial hash in wrapping 32-bit arithmetic. The cast to unsigned char gives the
  // same colour whether the compiler's char is signed or not.
  for (char ch : who) h = h * 31u + static_cast<unsigned char>(ch);
  // The hash is reduced to one of nine ramps: a name of the single letter A hashes to 65, and 65 %
  // 9 = 2 selects kCrate. Two names can share a ramp.
  return who == "Tobin" ? kNimbus : kVariants[h % (sizeof(kVariants) / sizeof(kVariants[0]))];
}

// TheBoulder's boulder: a round stone lit from above, with cracks and a darker rim.
inline void boulder(Canvas& c) {
  const double r = c.width() / 2.0;
  c.part(disc(r, r, r - 1), kWood);
  // Covers the lit and shaded rim that the shaded disc has just drawn, so the edge is evenly dark
  // and the light comes from the highlight alone.
  c.fill(ring(r, r, r - 3, r - 1), kWood.dark);
  c.fill(line(r - 8, r - 4, r - 2, r + 2, 1.2), kWood.dark);
  c.fill(line(r - 2, r + 2, r - 4, r + 9, 1.2), kWood.dark);
  c.fill(line(r + 5, r - 10, r + 9, r - 4, 1.2), kWood.dark);
  c.fill(disc(r - 7, r - 9, 3), withAlpha(kWood.light, 0.8));
  c.outline();
}

// ShyFloor's floor tile: a slab in the game's colour with a lit top edge, a shaded underside and
// a seam at each end, so a row of them reads as separate tiles that can go one by one.
inline void shyFloorTile(Canvas& c) {
  const int W = c.width(), H = c.height();
  const Ramp& g = detail::minigameRamp(5);
  c.fill(rect(0, 0, W - 1, H - 1), g.mid);
  c.fill(rect(0, 0, W - 1, 2), g.light);
  c.fill(rect(0, H - 3, W - 1, H - 1), g.dark);
  // The end seams come after the top and bottom bands and cut through both, otherwise the lit edge
  // would run on unbroken across a row of tiles.
  c.fill(rect(0, 0, 0, H - 1), g.dark);
  c.fill(rect(W - 1, 0, W - 1, H - 1), g.dark);
  c.fill(rect(5, 6, 8, 7), withAlpha(g.light, 0.6));
}

// BlockCrush's falling block: a steel weight with rivets and a red-and-dark hazard band on its
// crushing face (the bottom), so it reads as deadly against the arena's dark sky.
inline void crushBlock(Canvas& c) {
  const int W = c.width(), H = c.height();
  c.part(rect(0, 0, W - 1, H - 1), kSteel);
  c.fill(rect(2, 2, W - 3, 3), kSteel.light);
  // The lit left edge stops a row above the hazard band, which starts at H - 9.
  c.fill(rect(2, 2, 3, H - 11), kSteel.light);
  for (int x : {5, W - 6})
    for (int y : {5, H - 14}) c.px(x, y, kSteel.dark);
  c.fill(rect(0, H - 9, W - 1, H - 1), kDanger.dark);
  // Slanted stripes, 4 pixels wide at a pitch of 8, let the dark band show between them. They end
  // at H - 1.0, above the centres of the last row's pixels, so that row stays dark red. Parts
  // beyond the sides are harmless, as a fill visits just the canvas's own pixels.
  for (int k = -H; k < W; k += 8) c.fill(poly({{k + 0.0, H - 1.0}, {k + 4.0, H - 9.0}, {k + 8.0, H - 9.0}, {k + 4.0, H - 1.0}}), kDanger.mid);
  c.outline();
}

// The title card of a round: a dark plate with a lit frame and, per game, a stripe of its own
// colour along the bottom (the game's title is drawn over it in play).
inline void titleCard(Canvas& c, int f) {
  const int W = c.width(), H = c.height();
  const Ramp& g = detail::minigameRamp(f);
  c.fill(roundRect(0, 0, W - 1, H - 1, 10), kPanel);
  c.fill(minus(roundRect(0, 0, W - 1, H - 1, 10), roundRect(4, 4, W - 5, H - 5, 8)), g.mid);
  // Eight rows of the game's dark colour; the next fill lightens the top three.
  c.fill(rect(16, H - 22, W - 17, H - 15), g.dark);
  c.fill(rect(16, H - 22, W - 17, H - 20), g.light);
}

// Draws on a canvas that should start clear, since the outline and the open parts of many looks
// rely on untouched pixels. The frame should lie between 0 and the sprite's frame count less one.
// Drawing helpers return nothing, so the comma form "helper(), true" draws and reports success in
// one statement.
inline bool drawFrame(const engine::SpriteDef& d, int f, Canvas& c) {
  using namespace detail;
  const std::string& n = d.name;
  // Needed by looks that depend on the length of the animation: the coins' turn, the flame's
  // burn-out, and launchers that light a lamp in their last frame.
  const int N = d.frames;
  // Characters: "sPlayer<Pose>_<Name>".
  if (n.starts_with("sPlayer") && n != "sPlayerMask") {
    // "sPlayerIdle_Harlo" gives "Harlo". Without an underscore, find returns npos, adding 1 wraps
    // to 0 and the whole name is used, which then gets a ramp from partyRamp.
    const std::string who = n.substr(n.find('_') + 1);
    const Ramp& r = who == "T5N" ? kRobot : who == "Harlo" ? kHarlo : who == "Tollis" ? kTollis : who == "Trell" ? kTrell
                                                                                               : partyRamp(who);
    // Prefixes are tested in turn and whatever matches none of them becomes the slide, so a new
    // pose needs its own test here. One letter after "Jump" tells the three jump poses apart.
    const Pose p = n.starts_with("sPlayerIdle") ? Pose::Idle : n.starts_with("sPlayerRun") ? Pose::Run
                   : n.starts_with("sPlayerJumpU") ? Pose::JumpUp : n.starts_with("sPlayerJumpM") ? Pose::JumpMid
                   : n.starts_with("sPlayerJumpD") ? Pose::JumpDown : Pose::Slide;
    robot(c, r, p, f);
    return true;
  }
  if (n == "Spr_Multiplayer_Boulder") return boulder(c), true;
  // Compared as a whole name, so sFadeBlock is not caught here and reaches its own branch below.
  if (n == "sFade") return shyFloorTile(c), true;
  if (n == "Spr_Block_BlockCrush") return crushBlock(c), true;
  if (n == "Spr_Multiplayer_Minigames_Welcome") return titleCard(c, f), true;
  if (n == "Spr_Menu_PartyGame" || n == "Spr_Menu_BuildToKill") return partyEntry(c), true;
  if (n == "Spr_Multiplayer_Menu_Next") return partyButton(c, true), true;
  // The LAN's entry, its role and connection buttons, and a lobby's card: the party's plates.
  if (n == "Spr_Menu_Multiplayer_LAN") return partyEntry(c), true;
  if (n == "Spr_Menu_Multiplayer_LAN_Button") return partyButton(c, false), true;
  if (n == "Spr_Menu_Multiplayer_LAN_LobbyPreview") return partyButton(c, true), true;
  if (n == "Spr_Multiplayer_ChangeRounds") return roundsArrow(c), true;
  if (n == "Spr_Multiplayer_NumberRounds") return numberBox(c), true;
  if (n == "Spr_Multiplayer_Minigames_Description") return descriptionBox(c), true;
  // A name with this prefix that is not in the table falls out of the loop and goes on to the
  // later tests, ending in false if none fits.
  if (n.starts_with("Spr_Multiplayer_Menu_")) {
    // The minigames' toggles: each game's icon and its title card's colour.
    struct Toggle {
      std::string_view key;
      GameIcon icon;
      int card;
    };
    // The key is the rest of the sprite's name after the prefix. The last number must be the
    // game's frame on the title card, or the toggle and the card would differ in colour.
    static constexpr Toggle kToggles[] = {
        {"Coloryze", GameIcon::Paint, 2},      {"ShyFloor", GameIcon::TileFloor, 5},     {"SuicideSquad", GameIcon::Bomb, 6},
        {"TheBoulder", GameIcon::Boulder, 0},  {"BlockCrush", GameIcon::FallingBlocks, 1}, {"GemFinders", GameIcon::Gem, 3},
        {"GiveMeMyJelly", GameIcon::Jar, 4},   {"LaserDanceFloor", GameIcon::Beam, 7},
    };
    for (const Toggle& t : kToggles)
      if (n.substr(std::string_view("Spr_Multiplayer_Menu_").size()) == t.key) return minigameToggle(c, t.icon, t.card, f == 1), true;
  }
  // The frame number goes in as the set of open sides, so these sprites need their frames in bit
  // order, 0 to 15.
  if (n == "sBlock" || n == "sBlockNoDeactivation") return block(c, f), true;
  if (n == "sBlockTransparent") {
    // Glass: a pale frame and two glints; the inside shows what lies behind, as rays see it.
    c.fill(minus(rect(0, 0, 31, 31), rect(1, 1, 30, 30)), kPale.light);
    c.fill(line(6, 14, 14, 6, 1.5), withAlpha(kWhite, 0.6));
    c.fill(line(9, 20, 20, 9, 1), withAlpha(kWhite, 0.4));
    return true;
  }
  if (n == "sSlopeR" || n == "sSlopeL") return slope(c, n == "sSlopeR"), true;
  if (n == "sRail") {
    // The channel a mover runs in: a steel frame with a bolt at each corner, open inside.
    c.fill(minus(rect(0, 0, 31, 31), rect(1, 1, 30, 30)), kSteel.mid);
    // The first pair names the element type and the bare braces after it take the same type;
    // without it the list would have no type to loop over.
    for (auto [x, y] : {std::pair{2, 2}, {29, 2}, {2, 29}, {29, 29}}) c.px(x, y, kSteel.light);
    return true;
  }
  if (n == "Spr_PlatformAtravesable") return oneWay(c, f), true;
  if (n.starts_with("sSwitchMover")) {
    const char k = n.back();
    // The last two letters give the direction: HR right, VD down, HL left, anything else up.
    const int dir = n.ends_with("HR") ? 0 : n.ends_with("VD") ? 1 : n.ends_with("HL") ? 2 : 3;
    (void)k;
    return mover(c, f, dir, false, false), true;
  }
  if (n == "sRailMoverH") return mover(c, f, -1, true, false), true;
  if (n == "sRailMoverV") return mover(c, f, -1, true, false), true;
  if (n == "sCircleMover") return mover(c, f, -1, false, true), true;
  if (n.starts_with("sPushBlock")) return crate(c, kCrate, f), true;
  if (n == "sFadeBlock") {
    c.part(rect(0, 0, 31, 31), kPale);
    cracks(c, 2, kPale.dark);
    c.outline();
    return true;
  }
  if (n == "sBlockDestruible") {
    // 15 opens all four sides, so a breakable block stands out from the wall round it.
    block(c, 15);
    // Frame 0 already has the first cracks, which mark the block as breakable before it is hit.
    cracks(c, f + 1, kOutline);
    return true;
  }
  if (n == "Spr_Floor_RealityChange") {
    // The other reality's floor: a violet slab with a dashed lit edge.
    c.fill(rect(0, 0, 31, 31), kReality.dark);
    // One counter walks the four edges at once. Dividing by 4 gives runs of four lit pixels
    // followed by four dark ones.
    for (int k = 0; k < 32; ++k)
      if ((k / 4) % 2 == 0) {
        for (auto [x, y] : {std::pair{k, 0}, {k, 31}, {0, k}, {31, k}}) c.px(x, y, kReality.light);
      }
    return true;
  }
  if (n == "Spr_RealityChange") {
    // Pressed, the button sinks and lights.
    c.part(rect(1, f == 0 ? 2 : 4, 30, 7), f == 0 ? kReality : Ramp{kReality.mid, kReality.light, kWhite});
    // The cap shows rows 0 to 3 when up and row 3 alone when pressed. The slab under it keeps its
    // bottom at row 7 and loses height from above, so the button sinks without moving its base.
    c.fill(rect(10, f == 0 ? 0 : 3, 21, 3), kReality.light);
    c.outline();
    return true;
  }
  if (n.starts_with("Spr_PlatformColor_")) {
    const Ramp r = n.ends_with("Red") ? Ramp{0xFF8A1E1Eu, 0xFFD04040u, 0xFFF09090u}
                   : n.ends_with("Green") ? Ramp{0xFF1E6A2Au, 0xFF38B050u, 0xFF90E0A0u}
                                          : Ramp{0xFF1E3A8Au, 0xFF3868F0u, 0xFF98B4FFu};
    // Frame 0 is the solid platform. Other frames draw just a dashed border round a fill of 20
    // percent opacity, with a clear row between them, so the platform looks absent but its place
    // can still be seen.
    if (f == 0) {
      c.part(rect(1, 1, 30, 14), r);
      for (int x = 4; x < 30; x += 6) c.fill(rect(x, 5, x + 2, 10), r.dark);
      c.outline();
    } else {
      for (int x = 0; x < 32; ++x)
        if ((x / 3) % 2 == 0) c.px(x, 0, r.mid), c.px(x, 15, r.mid);
      for (int y = 0; y < 16; ++y)
        if ((y / 3) % 2 == 0) c.px(0, y, r.mid), c.px(31, y, r.mid);
      c.fill(rect(2, 2, 29, 13), withAlpha(r.mid, 0.2));
    }
    return true;
  }
  if (n == "sSpring") {
    c.part(rect(2, 13, 13, 14), kSteel);
    c.fill(rect(4, 7, 11, 12), kSpring.dark);
    for (int k = 0; k < 3; ++k) c.fill(line(4, 12 - k * 2, 11, 11 - k * 2, 1.3), kSpring.mid);
    c.part(rect(1, 4, 14, 6), kSpring);
    c.outline();
    return true;
  }
  if (n == "Spr_Jumper") {
    c.part(ellipse(16, 27, 13, 4), kSpring);
    c.part(rect(5, 28, 26, 30), kSteel);
    for (int k = 0; k < 2; ++k) {
      // Two chevrons, 7 pixels apart, rise one pixel a frame and drop back after four, showing the
      // push upwards.
      const double y = 20 - k * 7 - (f % 4);
      c.fill(minus(poly({{9, y + 5}, {16, y}, {23, y + 5}}), poly({{11, y + 6}, {16, y + 2.5}, {21, y + 6}})), withAlpha(kSpring.light, 0.8));
    }
    c.outline();
    return true;
  }
  if (n == "Spr_GravityChange") {
    c.fill(disc(16, 16, 14), withAlpha(kGravity.mid, 0.25));
    c.fill(ring(16, 16, 12.5, 14), kGravity.mid);
    // The two arrows move apart by half a pixel a frame, from rows 10 and 22 to 8.5 and 23.5 in
    // the fourth.
    const int off = f % 4;
    arrowGlyph(c, 16, 10 - off * 0.5, 5, 3, kGravity.light);
    arrowGlyph(c, 16, 22 + off * 0.5, 5, 1, kGravity.light);
    return true;
  }
  if (n == "Spr_Ralentizador") {
    c.fill(disc(16, 16, 14), withAlpha(kIrisBlue.mid, 0.3));
    c.fill(ring(16, 16, 11, 13), kIrisBlue.light);
    c.fill(line(16, 16, 16, 8, 2), kIrisBlue.light);
    c.fill(line(16, 16, f ? 21 : 11, 18, 2), kIrisBlue.light);
    return true;
  }
  if (n == "Spr_Potenciador") {
    c.fill(disc(16, 16, 14), withAlpha(kPad.mid, 0.3));
    for (int k = 0; k < 2; ++k)
      c.fill(minus(poly({{7.0 + k * 8, 7}, {16.0 + k * 8, 16}, {7.0 + k * 8, 25}}), poly({{7.0 + k * 8, 11}, {12.0 + k * 8, 16}, {7.0 + k * 8, 21}})),
             kPad.light);
    return true;
  }
  if (n == "Spr_Oil") {
    c.fill(ellipse(16, 27, 14, 4.5), 0xFF14101Cu);
    c.fill(ellipse(12, 26, 5, 1.2), 0xFF4A3A70u);
    c.fill(ellipse(20, 28, 3, 0.8), 0xFF2A5A60u);
    c.outline(0xFF2A2234u);
    return true;
  }
  if (n == "Spr_TeleporterW0" || n == "Spr_TeleporterW1") {
    const Ramp& r = n == "Spr_TeleporterW0" ? kPortalA : kPortalB;
    c.fill(disc(16, 16, 13), withAlpha(r.dark, 0.7));
    for (int k = 0; k < 3; ++k) {
      // Three arms a third of a circle apart, the whole spiral turning 22.5 degrees a frame.
      const double a0 = f * M_PI / 8 + k * 2 * M_PI / 3;
      // An arm is a chain of small discs whose radius grows from 4 to about 13 as the angle
      // advances. At the outer end a step of 0.08 moves about one pixel along the circle, less
      // than a disc's width, so no gaps show.
      for (double t = 0; t < 1.6; t += 0.08) {
        const double rr = 4 + t * 6;
        c.fill(disc(16 + rr * std::cos(a0 + t), 16 + rr * std::sin(a0 + t), 1.1), r.light);
      }
    }
    // Painted last so that the rim covers the ragged ends of the arms.
    c.fill(ring(16, 16, 12.5, 14), r.mid);
    return true;
  }
  // Danger.
  if (n == "Spr_Pinchos") return spikes(c, c.height()), true;
  if (n == "Spr_PinchosSalir") {
    // Spike heights frame by frame: hidden, peeping out as a warning, half way, full.
    const int hts[] = {0, 4, 10, 16};
    // The plate and its slots come first so that rising spikes cover them. In frame 0 the height
    // is 0 and they are all that shows.
    c.fill(rect(0, 13, 31, 15), kDanger.dark);
    for (int x = 2; x < 32; x += 8) c.fill(rect(x, 14, x + 3, 14), kOutline);
    // The index stops at 3, so any frame after the fourth keeps the spikes fully out and does not
    // read past the table.
    spikes(c, hts[std::min(f, 3)]);
    return true;
  }
  if (n == "Spr_LavaUP") return lava(c, f), true;
  if (n == "Spr_Sierra") return saw(c), true;
  if (n == "Spr_SierraCollider") {
    c.part(rect(1, 1, 14, 14), kSteel);
    for (auto [x, y] : {std::pair{3, 3}, {12, 3}, {3, 12}, {12, 12}}) c.px(x, y, kSteel.light);
    c.fill(rect(6, 6, 9, 9), kDanger.dark);
    c.outline();
    return true;
  }
  if (n == "Spr_ParticleSierra") {
    c.fill(poly({{0.5, 5.5}, {3, 0.5}, {5.5, 4}}), kDanger.light);
    return true;
  }
  if (n == "Spr_ArrowShooter") {
    c.part(rect(2, 2, 29, 29), kSteel);
    c.fill(rect(20, 13, 29, 18), kOutline);
    c.fill(rect(24, 15, 29, 16), kPale.light);
    // The lamp is bright in the last frame alone and dark before it, so the animation ends on a
    // signal.
    c.fill(disc(11, 16, 4), f == N - 1 ? kDanger.light : kDanger.dark);
    c.outline();
    return true;
  }
  if (n == "Spr_Arrow") {
    c.fill(rect(3, 1, 15, 2), kWood.light);
    c.fill(poly({{14, -0.5}, {20, 2}, {14, 4.5}}), kDanger.light);
    c.fill(poly({{0, 0}, {4, 1}, {4, 3}, {0, 4}}), kDanger.mid);
    return true;
  }
  if (n == "Spr_MisilLauncher" || n == "Spr_MisilLauncherAlpha") {
    // This is about the name's ending, which selects a second look in darker colours, and has
    // nothing to do with opacity.
    const bool alpha = n.ends_with("Alpha");
    c.part(rect(8, 9, 29, 22), alpha ? Ramp{0xFF2A2A36u, 0xFF454556u, 0xFF6A6A80u} : kSteel);
    c.fill(rect(26, 11, 29, 20), kOutline);
    for (int x = 11; x < 24; x += 5) c.fill(rect(x, 9, x + 1, 22), kDanger.mid);
    c.part(rect(2, 5, 9, 26), kSteel);
    c.fill(disc(5.5, 15.5, 2), f == N - 1 || alpha ? kDanger.light : kDanger.dark);
    c.outline();
    return true;
  }
  if (n == "Spr_Misil" || n == "Spr_MisilAlpha") {
    const bool alpha = n.ends_with("Alpha");
    // The exhaust is pinched by a pixel at top and bottom on odd frames, so it flickers.
    c.fill(poly({{0, 1.5 + (f % 2)}, {4, 2.5}, {4, 5.5}, {0, 6.5 - (f % 2)}}), kHeat.mid);
    c.part(poly({{3, 2}, {11, 2}, {15.5, 4}, {11, 6}, {3, 6}}), alpha ? kFire : kDanger);
    c.fill(rect(5, 1, 6, 6), kSteel.mid);
    return true;
  }
  if (n == "Spr_Laser") {
    c.part(roundRect(1, 2, 13, 9, 2), kSteel);
    c.part(rect(13, 4, 18, 7), kSteel);
    c.fill(rect(17, 5, 18, 6), kDanger.light);
    c.fill(disc(6, 6, 2), kDanger.mid);
    c.outline();
    return true;
  }
  if (n == "Spr_ThunderPort") {
    c.part(disc(16, 16, 9), kSteel);
    // Off in frame 0, then warming from orange to near white, which it would reach in frame 12.
    c.fill(disc(16, 16, 5), f == 0 ? kSteel.dark : mix(kFire.mid, kHeat.light, f / 12.0));
    // One more spark a frame, up to the eight that fit round the circle at 45 degrees. Frame 0 has
    // none, matching the dark core.
    for (int k = 0; k < std::min(f, 8); ++k) {
      const double a = k * M_PI / 4 + f * 0.4;
      c.fill(line(16 + 9 * std::cos(a), 16 + 9 * std::sin(a), 16 + 14 * std::cos(a + 0.3), 16 + 14 * std::sin(a + 0.3), 1.2), kHeat.light);
    }
    c.outline();
    return true;
  }
  if (n == "Spr_HyperLaser") {
    c.part(roundRect(6, 6, 57, 57, 8), kSteel);
    c.fill(disc(32, 32, 16), kOutline);
    c.fill(disc(32, 32, 13), kDanger.mid);
    c.fill(disc(32, 32, 7), kHeat.light);
    for (auto [x, y] : {std::pair{11, 11}, {52, 11}, {11, 52}, {52, 52}}) c.fill(disc(x, y, 2), kSteel.light);
    c.outline();
    return true;
  }
  if (n == "Spr_HyperLaser_Laser") return beam(c, true), true;
  if (n == "Spr_HyperLaser_Laser_Turned") return beam(c, false), true;
  if (n == "Spr_GeneradorOndaExplosiva") {
    c.part(poly({{3, 29}, {8, 12}, {24, 12}, {29, 29}}), kSteel);
    c.fill(disc(16, 14, 7 + (f % 4) * 0.5), mix(kDanger.dark, kHeat.mid, f / 3.0));
    c.fill(disc(16, 14, 3), kHeat.light);
    c.outline();
    return true;
  }
  if (n == "Spr_OndaExplosiva") {
    const double R = c.width() / 2.0;
    // Three translucent layers and no outline, because a hard dark edge would make the blast look
    // solid.
    c.fill(disc(R, R, R - 1), withAlpha(kFire.mid, 0.12));
    c.fill(ring(R, R, R - 12, R - 1), withAlpha(kFire.mid, 0.55));
    c.fill(ring(R, R, R - 6, R - 3), withAlpha(kHeat.light, 0.8));
    return true;
  }
  if (n == "Spr_Flame") return flame(c, f, N), true;
  if (n == "Spr_FlameThrower" || n == "Spr_FlameThrowerRotative" || n == "Spr_FlameThrowerDual") {
    const bool round = n.ends_with("Rotative"), dual = n.ends_with("Dual");
    c.part(rect(12, 9, 22, 14), kSteel);
    // The dual model adds the same nozzle on the left; the body drawn after it covers both inner
    // ends.
    if (dual) c.part(rect(1, 9, 12, 14), kSteel);
    if (round) c.part(disc(12, 12, 8), kSteel);
    else c.part(roundRect(4, 4, 16, 19, 3), kSteel);
    c.fill(rect(21, 10, 22, 13), f % 2 ? kHeat.light : kFire.mid);
    if (dual) c.fill(rect(1, 10, 2, 13), f % 2 ? kHeat.light : kFire.mid);
    c.fill(disc(round ? 12 : 10, 12, 2.5), kFire.mid);
    c.outline();
    return true;
  }
  if (n == "Spr_AcidGun") {
    c.part(roundRect(2, 6, 16, 15, 2), kSteel);
    c.part(rect(16, 8, 26, 12), kSteel);
    c.part(disc(8, 6, 4.5), kFire);
    c.fill(disc(7, 5, 1.5), kHeat.light);
    c.fill(rect(25, 9, 26, 11), f % 2 ? kHeat.mid : kFire.dark);
    c.outline();
    return true;
  }
  if (n == "Spr_AcidGun_Bullet") {
    // The drop grows narrower and taller on odd frames, 2.6 by 3.3 instead of 3 by 3, as if
    // wobbling in flight.
    c.fill(ellipse(4, 4, 3 - (f % 2) * 0.4, 3 + (f % 2) * 0.3), kFire.mid);
    c.fill(disc(3, 3, 1.2), kHeat.light);
    c.outline(kFire.dark);
    return true;
  }
  if (n == "Spr_AcidGun_Residuo") {
    c.fill(rect(0, 2, 2, 13), kFire.mid);
    c.fill(rect(0, 4, 0, 11), kHeat.mid);
    c.px(1, 14, kFire.dark);
    return true;
  }
  // Enemies.
  if (n == "Spr_Enemy0") return walker(c, f), true;
  if (n == "Spr_Enemy1") return patroller(c, f), true;
  if (n == "Spr_Enemy2") {
    c.part(roundRect(2, 8, 13, 14, 2), kDanger);
    c.part(rect(5, 2, 10, 8), kSteel);
    c.fill(rect(5, 1, 10, 2), f ? kHeat.light : kSteel.dark);
    c.fill(rect(6, 10, 7, 11), kWhite);
    c.fill(rect(9, 10, 10, 11), kWhite);
    c.outline();
    return true;
  }
  if (n == "Spr_Enemy3") {
    // A turn of 11.25 degrees a frame brings the eight points back into place after four frames.
    c.part(star(8, 8, 4.5, 7, 8, f * M_PI / 16), kDanger);
    eye(c, 8.5, 8, 2.6, kIrisRed, 0.5);
    c.outline();
    return true;
  }
  if (n == "Spr_Enemy4") {
    // The star turret: a star on the steel plate it turns on.
    c.part(rect(0, 0, 23, 23), kSteel);
    // A slightly larger dark star behind the coloured one serves as its edge. The outline cannot
    // do it, because it colours clear pixels and the steel plate has already inked everything
    // here.
    c.fill(star(12, 12, 5.5, 11.5, 8, 0), kOutline);
    c.part(star(12, 12, 4.8, 10.5, 8, 0), kFire);
    eye(c, 12, 12, 4, kIrisRed, 0);
    c.outline();
    return true;
  }
  if (n == "Spr_Enemy5") {
    c.part(poly({{4, 26}, {6, 10}, {12, 6}, {24, 6}, {29, 14}, {29, 26}}), Ramp{0xFF8A1A4Au, 0xFFE0347Au, 0xFFFF8AB8u});
    c.part(poly({{20, 7}, {28, 1}, {25, 9}}), kSteel);
    c.fill(rect(15, 11, 27, 17), kVisor);
    c.fill(rect(21, 12, 24, 15), f >= 3 ? kHeat.light : kDanger.light);
    c.part(rect(5, 26, 12, 29), kSteel);
    c.part(rect(19, 26, 26, 29), kSteel);
    c.outline();
    return true;
  }
  if (n == "Spr_Enemy6") {
    for (int k = 0; k < 4; ++k) {
      // Four arms turning 22.5 degrees a frame look the same again after four frames. The body is
      // painted over their inner ends.
      const double a = f * M_PI / 8 + k * M_PI / 2;
      c.fill(line(16, 16, 16 + 14 * std::cos(a), 16 + 14 * std::sin(a), 3), kSteel.mid);
    }
    c.part(disc(16, 16, 9), kDanger);
    eye(c, 16, 16, 4.5, kIrisRed, 0);
    c.outline();
    return true;
  }
  if (n == "Spr_Enemy6_Orb") return orb(c, kFire, f), true;
  if (n == "Spr_Enemy7_Generator") {
    c.part(poly({{3, 30}, {6, 18}, {26, 18}, {29, 30}}), kSteel);
    // The spirit over the generator grows more solid frame by frame, from 0.35 opacity by steps of
    // 0.1. The frame must stay at 6 or below, since past an opacity of 1 withAlpha's value no
    // longer fits its byte.
    c.fill(ellipse(16, 12, 8, 8 + (f % 2)), withAlpha(kDanger.light, 0.35 + 0.1 * f));
    c.fill(disc(13, 11, 1.3), kOutline);
    c.fill(disc(19, 11, 1.3), kOutline);
    c.outline();
    return true;
  }
  if (n == "Spr_Enemy7") return ghost(c, 0), true;
  if (n == "Spr_Enemy7_Arrow") {
    c.fill(poly({{0.5, 1}, {9.5, 4}, {0.5, 7}, {3, 4}}), kDanger.light);
    return true;
  }
  if (n == "Spr_Enemy8") {
    const Ramp iron{0xFF4A1A1Eu, 0xFF7A2A30u, 0xFFA8484Eu};
    c.part(rect(1, 1, 26, 62), iron);
    // Teeth 6 pixels tall follow one another without a gap down the right side, from row 2 to row
    // 62.
    for (int y = 2; y < 62; y += 6) c.fill(poly({{26, y + 0.0}, {31, y + 3.0}, {26, y + 6.0}}), kSpikeTip);
    for (auto [x, y] : {std::pair{4, 4}, {22, 4}, {4, 58}, {22, 58}}) c.px(x, y, iron.light);
    // The last argument lowers the lid over 35 percent of the eye in the later frame, so both eyes
    // narrow together.
    eye(c, 17, 26, 3.5, kIrisRed, 0.7, 0, f ? 0.35 : 0);
    eye(c, 17, 38, 3.5, kIrisRed, 0.7, 0, f ? 0.35 : 0);
    c.outline();
    return true;
  }
  if (n == "Spr_Enemy9") {
    // In frame 1 the barrel is two pixels shorter, which reads as recoil.
    c.part(rect(16, 13, 30 - (f == 1 ? 2 : 0), 18), kSteel);
    c.part(disc(16, 16, 10), kDanger);
    c.part(disc(16, 16, 5.5), kSteel);
    c.fill(disc(17, 16, 2.5), kDanger.light);
    c.outline();
    return true;
  }
  // The frame is fixed at 0, so these bullets do not pulse even if their sprite has more frames.
  if (n == "Spr_Enemy9_Bullet" || n == "Spr_Enemy2_Bullet" || n == "Spr_OjoRojoBullet") return orb(c, kIrisRed, 0), true;
  if (n == "Spr_Enemy4_Bullet") return orb(c, kFire, f), true;
  if (n == "Spr_BulletTurret") return orb(c, kIrisGreen, 0), true;
  if (n == "Spr_OjoAzulBullet" || n == "Spr_BulletDivisionBlue") return orb(c, kIrisBlue, 0), true;
  if (n == "Spr_Enemy10") {
    c.part(disc(16, 16, 14), kSteel);
    // The lid opens by 0.15 a frame, from 0.6 in frame 0 to fully open in frame 4. The limit at 0
    // keeps later frames open.
    eye(c, 16, 16, 10, kIrisRed, 0, 0, std::max(0.0, 0.6 - f * 0.15));
    c.fill(ring(16, 16, 10, 11), kDanger.dark);
    c.outline();
    return true;
  }
  // Bullets share the eyes' prefix and must be kept out, or one would be drawn as a large turret.
  // A name that is neither green nor red gets the blue iris.
  if (n.starts_with("Spr_Ojo") && !n.ends_with("Bullet")) {
    const Ramp& iris = n == "Spr_OjoVerde" ? kIrisGreen : n == "Spr_OjoRojo" ? kIrisRed : kIrisBlue;
    c.part(disc(12, 12, 11), kSteel);
    c.fill(ring(12, 12, 8, 9), iris.dark);
    // The frame turns the gaze by quarter circles: right, down, left, up, at half strength so the
    // iris stays well inside the white.
    eye(c, 12, 12, 7.5, iris, std::cos(f * M_PI / 2) * 0.5, std::sin(f * M_PI / 2) * 0.5);
    c.outline();
    return true;
  }
  if (n == "Spr_GuidedTurret") {
    // The rotor is a single bar that moves 2 pixels a frame over three frames.
    c.fill(rect(3 + (f % 3) * 2, 1, 12 + (f % 3) * 2, 1), kSteel.light);
    c.fill(rect(11, 2, 12, 4), kSteel.dark);
    c.part(ellipse(12, 9, 10, 5), kSteel);
    c.fill(rect(13, 7, 19, 10), kVisor);
    c.fill(rect(16, 8, 17, 9), kDanger.light);
    c.outline();
    return true;
  }
  if (n == "Spr_GuidedTurret_Terminal") {
    c.part(rect(4, 6, 27, 29), kSteel);
    c.fill(rect(7, 9, 24, 20), kVisor);
    c.fill(rect(9, 11, 22, 18), f ? kDanger.mid : kDanger.dark);
    c.fill(rect(10, 12, 15, 13), kDanger.light);
    c.fill(rect(8, 23, 23, 25), kSteel.dark);
    c.outline();
    return true;
  }
  if (n == "Spr_GuidedTurret_Cobertura") {
    // The cover gets a column shorter each frame and stops at 5, so columns 1 to 5 remain even
    // when fully open.
    const int open = std::min(f, 5);
    c.part(rect(1, 1, 10 - open, 6), kSteel);
    c.outline();
    return true;
  }
  // Pick-ups.
  if (n.starts_with("Spr_Coin_") && !n.ends_with("Particle")) return screw(c, f, N, n.back() - '0'), true;
  if (n == "Spr_CoinParticle") {
    c.fill(rect(1, 0, 2, 3), kGold.light);
    c.fill(rect(0, 1, 3, 2), kGold.light);
    c.px(1, 1, kWhite);
    return true;
  }
  if (n == "Spr_Chest") {
    c.part(rect(2, 6, 21, 14), kWood);
    c.part(roundRect(2, 2, 21, 7, 2), kWood);
    c.fill(rect(2, 7, 21, 7), kWood.dark);
    for (int x : {5, 17}) c.fill(rect(x, 2, x + 1, 14), kGold.mid);
    c.part(rect(10, 6, 13, 10), kGold);
    c.outline();
    // The glint moves 5 pixels along the lid each frame. It is added after the outline, straight
    // onto the finished chest.
    c.px(4 + f * 5, 3, kWhite);
    return true;
  }
  if (n.starts_with("Spr_GiveGun_")) return giveGun(c, f, n.ends_with("Machinegun") ? 0 : n.ends_with("Shotgun") ? 1 : 2), true;
  if (n == "Spr_GunTaker") {
    c.part(rect(4, 24, 27, 29), kSteel);
    c.fill(disc(16, 13, 10), withAlpha(kSteel.dark, 0.8));
    // The gun changes every frame, so the crossed bars painted over it apply to all three kinds.
    gunShape(c, 10, 10, f % 3);
    c.fill(line(8, 5, 24, 21, 2.5), kDanger.mid);
    c.fill(line(24, 5, 8, 21, 2.5), kDanger.mid);
    c.outline();
    return true;
  }
  if (n == "Spr_GunBullet" || n == "Spr_GunBulletShotgun") {
    c.fill(n.ends_with("Shotgun") ? disc(2, 2, 2) : rect(0, 1, 3, 2), kHeat.light);
    c.px(1, 1, kWhite);
    return true;
  }
  if (n == "Spr_GunIcons") {
    gunShape(c, 0, 2, f);
    return true;
  }
  if (n == "Spr_CheckPointOff") return checkpoint(c, false, 0), true;
  if (n == "Spr_CheckPointOn") return checkpoint(c, true, f), true;
  if (n == "Spr_Door") return door(c, f, true), true;
  if (n == "Spr_DoorEnter") return door(c, f, false), true;
  if (n == "Spr_Medal") return medal(c, f), true;
  // The name's ending picks the buddy; one that matches none of the four endings below becomes the
  // pale one with wings.
  if (n.starts_with("Spr_Buddy_")) {
    if (n.ends_with("RedHead")) return buddy(c, Ramp{0xFFB08060u, 0xFFF0C8A0u, 0xFFFFE8D0u}, f, 0), true;
    if (n.ends_with("Snatch")) return buddy(c, Ramp{0xFF5A3A2Au, 0xFF9A6A4Au, 0xFFC89A78u}, f, 1), true;
    if (n.ends_with("Blue")) return buddy(c, kHarlo, f, 2), true;
    if (n.ends_with("Draco")) return buddy(c, Ramp{0xFF1E6A4Au, 0xFF38B080u, 0xFF90E0C0u}, f, 3), true;
    return buddy(c, kNimbus, f, 4), true;
  }
  // Particles: near white, tinted by the game.
  if (n == "sBlood" || n == "sParticle") {
    c.part(disc(c.width() / 2.0, c.height() / 2.0, c.width() / 2.0), kParticle);
    return true;
  }
  if (n == "sStarsBanderin") {
    // The radius alternates between 3.5 and 2.5 so that the star twinkles.
    const double r = 3.5 - (f % 2) * 1.0;
    c.fill(star(4, 4, r * 0.35, r, 4, -M_PI / 2 + f * 0.2), kParticle.light);
    return true;
  }
  if (n == "Spr_ParticleBox") {
    c.part(rect(0, 0, 5, 5), kCrate);
    return true;
  }
  // Decorations.
  if (n == "Spr_Deco_TestLab_Ventilador") return decoFan(c, f), true;
  if (n == "Spr_Deco_C1_Grass") return decoGrass(c, f), true;
  if (n == "Spr_Deco_C1_SmallRock") return decoSmallRock(c, f), true;
  // Computers 1 to 3 become styles 0 to 2. The next line adds 2 to the measurers' digit, so the
  // first is style 3 and the two families do not overlap.
  if (n.starts_with("Spr_Deco_TextLab_BackComputer")) return decoMachine(c, f, n.back() - '1'), true;
  if (n.starts_with("Spr_Deco_TextLab_BackMeasurer")) return decoMachine(c, f, 2 + (n.back() - '0')), true;
  // The interface.
  if (n == "Spr_HUD_Deaths") return panel(c, 0), true;
  if (n == "Spr_HUD_Time") return panel(c, 1), true;
  if (n == "Spr_HUD_Money") return panel(c, 2), true;
  // The device set-up's arrows point right; the game turns the backward ones round.
  if (n == "Spr_Multiplayer_PartyGame_ArrowChange") {
    c.fill(disc(12, 12, 11), withAlpha(kPanelEdgeDark, 0.85));
    c.fill(ring(12, 12, 10, 11.5), kPanelEdge);
    arrowGlyph(c, 12.5, 12, 7, 0, kWhite);
    return true;
  }
  if (n == "Spr_VKKeys") {
    c.fill(disc(48, 48, 44), withAlpha(kPanelEdgeDark, 0.55));
    c.fill(ring(48, 48, 41, 44), withAlpha(kPanelEdge, 0.9));
    // Frames 0 to 2 are the up, left and right keys; from frame 3 on the key shows two upright
    // bars.
    if (f < 3) arrowGlyph(c, 48, 48, 20, f == 0 ? 3 : f == 1 ? 2 : 0, withAlpha(kWhite, 0.9));
    else c.fill(both(rect(36, 30, 43, 65), rect(53, 30, 60, 65)), withAlpha(kWhite, 0.9));
    return true;
  }
  // Reached by the placeholders, by fonts and by misspelt names alike, so a typing error in a test
  // above shows up just as a sprite without art.
  return false;
}

}  // namespace quorvel::art
