// Reading and checking the text table files.
//
// A file is a JSON object: {"table": "<name>", "rows": [row, ...]} and, in the description file,
// "chapters": [{"chapter": 1, "en": ..., "es": ..., "pt": ..., "fr": ...}, ...]. A row is one of
//   {"id": 7, "en": "...", "es": "...", "pt": "...", "fr": "..."}   a text per language
//   {"id": 46, "all": "STEAM"}                                        one text for every language
//   {"id": 24, "composed": {"text": {"en": ..., "es": ..., "pt": ..., "fr": ...}}}
//                                                                     the fixed parts of a text
//                                                                     composed at the call
// and may carry a "note" for whoever edits the file.
#include "engine/base/files.h"
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "game/core/font_glyphs.h"
#include "game/core/text.h"
#include "game/core/text_tables.h"

namespace quorvel {

using nlohmann::json;
using namespace text_detail;

namespace text_detail {

namespace {

// Both ends are included, so -17 to -12 gives six rows. The part lists stay empty, which suits the
// forms that have no parts.
void addRange(std::vector<RowSpec>& out, int from, int to, RowForm form) {
  for (int id = from; id <= to; ++id) out.push_back({id, form});
}

// The ids of the label table and the form each must have. The ids skipped here (-11, -1 and 2)
// have no row, and checkTable drops a row that uses one.
std::vector<RowSpec> labelSpec() {
  std::vector<RowSpec> s;
  addRange(s, -17, -12, RowForm::PerLanguage);  // credits
  addRange(s, -10, -2, RowForm::PerLanguage);   // credits, rate answers, menu words
  addRange(s, 0, 1, RowForm::PerLanguage);  // the single-player and multiplayer rows
  addRange(s, 3, 39, RowForm::PerLanguage);
  // The part names must match the strings labelIn asks for. This is the one composed label, and
  // labelIn treats any composed label as the sign-in button.
  s.push_back({40, RowForm::Composed, {"signedIn", "signedOut"}});
  addRange(s, 41, 45, RowForm::PerLanguage);
  addRange(s, 46, 51, RowForm::Shared);  // the names of the link targets
  addRange(s, 52, 60, RowForm::PerLanguage);
  return s;
}

// The ids of the description table. A composed row names here the fixed parts that
// composeDescription looks up by the same strings; a row without parts is built wholly from game
// state and other rows.
std::vector<RowSpec> descriptionSpec() {
  std::vector<RowSpec> s;
  // Row 6 has to stay a plain row: composed row 43 fetches it through plainLookup, which would
  // leave the question empty if row 6 were composed itself.
  for (int id : {-9, -6, -3, -2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 23, 30, 31, 32, 33, 34, 36, 37, 39, 40, 41,
                 42, 44, 45, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59})
    s.push_back({id, RowForm::PerLanguage});
  s.push_back({-5, RowForm::Composed});  // the current chapter's title
  s.push_back({-4, RowForm::Composed});  // the current mode's label
  // Ids 12 to 19 are the buttons of chapters 1 to 8, the chapter being id - 11. The title is
  // optional because the chapter's own title stands in when the part is absent.
  for (int id = 12; id <= 19; ++id) s.push_back({id, RowForm::Composed, {"paragraph"}, {"title"}});
  s.push_back({20, RowForm::Composed});
  s.push_back({21, RowForm::Composed, {"caption"}});
  s.push_back({22, RowForm::Composed, {"caption"}});
  for (int id = 24; id <= 29; ++id) s.push_back({id, RowForm::Composed, {"text"}});
  s.push_back({35, RowForm::Composed});
  // Both parts are required on every platform, although a lookup uses just the one for the
  // platform it runs on.
  s.push_back({38, RowForm::Composed, {"android", "elsewhere"}});
  s.push_back({43, RowForm::Composed, {"warning"}});
  s.push_back({47, RowForm::Composed, {"intro", "idCaption", "outro"}});
  // The rows above are grouped by kind; sorting makes checkTable, which walks this list, report
  // problems in id order.
  std::sort(s.begin(), s.end(), [](const RowSpec& a, const RowSpec& b) { return a.id < b.id; });
  return s;
}

// Fourteen rows, -1 to 12, none composed: the lookup of this table has no code to compose one and
// would answer the fallback.
std::vector<RowSpec> googlePlaySpec() {
  std::vector<RowSpec> s;
  addRange(s, -1, 12, RowForm::PerLanguage);
  return s;
}

}  // namespace

// The lists are built at the first call and live until the program ends, so callers may keep the
// reference.
const std::vector<RowSpec>& tableSpec(TextTableId table) {
  static const std::vector<RowSpec> labels = labelSpec();
  static const std::vector<RowSpec> descriptions = descriptionSpec();
  static const std::vector<RowSpec> googlePlay = googlePlaySpec();
  switch (table) {
    case TextTableId::Labels: return labels;
    case TextTableId::Descriptions: return descriptions;
    case TextTableId::GooglePlay: break;
  }
  return googlePlay;
}

}  // namespace text_detail

namespace {

// The position is the language code of "Sys_Lang": 0 is "en" and 3 is "fr". Texts are stored under
// the same index, so another order here would show the wrong language.
constexpr std::array<const char*, kLanguages> kLangKeys = {"en", "es", "pt", "fr"};

const char* tableName(TextTableId t) {
  switch (t) {
    case TextTableId::Labels: return "labels";
    case TextTableId::Descriptions: return "descriptions";
    case TextTableId::GooglePlay: break;
  }
  return "googleplay";
}

TextTable& tableOf(TextTables& all, TextTableId t) {
  switch (t) {
    case TextTableId::Labels: return all.labels;
    case TextTableId::Descriptions: return all.descriptions;
    case TextTableId::GooglePlay: break;
  }
  return all.googlePlay;
}

// Counts and logs the problems of one file; each call of say is one log line and adds one to the
// number the loaders answer. It keeps references, so the file name and the log must outlive it.
struct Reporter {
  const std::string& file;
  engine::Log& log;
  int problems = 0;
  void say(const std::string& where, const std::string& what) {
    ++problems;
    log.error("content.text_table", "CONTENT: " + file + ": " + where + ": " + what);
  }
};

// --- glyphs ---

// Code points of a UTF-8 text (the parser has already refused malformed UTF-8).
std::u32string codePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. For "é" (C3
    // A9) the first byte leaves 3, and (3 << 6) | 0x29 gives U+00E9.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // The size test keeps a sequence cut off at the end of the text from reading past it. The font
    // glyph lists come through here too, without having passed the JSON parser.
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// A font reduced to what the check needs: its name for the log and the set of code points it can
// draw.
struct Font {
  const char* name;
  std::set<char32_t> glyphs;
};

// Space and line break are added to every font, since texts use them whether or not the glyph list
// names them.
Font makeFont(const char* name, std::string_view glyphs) {
  Font f{name, {}};
  for (char32_t cp : codePoints(glyphs)) f.glyphs.insert(cp);
  f.glyphs.insert(U' ');   // drawn as a gap
  f.glyphs.insert(U'\n');  // breaks the line
  return f;
}

// Built once and kept, because the check asks for it again for every text.
const Font& mainMenuFont() {
  static const Font f = makeFont("Font_MainMenu", kFontMainMenuGlyphs);
  return f;
}
const Font& defaultFont() {
  static const Font f = makeFont("Font_Default", kFontDefaultGlyphs);
  return f;
}

// Every text is drawn with the menu font; the HUD also draws two labels with the default font.
std::vector<const Font*> fontsFor(TextTableId t, int id) {
  if (t == TextTableId::Labels && (id == 35 || id == 36)) return {&mainMenuFont(), &defaultFont()};
  return {&mainMenuFont()};
}

// Texts kept exactly as the game has always shown them although they hold a character that their
// font lacks (it is drawn as nothing). Only these are let through.
struct KeptCharacter {
  // All four fields must match, so the same character in another row, language or table is still
  // reported.
  TextTableId table;
  int id;
  int lang;
  char32_t cp;
};
constexpr KeptCharacter kKeptCharacters[] = {
    {TextTableId::GooglePlay, -1, 3, U'\u2019'},  // the typographic apostrophe of "D’UTILISER"
};

// Shared texts are checked with language -1, which no entry uses, so an exception can't apply to
// them.
bool kept(TextTableId t, int id, int lang, char32_t cp) {
  for (const auto& k : kKeptCharacters)
    if (k.table == t && k.id == id && k.lang == lang && k.cp == cp) return true;
  return false;
}

// Pads to at least four digits, as in U+00E9, and uses more where needed, as in U+1F600. Sixteen
// bytes hold the longest result, eight digits with the prefix and the final zero.
std::string hexCode(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// The reverse of codePoints for one character: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3
// A9.
std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) s += static_cast<char>(cp);
  else if (cp < 0x800) s += static_cast<char>(0xC0 | (cp >> 6)), s += static_cast<char>(0x80 | (cp & 0x3F));
  else if (cp < 0x10000)
    s += static_cast<char>(0xE0 | (cp >> 12)), s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
        s += static_cast<char>(0x80 | (cp & 0x3F));
  else
    s += static_cast<char>(0xF0 | (cp >> 18)), s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), s += static_cast<char>(0x80 | (cp & 0x3F));
  return s;
}

// Reports each character its fonts lack but leaves the text unchanged, so it is still loaded and
// shown.
void checkGlyphs(Reporter& rep, const std::string& where, TextTableId t, int id, int lang, const std::string& text) {
  const std::u32string cps = codePoints(text);
  // With two fonts the text is checked against each, so a character that both lack counts as two
  // problems.
  for (const Font* f : fontsFor(t, id)) {
    for (std::size_t i = 0; i < cps.size(); ++i) {
      char32_t cp = cps[i];
      if (f->glyphs.count(cp) || kept(t, id, lang, cp)) continue;
      // A control character is named rather than printed, so that it can't disturb the log line. A
      // tab, for example, is reported with its code U+0009.
      std::string shown = cp < 0x20 ? std::string("a control character") : "\"" + utf8(cp) + "\"";
      // The position counts characters from 1, not bytes, so it matches what an editor of the file
      // sees.
      rep.say(where, shown + " (" + hexCode(cp) + ") at character " + std::to_string(i + 1) + " is not in " + f->name);
    }
  }
}

// --- which texts may, or must, be empty ---

// The texts the game leaves blank on purpose; every other text must be there.
bool mustBeEmpty(TextTableId t, int id, int lang) {
  switch (t) {
    case TextTableId::Labels:
      // Label 32 is blank in French, and labels 57 to 60 are blank in Portuguese.
      return (id == 32 && lang == 3) || (id >= 57 && id <= 60 && lang == 2);
    case TextTableId::Descriptions:
      // This covers the parts of composed rows as well: a blank main part makes composeDescription
      // answer the empty text instead of a half-built one. Chapter titles are checked without this
      // rule.
      return lang == 2;  // the descriptions and message screens have no Portuguese texts
    case TextTableId::GooglePlay: break;
  }
  return false;
}

// Checks the four languages of one row or part. With emptyRules each text must be blank or filled
// exactly as mustBeEmpty says; without it, emptiness is left to the caller.
void checkLangTexts(Reporter& rep, const std::string& where, TextTableId t, int id, const LangTexts& lt,
                    bool emptyRules) {
  for (int lang = 0; lang < kLanguages; ++lang) {
    std::string w = where + " (" + kLangKeys[lang] + ")";
    // Absent and empty differ at lookup: an absent language gives the fallback, while an empty
    // text is shown as empty.
    if (!lt.present[lang]) {
      rep.say(w, "missing");
      continue;
    }
    const std::string& s = lt.text[lang];
    if (emptyRules) {
      bool empty = mustBeEmpty(t, id, lang);
      if (empty && !s.empty()) rep.say(w, "must be empty");
      if (!empty && s.empty()) rep.say(w, "empty");
    }
    checkGlyphs(rep, w, t, id, lang, s);
  }
}

// --- parsing ---

// Reads "en", "es", "pt", "fr" of an object into lt; a language of the wrong type is reported
// and left absent.
void readLangTexts(Reporter& rep, const std::string& where, const json& o, LangTexts& lt) {
  for (int lang = 0; lang < kLanguages; ++lang) {
    const char* key = kLangKeys[lang];
    if (!o.contains(key)) continue;  // reported by the check as missing
    // The language stays absent, so the later check also reports it as missing and one wrong value
    // counts as two problems.
    if (!o[key].is_string()) {
      rep.say(where, std::string("field \"") + key + "\" must be a text");
      continue;
    }
    lt.text[lang] = o[key].get<std::string>();
    lt.present[lang] = true;
  }
}

// Reads one row and answers false when it can't be used; the caller then skips it, and checkTable
// reports its id as missing if the table needs it. The index counts from 0 and identifies the row
// until its id is known.
bool parseRow(Reporter& rep, const json& r, int index, int& id, TextRow& row) {
  std::string where = "row " + std::to_string(index);
  if (!r.is_object()) {
    rep.say(where, "not an object");
    return false;
  }
  // The tests run left to right, so the value is read as a number only once it is known to be an
  // integer. JSON 7.0 is parsed as a floating-point number and refused.
  if (!r.contains("id") || !r["id"].is_number_integer() || r["id"].get<long long>() < -1000000 ||
      r["id"].get<long long>() > 1000000) {
    rep.say(where, "field \"id\" missing or not a whole number");
    return false;
  }
  id = r["id"].get<int>();
  where += " (id " + std::to_string(id) + ")";
  for (const auto& [key, value] : r.items()) {
    static const std::set<std::string> known = {"id", "en", "es", "pt", "fr", "all", "composed", "note"};
    // An unknown field is only reported; the rest of the row is still read.
    if (!known.count(key)) rep.say(where, "unknown field \"" + key + "\"");
  }
  // One language is enough to make this a per-language row; the ones left out are reported by
  // checkTable. A row with just an id has no form, and one with "en" and "all" has two, so both
  // are refused.
  bool hasLang = r.contains("en") || r.contains("es") || r.contains("pt") || r.contains("fr");
  int forms = int(hasLang) + int(r.contains("all")) + int(r.contains("composed"));
  if (forms != 1) {
    rep.say(where, "needs exactly one of: the four languages, \"all\", \"composed\"");
    return false;
  }
  if (r.contains("all")) {
    if (!r["all"].is_string()) {
      rep.say(where, "field \"all\" must be a text");
      return false;
    }
    row.form = RowForm::Shared;
    row.shared = r["all"].get<std::string>();
  } else if (r.contains("composed")) {
    const json& c = r["composed"];
    if (!c.is_object()) {
      rep.say(where, "field \"composed\" must be an object of parts");
      return false;
    }
    row.form = RowForm::Composed;
    for (const auto& [name, part] : c.items()) {
      if (!part.is_object()) {
        rep.say(where, "part \"" + name + "\" must be an object of languages");
        continue;
      }
      // Indexing creates the part even if none of its languages can be read. It then counts as
      // present with languages missing, whereas a part skipped above is missing altogether.
      readLangTexts(rep, where + " part \"" + name + "\"", part, row.parts[name]);
    }
  } else {
    row.form = RowForm::PerLanguage;
    readLangTexts(rep, where, r, row.texts);
  }
  return true;
}

const char* formName(RowForm f) {
  switch (f) {
    case RowForm::PerLanguage: return "a text per language";
    case RowForm::Shared: return "one text for every language (\"all\")";
    case RowForm::Composed: break;
  }
  return "composed";
}

// Compares what was read with what the table must hold; drops rows the table has no place for.
void checkTable(Reporter& rep, TextTableId t, TextTable& table) {
  const auto& spec = tableSpec(t);
  std::set<int> expected;
  // The first pass goes through the required rows, the second through the rows that were read,
  // which finds those nobody expects.
  for (const RowSpec& s : spec) {
    expected.insert(s.id);
    std::string where = "id " + std::to_string(s.id);
    auto it = table.rows.find(s.id);
    if (it == table.rows.end()) {
      rep.say(where, "missing");
      continue;
    }
    TextRow& row = it->second;
    // Dropping the row makes its lookups give the fallback and keeps a composed form away from
    // lookup code that has no case for that id.
    if (row.form != s.form) {
      rep.say(where, std::string("must be ") + formName(s.form));
      table.rows.erase(it);
      continue;
    }
    switch (row.form) {
      case RowForm::PerLanguage: checkLangTexts(rep, where, t, s.id, row.texts, true); break;
      case RowForm::Shared:
        if (row.shared.empty()) rep.say(where, "empty");
        checkGlyphs(rep, where, t, s.id, -1, row.shared);
        break;
      case RowForm::Composed:
        // The row is kept when a part is missing; the lookup copes with it, mostly by giving the
        // fallback.
        for (std::string_view p : s.parts)
          if (!row.part(p)) rep.say(where, "part \"" + std::string(p) + "\" missing");
        for (auto& [name, lt] : row.parts) {
          bool allowed = std::find(s.parts.begin(), s.parts.end(), name) != s.parts.end() ||
                         std::find(s.optionalParts.begin(), s.optionalParts.end(), name) != s.optionalParts.end();
          if (!allowed) rep.say(where, "unknown part \"" + name + "\"");
          checkLangTexts(rep, where + " part \"" + name + "\"", t, s.id, lt, true);
        }
        break;
    }
  }
  // Erasing invalidates the current iterator, so the loop goes on from the one erase returns and
  // steps forward only when the row stays.
  for (auto it = table.rows.begin(); it != table.rows.end();) {
    if (!expected.count(it->first)) {
      rep.say("id " + std::to_string(it->first), "is not a row of this table (ignored)");
      it = table.rows.erase(it);
    } else {
      ++it;
    }
  }
}

// Fills the titles by chapter number, whatever the order in the file. A title that isn't filled
// stays absent and is shown as the empty text, not as the fallback.
void readChapters(Reporter& rep, const json& top, std::array<LangTexts, kTitledChapters>& out) {
  if (!top.contains("chapters") || !top["chapters"].is_array()) {
    rep.say("file", "no \"chapters\" list");
    return;
  }
  std::array<bool, kTitledChapters> seen{};
  int index = 0;
  for (const json& c : top["chapters"]) {
    std::string where = "chapter entry " + std::to_string(index++);
    if (!c.is_object() || !c.contains("chapter") || !c["chapter"].is_number_integer()) {
      rep.say(where, "needs a whole number \"chapter\"");
      continue;
    }
    // The range is tested on the wide type before the number becomes an index: chapter 1 goes to
    // slot 0 and chapter 8 to slot 7.
    long long n = c["chapter"].get<long long>();
    if (n < 1 || n > kTitledChapters) {
      rep.say(where, "chapter must be 1 to 8");
      continue;
    }
    if (seen[n - 1]) {
      rep.say(where, "chapter " + std::to_string(n) + " given twice (ignored)");
      continue;
    }
    // Marked before the texts are read, so the first entry counts even when it is incomplete, and
    // a later one can't fill its gaps.
    seen[n - 1] = true;
    readLangTexts(rep, where, c, out[n - 1]);
  }
  for (int n = 1; n <= kTitledChapters; ++n) {
    std::string where = "chapter " + std::to_string(n);
    // A chapter without an entry is reported once here instead of once for each language.
    if (!seen[n - 1]) {
      rep.say(where, "missing");
      continue;
    }
    // Titles are shown in every language, Portuguese included.
    checkLangTexts(rep, where, TextTableId::Descriptions, -1, out[n - 1], false);
    // The check above ran without the blank rules, so empty titles are reported here. Absent ones
    // have been reported already, hence the test of present.
    for (int lang = 0; lang < kLanguages; ++lang)
      if (out[n - 1].present[lang] && out[n - 1].text[lang].empty())
        rep.say(where + " (" + kLangKeys[lang] + ")", "empty");
  }
}

const char* fileName(TextTableId t) {
  switch (t) {
    case TextTableId::Labels: return "labels.json";
    case TextTableId::Descriptions: return "descriptions.json";
    case TextTableId::GooglePlay: break;
  }
  return "googleplay.json";
}

constexpr const char* kEmptiedNote = "every text of this table shows as \"NO TRANSLATION FOUND\"";

}  // namespace

