/*
 * Checks the order, arguments and state of drawing calls by giving the world a renderer that
 * records them and then reading the record back. Some tests step a running room, so that the world
 * drives the frame through its room pass and interface pass; others call the renderer directly.
 * After a step the record holds that latest frame, while surfaces keep a list of their own with
 * the calls drawn or copied into them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/recording_renderer.h"
#include "support/test_world.h"

using engine::Instance;
using engine::gfx::DrawCall;
using engine::gfx::Pass;
using engine::gfx::RecordingRenderer;
using testing_support::RoomBuilder;
using testing_support::TestWorld;

namespace {

// Draws its sprite in the room and its tag on the interface layer.
struct Painter : Instance {
  // Recorded as the text of the interface call, so it also tells the instances apart and shows
  // their order.
  std::string tag;
  // The room sprite is not drawn here: it comes from the inherited drawing, which uses the
  // sprite_index set by Fixture::painter.
  void onDrawGui() override { world().gfx().drawText(10, 10, tag); }
};

// Drawn last in the room: copies the frame so far into a surface and lays it back mirrored at
// half size, as the mirror overlay does.
struct Mirror : Instance {
  // Kept between frames, so the surface is made on the first draw and reused until it no longer
  // exists.
  engine::gfx::SurfaceId surf = engine::gfx::kNoSurface;
  void onDraw() override {
    auto& g = world().gfx();
    if (!g.surfaceExists(surf)) surf = g.createSurface(1280, 720);
    // The copy has to come before the surface is laid back, or the surface drawn would not yet
    // hold this frame.
    g.copyFrameToSurface(surf);
    const auto& v = world().view();
    // A negative x scale extends the picture leftwards, so it is anchored at the view's right
    // edge. For a 640-wide view at 0 it starts at x 640 and covers 1280 x 0.5 = 640 pixels back to
    // 0.
    g.drawSurfaceExt(surf, v.x + v.w, v.y, -0.5, 0.5, 0, engine::gfx::kWhite, 1);
  }
};

// A world with a recording renderer, one 16 x 16 sprite and the two instance kinds, which have to
// be registered before create can make them by name.
struct Fixture {
  TestWorld w;
  RecordingRenderer* rec = nullptr;
  engine::SpriteId spr = engine::kNoSprite;
  Fixture() {
    auto r = std::make_unique<RecordingRenderer>();
    // The plain pointer is taken before the move, which hands ownership to the world. It must not
    // be used once another renderer has been set.
    rec = r.get();
    w.setRenderer(std::move(r));
    engine::SpriteDef d;
    d.name = "sThing";
    d.width = d.height = 16;
    spr = w.assets().addSprite(d);
    w.kinds().add<Painter>("oPainter");
    w.kinds().add<Mirror>("oMirror");
  }
  Painter* painter(double x, double y, double depth, const std::string& tag) {
    auto* p = static_cast<Painter*>(w.create("oPainter", x, y));
    p->sprite_index = spr;
    p->depth = depth;
    p->tag = tag;
    return p;
  }
};

// Gives the position of the first call with that operation, or -1 when there is none. Note that -1
// compares as earlier than every real position.
int indexOf(const RecordingRenderer& r, const std::string& op) {
  const auto& c = r.calls();
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].op == op) return static_cast<int>(i);
  return -1;
}

TEST(RecordingRenderer, RoomDrawsByDepthThroughTheViewThenTheInterfaceLayer) {
  Fixture f;
  RoomBuilder("Room_Test").size(2000, 1000).view(100, 50, 640, 360).addTo(f.w);
  f.w.start();
  f.painter(200, 100, 10, "first");   // same depth as "third": creation order
  f.painter(300, 150, -5, "second");  // lower depth: drawn after both
  f.painter(400, 200, 10, "third");
  f.w.step();

  const auto& rec = *f.rec;
  const auto sprites = rec.find("sprite");
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0]->x, 200);
  EXPECT_EQ(sprites[1]->x, 400);
  EXPECT_EQ(sprites[2]->x, 300);
  for (const DrawCall* c : sprites) {
    EXPECT_EQ(c->pass, Pass::Room);
    EXPECT_EQ(c->name, "sThing");
    // A 640x360 view in a 1280x720 port: twice the distance from the view's corner.
    EXPECT_DOUBLE_EQ(c->port.x, (c->x - 100) * 2);
    // For the painter at 200, 100 this gives (200 - 100) x 2 = 200 and (100 - 50) x 2 = 100.
    EXPECT_DOUBLE_EQ(c->port.y, (c->y - 50) * 2);
  }
  const auto texts = rec.find("text");
  ASSERT_EQ(texts.size(), 3u);
  // The interface pass visits the instances in the same depth order as the room pass, so "second"
  // comes last here too.
  EXPECT_EQ(texts[0]->text, "first");
  EXPECT_EQ(texts[1]->text, "third");
  EXPECT_EQ(texts[2]->text, "second");
  for (const DrawCall* c : texts) {
    EXPECT_EQ(c->pass, Pass::Gui);
    EXPECT_DOUBLE_EQ(c->port.x, 10);  // the interface layer is not moved by the view
  }
  const int gui = indexOf(rec, "gui");
  EXPECT_EQ(indexOf(rec, "frame"), 0);
  EXPECT_LT(indexOf(rec, "room"), gui);
  EXPECT_EQ(rec.calls().back().op, "end");
  for (std::size_t i = 0; i < rec.calls().size(); ++i) {
    if (rec.calls()[i].op == "sprite") {
      EXPECT_LT(static_cast<int>(i), gui);
    }
  }

  // The depth order follows a depth changed between frames.
  for (Instance* i : f.w.instances())
    if (static_cast<Painter*>(i)->tag == "second") i->depth = 100;
  // At 100 this instance is deeper than the two at 10, so its sprite, at x 300, now leads the
  // frame.
  f.w.step();
  EXPECT_EQ(rec.find("sprite")[0]->x, 300);
}

TEST(RecordingRenderer, TheFrameCopyHoldsWhatWasDrawnBeforeItAndIsLaidBackMirrored) {
  Fixture f;
  RoomBuilder("Room_Test").size(640, 360).view(0, 0, 640, 360).addTo(f.w);
  f.w.start();
  f.painter(100, 100, 0, "under");
  auto* m = static_cast<Mirror*>(f.w.create("oMirror", 0, 0));
  // Higher depths draw first, so the order is 0, -1000, -2000: the mirror copies after "under" and
  // before "over".
  m->depth = -1000;
  f.painter(200, 100, -2000, "over");  // drawn after the mirror: not in the copy
  f.w.step();

  ASSERT_TRUE(f.rec->surfaceExists(m->surf));
  const auto& copy = f.rec->surfaceContent(m->surf);
  int spritesInCopy = 0;
  for (const DrawCall& c : copy) {
    // The copy is taken during the room pass, so the painters' interface text cannot be in it.
    EXPECT_NE(c.pass, Pass::Gui);
    if (c.op == "sprite") {
      ++spritesInCopy;
      EXPECT_EQ(c.x, 100);
    }
  }
  EXPECT_EQ(spritesInCopy, 1);
  const auto laid = f.rec->find("surface");
  ASSERT_EQ(laid.size(), 1u);
  EXPECT_EQ(laid[0]->x, 640);
  EXPECT_EQ(laid[0]->args[0], -0.5);
  EXPECT_EQ(laid[0]->args[1], 0.5);
  EXPECT_LT(indexOf(*f.rec, "copyframe"), indexOf(*f.rec, "surface"));
  // The next frame's copy is fresh, not the old one grown.
  f.w.step();
  int again = 0;
  for (const DrawCall& c : f.rec->surfaceContent(m->surf)) again += c.op == "sprite";
  EXPECT_EQ(again, 1);
}

TEST(RecordingRenderer, SurfaceTargetsTakeDrawsInTheirOwnPixelsAndNest) {
  Fixture f;
  RoomBuilder("Room_Test").size(2000, 1000).view(500, 500, 640, 360).addTo(f.w);
  f.w.start();
  auto& g = f.w.gfx();
  const auto a = g.createSurface(64, 64), b = g.createSurface(32, 32);
  // No step runs here, so the test opens and closes the frame and the room pass itself.
  g.beginFrame(0);
  g.beginRoomPass(f.w.view(), 2000, 1000);
  ASSERT_TRUE(g.setSurfaceTarget(a));
  g.drawRectangle(1, 2, 3, 4, false);
  ASSERT_TRUE(g.setSurfaceTarget(b));
  g.drawLine(0, 0, 5, 5);
  g.resetSurfaceTarget();
  // Resetting goes back to the target set before, not straight to the screen, so this circle lands
  // in the first surface and the second keeps just its line.
  g.drawCircle(8, 8, 4, true);
  g.resetSurfaceTarget();
  // With both targets reset the view applies again: (600 - 500) x 2 = 200.
  g.drawRectangle(600, 600, 610, 610, true);
  g.endFrame();

  ASSERT_EQ(f.rec->surfaceContent(a).size(), 2u);
  EXPECT_EQ(f.rec->surfaceContent(a)[0].op, "rect");
  EXPECT_DOUBLE_EQ(f.rec->surfaceContent(a)[0].port.x, 1);  // no view mapping inside a surface
  EXPECT_EQ(f.rec->surfaceContent(a)[1].op, "circle");
  ASSERT_EQ(f.rec->surfaceContent(b).size(), 1u);
  const auto rects = f.rec->find("rect");
  // The main record also lists calls aimed at a surface, so the first of the two rectangles is the
  // one drawn into it.
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1]->target, engine::gfx::kNoSurface);
  EXPECT_DOUBLE_EQ(rects[1]->port.x, 200);

  g.freeSurface(a);
  EXPECT_FALSE(g.surfaceExists(a));
  EXPECT_FALSE(g.setSurfaceTarget(a));
  // A side of zero gives no surface and a log message, so callers have to be ready for kNoSurface.
  EXPECT_EQ(g.createSurface(0, 10), engine::gfx::kNoSurface);
  EXPECT_TRUE(f.w.log().contains("GFX: cannot make a surface of 0x10"));
}

TEST(RecordingRenderer, TextCallsCarryTheDrawStateAndTheFontUsed) {
  Fixture f;
  auto& g = f.w.gfx();
  g.setColour(65280);
  g.setAlpha(0.5);
  g.setHAlign(engine::gfx::HAlign::Centre);
  g.setVAlign(engine::gfx::VAlign::Middle);
  g.drawTextExtTransformed(640, 360, "HELLO#WORLD", 12, 300, 2, 3, 0);
  const auto t = f.rec->find("text");
  ASSERT_EQ(t.size(), 1u);
  // The text is recorded as passed, with its "#" still in place rather than split into lines.
  EXPECT_EQ(t[0]->text, "HELLO#WORLD");
  EXPECT_EQ(t[0]->colour, 65280);
  EXPECT_DOUBLE_EQ(t[0]->alpha, 0.5);
  EXPECT_EQ(t[0]->halign, engine::gfx::HAlign::Centre);
  EXPECT_EQ(t[0]->valign, engine::gfx::VAlign::Middle);
  EXPECT_EQ(t[0]->font, g.builtinFont());  // no font set: the engine's own
  EXPECT_EQ(t[0]->args, (std::vector<double>{12, 300, 2, 3, 0}));
  // Alpha is held to at most 1, so 7 is stored as 1.
  g.setAlpha(7);
  EXPECT_DOUBLE_EQ(g.alpha(), 1);
}

TEST(RecordingRenderer, ExplosionsLastTheirFramesBelowOrAboveTheInstances) {
  Fixture f;
  RoomBuilder("Room_Test").size(640, 360).addTo(f.w);
  f.w.start();
  f.painter(100, 100, 0, "p");
  auto& g = f.w.gfx();
  // The two bursts differ in their last argument, which puts one under the instances and the other
  // over them. The painter's sprite is the mark that separates the two groups of circles.
  g.explosion(50, 50, engine::gfx::EffectSize::Small, engine::gfx::kRed, false);
  g.explosion(60, 60, engine::gfx::EffectSize::Large, engine::gfx::kBlue, true);
  EXPECT_EQ(f.rec->find("explosion").size(), 2u);
  f.w.step();
  const auto& calls = f.rec->calls();
  const int sprite = indexOf(*f.rec, "sprite");
  int firstCircle = -1, lastCircle = -1, below = 0, above = 0;
  for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
    if (calls[static_cast<std::size_t>(i)].op != "circle") continue;
    if (firstCircle < 0) firstCircle = i;
    lastCircle = i;
    (i < sprite ? below : above)++;
  }
  EXPECT_GT(below, 0);
  EXPECT_GT(above, 0);
  EXPECT_LT(lastCircle, indexOf(*f.rec, "gui"));
  // Small bursts end before large ones; all are gone after their life.
  f.w.stepN(10);
  // One step was taken above, so this is after 11 steps, and the next check is after 31.
  EXPECT_EQ(g.effectCount(), 1);
  f.w.stepN(20);
  EXPECT_EQ(g.effectCount(), 0);
  // The record is still that of the last step, so one more is taken to get a frame that begins
  // with no effects left.
  f.w.step();
  EXPECT_TRUE(f.rec->find("circle").empty());
}

TEST(RecordingRenderer, ShapesAreRecordedWithTheirArguments) {
  Fixture f;
  auto& g = f.w.gfx();
  // The precision is draw state and adds no call of its own; the circle carries it as args[1].
  g.setCirclePrecision(40);
  // The corner 10, 20 and the corner 5, 2 become x 5 with 10, 20 as the far corner in args.
  g.drawRectangle(10, 20, 5, 2, true);  // corners put in order
  g.drawLine(0, 0, 10, 0, 3);
  g.drawCircle(5, 5, 2, false);
  g.drawRoundRect(0, 0, 100, 50, true);
  g.drawHealthbar(0, 0, 100, 10, 40, 0, 255, 65280, engine::gfx::BarSide::Right, true, false);
  // The flag before the colour is recorded as 1 at the end of args, while the colour goes to its
  // own field.
  g.drawProgressRing(50, 50, 18, 4, 100, 25, 90, 360, true, 255);
  g.flushTextures();
  const auto& c = f.rec->calls();
  ASSERT_EQ(c.size(), 7u);
  EXPECT_EQ(c[0].x, 5);
  EXPECT_EQ(c[0].args, (std::vector<double>{10, 20}));
  EXPECT_TRUE(c[0].outline);
  EXPECT_EQ(c[1].args[2], 3);
  EXPECT_EQ(c[2].args[1], 40);
  EXPECT_EQ(c[4].args[6], 1);  // BarSide::Right
  EXPECT_EQ(c[5].args, (std::vector<double>{18, 4, 100, 25, 90, 360, 1}));
  EXPECT_EQ(c[5].colour, 255);
  EXPECT_EQ(c[6].op, "flush");
}

TEST(RecordingRenderer, ANewRendererKeepsTheFontsAndDrawState) {
  Fixture f;
  engine::SpriteDef d;
  d.name = "sFont";
  d.frames = 2;
  d.width = 6;
  d.height = 10;
  f.w.assets().addSprite(d);
  const auto font = f.w.gfx().addFont("sFont", "AB");
  ASSERT_NE(font, engine::gfx::kNoFont);
  f.w.gfx().setFont(font);
  f.w.gfx().setColour(123);
  // Fonts, the chosen font and the colour carry over to the new renderer, so the id obtained above
  // stays valid and "AB" still measures 5 + 1 + 5 = 11.
  f.w.setRenderer(std::make_unique<RecordingRenderer>());
  EXPECT_EQ(f.w.gfx().font(), font);
  EXPECT_EQ(f.w.gfx().colour(), 123);
  EXPECT_DOUBLE_EQ(f.w.gfx().textWidth("AB"), 11);
  // Instances draw through whatever renderer is set, headless too.
  f.w.setRenderer(nullptr);
  EXPECT_DOUBLE_EQ(f.w.gfx().textWidth("AB"), 11);
}

TEST(Renderer, UnknownSpritesAreNamedOnceAndDrawNothing) {
  Fixture f;
  auto& g = f.w.gfx();
  EXPECT_EQ(g.sprite("sNope"), engine::kNoSprite);
  EXPECT_EQ(g.sprite("sNope"), engine::kNoSprite);
  EXPECT_EQ(f.w.log().count("GFX: no sprite named 'sNope'"), 1u);
  // Drawing with kNoSprite, an undeclared id or an unknown name is skipped without a record, which
  // is why just two calls are counted below.
  g.drawSprite(engine::kNoSprite, 0, 0, 0);
  g.drawSprite(999, 0, 0, 0);
  g.drawSprite("sNope", 0, 0, 0);
  EXPECT_TRUE(f.rec->find("sprite").empty());
  EXPECT_EQ(g.sprite("sThing"), f.spr);
  // Frame, scales and angle go to args in that order, while 255 is kept as the colour.
  g.drawSprite("sThing", 2, 5, 6, -1, 1, 90, 255, 0.5);
  g.drawSpriteStretched("sThing", 0, 0, 0, 64, 8);
  const auto& c = f.rec->calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].args, (std::vector<double>{2, -1, 1, 90}));
  EXPECT_EQ(c[0].colour, 255);
  EXPECT_EQ(c[1].op, "stretched");
  EXPECT_EQ(c[1].args, (std::vector<double>{0, 64, 8}));
}

}  // namespace
