#include "game/core/startup.h"

#include <random>
#include <string>

#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "engine/services/platform.h"
#include "game/core/core_hooks.h"
#include "game/core/font_glyphs.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/legacy_save.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/text.h"

namespace quorvel {

void seedFreshly(engine::World& w) {
  std::random_device seed;
  const auto fresh = [&seed] { return (static_cast<std::uint64_t>(seed()) << 32) ^ seed(); };
  w.playRng().seed(fresh());
  w.effectsRng().seed(fresh());
}

namespace {

namespace svc = engine::services;

constexpr int kWhite = 16777215;

constexpr int kWelcomeTextId = -6;

std::string saveText(std::string_view text) {
  std::string line = "SAVING SYSTEM: ";
  line.append(text);
  return line;
}

// The lines the save's start-up writes as they are quoted, and its problems with their codes.
void logSave(engine::World& w, std::string_view text) { w.log().info(saveText(text)); }
void warnSave(engine::World& w, std::string_view code, std::string_view text) { w.log().warning(code, saveText(text)); }

bool saveFlag(engine::World& w, SaveKey key) { return saveNumber(w, key) >= 0.5; }

StartupButton textButton(int index, double y, std::string label, StartupChoice choice, engine::Value param) {
  StartupButton b;
  b.index = index;
  b.x = 640;
  b.y = y;
  b.scale = 3;
  b.row = index;
  b.label = std::move(label);
  b.choice = choice;
  b.param = std::move(param);
  return b;
}

// A save of enough keys is taken whatever keys it holds; the keys of the table it lacks (an older
// build, damage) get their defaults so no label or setting reads an absent key.
// Answers whether any key was added.
bool completeSave(engine::World& w, std::string_view what) {
  const int added = Scr_Saving_FillMissingKeys(w);
  if (added == 0) return false;
  warnSave(w, "save.keys_missing", std::string(what) + " lacked " + std::to_string(added) + " keys of the table; they now hold their defaults.");
  return true;
}

// What the cold start found in the save area.
enum class FoundSave {
  None,
  Taken,
  TakenWithoutLanguage,  // taken, but its language is none of the game's: the picker asks for it
  Invalid,
  Unreadable,
};

// A taken save's settings are brought within their ranges; `written` says whether the map in
// memory is in the file already. Anything changed is written at once.
FoundSave takeSave(engine::World& w, std::string_view what, bool written) {
  const SettingsCheck check = Scr_Saving_ClampSettings(w, what);
  if (check.changed() || !written) Scr_SaveGame(w);
  return check.languageUnknown ? FoundSave::TakenWithoutLanguage : FoundSave::Taken;
}

FoundSave loadExistingSave(engine::World& w) {
  if (std::optional<engine::ValueMap> old = readOlderSaveFile(w)) {
    logSave(w, "El archivo puede es del antiguo sistema de guardado, necesita ser actualizado.");
    Scr_UpdateSaveFile(w, std::move(*old));
    return takeSave(w, "the upgraded save", true);
  }
  switch (Scr_LoadGame(w)) {
    case LoadResult::Missing:
      return FoundSave::None;  // gone since it was seen
    case LoadResult::Unreadable:
      return FoundSave::Unreadable;
    case LoadResult::NotASave:
      return FoundSave::Invalid;
    case LoadResult::Loaded:
      break;
  }
  if (saveGame(w).size() < static_cast<std::size_t>(kMinSaveKeys)) return FoundSave::Invalid;
  // The completed map is written at once, so the file holds every key from now on.
  const bool completed = completeSave(w, "the save file");
  return takeSave(w, "the save file", !completed);
}

void coldStart(engine::World& w) {
  // Every run draws different numbers, in play and in the effects (the save file's filler included).
  seedFreshly(w);

  Scr_BuildFonts(w);
  Scr_StopGamepadVibration(w);
  createWidget(w);
  saveGame(w) = engine::ValueMap{};

  FoundSave found = saveFileExists(w) ? loadExistingSave(w) : FoundSave::None;
  if (found == FoundSave::Invalid) {
    // The file is not taken, but it may still be the player's progress in a form a later build
    // or a careful hand can bring back: it is moved aside, never deleted.
    saveGame(w) = engine::ValueMap{};
    std::string err;
    if (moveSaveFileAside(w, &err)) {
      logSave(w,
              "El archivo de guardado NO fue atualizado con exito. (El usuario cambio el archivo o no es valido. Borrando "
              "y creando de 0)");
      warnSave(w, "save.moved_aside", "the save file that was not taken is kept as " + saveBackupPath(w) + ".");
      found = FoundSave::None;
    } else {
      // Writing the defaults now would replace the only copy: keep it, as a file that cannot be read.
      w.log().error("save.move_aside_failed", saveText("the save file is not taken and could not be moved aside (" + err + ")."));
      holdSaves(w, "it was not taken and could not be moved aside: " + err);
      found = FoundSave::Unreadable;
    }
  }

  switch (found) {
    case FoundSave::Taken:
      Scr_WelcomeDecision(w);
      break;
    case FoundSave::TakenWithoutLanguage:
      // As on a first start; the pick then takes the welcome decision.
      w.create<Obj_LanguagePick>(0, 0);
      break;
    case FoundSave::None:
      logSave(w, "Primera vez que se ejecuta el juego. Creando archivo de 0.");
      Scr_Saving_ResetAll(w);
      w.create<Obj_LanguagePick>(0, 0);
      break;
    case FoundSave::Unreadable:
      // The player's file is kept for the next start; this run plays on the defaults, which the
      // held saves do not write, and asks for the language as a first start does.
      warnSave(w, "save.playing_on_defaults", "playing on the defaults; the language picker opens as on a first start.");
      Scr_Saving_ResetAll(w);
      w.create<Obj_LanguagePick>(0, 0);
      break;
    case FoundSave::Invalid:
      break;
  }
}

}  // namespace

void Obj_GameInit::onCreate() {
  engine::World& w = world();
  if (w.exists<Obj_God>())
    w.create<Obj_LanguagePick>(0, 0);
  else
    coldStart(w);
  destroySelf();
}

void Obj_LanguagePick::onCreate() {
  engine::World& w = world();
  resetWidget(w, StartupLook::Picker);
  addStartupButton(w, textButton(0, 260, "ENGLISH", StartupChoice::PickLanguage, 0));
  addStartupButton(w, textButton(1, 360, "ESPAÑOL", StartupChoice::PickLanguage, 1));
  addStartupButton(w, textButton(2, 460, "FRANÇAIS", StartupChoice::PickLanguage, 3));
}

void Obj_Mesg_GameFirstTime::onCreate() {
  engine::World& w = world();
  resetWidget(w, StartupLook::Message);
  addStartupButton(w, textButton(0, 620, "   OK   ", StartupChoice::WelcomeOK, -1.0));
}

void Obj_Mesg_GameFirstTime::onDraw() {
  engine::World& w = world();
  engine::gfx::Renderer& g = w.gfx();
  g.setColour(kWhite);
  g.setHAlign(engine::gfx::HAlign::Left);
  g.setVAlign(engine::gfx::VAlign::Top);
  Scr_DrawTextFit(w, 20, 20, w.roomWidth(), 0, 40, Scr_Trans_Menu_Descriptions(w, kWelcomeTextId),
                  globals(w).Font_MainMenu, 1, 1.3, 1.3);
}

void Scr_WelcomeDecision(engine::World& w) {
  if (saveFlag(w, Key::Sys_WelcomeMessageFull)) {
    w.create<Obj_Mesg_GameFirstTime>(0, 0);
    return;
  }
  w.create<Obj_God>(0, 0);
  if (svc::platformKind(w) != svc::PlatformKind::Android) w.gotoRoom(kRoomMenu);
}

void Scr_BuildFonts(engine::World& w) {
  GameGlobals& g = globals(w);
  engine::gfx::Renderer& r = w.gfx();
  if (!r.fontData(g.Font_Default)) g.Font_Default = r.addFont(kFontDefaultSprite, kFontDefaultGlyphs, true, 1);
  if (!r.fontData(g.Font_MainMenu)) g.Font_MainMenu = r.addFont(kFontMainMenuSprite, kFontMainMenuGlyphs, true, 1);
}

void Scr_StopGamepadVibration(engine::World& w) {
  for (int pad = 0; pad < 4; ++pad) w.input().setVibration(pad, 0, 0);
}

void Scr_CloudRestore(engine::World& w, std::string_view cloudText) {
  std::string why;
  std::optional<engine::ValueMap> copy = readSaveText(cloudText, &why);
  bool askLanguage = false;
  if (!copy || copy->size() < static_cast<std::size_t>(kMinSaveKeys)) {
    if (copy) why = std::to_string(copy->size()) + " keys";
    warnSave(w, "save.cloud_copy_refused", "the cloud copy was not restored (" + why + "); the local save stays");
  } else {
    saveGame(w) = std::move(*copy);
    completeSave(w, "the restored copy");
    askLanguage = Scr_Saving_ClampSettings(w, "the restored copy").languageUnknown;
  }
  // Either way the restore is not offered again.
  setSave(w, Key::Sys_GPCFirstTime, 0);
  Scr_SaveGame(w);
  // A copy without a language the game knows goes through the picker, which then opens the menu.
  w.gotoRoom(askLanguage ? kRoomLangPick : kRoomMenu);
}

void registerStartup(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_GameInit>("Obj_GameInit");
  k.add<Obj_LanguagePick>("Obj_LanguagePick");
  k.add<Obj_Mesg_GameFirstTime>("Obj_Mesg_GameFirstTime");
  w.setRoomCreationCode(kRoomMenu, [](engine::World& world) { Scr_StopGamepadVibration(world); });
}

}  // namespace quorvel