// The folder is fixed when the program is built, through the QUORVEL_SOURCE_DIR macro.
std::string defaultTextDir() { return std::string(QUORVEL_SOURCE_DIR) + "/content/text"; }

// Builds the table aside, checks it, and only then puts it in the world. Problems in single rows
// don't stop the load: what passes is used, and the number of problems is answered.
int loadTextTableText(engine::World& world, TextTableId t, std::string_view text, const std::string& fileLabel) {
  Reporter rep{fileLabel, world.log()};
  TextTables& all = tables(world);
  TextTable fresh;
  std::array<LangTexts, kTitledChapters> chapters{};
  // Every way out goes through here, so a file that can't be parsed replaces the old table with an
  // empty one. It must run last, since it moves the table away and reads the final count.
  auto store = [&] {
    tableOf(all, t) = std::move(fresh);
    if (t == TextTableId::Descriptions) all.chapterTitles = chapters;
    return rep.problems;
  };

  // The last argument turns exceptions off: a text that can't be parsed gives a discarded value,
  // which is tested next.
  json top = json::parse(text.begin(), text.end(), nullptr, false);
  if (top.is_discarded()) {
    rep.say("file", std::string("not valid JSON in UTF-8; ") + kEmptiedNote);
    return store();
  }
  if (!top.is_object() || !top.contains("rows") || !top["rows"].is_array()) {
    rep.say("file", std::string("no \"rows\" list; ") + kEmptiedNote);
    return store();
  }
  // A wrong table name is reported, but the rows are still read as the table the caller asked for.
  if (top.contains("table") && (!top["table"].is_string() || top["table"].get<std::string>() != tableName(t)))
    rep.say("file", std::string("\"table\" should be \"") + tableName(t) + "\"");

  int index = 0;
  for (const json& r : top["rows"]) {
    int id = 0;
    TextRow row;
    int at = index++;
    if (!parseRow(rep, r, at, id, row)) continue;
    // plainLookup answers this id before it searches the rows, so such a row could never be shown.
    if (id == kBlankTextId) {
      rep.say("row " + std::to_string(at), "id -300 is the empty text in every table and needs no row (ignored)");
      continue;
    }
    // emplace leaves an existing entry alone, so the first row with an id wins.
    if (!fresh.rows.emplace(id, std::move(row)).second)
      rep.say("row " + std::to_string(at) + " (id " + std::to_string(id) + ")", "id given twice (ignored)");
  }
  // Runs before the table is stored, because it also removes the rows that lookups must not find.
  checkTable(rep, t, fresh);
  if (t == TextTableId::Descriptions) readChapters(rep, top, chapters);
  return store();
}

// Each file is handled on its own, so one that can't be read doesn't keep the others from loading.
int loadTextTables(engine::World& world, const std::string& dir) {
  int problems = 0;
  for (TextTableId t : {TextTableId::Labels, TextTableId::Descriptions, TextTableId::GooglePlay}) {
    std::string path = dir + "/" + fileName(t);
    std::string text;
    if (!engine::files::readInto(path, text)) {
      Reporter rep{path, world.log()};
      rep.say("file", std::string("cannot be read; ") + kEmptiedNote);
      tableOf(tables(world), t) = TextTable{};
      // The chapter titles come from the description file, so they are cleared with it; otherwise
      // those of an earlier load would remain.
      if (t == TextTableId::Descriptions) tables(world).chapterTitles = {};
      problems += rep.problems;
      continue;
    }
    problems += loadTextTableText(world, t, text, fileName(t));
  }
  return problems;
}

}  // namespace quorvel
