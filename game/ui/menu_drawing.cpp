#include "game/ui/menu_drawing.h"

#include "engine/core/mathutil.h"
#include "engine/services/services.h"
#include "game/core/god.h"
#include "game/core/save_keys.h"
#include "game/core/text.h"
#include "game/ui/menu_screens.h"

namespace quorvel {

namespace svc = engine::services;
namespace act = menu_action;

MenuSelection widgetSelection(engine::World&) { return {}; }

std::string menuPathLine(engine::World& w, int section) {
  auto label = [&](int id) { return Scr_Trans_Menu_Buttons(w, id) + "\\"; };
  auto desc = [&](int id) { return Scr_Trans_Menu_Descriptions(w, id) + "\\"; };
  std::string path = "C:\\" + label(-4);
  switch (section) {
    case Section_MainMenu: break;
    case Section_Settings: path += label(4); break;
    case Section_SinglePlayer: path += label(0); break;
    case Section_ChapterSelector: path += label(0) + desc(-4); break;
    case Section_ChallengeSelector: path += label(0) + desc(-4) + desc(-5); break;
    case Section_GameServices: path += label(38); break;
    case Section_SocialMedia: path += label(39); break;
    default: return "";
  }
  return path;
}

std::optional<int> menuDescriptionId(engine::World& w, int section, const MenuSelection& sel) {
  const int r = sel.vert;
  const int a = sel.action;
  const Obj_God* god = w.first<Obj_God>();
  switch (section) {
    case Section_MainMenu: {
      static constexpr int kByRow[] = {0, -2, -2, 3, 4, 44, 45, 5, 6};
      if (r >= 0 && r < 9) return kByRow[r];
      return std::nullopt;
    }
    case Section_Settings:
      if (r >= 0 && r <= 5) return 24 + r;
      if (r == 6) return svc::isPhone(svc::platformKind(w)) ? 31 : 30;
      if (r >= 7 && r <= 9) return 32 + (r - 7);
      if (r == 10) return god && god->InLevel ? 42 : 11;
      return std::nullopt;
    case Section_SinglePlayer:
      if (r >= 0 && r <= 3) return 7 + r;
      if (r == 4) return 11;
      return std::nullopt;
    case Section_ChapterSelector:
      if (a == act::PickChapter) return 12 + r;
      if (a == act::BackToModes) return 11;
      if (a == act::None) return -3;
      return std::nullopt;
    case Section_ChallengeSelector:
      if (a == act::PickChallenge) return 20;
      if (a == act::BackToChapters) return 11;
      if (a == act::None) return god && god->CurrentChapter == 8 && r + 1 > 8 ? -2 : -3;
      return std::nullopt;
    case Section_GameServices:
      switch (a) {
        case act::GooglePlayLogInOut: return svc::gameServices(w).signedIn() ? 47 : 46;
        case act::ShowAchievements: return 48;
        case act::ShowLeaderboards: return 49;
        case act::Statistics: return 50;
        case act::DeleteSaveGame: return 51;
        case act::BackToMainMenu: return 11;
        default: return std::nullopt;
      }
    case Section_SocialMedia:
      if (a >= act::LinkWebPage && a <= act::LinkSoundCloud) return a + 7;
      if (a == act::BackToMainMenu) return 11;
      return std::nullopt;
    default: return std::nullopt;
  }
}

int medalFrame(std::string_view medal) {
  if (medal == "Gold") return 0;
  if (medal == "Silver") return 1;
  if (medal == "Copper") return 2;
  return 3;
}

std::string statisticsLine(engine::World& w, int line) {
  struct Stat {
    int label;
    const char* key;
    const char* unit;
  };
  static constexpr Stat kStats[] = {{52, "Data_TotalJumps", ""},
                                    {53, "Data_TotalDeaths", ""},
                                    {54, "Data_DistanceTravelled", " KM"},
                                    {55, "Data_TotalScrews", ""},
                                    {56, "Data_EnemiesKilled", ""}};
  if (line < 0 || line >= 5) return "";
  const Stat& s = kStats[line];
  return Scr_Trans_Menu_Buttons(w, s.label) + ": " + engine::numToText(saveNumber(w, s.key)) + s.unit;
}

void drawMenuSelector(engine::World&) {}
void drawShopHeading(engine::World&) {}
void stopPadVibration(engine::World&) {}

}  // namespace quorvel
