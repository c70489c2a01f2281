#pragma once
// Start-up: Obj_GameInit (the cold start and the re-entry from the settings), the language
// picker and the welcome message, the main menu room's creation code, and the restore of the
// cloud copy that the phone services' start-up dialog offers.
//
// These declarations also fix what the button actions call.
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

inline constexpr const char* kRoomLangPick = "Room_LangPick";
inline constexpr const char* kRoomMenu = "Room_Menu";
// A save (file or cloud copy) of fewer keys than this is not taken: it is replaced by the defaults.
inline constexpr int kMinSaveKeys = 100;
inline constexpr double kButtonSysDepth = -200010;
// The fonts' glyph sprites (content/sprites/sprites.json): one frame per glyph of the strings in
// font_glyphs.h.
inline constexpr const char* kFontDefaultSprite = "Spr_Font_Default";
inline constexpr const char* kFontMainMenuSprite = "Spr_Font_MainMenu";

// Seeds the play and the effects generators from the system's entropy: a run unlike any other.
void seedFreshly(engine::World& w);

// Placed in Room_LangPick. At a cold start (no Obj_God yet) it builds the fonts, the widget and
// the save map, loads, upgrades or creates the save and opens the first screen; when Obj_God
// exists (the settings' language change) it only opens the language picker. Either way it
// removes itself.
class Obj_GameInit : public engine::Instance {
 public:
  void onCreate() override;
};

// The language picker: three buttons (English, Spanish, French) of the widget.
class Obj_LanguagePick : public engine::Instance {
 public:
  void onCreate() override;
};

// The welcome message: its text, drawn every frame, and the OK button below it.
class Obj_Mesg_GameFirstTime : public engine::Instance {
 public:
  void onCreate() override;
  void onDraw() override;
};

// The welcome decision: with the welcome flag 0, creates Obj_God and (except on Android) goes to
// Room_Menu; with it 1, opens the welcome message.
void Scr_WelcomeDecision(engine::World& w);

// Builds Font_Default and Font_MainMenu from their glyph sprites and glyph strings (once per
// world: a game restart keeps the fonts already built).
void Scr_BuildFonts(engine::World& w);

// Stops both motors of gamepads 0 to 3.
void Scr_StopGamepadVibration(engine::World& w);

// The restore of the cloud copy (the restore offer's YES, after the widget is emptied): reads the
// downloaded save text as the loader reads the file; a copy that cannot be read or holds fewer
// than kMinSaveKeys keys is dropped and the local save kept, otherwise the save map becomes the
// copy, with any key of the table it lacks at its default. Either way "Sys_GPCFirstTime" is
// cleared, the save written and the game goes to Room_Menu.
void Scr_CloudRestore(engine::World& w, std::string_view cloudText);

// Registers the start-up kinds and Room_Menu's creation code.
void registerStartup(engine::World& w);

}  // namespace quorvel
