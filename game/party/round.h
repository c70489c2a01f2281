#pragma once
// The round of a minigame: one controller per minigame room
// (Obj_Multiplayer_Minigames_Controller_ + key), sharing one skeleton; each game's rules are data
// (MinigameRules) the skeleton reads.
//
// A round's timeline, in frames from the room's start:
//   title     the avatars stand placed (CanMove 0); the title card shows 60 frames in full and
//             fades over 25 (85 in all), then sets the controller's countdown
//   countdown 90 frames: "GAME STARTS IN:" over 3, 2, 1, 0; at its end every avatar may move and
//             the game's start action runs
//   play      until a winner is named: last-standing in any frame (also during the title and the
//             countdown), top-count when the game's clock runs out
//   result    the winner's slot has one point more; 90 frames, the avatars still move
//   leave     one round fewer to play, one more played, the score table (a LAN host sends the
//             scores first and takes its clients along)
//
// Rules:
// - Placement: one avatar per occupied slot, in slot order, at x 60 + k * round(510 / (n - 1)) on
//   the game's row; one player stands at x 60 (no division by zero). SuicideSquad places slots 1
//   and 2 at (176, 112) and (464, 112) and spreads slots 3 to 8 on row 250 (one of them at 315).
// - The room's death rule is the round's elimination rule: every death it hears of (a hazard's
//   kill, a fall) is an elimination; in a last-standing game, while no winner is named and at most
//   one avatar lives counting the victim, the victim wins. So of the last two removed in one
//   frame the second wins; later deaths change nothing.
// - The controller's own test, every frame while no winner is named: at most one avatar left
//   names it; with none left (two removed in one frame by a blast that runs no elimination test)
//   the slot removed last wins; with no slot ever removed the round still ends, with no winner.
// - Top-count: the largest of the eight counts wins, the lowest slot on a tie, "Player1" when
//   every count is 0.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_Multiplayer_Minigames_Player;

enum class WinRule { LastStanding, TopCount };

// A timer of the controller set to a number of frames.
struct TimerSet {
  int timer = -1;  // -1: none
  double frames = 0;
};

// What the skeleton reads of one game.
struct MinigameRules {
  const char* key = "";          // the MinigameKey
  double avatarY = 250;          // the avatars' row
  int titleCardFrame = 0;        // the title card's picture
  WinRule rule = WinRule::LastStanding;
  TimerSet creationClock;        // a clock started at the controller's creation
  TimerSet startTimers[2];       // timers the start action sets
  int countEndsAt = -1;          // top-count: the timer whose end names the winner
  bool splitPlacement = false;   // SuicideSquad's placement
  bool startsObjects = false;    // the start action tells the game's objects (oParRoundStarted)
};

// A game object that waits for the round's start (the boulder, the jar, the laser, the bomb's
// maker): the start action calls it.
class oParRoundStarted : public engine::Instance {
 public:
  virtual void roundStarts() = 0;

 protected:
  oParRoundStarted() = default;
};

inline constexpr int kCountdownTimer = 0;  // the start countdown
inline constexpr int kResultTimer = 1;     // the wait from the winner to the end of the round
inline constexpr double kCountdownFrames = 90;
inline constexpr double kResultFrames = 90;
inline constexpr double kCreationStart = 60, kCreationWidth = 510;

// The eight games, in the set-up screen's order.
extern const std::array<MinigameRules, 8> kMinigameRules;
// The rules of a key, or nullptr.
const MinigameRules* minigameRules(std::string_view key);

// Where the avatars of a round stand: one per occupied slot (`occupied[n - 1]` for slot n), in
// slot order.
struct Placement {
  int slot = 1;
  double x = 0, y = 0;
};
std::vector<Placement> placeAvatars(const MinigameRules& rules, const std::array<bool, 8>& occupied);

// The winner of a top-count game: "Player" + the first slot with the largest count.
std::string topCountWinner(const std::array<int, 8>& counts);

// The texts the round draws.
std::string winnerText(std::string_view winner);   // winner + " WINS THIS GAME"
std::string countdownText(double countdownFrames); // "GAME STARTS IN:#" + seconds ("#": a new line)

class Obj_Multiplayer_Minigames_Controller : public engine::Instance {
 public:
  // --- the common fields ---
  int NumbPlayers = 0;
  double CreationStart = kCreationStart, CreationWidth = kCreationWidth, CreationJump = 0;
  int Creations = 0;
  std::string Winner;              // "" while the round runs, then "Player1" .. "Player8"
  std::array<int, 8> counts{};     // top-count games: each slot's count
  std::string lastRemoved;         // the slot of the avatar removed last, "" for none yet
  bool ending = false;             // the result wait runs (with or without a winner)
  bool testSuspended = false;      // a kill without the elimination test is under way

  const MinigameRules& rules() const { return *rules_; }
  // The elimination test on a victim that is about to be removed.
  void eliminate(std::string_view victim);
  // Names the winner and gives the point; starts the result wait.
  void nameWinner(const std::string& slotText);

  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
  void onDraw() override;

 protected:
  explicit Obj_Multiplayer_Minigames_Controller(const MinigameRules& r) : rules_(&r) {}

 private:
  void start();
  void endWait();
  const MinigameRules* rules_;
};

// One controller kind per game.
template <int I>
class MinigameController : public Obj_Multiplayer_Minigames_Controller {
 public:
  MinigameController() : Obj_Multiplayer_Minigames_Controller(kMinigameRules[I]) {}
};

// The title card: 60 frames in full, then fading by 0.04 a frame; when gone it starts the
// controller's countdown.
class Obj_Multiplayer_Minigames_Welcome : public engine::Instance {
 public:
  static constexpr double kShowFrames = 60, kFadeStep = 0.04, kGone = 0.002;
  bool Fade = false;
  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
  void onDraw() override;
};

// The room's round controller, or nullptr.
Obj_Multiplayer_Minigames_Controller* roundController(engine::World& w);

// The party kill effect on an avatar, all in one frame: 50 blood particles round where it was,
// the elimination test (the room's rule hears of the death), the avatar removed, the spike death
// sound, every camera shaken. A kill without the test (the bomb's blast) is still the round's
// last removal.
enum class KillTest { Eliminate, None };
void partyKill(engine::World& w, Obj_Multiplayer_Minigames_Player& victim, KillTest test = KillTest::Eliminate);

// The end of a round: one round fewer to play and one more played, and the score table (a LAN
// host sends the scores first and takes its clients along).
void endRound(engine::World& w);

// Gives the local party slots (1..4 that play) their key group and pad; slots that a LAN host
// writes keep their written source.
void bindPartySlots(engine::World& w);

void registerRounds(engine::World& w);

}  // namespace quorvel
