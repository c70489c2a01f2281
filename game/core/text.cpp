// The three lookups and the texts they compose at the call.
#include "game/core/text.h"

#include <algorithm>
#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "engine/services/game_services.h"
#include "engine/services/platform.h"
#include "game/core/globals.h"
#include "game/core/records.h"
#include "game/core/save_keys.h"
#include "game/core/text_tables.h"

namespace quorvel {

using namespace text_detail;

namespace {

// The language code of "Sys_Lang", or -1 when it is missing or not one of 0..3.
int currentLanguage(engine::World& w) {
  const engine::Value* v = saveGame(w).find(Key::Sys_Lang.name());
  if (!v || !v->isNumber()) return -1;
  double d = v->num();
  if (d != std::floor(d) || d < 0 || d >= kLanguages) return -1;
  return static_cast<int>(d);
}

// The lookup rule that every table shares, for the rows that are not composed.
// Answers nullptr for a composed row, which the caller composes.
const TextRow* plainLookup(const TextTable& table, int id, int lang, std::string& out) {
  if (id == kBlankTextId) {
    out = lang >= 0 ? "" : kNoTranslation;
    return nullptr;
  }
  const TextRow* row = table.row(id);
  if (!row) {
    out = kNoTranslation;
    return nullptr;
  }
  switch (row->form) {
    case RowForm::Shared: out = row->shared; return nullptr;
    case RowForm::PerLanguage: {
      const std::string* s = row->texts.get(lang);
      out = s ? *s : kNoTranslation;
      return nullptr;
    }
    case RowForm::Composed: break;
  }
  return row;
}

// A fixed part of a composed row in a language; nullptr when the row or language lacks it.
const std::string* partText(const TextRow& row, std::string_view name, int lang) {
  const LangTexts* p = row.part(name);
  return p ? p->get(lang) : nullptr;
}

std::string labelIn(engine::World& w, int id, int lang) {
  std::string out;
  if (const TextRow* row = plainLookup(tables(w).labels, id, lang, out)) {
    // Row 40, the log-in / log-out button, follows the sign-in state at this moment.
    bool signedIn = engine::services::gameServices(w).signedIn();
    const std::string* s = partText(*row, signedIn ? "signedIn" : "signedOut", lang);
    out = s ? *s : kNoTranslation;
  }
  return out;
}

std::optional<GodFields> godOf(engine::World& w) {
  const TextSources& src = textSources(w);
  return src.god ? src.god(w) : std::nullopt;
}

// The current mode's label; "" without Obj_God or for a mode outside the four.
std::string gameModeToDraw(engine::World& w, const std::optional<GodFields>& god, int lang) {
  if (!god) return "";
  const std::string& m = god->OnePlayer_GameMode;
  int id = m == "Story" ? 7 : m == "TimeTrial" ? 8 : m == "Hardcore" ? 9 : m == "Mirror" ? 10 : 0;
  return id ? labelIn(w, id, lang) : "";
}

std::string chapterTitle(engine::World& w, double chapter, int lang) {
  if (chapter != std::floor(chapter) || chapter < 1 || chapter > kTitledChapters) return "";
  const std::string* s = tables(w).chapterTitles[static_cast<int>(chapter) - 1].get(lang);
  return s ? *s : "";
}

// The current chapter's title; "" without Obj_God, for a chapter outside 1..8 or a language
// outside 0..3.
std::string chapterToDraw(engine::World& w, const std::optional<GodFields>& god, int lang) {
  return god ? chapterTitle(w, god->CurrentChapter, lang) : "";
}

double selectedRow(engine::World& w) {
  const TextSources& src = textSources(w);
  return src.selectedRow ? src.selectedRow(w) : 0;
}

// A stored best time or fewest deaths: a number of 0 or more; -1, an absent key, another type or
// a value no run can have is "none yet".
std::optional<double> storedRecord(engine::World& w, const LevelRecordKey& key) {
  auto v = saveGame(w).number(key.name());
  if (!v || !std::isfinite(*v) || *v < 0) return std::nullopt;
  return v;
}

// The per-level save key of the selected challenge in the current mode and chapter. The chapter
// and the row are instance fields, written as the engine writes numbers, so the level part is
// composed here rather than from whole numbers.
LevelRecordKey selectedLevelKey(engine::World& w, const std::optional<GodFields>& god, LevelField field) {
  std::string mode = god ? god->OnePlayer_GameMode : "";
  double chapter = god ? god->CurrentChapter : 0;
  return levelRecord(mode, field, "C" + engine::numToText(chapter) + "_Lvl" + engine::numToText(selectedRow(w) + 1));
}

// Letters of an account name in upper case: ASCII and the accented Latin letters.
std::string upperText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // U+00E0..U+00FE are the capitals U+00C0..U+00DE shifted by 0x20, but for the division sign.
      unsigned char n = static_cast<unsigned char>(s[i + 1]);
      out += static_cast<char>(c);
      out += static_cast<char>(n >= 0xA0 && n <= 0xBE && n != 0xB7 ? n - 0x20 : n);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The fixed part `name` of a composed row in a language. When it is missing the row gives the
// fallback; when it is left empty in that language the row gives the empty text (the row is not
// shown in that language). In both cases this answers nullptr with `out` set to that result.
const std::string* fixedPart(const TextRow& row, std::string_view name, int lang, std::string& out) {
  const std::string* p = partText(row, name, lang);
  if (!p) out = kNoTranslation;
  else if (p->empty()) out.clear();
  else return p;
  return nullptr;
}

std::string composeDescription(engine::World& w, int id, const TextRow& row, int lang) {
  const std::optional<GodFields> god = godOf(w);
  // The breadcrumb steps and the two three-line headings are composed in any language: their
  // labels then show the fallback and the chapter title is empty.
  switch (id) {
    case -4: return gameModeToDraw(w, god, lang);
    case -5: return chapterToDraw(w, god, lang);
    case 20:
      return gameModeToDraw(w, god, lang) + "\n" + chapterToDraw(w, god, lang) + "\n" + labelIn(w, 14, lang) + " " +
             engine::numToText(selectedRow(w) + 1);
    case 35: {
      // The level of a level room; a room of another form shows what stands where the level would.
      const std::string& room = w.roomName();
      const auto numbers = parseLevelRoomName(room);
      std::string level = numbers ? std::to_string(numbers->level) : room.size() > 11 ? room.substr(11, 2) : "";
      return gameModeToDraw(w, god, lang) + "\n" + chapterToDraw(w, god, lang) + "\n" + labelIn(w, 14, lang) + " " +
             level;
    }
    default: break;
  }
  if (lang < 0) return kNoTranslation;

  std::string out;
  if (id >= 12 && id <= 19) {
    // A chapter button: the mode, the chapter's title line, then its paragraph.
    if (const std::string* para = fixedPart(row, "paragraph", lang, out)) {
      const std::string* title = partText(row, "title", lang);
      out = gameModeToDraw(w, god, lang) + "\n" + (title ? *title : chapterTitle(w, id - 11, lang)) + "\n\n" + *para;
    }
    return out;
  }
  switch (id) {
    case 21:
      if (const std::string* caption = fixedPart(row, "caption", lang, out)) {
        auto best = storedRecord(w, selectedLevelKey(w, god, LevelField::BestTime));
        out = *caption + Scr_SecondsToCronoText(best ? *best : -1);
      }
      return out;
    case 22:
      if (const std::string* caption = fixedPart(row, "caption", lang, out)) {
        auto deaths = storedRecord(w, selectedLevelKey(w, god, LevelField::BestDeaths));
        out = *caption + (deaths ? engine::numToText(*deaths) : std::string("???"));
      }
      return out;
    case 24: case 25: case 26: case 27: case 28: case 29: {
      static constexpr SaveKey keys[] = {Key::Sys_MusicVol,    Key::Sys_SFXVol,             Key::Sys_Particles,
                                         Key::Sys_Decorations, Key::Sys_GamePadSensibility, Key::Sys_GamePadVibration};
      if (const std::string* text = fixedPart(row, "text", lang, out))
        out = *text + engine::numToText(saveNumber(w, keys[id - 24]));
      return out;
    }
    case 38: {
      bool android = engine::services::platformKind(w) == engine::services::PlatformKind::Android;
      if (const std::string* offer = fixedPart(row, android ? "android" : "elsewhere", lang, out))
        out = *offer + engine::numToText(skipFeeForRoom(w.roomName())) + " " + labelIn(w, 36, lang);
      return out;
    }
    case 43:
      // The exit question with the warning that the level's progress is lost.
      if (const std::string* warning = fixedPart(row, "warning", lang, out)) {
        std::string question;
        plainLookup(tables(w).descriptions, 6, lang, question);
        out = question + *warning;
      }
      return out;
    case 47: {
      const std::string* idCaption = partText(row, "idCaption", lang);
      const std::string* outro = partText(row, "outro", lang);
      if (const std::string* intro = fixedPart(row, "intro", lang, out)) {
        if (!idCaption || !outro) return kNoTranslation;
        std::string name = god ? god->gp_pname : "", pid = god ? god->gp_pID : "";
        out = *intro + upperText(name) + *idCaption + upperText(pid) + *outro;
      }
      return out;
    }
    default: break;
  }
  return kNoTranslation;
}

}  // namespace

TextSources& textSources(engine::World& world) { return world.ext<TextSources>(); }

int skipFeeForRoom(std::string_view roomName) {
  const auto numbers = parseLevelRoomName(roomName);
  const int chapter = numbers ? numbers->chapter : 1;
  return 80 + 80 * (chapter - 1);
}

std::string Scr_Trans_Menu_Buttons(engine::World& world, int id) { return labelIn(world, id, currentLanguage(world)); }

std::string Scr_Trans_Menu_Descriptions(engine::World& world, int id) {
  int lang = currentLanguage(world);
  std::string out;
  if (const TextRow* row = plainLookup(tables(world).descriptions, id, lang, out))
    out = composeDescription(world, id, *row, lang);
  return out;
}

std::string Scr_Trans_GooglePlayMessaged(engine::World& world, int id) {
  int lang = currentLanguage(world);
  std::string out;
  if (plainLookup(tables(world).googlePlay, id, lang, out)) out = kNoTranslation;  // no composed rows
  return out;
}

void Scr_DrawTextFit(engine::World& w, double X, double Y, double W, double LMarg, double RMarg, std::string_view Text,
                     int Font, double VSep, double XScale, double YScale) {
  engine::gfx::Renderer& g = w.gfx();
  g.setFont(Font);
  if (XScale == 0 || YScale == 0) return;  // nothing to see, and no width to wrap at
  const double sep = g.textHeight("W") + VSep;
  const double wrap = std::max(0.0, (W - LMarg - RMarg) / std::fabs(XScale));
  g.drawTextExtTransformed(X + LMarg, Y, Text, sep, wrap, XScale, YScale, 0);
}

}  // namespace quorvel
