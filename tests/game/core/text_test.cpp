/*
 * Loads the game's three text tables into a test world and compares what the lookups answer with
 * the exact texts a player would see. The fixture's helpers change the state those answers depend
 * on (the language in the save map, the mode and chapter, the selected row, the room), and the
 * tests then ask again in the same world, so an answer kept from an earlier call would show up as
 * a failure. The first tests check the tables themselves, the middle ones the plain and composed
 * texts. The last ones load damaged JSON over good tables and check both the logged report and
 * what the lookups then fall back to.
 */
#include "game/core/text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/services/game_services.h"
#include "engine/services/platform.h"
#include "game/core/font_glyphs.h"
#include "game/core/globals.h"
#include "game/core/text_tables.h"
#include "support/test_world.h"

namespace {

using quorvel::kNoTranslation;
using quorvel::TextTableId;
using testing_support::RoomBuilder;
using testing_support::TestWorld;

// An int outside 0..3, so it can stand in the language column of a Case; lang() compares against
// it and erases the key instead of storing it.
constexpr int kNoLang = -99;  // "Sys_Lang" absent from the save map

// Keeps the lines that begin with "CONTENT:". Calling rfind with position 0 can match at the start
// of a line and nowhere else, so a line that merely mentions the word is left out. An empty result
// means no such line was logged.
std::string contentLines(const engine::Log& log) {
  std::string out;
  for (const auto& l : log.lines())
    if (l.rfind("CONTENT:", 0) == 0) out += l + "\n";
  return out;
}

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, on which the JSON parse in mutated() throws.
std::string readContent(const char* file) {
  std::ifstream f(quorvel::defaultTextDir() + "/" + file, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A world with the game's own tables loaded and the language set.
class TextTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no lookup is judged against a
  // half-loaded table. GoogleTest builds a new fixture for each test, so save values and sources
  // never carry over.
  void SetUp() override {
    int problems = quorvel::loadTextTables(w, quorvel::defaultTextDir());
    ASSERT_EQ(problems, 0) << contentLines(w.log());
  }
  // Goes through the save map, which is where the lookups take the language from. "Absent" has to
  // be an erased key, since a stored -99 would be a different case: a number outside the range.
  void lang(int code) {
    if (code == kNoLang) quorvel::saveGame(w).erase("Sys_Lang");
    else quorvel::saveGame(w).set("Sys_Lang", code);
  }
  // The source captures this and returns the godFields member as it is when asked, so a second
  // god() call replaces the mode and chapter for later lookups. Until the first call no source is
  // installed, which is how a test gets the state without Obj_God.
  void god(std::string mode, double chapter, std::string name = "", std::string id = "") {
    godFields = quorvel::GodFields{std::move(mode), chapter, std::move(name), std::move(id)};
    quorvel::textSources(w).god = [this](engine::World&) { return godFields; };
  }
  // vert counts from 0 while the texts count from 1: row(4) is shown as challenge 5.
  void row(double vert) {
    quorvel::textSources(w).selectedRow = [vert](engine::World&) { return vert; };
  }
  // The first room is added and the world started in it; a later one is entered with gotoRoom and
  // one step, after which the name must match. ASSERT returns from this helper alone, so a calling
  // test carries on after a failure here.
  void enterRoom(const std::string& name) {
    RoomBuilder(name).size(640, 360).addTo(w);
    if (w.roomName().empty()) {
      w.start();
    } else {
      ASSERT_TRUE(w.gotoRoom(name));
      w.step();
    }
    ASSERT_EQ(w.roomName(), name);
  }
  // These three wrappers keep no result, so a change of language or state between two calls must
  // show in the second answer.
  std::string label(int id) { return quorvel::Scr_Trans_Menu_Buttons(w, id); }
  std::string desc(int id) { return quorvel::Scr_Trans_Menu_Descriptions(w, id); }
  std::string gp(int id) { return quorvel::Scr_Trans_GooglePlayMessaged(w, id); }

  TestWorld w;
  // Empty until god() is called; the source hands out a copy of it on each request.
  std::optional<quorvel::GodFields> godFields;
};

// The size is compared first because s.size() - tail.size() is unsigned and would wrap round for a
// tail longer than the text.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// --- the data checks ---

TEST(TextContent, EveryTableHoldsExactlyTheRowsTheGameAsksFor) {
  // Collects the ids a table is specified to have, not those found in the JSON file; the load test
  // covers the file.
  auto ids = [](TextTableId t) {
    std::set<int> s;
    for (const auto& r : quorvel::text_detail::tableSpec(t)) s.insert(r.id);
    return s;
  };
  // -17 to 60 is 78 numbers; without the gaps -11, -1 and 2 that leaves 75 ids. The label lookup
  // test expects the fallback at the gaps -11 and 2.
  std::set<int> labels;
  for (int i = -17; i <= 60; ++i)
    if (i != -11 && i != -1 && i != 2) labels.insert(i);
  EXPECT_EQ(ids(TextTableId::Labels), labels);

  // Six negative ids and 0 to 59 without 2 make 65 rows. Adding a row to the specification means
  // changing these sets too.
  std::set<int> descriptions = {-9, -6, -5, -4, -3, -2};
  for (int i = 0; i <= 59; ++i)
    if (i != 2) descriptions.insert(i);
  EXPECT_EQ(ids(TextTableId::Descriptions), descriptions);

  std::set<int> googlePlay;
  for (int i = -1; i <= 12; ++i) googlePlay.insert(i);
  EXPECT_EQ(ids(TextTableId::GooglePlay), googlePlay);
}

// The game's own files: every id present in its form, every language column complete where the
// game shows it (and empty where it shows nothing), every text within the glyphs of its font.
TEST(TextContent, TheGamesTablesLoadWithoutAProblem) {
  TestWorld w;
  // The count and the log are checked separately, so a problem that is logged but not counted
  // still fails the test, and the message prints the lines to look at.
  EXPECT_EQ(quorvel::loadTextTables(w, quorvel::defaultTextDir()), 0) << contentLines(w.log());
  EXPECT_EQ(contentLines(w.log()), "");
}

TEST(TextContent, GlyphStringsHoldTheirGlyphCounts) {
  auto count = [](std::string_view s) {
    int n = 0;
    // Counts characters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx and is
    // skipped. "À" is the two bytes C3 80, of which only C3 adds one.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  EXPECT_EQ(count(quorvel::kFontDefaultGlyphs), 88);
  EXPECT_EQ(count(quorvel::kFontMainMenuGlyphs), 73);
  // Cutting five bytes off the end works as five characters because each of these signs is a
  // single byte in UTF-8.
  EXPECT_EQ(quorvel::kFontMainMenuGlyphs.substr(quorvel::kFontMainMenuGlyphs.size() - 5), "\\/|=+");
}

// --- the lookups ---

struct Case {
  // One expected answer: the language code to set, the id to ask for and the full text. kNoLang in
  // the first column removes the setting.
  int lang;
  int id;
  const char* expected;
};

TEST_F(TextTest, LabelLookupFollowsLanguageAndFallbacks) {
  // The order of the fallbacks shows in these rows. An id without a row gives the fallback text,
  // but -300 gives an empty text as long as the language is 0 to 3. Some rows are blank on purpose
  // in one language, such as 32 in French. Ids 46, 47 and 51 hold one text for every language, so
  // they answer even for language 7 or with no language set, where id 0 does not.
  const Case cases[] = {
      {0, 4, "SETTINGS"}, {1, 4, "AJUSTES"}, {2, 4, "CONFIGURAÇÕES"}, {3, 4, "RÉGLAGES"},
      {0, 61, kNoTranslation}, {1, 61, kNoTranslation}, {2, -18, kNoTranslation}, {3, -18, kNoTranslation},
      {0, -11, kNoTranslation}, {0, 2, kNoTranslation}, {0, 1, "MULTIPLAYER"}, {3, 1, "MULTIJOUEUR"},
      {0, -300, ""}, {1, -300, ""}, {2, -300, ""}, {3, -300, ""}, {7, -300, kNoTranslation},
      {kNoLang, -300, kNoTranslation},
      {3, 32, ""}, {3, 35, "MORTS"}, {1, 32, "VOLVER AL SELECTOR DE DESAFÍOS"},
      {2, 57, ""}, {2, 58, ""}, {2, 59, ""}, {2, 60, ""}, {2, 46, "STEAM"}, {1, 58, "VER ANUNCIO DE ADMOB"},
      {7, 46, "STEAM"}, {7, 51, "SOUNDCLOUD"}, {7, 0, kNoTranslation}, {7, 40, kNoTranslation},
      {7, 35, kNoTranslation}, {-1, 35, kNoTranslation},
      {kNoLang, 47, "GOOGLE PLAY"}, {kNoLang, 0, kNoTranslation},
      {0, -7, "NO, DON'T ASK ME AGAIN"}, {2, 8, "MODO COUNTER CLOCK"}, {3, 36, "VISSER"}, {1, 12, "CAPÍTULO"},
  };
  for (const Case& c : cases) {
    lang(c.lang);
    EXPECT_EQ(label(c.id), c.expected) << "language " << c.lang << ", id " << c.id;
  }
  // A language code that is not a whole number, or not a number at all, is outside 0..3.
  quorvel::saveGame(w).set("Sys_Lang", 1.5);
  // Rounding 1.5 down to 1 would give "AJUSTES" here, and so would reading the text "1" as a
  // number in the next check. Id 46 still answers because its text does not depend on the
  // language.
  EXPECT_EQ(label(4), kNoTranslation);
  quorvel::saveGame(w).set("Sys_Lang", "1");
  EXPECT_EQ(label(4), kNoTranslation);
  EXPECT_EQ(label(46), "STEAM");
}

// No language may be remembered between calls: the menu changes it while the game runs. The last
// check asks a second table, which must follow the same setting.
TEST_F(TextTest, LanguageIsReadAtEveryCall) {
  lang(0);
  EXPECT_EQ(label(4), "SETTINGS");
  lang(1);
  EXPECT_EQ(label(4), "AJUSTES");
  EXPECT_EQ(gp(9), "REINTENTAR");
}

TEST_F(TextTest, LogInButtonFollowsTheSignInStateAtTheCall) {
  bool& signedIn = engine::services::gameServicesStandIn(w)->isSignedIn;
  signedIn = true;
  lang(0);
  EXPECT_EQ(label(40), "LOG OUT FROM GOOGLE PLAY SESSION");
  signedIn = false;
  EXPECT_EQ(label(40), "LOG IN TO GOOGLE PLAY");
  lang(3);
  EXPECT_EQ(label(40), "CONNECTEZ-VOUS À GOOGLE PLAY");
  signedIn = true;
  lang(2);
  EXPECT_EQ(label(40), "FECHAR ESTA SESSÃO DO GOOGLE PLAY");
  lang(7);
  // A language outside the range wins over the sign-in state: neither of the two button texts is
  // chosen.
  EXPECT_EQ(label(40), kNoTranslation);
  signedIn = false;
  lang(1);
  EXPECT_EQ(label(40), "INICIAR SESIÓN EN GOOGLE PLAY");
}

TEST_F(TextTest, GooglePlayLookupFollowsLanguageAndFallbacks) {
  // This table has no text shared by the languages, so id 9 falls back for language 7 and for none
  // set. Ids -2 and 13 lie just outside its range of -1 to 12.
  const Case cases[] = {
      {0, 9, "RETRY"}, {1, 9, "REINTENTAR"}, {2, 9, "REPETIR"}, {3, 9, "RÉESSAYER"},
      {0, 7, "YES. USE 'GOOGLE PLAY' SERVICES"}, {2, 7, "SIM. USAR OS SERVIÇOS DE 'GOOGLE PLAY'."},
      {3, 11, "OUI"}, {2, 12, "NÃO"}, {0, -300, ""}, {3, -300, ""}, {7, -300, kNoTranslation},
      {0, 13, kNoTranslation}, {0, -2, kNoTranslation}, {7, 9, kNoTranslation}, {kNoLang, 9, kNoTranslation},
  };
  for (const Case& c : cases) {
    lang(c.lang);
    EXPECT_EQ(gp(c.id), c.expected) << "language " << c.lang << ", id " << c.id;
  }
  // An error message is text 4 + the status + " " + text 5: the English text 4 ends in a blank,
  // the Portuguese one right after the colon.
  lang(0);
  EXPECT_TRUE(endsWith(gp(4), "ERROR ID: "));
  lang(2);
  EXPECT_TRUE(endsWith(gp(4), "ID DO ERRO:"));
  lang(3);
  // This row keeps the typographic apostrophe U+2019. The damaged-row test expects the same sign
  // to be reported in row 0, so the exception belongs to particular rows and not to the font.
  EXPECT_NE(gp(-1).find("D’UTILISER"), std::string::npos);
}

TEST_F(TextTest, DescriptionLookupFollowsLanguageAndFallbacks) {
  // Portuguese has no text for these descriptions and shows nothing, composed ones such as 12, 21
  // and 38 included, while language 7 gives the fallback for the same ids. Ids without a row, 60
  // and -10, give the fallback; so does 2 in French.
  const Case cases[] = {
      {0, 6, "ARE YOU SURE THAT YOU WANT TO EXIT THE GAME?"},
      {1, 6, "¿SEGURO QUE QUIERES SALIR DEL JUEGO?"},
      {3, 6, "VOULEZ-VOUS VRAIMENT QUITTER LE JEU?"},
      {2, 0, ""}, {2, 6, ""}, {2, 43, ""}, {2, -9, ""}, {2, 12, ""}, {2, 21, ""}, {2, 24, ""}, {2, 38, ""},
      {2, 47, ""},
      {0, 60, kNoTranslation}, {0, -10, kNoTranslation}, {3, 2, kNoTranslation}, {2, 1, ""},
      {0, -300, ""}, {2, -300, ""}, {7, -300, kNoTranslation},
      {7, 6, kNoTranslation}, {7, 12, kNoTranslation}, {7, 21, kNoTranslation}, {kNoLang, 0, kNoTranslation},
      {0, -3, "THE ACCESS TO THIS SECTION IS DENIED. YOUF FIRST NEED TO COMPLETE OTHER THINGS TO UNLOCK THIS SECTION."},
  };
  for (const Case& c : cases) {
    lang(c.lang);
    EXPECT_EQ(desc(c.id), c.expected) << "language " << c.lang << ", id " << c.id;
  }
}

// --- the composed descriptions ---

TEST_F(TextTest, ModeAndChapterStepsFollowObjGod) {
  lang(0);
  // Missing mode and chapter give an empty text, not the fallback: the row exists, there is just
  // nothing to name yet.
  EXPECT_EQ(desc(-4), "") << "no Obj_God yet";
  EXPECT_EQ(desc(-5), "");
  god("Mirror", 8);
  EXPECT_EQ(desc(-4), "MIRROR MODE");
  EXPECT_EQ(desc(-5), "CHAPTER 8 - BORN FOR THE CHALLENGES");
  lang(3);
  EXPECT_EQ(desc(-5), "CHAPITRE 8 - NÉ POUR LE DÉFIS");
  // The heading of pane 19 is a different text from step -5 in French ("LES DÉFIS" against "LE
  // DÉFIS"), so one cannot be used as the expected value of the other. The cut at the first blank
  // line leaves out the paragraph.
  EXPECT_EQ(desc(19).substr(0, desc(19).find("\n\n")), "MODE MIROIR\nCHAPITRE 8 - NÉ POUR LES DÉFIS");
  lang(2);
  EXPECT_EQ(desc(-4), "MODO ESPELHO");
  EXPECT_EQ(desc(-5), "CAPÍTULO 8 - NASCIDO PARA OS DESAFIOS");
  lang(7);
  // With an unknown language the two steps differ: the mode gives the fallback, the chapter an
  // empty text. Chapter 9 and the mode "Party" further down are unknown values in a known language
  // and give empty texts.
  EXPECT_EQ(desc(-4), kNoTranslation);
  EXPECT_EQ(desc(-5), "");
  lang(0);
  god("Mirror", 9);
  EXPECT_EQ(desc(-5), "");
  god("Party", 2);
  EXPECT_EQ(desc(-4), "");
}

TEST_F(TextTest, ChapterPanesComposeModeTitleAndParagraph) {
  lang(0);
  // The chapter is set to 1 while pane 14 must still say chapter 3: a pane takes its chapter from
  // its id (12 is chapter 1, so 14 is 3) and only the mode from Obj_God.
  god("TimeTrial", 1);
  std::string pane = desc(14);
  EXPECT_EQ(pane.rfind("TIME TRIAL MODE\nCHAPTER 3 - WELCOME CHALLENGES\n\n", 0), 0u) << pane;
  // The heading alone would pass the check above, so the pane must also be longer than it: a
  // paragraph has to follow.
  EXPECT_GT(pane.size(), std::string("TIME TRIAL MODE\nCHAPTER 3 - WELCOME CHALLENGES\n\n").size());
  lang(1);
  EXPECT_EQ(desc(12).rfind("MODO CONTRARRELOJ\nCAPÍTULO 1 - LABORATORIO DE PRUEBAS 1\n\n", 0), 0u);
  // A mode outside the four leaves the first line empty.
  god("", 1);
  // The line break stays although the mode is empty, so the chapter keeps its place on the second
  // line.
  for (int id : {12, 15, 19, 20, 35}) EXPECT_EQ(desc(id).substr(0, 1), "\n") << id;
}

TEST_F(TextTest, ChallengeHeadingsNameModeChapterAndChallenge) {
  god("Story", 3);
  // Id 20 takes the challenge number from the selected row, 4 + 1 = 5; id 35 further down takes it
  // from the name of the current room.
  row(4);
  lang(0);
  EXPECT_EQ(desc(20), "STORY MODE\nCHAPTER 3 - WELCOME CHALLENGES\nCHALLENGE 5");
  lang(2);
  EXPECT_EQ(desc(20), "MODO HISTÓRIA\nCAPÍTULO 3 - DESAFIOS DE BOAS-VINDAS\nDESAFIO 5");
  lang(7);
  // Each part falls back by itself: mode and the word for challenge give the fallback, the chapter
  // an empty line, and the number 5 is still added.
  EXPECT_EQ(desc(20), "NO TRANSLATION FOUND\n\nNO TRANSLATION FOUND 5");

  lang(0);
  god("Hardcore", 2);
  // Two digits first, then one: taking a single digit from "Lvl10" would give 1 or 0 in place of
  // 10.
  enterRoom("Room_C2_Lvl10");
  EXPECT_EQ(desc(35), "HARDCORE MODE\nCHAPTER 2 - TEST LAB 2\nCHALLENGE 10");
  enterRoom("Room_C2_Lvl1");
  EXPECT_EQ(desc(35), "HARDCORE MODE\nCHAPTER 2 - TEST LAB 2\nCHALLENGE 1");
  lang(3);
  EXPECT_EQ(desc(35), "MODE HARDCORE\nCHAPITRE 2 - LAB DE TEST 2\nDÉFI 1");
}

TEST_F(TextTest, LevelPanelShowsBestTimeAndFewestDeaths) {
  lang(0);
  // Mode, chapter and row together make the save key: "Mirror", 4 and row 6 read
  // SP_Mirror_BestTime_C4_Lvl7 and its BestDeaths counterpart. A change to this naming would lose
  // sight of records already saved.
  god("Mirror", 4);
  row(6);  // challenge 7
  auto& save = quorvel::saveGame(w);
  EXPECT_EQ(desc(21), "YOUR BEST TIME: ???") << "key absent";
  EXPECT_EQ(desc(22), "LEAST NUMBER OF DEATHS: ???");
  // -1 is stored for a challenge without a record and must look the same as an absent key.
  save.set("SP_Mirror_BestTime_C4_Lvl7", -1);
  save.set("SP_Mirror_BestDeaths_C4_Lvl7", -1);
  EXPECT_EQ(desc(21), "YOUR BEST TIME: ???");
  EXPECT_EQ(desc(22), "LEAST NUMBER OF DEATHS: ???");
  save.set("SP_Mirror_BestTime_C4_Lvl7", 75.5);
  // 0 deaths is a real record, so only negative values may count as none. The time 75.5 is one
  // minute and 15.50 seconds, shown as 00:01:15.50.
  save.set("SP_Mirror_BestDeaths_C4_Lvl7", 0);
  EXPECT_EQ(desc(21), "YOUR BEST TIME: 00:01:15.50");
  EXPECT_EQ(desc(22), "LEAST NUMBER OF DEATHS: 0");
  save.set("SP_Mirror_BestDeaths_C4_Lvl7", 12);
  lang(1);
  EXPECT_EQ(desc(21), "TU MEJOR TIEMPO: 00:01:15.50");
  EXPECT_EQ(desc(22), "MENOR NÚMERO DE MUERTES: 12");
  lang(3);
  EXPECT_EQ(desc(22), "MOINDRE NOMBRE DE MORTS: 12");
  // Another challenge row reads its own keys.
  row(7);
  // Row 7 reads the Lvl8 keys, which are not set, so the values stored for challenge 7 must not
  // appear.
  EXPECT_EQ(desc(21), "VOTRE MEILLEUR TEMPS: ???");
  // A record no run can have, or of the wrong type, shows as none yet.
  row(6);
  save.set("SP_Mirror_BestTime_C4_Lvl7", "fast");
  save.set("SP_Mirror_BestDeaths_C4_Lvl7", -3);
  EXPECT_EQ(desc(21), "VOTRE MEILLEUR TEMPS: ???");
  EXPECT_EQ(desc(22), "MOINDRE NOMBRE DE MORTS: ???");
  // Without Obj_God there is no mode or chapter to read: nothing is recorded under those keys.
  quorvel::textSources(w).god = nullptr;
  EXPECT_EQ(desc(21), "VOTRE MEILLEUR TEMPS: ???");
}

TEST_F(TextTest, SettingPanesShowTheCurrentValue) {
  auto& save = quorvel::saveGame(w);
  lang(0);
  save.set("Sys_MusicVol", 10);
  EXPECT_TRUE(endsWith(desc(24), "\n\nCURRENT VOLUME: 10")) << desc(24);
  save.set("Sys_GamePadSensibility", 0.5);
  EXPECT_TRUE(endsWith(desc(28), "GAMEPAD SENSIBILITY: 0.50")) << desc(28);
  // In binary the sum lies slightly below 0.6, so cutting the digits off instead of rounding could
  // show 0.59.
  save.set("Sys_GamePadSensibility", 0.5 + 0.1);
  EXPECT_TRUE(endsWith(desc(28), "GAMEPAD SENSIBILITY: 0.60")) << desc(28);
  save.set("Sys_SFXVol", 0);
  save.set("Sys_Particles", 3);
  save.set("Sys_Decorations", 1);
  save.set("Sys_GamePadVibration", 7);
  EXPECT_TRUE(endsWith(desc(25), "CURRENT VOLUME: 0"));
  EXPECT_TRUE(endsWith(desc(26), "CURRENT PARTICLES GENERATED: 3"));
  EXPECT_TRUE(endsWith(desc(27), "CURRENT DECORATIONS GENERATED: 1"));
  EXPECT_TRUE(endsWith(desc(29), "GAMEPAD VIBRATION: 7"));
  lang(1);
  EXPECT_TRUE(endsWith(desc(24), "\n\nVOLUMEN ACTUAL: 10"));
  lang(3);
  EXPECT_TRUE(endsWith(desc(28), "\n\nSENSIBILITÉ DU GAMEPAD: 0.60"));
  // A setting missing from the save map, or holding a text, reads as its default.
  save.erase("Sys_GamePadSensibility");
  save.set("Sys_SFXVol", "loud");
  // The defaults are 0.50 for the sensibility and 10 for the volume. The text "loud" must not read
  // as 0, which is a valid volume and was accepted above.
  EXPECT_TRUE(endsWith(desc(28), "SENSIBILITÉ DU GAMEPAD: 0.50"));
  EXPECT_TRUE(endsWith(desc(25), "VOLUME ACTUEL: 10"));
}

TEST_F(TextTest, SkipOfferChargesByChapter) {
  const std::pair<const char*, int> fees[] = {
      {"Room_C1_Lvl1", 80}, {"Room_C3_Lvl9", 240}, {"Room_C8_Lvl8", 640}, {"Room_Menu", 80}, {"", 80},
  };
  // The fee is 80 screws for each chapter number: C3 costs 3 * 80 = 240 and C8 costs 640. A room
  // name without a chapter, or an empty one, is charged like chapter 1.
  for (auto [room, fee] : fees) EXPECT_EQ(quorvel::skipFeeForRoom(room), fee) << room;

  lang(0);
  enterRoom("Room_C3_Lvl2");
  EXPECT_TRUE(endsWith(desc(38), "\n\nCOST OF THE FEE: 240 SCREWS")) << desc(38);
  EXPECT_EQ(desc(38).find("WATCH AND ADD"), std::string::npos);
  // The platform is switched in the running world and the same text asked again. Only Android gets
  // the wording that names screws as one way to pay; iOS and desktop share the plain one.
  engine::services::platform(w).kind = engine::services::PlatformKind::IOS;
  EXPECT_TRUE(endsWith(desc(38), "\n\nCOST OF THE FEE: 240 SCREWS")) << "no ads on iOS";
  engine::services::platform(w).kind = engine::services::PlatformKind::Android;
  EXPECT_TRUE(endsWith(desc(38), "\n\nCOST OF THE FEE WITH SCREWS: 240 SCREWS")) << desc(38);
  lang(1);
  EXPECT_TRUE(endsWith(desc(38), "\n\nCOSTE DE LA TASA CON TORNILLOS: 240 TORNILLOS"));
  enterRoom("Room_C8_Lvl1");
  lang(3);
  EXPECT_TRUE(endsWith(desc(38), "\n\nMONTANT À PAYER AVEC DES VIS: 640 VISSER"));
  engine::services::platform(w).kind = engine::services::PlatformKind::Desktop;
  EXPECT_TRUE(endsWith(desc(38), "\n\nMONTANT À PAYER: 640 VISSER"));
}

TEST_F(TextTest, ExitQuestionInALevelCarriesTheWarning) {
  lang(0);
  // The expected text is built from description 6, so the question may be reworded in the table
  // without touching this test; the warning itself is compared in full.
  EXPECT_EQ(desc(43), desc(6) + "\n\nBEWARE: YOUR CURRENT PROGRESS OF THIS CHALLENGE WON'T BE SAVED.");
  lang(1);
  EXPECT_EQ(desc(43), desc(6) + "\n\nCUIDADO: TU PROGRESO ACTUAL DE ESTE DESAFÍO NO SE GUARDARÁ.");
  lang(3);
  EXPECT_EQ(desc(43), desc(6) + "\n\nATTENTION: VOS PROGRÈS ACTUELS DE CE DÉFI NE SERONT PAS SAUVEGARDÉS.");
}

TEST_F(TextTest, SignedInAccountIsShownInUpperCase) {
  lang(0);
  // "ñé" checks that upper case works on characters beyond ASCII, which take two bytes each in
  // UTF-8; changing single ASCII bytes would leave them small. Digits and the hyphen stay as they
  // are.
  god("Story", 1, "player one", "g0a9-ñé");
  EXPECT_EQ(desc(47),
            "YOU HAVE CURRENTLY LOGGED IN TO 'GOOGLE PLAY' WITH THE FOLLOWING ACCOUNT:\n\nNAME: PLAYER ONE\nID: G0A9-ÑÉ"
            "\n\nIF YOU CLOSE YOUR SESSION, YOU WON'T BE ABLE TO USE 'GOOGLE PLAY' SERVICES UNTIL YOU LOG IN AGAIN.");
  lang(3);
  // The French caption ends in two blanks, and the lookup must leave the spacing of the table
  // alone.
  EXPECT_NE(desc(47).find("\n\nUTILISATEUR:  PLAYER ONE\nID: G0A9-ÑÉ\n\n"), std::string::npos) << desc(47);
  lang(1);
  EXPECT_NE(desc(47).find("\n\nNOMBRE: PLAYER ONE\nID: G0A9-ÑÉ\n\n"), std::string::npos);
  // Before the sign-in answer both are empty.
  god("Story", 1);
  lang(0);
  EXPECT_NE(desc(47).find("NAME: \nID: \n\n"), std::string::npos);
}

// --- damaged table files ---

std::string mutated(const char* file, const std::function<void(nlohmann::json&)>& change) {
  // Starting from the game's own file makes the one change the cause of whatever is reported.
  // Bytes that are not valid UTF-8 cannot be put in this way, because dump() throws on them; that
  // case is written out as raw text in the test below.
  nlohmann::json j = nlohmann::json::parse(readContent(file));
  change(j);
  return j.dump();
}

// Returns a reference into j, so the caller edits the row in place. Ask for it again after a
// push_back on "rows", which may move the rows. An unknown id throws, so a change cannot silently
// miss its row.
nlohmann::json& rowOf(nlohmann::json& j, int id) {
  for (auto& r : j["rows"])
    if (r["id"] == id) return r;
  throw std::runtime_error("no row " + std::to_string(id));
}

TEST_F(TextTest, UnreadableTableIsReportedAndLooksUpAsTheFallback) {
  struct Bad {
    std::string text;
    const char* logged;
  };
  // Texts from which no row can be taken at all: a list cut short, invalid UTF-8, "rows" of the
  // wrong type, a top level that is not an object, and an empty file.
  const Bad bad[] = {
      {"{\"rows\": [", "labels.json: file: not valid JSON"},
      {"{\"table\":\"labels\",\"rows\":[{\"id\":4,\"en\":\"\xff\xfe\"}]}", "labels.json: file: not valid JSON"},
      {"{\"table\":\"labels\",\"rows\":5}", "labels.json: file: no \"rows\" list"},
      {"[1,2,3]", "labels.json: file: no \"rows\" list"},
      {"", "labels.json: file: not valid JSON"},
  };
  for (const Bad& b : bad) {
    TestWorld fresh;
    // A good table is loaded first, so the failed load must also clear it: old labels that still
    // answered would fail the checks below.
    ASSERT_EQ(quorvel::loadTextTables(fresh, quorvel::defaultTextDir()), 0);
    quorvel::saveGame(fresh).set("Sys_Lang", 0);
    EXPECT_GT(quorvel::loadTextTableText(fresh, TextTableId::Labels, b.text, "labels.json"), 0);
    EXPECT_TRUE(fresh.log().contains(b.logged)) << contentLines(fresh.log());
    EXPECT_TRUE(fresh.log().contains("every text of this table shows as \"NO TRANSLATION FOUND\""));
    EXPECT_EQ(quorvel::Scr_Trans_Menu_Buttons(fresh, 4), kNoTranslation);
    EXPECT_EQ(quorvel::Scr_Trans_Menu_Buttons(fresh, 46), kNoTranslation);
    // The empty answer for -300 does not come from the table, so it survives the loss of the
    // table, unlike the shared text of id 46.
    EXPECT_EQ(quorvel::Scr_Trans_Menu_Buttons(fresh, -300), "");
    // The other tables are untouched; texts that borrow labels show the fallback in their place.
    EXPECT_EQ(quorvel::Scr_Trans_GooglePlayMessaged(fresh, 9), "RETRY");
    quorvel::textSources(fresh).god = [](engine::World&) { return quorvel::GodFields{"Story", 1, "", ""}; };
    // The mode and the word for challenge come from the labels and fall back, while the chapter
    // title comes from the descriptions and stays. With no row source set, the challenge number is
    // 1.
    EXPECT_EQ(quorvel::Scr_Trans_Menu_Descriptions(fresh, 20), "NO TRANSLATION FOUND\nCHAPTER 1 - TEST LAB 1\nNO TRANSLATION FOUND 1");
  }
}

TEST_F(TextTest, MissingFolderLeavesEveryTableEmptyAndTheGameRuns) {
  TestWorld fresh;
  // An unreadable file counts as one problem, not one for each of its rows: three tables, three
  // problems.
  EXPECT_EQ(quorvel::loadTextTables(fresh, "/nonexistent/text"), 3);
  EXPECT_TRUE(fresh.log().contains("CONTENT: /nonexistent/text/descriptions.json: file: cannot be read"));
  quorvel::saveGame(fresh).set("Sys_Lang", 0);
  EXPECT_EQ(quorvel::Scr_Trans_Menu_Buttons(fresh, 4), kNoTranslation);
  EXPECT_EQ(quorvel::Scr_Trans_Menu_Descriptions(fresh, 6), kNoTranslation);
  // With the table loaded and no Obj_God this step gives an empty text; here the row itself is
  // missing, and that is noticed first.
  EXPECT_EQ(quorvel::Scr_Trans_Menu_Descriptions(fresh, -5), kNoTranslation);
  EXPECT_EQ(quorvel::Scr_Trans_GooglePlayMessaged(fresh, 9), kNoTranslation);
  RoomBuilder("Room_Test").addTo(fresh);
  fresh.start();
  fresh.stepN(3);
  EXPECT_TRUE(fresh.running());
}

// Damaged rows are reported one by one; the rest of the table still works.
TEST_F(TextTest, DamagedRowsAreReportedAndTheRestStillLoads) {
  // One kind of damage. The file name serves both to read the original and as the name in the
  // message, so it must belong to the table; logged is the part of the log line that has to
  // appear.
  struct Damage {
    const char* what;
    TextTableId table;
    const char* file;
    std::function<void(nlohmann::json&)> change;
    const char* logged;
  };
  // Positions in the messages count characters from 1: the "!" of "RETRY!" is character 6 and the
  // "À" of "MORTS À" character 7. Label 35 is checked against Font_Default, the other glyph cases
  // against Font_MainMenu. For the chapters, erasing index 2 removes chapter 3.
  const Damage damages[] = {
      {"a language left out", TextTableId::Labels, "labels.json", [](auto& j) { rowOf(j, 4).erase("fr"); },
       "labels.json: id 4 (fr): missing"},
      {"a text left empty", TextTableId::Labels, "labels.json", [](auto& j) { rowOf(j, 5)["es"] = ""; },
       "labels.json: id 5 (es): empty"},
      {"a text that must stay blank", TextTableId::Labels, "labels.json", [](auto& j) { rowOf(j, 32)["fr"] = "RETOUR"; },
       "labels.json: id 32 (fr): must be empty"},
      {"a Portuguese description", TextTableId::Descriptions, "descriptions.json",
       [](auto& j) { rowOf(j, 6)["pt"] = "TEM CERTEZA?"; }, "descriptions.json: id 6 (pt): must be empty"},
      {"a lower-case letter", TextTableId::Descriptions, "descriptions.json",
       [](auto& j) { rowOf(j, 0)["en"] = "One player"; },
       "descriptions.json: id 0 (en): \"n\" (U+006E) at character 2 is not in Font_MainMenu"},
      {"an exclamation mark", TextTableId::GooglePlay, "googleplay.json", [](auto& j) { rowOf(j, 9)["en"] = "RETRY!"; },
       "googleplay.json: id 9 (en): \"!\" (U+0021) at character 6 is not in Font_MainMenu"},
      {"a letter the HUD font lacks", TextTableId::Labels, "labels.json",
       [](auto& j) { rowOf(j, 35)["fr"] = "MORTS À"; },
       "labels.json: id 35 (fr): \"À\" (U+00C0) at character 7 is not in Font_Default"},
      {"the kept apostrophe elsewhere", TextTableId::GooglePlay, "googleplay.json",
       [](auto& j) { rowOf(j, 0)["fr"] = "D’ACCORD"; },
       "googleplay.json: id 0 (fr): \"’\" (U+2019) at character 2 is not in Font_MainMenu"},
      {"a row given twice", TextTableId::Labels, "labels.json",
       [](auto& j) { j["rows"].push_back({{"id", 4}, {"en", "X"}, {"es", "X"}, {"pt", "X"}, {"fr", "X"}}); },
       "(id 4): id given twice (ignored)"},
      {"a row the game has no place for", TextTableId::Labels, "labels.json",
       [](auto& j) { j["rows"].push_back({{"id", 61}, {"en", "X"}, {"es", "X"}, {"pt", "X"}, {"fr", "X"}}); },
       "labels.json: id 61: is not a row of this table (ignored)"},
      {"a row in the wrong form", TextTableId::Labels, "labels.json",
       [](auto& j) { rowOf(j, 46) = {{"id", 46}, {"en", "STEAM"}, {"es", "STEAM"}, {"pt", "STEAM"}, {"fr", "STEAM"}}; },
       "labels.json: id 46: must be one text for every language"},
      {"a row removed", TextTableId::GooglePlay, "googleplay.json",
       [](auto& j) { j["rows"].erase(j["rows"].begin()); }, "googleplay.json: id -1: missing"},
      {"a row without an id", TextTableId::Labels, "labels.json", [](auto& j) { rowOf(j, 13).erase("id"); },
       "field \"id\" missing or not a whole number"},
      {"a text that is a number", TextTableId::Labels, "labels.json", [](auto& j) { rowOf(j, 13)["en"] = 13; },
       "(id 13): field \"en\" must be a text"},
      {"a misspelt field", TextTableId::Labels, "labels.json",
       [](auto& j) { rowOf(j, 13)["fre"] = rowOf(j, 13)["fr"]; rowOf(j, 13).erase("fr"); },
       "(id 13): unknown field \"fre\""},
      {"a composed part missing", TextTableId::Descriptions, "descriptions.json",
       [](auto& j) { rowOf(j, 38)["composed"].erase("android"); }, "descriptions.json: id 38: part \"android\" missing"},
      {"a chapter title missing", TextTableId::Descriptions, "descriptions.json",
       [](auto& j) { j["chapters"].erase(j["chapters"].begin() + 2); }, "descriptions.json: chapter 3: missing"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    TestWorld fresh;
    ASSERT_EQ(quorvel::loadTextTables(fresh, quorvel::defaultTextDir()), 0);
    // Only more than zero is asked for, since the exact count for each damage is not what matters
    // here; the logged line identifies the problem.
    EXPECT_GT(quorvel::loadTextTableText(fresh, d.table, mutated(d.file, d.change), d.file), 0);
    EXPECT_TRUE(fresh.log().contains(d.logged)) << contentLines(fresh.log());
    // Untouched rows of the damaged table still answer.
    quorvel::saveGame(fresh).set("Sys_Lang", 1);
    // One Spanish text from each table is asked for every time, so the damaged one is among them
    // whichever it is. No damage above touches rows 27, 11 or 10, and a new one must leave them
    // alone as well.
    EXPECT_EQ(quorvel::Scr_Trans_Menu_Buttons(fresh, 27), "NO");
    EXPECT_EQ(quorvel::Scr_Trans_Menu_Descriptions(fresh, 11).substr(0, 5), "PULSA");
    EXPECT_EQ(quorvel::Scr_Trans_GooglePlayMessaged(fresh, 10), "IGNORAR Y EMPEZAR EL JUEGO");
  }
}

TEST_F(TextTest, DamagedRowsLookUpAsTheFallbackWhereTheyLackAText) {
  // Three kinds of damage in one load. rowOf is called again after the push_back, so no reference
  // is used across it.
  quorvel::loadTextTableText(w, TextTableId::Labels, mutated("labels.json", [](auto& j) {
                               rowOf(j, 4).erase("fr");
                               j["rows"].push_back({{"id", 61}, {"en", "X"}, {"es", "X"}, {"pt", "X"}, {"fr", "X"}});
                               rowOf(j, 46) = {{"id", 46}, {"en", "S"}, {"es", "S"}, {"pt", "S"}, {"fr", "S"}};
                             }),
                             "labels.json");
  lang(0);
  // A missing language costs only itself: English still answers for id 4 and French falls back.
  // Row 46 is lost as a whole, because its form is wrong even though an English text is there.
  EXPECT_EQ(label(4), "SETTINGS");
  EXPECT_EQ(label(61), kNoTranslation);
  EXPECT_EQ(label(46), kNoTranslation);
  lang(3);
  EXPECT_EQ(label(4), kNoTranslation);

  quorvel::loadTextTableText(w, TextTableId::Descriptions, mutated("descriptions.json", [](auto& j) {
                               rowOf(j, 38)["composed"].erase("android");
                               rowOf(j, 21)["composed"]["caption"].erase("es");
                             }),
                             "descriptions.json");
  // The skip offer takes its fee from the room, chapter 1 giving 80.
  enterRoom("Room_C1_Lvl1");
  lang(0);
  EXPECT_TRUE(endsWith(desc(38), "COST OF THE FEE: 80 SCREWS"));
  engine::services::platform(w).kind = engine::services::PlatformKind::Android;
  // The missing part matters only where it is needed: desktop composes its text as before, while
  // Android gives the fallback for the whole description instead of a text with a gap.
  EXPECT_EQ(desc(38), kNoTranslation);
  EXPECT_EQ(desc(21), "YOUR BEST TIME: ???");
  lang(1);
  EXPECT_EQ(desc(21), kNoTranslation);
}

}  // namespace
