#pragma once
// The loaded text tables as the lookups see them (internal to the text module and its tests).
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "game/core/text.h"

namespace quorvel::text_detail {

inline constexpr int kLanguages = 4;  // 0 English, 1 Spanish, 2 Portuguese, 3 French
inline constexpr int kTitledChapters = 8;

// One text per language; a language the file left out is absent and looks up as the fallback.
struct LangTexts {
  std::array<std::string, kLanguages> text;
  std::array<bool, kLanguages> present{};
  const std::string* get(int lang) const {
    return lang >= 0 && lang < kLanguages && present[lang] ? &text[lang] : nullptr;
  }
};

enum class RowForm {
  PerLanguage,  // a text per language
  Shared,       // one text for every language
  Composed,     // built at the call from game state and the fixed parts below
};

struct TextRow {
  RowForm form = RowForm::PerLanguage;
  LangTexts texts;     // PerLanguage
  std::string shared;  // Shared
  std::map<std::string, LangTexts, std::less<>> parts;  // Composed: fixed parts by name
  const LangTexts* part(std::string_view name) const {
    auto it = parts.find(name);
    return it == parts.end() ? nullptr : &it->second;
  }
};

struct TextTable {
  std::unordered_map<int, TextRow> rows;
  const TextRow* row(int id) const {
    auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
  }
};

struct TextTables {
  TextTable labels, descriptions, googlePlay;
  std::array<LangTexts, kTitledChapters> chapterTitles;  // chapter c at c - 1
};

inline TextTables& tables(engine::World& w) { return w.ext<TextTables>(); }

// What a table must hold: the id of every row, its form and, for a composed row, the names of its
// fixed parts. The loader checks the files against this.
struct RowSpec {
  int id;
  RowForm form;
  std::vector<std::string_view> parts = {};          // required
  std::vector<std::string_view> optionalParts = {};  // allowed
};
const std::vector<RowSpec>& tableSpec(TextTableId table);

}  // namespace quorvel::text_detail
