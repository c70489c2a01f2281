#pragma once
// A world for the button widget and its actions: recording renderer, scripted input, a sound
// log, the game's kinds and texts, the save map at its defaults in a temporary save area, a
// fixed-width menu font (every glyph 6 px wide plus a 1 px gap, 10 px high) and the widget.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/gfx/recording_renderer.h"
#include "engine/input/scripted_input.h"
#include "engine/services/services.h"
#include "game/core/font_glyphs.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace testing_support {

// Records every sound started and the gain each was given.
// A fixed-width 6x10 font with the menu font's glyphs, set as both game fonts: the tests'
// measures then follow from the label lengths alone.
inline int installTestMenuFont(engine::World& w) {
  engine::SpriteDef font;
  font.name = "sTestMenuFont";
  font.frames = 73;
  font.width = 6;
  font.height = 10;
  w.assets().addSprite(font);
  const int id = w.gfx().addFont("sTestMenuFont", quorvel::kFontMainMenuGlyphs, false, 1);
  quorvel::globals(w).Font_Default = id;
  quorvel::globals(w).Font_MainMenu = id;
  return id;
}

class SoundLog : public engine::audio::Audio {
 public:
  std::vector<std::string> played;
  std::vector<double> gains;  // the last gain set on each start, in the order of `played`
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& p : played) n += p == name;
    return n;
  }
  void clear() { played.clear(), gains.clear(); }

 protected:
  bool startVoice(int slot, engine::SoundId, const engine::SoundDef& def, bool, double gain) override {
    played.push_back(def.name);
    gains.push_back(gain);
    slotOfLast_ = slot;
    return true;
  }
  void setVoiceGain(int slot, double gain) override {
    if (slot == slotOfLast_ && !gains.empty()) gains.back() = gain;
  }

 private:
  int slotOfLast_ = -1;
};

inline constexpr int kWhiteCol = 16777215;
inline constexpr int kGreenCol = 65280;
inline constexpr int kRedCol = 255;

class WidgetWorld {
 public:
  explicit WidgetWorld(engine::services::PlatformKind platform = engine::services::PlatformKind::Desktop) {
    auto r = std::make_unique<engine::gfx::RecordingRenderer>();
    gfx = r.get();
    w.setRenderer(std::move(r));
    auto a = std::make_unique<SoundLog>();
    sounds = a.get();
    w.setAudio(std::move(a));
    w.setInputSource(&in);
    engine::services::platform(w).kind = platform;
    quorvel::globals(w).saveDir = dir.path();
    quorvel::registerGame(w);

    fontId = installTestMenuFont(w);
    for (const char* s : {"S_MenuMove", "S_MenuSelect"}) {
      engine::SoundDef d;
      d.name = s;
      d.lengthFrames = 8;
      w.assets().addSound(d);
    }

    for (const auto& d : quorvel::saveKeyDefaults(w)) quorvel::saveGame(w).set(d.key, d.value);
    for (const char* room : {"Room_LangPick", "Room_Menu", "Room_Test"}) RoomBuilder(room).addTo(w);
    w.start();
    w.gotoRoom("Room_Test");
    w.step();
    widget = w.create<quorvel::Obj_ButtonSys>(0, 0);
  }

  // The menu screens' style, with or without the same-size boxes.
  void menuStyle(int sameSize = 1, double margin = 11) {
    quorvel::Scr_ButtonSys_Reset(w, {.MouseMargin = margin,
                                     .ButtonsSameSize = sameSize,
                                     .ButtonsTextNotSetCol = kWhiteCol,
                                     .ButtonsTextSetCol = kWhiteCol,
                                     .ButtonsRectNotSetCol = kGreenCol,
                                     .ButtonsRectSetCol = kRedCol,
                                     .Font = fontId});
  }
  // A text button; `action` may be any code, also one without a name (the probes' codes).
  void text(int index, double x, double y, int column, int row, std::string label, int action = quorvel::Action_None,
            engine::Value param = -1.0, double scale = 1) {
    quorvel::Scr_ButtonSys_AddButton(w, index, x, y, scale, scale, column, row, quorvel::kButtonText,
                                     quorvel::ButtonContent::label(std::move(label)), quorvel::ButtonAction(action),
                                     std::move(param));
  }

  // The width of a label of ASCII glyphs in the test font at scale 1: 7 px a glyph less the last gap.
  static double labelWidth(const std::string& glyphsOnly) { return 7.0 * static_cast<double>(glyphsOnly.size()) - 1; }

  // Runs frames until the widget's pointer is watched (the second frame after a clear).
  void settle() { w.stepN(2); }
  void frame() { w.step(); }
  void selectCell(int column, int row) {
    widget->horz = column;
    widget->vert = row;
  }
  // One frame with the key held, then one with nothing held.
  void press(int key) {
    in.hold(key);
    w.step();
    in.release(key);
    w.step();
  }

  // Text draws of the last frame, in order.
  std::vector<const engine::gfx::DrawCall*> texts() const { return gfx->find("text"); }
  std::vector<const engine::gfx::DrawCall*> frames() const { return gfx->find("roundrect"); }

  TestWorld w;
  TempDir dir;
  engine::gfx::RecordingRenderer* gfx = nullptr;
  SoundLog* sounds = nullptr;
  engine::input::ScriptedInput in;
  engine::gfx::FontId fontId = engine::gfx::kNoFont;
  quorvel::Obj_ButtonSys* widget = nullptr;
};

// Every code that runs through the widget in a test is recorded here.
struct ActionProbe {
  std::vector<std::pair<int, engine::Value>> runs;  // (code, parameter)
  void add(engine::World& w, int code, quorvel::AfterAction after = quorvel::AfterAction::SelectSound) {
    quorvel::addButtonAction(w, quorvel::ButtonAction(code), [this, code, after](const quorvel::ButtonPress& p) {
      runs.emplace_back(code, p.param);
      return after;
    });
  }
};

}  // namespace testing_support
