#pragma once
// The game's three text tables: button labels, descriptions and the phone-services dialog texts,
// in English, Spanish, Portuguese and French. The texts live in content/text/ (labels.json,
// descriptions.json, googleplay.json), are read once at start into per-world state and checked;
// docs/content.md describes the files.
//
// Every lookup reads "Sys_Lang" from the save map at each call (0 English, 1 Spanish,
// 2 Portuguese, 3 French), so a change of language shows at the next lookup. An id without a row,
// or a language outside 0..3 (a missing "Sys_Lang" included), gives "NO TRANSLATION FOUND"; an
// empty text stays empty; id -300 is the empty text in every language. Lookups never log and
// never fail.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

inline constexpr const char* kNoTranslation = "NO TRANSLATION FOUND";
inline constexpr int kBlankTextId = -300;

// Label table: buttons, headings, breadcrumb steps, HUD words and statistics lines.
std::string Scr_Trans_Menu_Buttons(engine::World& world, int id);
// Description table: description panes, the level panel, the mode and chapter breadcrumb steps,
// the pause heading and the message screens; many rows are composed from game state at the call.
std::string Scr_Trans_Menu_Descriptions(engine::World& world, int id);
// Texts of the phone-services start-up dialog.
std::string Scr_Trans_GooglePlayMessaged(engine::World& world, int id);

// What the composed texts read of the game-wide controller and the button widget, which are set
// up elsewhere: they fill these in when they are created. Without a source the lookups use the
// fallback named beside it. (The language, the settings, the records, the platform kind and the
// phone services' sign-in state are read directly.)
struct GodFields {
  std::string OnePlayer_GameMode;
  double CurrentChapter = 1;
  std::string gp_pname;  // phone only; "" elsewhere and before the sign-in answer
  std::string gp_pID;
};
struct TextSources {
  // Obj_God's fields; nullopt while no Obj_God exists (the fallback).
  std::function<std::optional<GodFields>(engine::World&)> god;
  // `vert` of Obj_ButtonSys, the selected row (fallback 0).
  std::function<double(engine::World&)> selectedRow;
};
TextSources& textSources(engine::World& world);

// Draws a text wrapped to W less both margins at (X + LMarg, Y) in the current colour and
// alignment; sets the current font to Font (it stays set). Lines stand (height of "W" + VSep) x
// YScale apart; "\n" starts a new line, and a single word wider than the wrap width keeps a line
// of its own.
void Scr_DrawTextFit(engine::World& w, double X, double Y, double W, double LMarg, double RMarg, std::string_view Text,
                     int Font, double VSep, double XScale, double YScale);

// The fee in screws for skipping the level of a level room ("Room_C<chapter>_Lvl<level>"):
// 80 in chapter 1, 80 more for every chapter after it. A name that is no level room's is
// charged as chapter 1.
int skipFeeForRoom(std::string_view roomName);

// --- loading and checking ---

enum class TextTableId { Labels, Descriptions, GooglePlay };

// Where the game's tables are read from.
std::string defaultTextDir();
// Reads the three files of `dir` into the world, replacing what it held. Every problem (a file
// that cannot be read or parsed, a bad row, a missing id or language, a character its font
// cannot draw) is written to the log as one "CONTENT: <file>: ..." line; answers their number.
// A file that cannot be read or parsed leaves its table empty, so its lookups give the fallback.
int loadTextTables(engine::World& world, const std::string& dir);
// The same for one table given as text; fileLabel names it in the log.
int loadTextTableText(engine::World& world, TextTableId table, std::string_view text, const std::string& fileLabel);

}  // namespace quorvel
