/*
 * Holds one party state per world, and deals the minigames out of it. The controller object opens
 * the state when it is created and closes it under its own id when it goes; in between, partyState
 * hands it to the screens, and otherwise it answers null. The controller's registered fields are
 * not stored in the object but reach the same data through partyStateFields, whether the state is
 * open or not. The lists travel through those fields as comma-separated text.
 */
#include "game/party/party_state.h"

#include <algorithm>
#include <sstream>

#include "engine/core/kinds.h"
#include "game/core/outside_field.h"
#include "game/party/party_lan.h"
#include "game/party/party_rooms.h"
#include "game/platformer/slots.h"

namespace quorvel {

namespace {

// The owner is the controller that opened the state last; only that one can close it.
struct PartyHolder {
  PartyState fields;
  bool open = false;
  engine::InstanceId owner = engine::kNoone;
};

std::string joinKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : ",") + k;
  return out;
}

std::vector<std::string> splitKeys(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // Empty parts are dropped, so "A,,B" gives two keys and an empty text gives an empty list. A key
  // must not contain a comma, or it would come back as two.
  for (std::string k; std::getline(in, k, ',');)
    if (!k.empty()) out.push_back(k);
  return out;
}

}  // namespace

int PartyState::occupiedCount() const {
  int n = 0;
  for (int s = kFirstPartySlot; s <= kLastPartySlot; ++s) n += occupied(s) ? 1 : 0;
  return n;
}

bool PartyState::picked(const std::string& key) const {
  return std::find(GamesPicked.begin(), GamesPicked.end(), key) != GamesPicked.end();
}

PartyState* partyState(engine::World& w) {
  PartyHolder& h = w.ext<PartyHolder>();
  return h.open ? &h.fields : nullptr;
}

// Skips the open check because the registered fields may be read or written while no party is
// open.
PartyState& partyStateFields(engine::World& w) { return w.ext<PartyHolder>().fields; }

PartyState& openPartyState(engine::World& w, engine::InstanceId owner) {
  PartyHolder& h = w.ext<PartyHolder>();
  h.fields = PartyState{};
  h.open = true;
  h.owner = owner;
  return h.fields;
}

void closePartyState(engine::World& w, engine::InstanceId owner) {
  PartyHolder& h = w.ext<PartyHolder>();
  // If a second controller has opened a new party, the first one's later end must not close it.
  // The same test makes a repeated close harmless.
  if (!h.open || h.owner != owner) return;
  h.open = false;
  h.fields.GamesPicked.clear();
  h.fields.CopyGamesPicked.clear();
}

// Characters, CPU flags, LAN ids and the connection values stay, so the same players can begin
// again.
void resetParty(PartyState& s) {
  s.Rounds = kStartRounds;
  s.PlayedRounds = 0;
  for (PartySlot& slot : s.slots) slot.points = 0;
  s.GamesPicked = {};
  s.CopyGamesPicked = {};
}

// Leaves the bag alone: a changed pick counts from the next time takeNextMinigame refills it.
void togglePick(PartyState& s, const std::string& key) {
  auto it = std::find(s.GamesPicked.begin(), s.GamesPicked.end(), key);
  if (it != s.GamesPicked.end())
    s.GamesPicked.erase(it);
  else
    s.GamesPicked.push_back(key);
}

// Every key in the bag is dealt once before it is filled again, so a game can come twice in a row
// only where two bags meet, or when it is the only pick.
std::optional<std::string> takeNextMinigame(engine::World& w, PartyState& s) {
  if (s.CopyGamesPicked.empty()) {
    s.CopyGamesPicked = s.GamesPicked;
    // Fisher-Yates over the play stream: which game comes next changes play.
    for (std::size_t i = s.CopyGamesPicked.size(); i > 1; --i) {
      // With three keys, j is drawn from 0 to 2 and then from 0 to 1. A single key makes no draw
      // and leaves the random stream untouched.
      const auto j = static_cast<std::size_t>(w.playRng().irandom(static_cast<long long>(i) - 1));
      std::swap(s.CopyGamesPicked[i - 1], s.CopyGamesPicked[j]);
    }
  }
  // Still empty after the refill means that nothing is picked.
  if (s.CopyGamesPicked.empty()) return std::nullopt;
  std::string key = s.CopyGamesPicked.front();
  s.CopyGamesPicked.erase(s.CopyGamesPicked.begin());
  return key;
}

// The strict comparison gives a tie to the lower slot: with 2, 5 and 5 points in the first three
// slots, the second one leads.
int leadingSlot(const PartyState& s) {
  int best = kFirstPartySlot;
  for (int n = kFirstPartySlot + 1; n <= kLastPartySlot; ++n)
    if (s.slot(n).points > s.slot(best).points) best = n;
  return best;
}

double pointsShare(const PartyState& s, int slot) {
  if (!PartyState::valid(slot) || s.PlayedRounds <= 0) return 0;
  // Three points in four played rounds give 0.75. The check above keeps the division from meeting
  // zero before the first round is over.
  return std::clamp(double(s.slot(slot).points) / s.PlayedRounds, 0.0, 1.0);
}

void leaveWithoutPartyState(engine::World& w, const char* screen) {
  w.log().warning("party.no_party_state", std::string(screen) + " runs without a party state; back to the multiplayer menu");
  w.gotoRoom(kRoomMultiplayer);
}

void Obj_Multiplayer_GlobalController::onCreate() {
  persistent = true;
  createdInFrame_ = world().frameCount();
  openPartyState(world(), id());
}

void Obj_Multiplayer_GlobalController::onDestroy() {
  engine::World& w = world();
  closePartyState(w, id());
  // The party's slots stop playing; slot 1 plays with the single player's binding again.
  playerSlots(w).singlePlayerOnly();
}

// Covers an object that is freed without its destroy event; after onDestroy this call finds the
// state closed, or owned by another controller, and does nothing.
Obj_Multiplayer_GlobalController::~Obj_Multiplayer_GlobalController() { closePartyState(world(), id()); }

void Obj_Multiplayer_GlobalController::onStep() {
  engine::World& w = world();
  // The entry button creates this object while the room is still the multiplayer menu, where the
  // test below would destroy it at once.
  if (w.frameCount() == createdInFrame_) return;
  const std::string& room = w.roomName();
  if (room == kRoomMultiplayer || room == kRoomLanUserType) {
    destroySelf();
    return;
  }
  PartyState* s = partyState(w);
  if (!s) return;
  const bool choosing = room == kRoomChooseGameType;
  // A host sends the set-up in every step spent in these two rooms, not only after a change.
  if ((choosing || room == kRoomGamesSetup) && partyLan(w).isHost(w))
    partyLan(w).sendPartySetup(w, choosing ? "" : "Minigames", s->Rounds, s->GamesPicked);
}

void registerPartyState(engine::World& w) {
  auto& k = w.kinds();
  const engine::KindId kind = k.add<Obj_Multiplayer_GlobalController>("Obj_Multiplayer_GlobalController");
  // Builds names such as Player2Points for slot 2. The inner lambda is kept by the registry after
  // this function returns, so it captures the slot number and the member pointer by value.
  auto slotField = [&](int n, const char* what, int PartySlot::*member) {
    k.addField(kind, "Player" + std::to_string(n) + what, outsideField<int>([n, member](engine::World& world) -> int& {
                 return partyStateFields(world).slot(n).*member;
               }));
  };
  for (int n = kFirstPartySlot; n <= kLastPartySlot; ++n) {
    slotField(n, "Character", &PartySlot::character);
    slotField(n, "CPU", &PartySlot::cpu);
    slotField(n, "Points", &PartySlot::points);
    k.addField(kind, "P" + std::to_string(n) + "ID", outsideField<int>([n](engine::World& world) -> int& {
                 return partyStateFields(world).slot(n).lanId;
               }));
  }
  auto number = [&](const char* name, int PartyState::*member) {
    k.addField(kind, name, outsideField<int>([member](engine::World& world) -> int& {
                 return partyStateFields(world).*member;
               }));
  };
  auto text = [&](const char* name, std::string PartyState::*member) {
    k.addField(kind, name, outsideField<std::string>([member](engine::World& world) -> std::string& {
                 return partyStateFields(world).*member;
               }));
  };
  number("Rounds", &PartyState::Rounds);
  number("PlayedRounds", &PartyState::PlayedRounds);
  number("LobbyFinder", &PartyState::LobbyFinder);
  number("Port", &PartyState::Port);
  number("MaxPlayers", &PartyState::MaxPlayers);
  text("IP", &PartyState::IP);
  text("ServerName", &PartyState::ServerName);
  // A list is offered as one string: setting it replaces the whole list with the split keys, and
  // reading it joins them again.
  auto list = [&](const char* name, std::vector<std::string> PartyState::*member) {
    engine::FieldSpec spec;
    spec.type = engine::FieldSpec::Type::String;
    spec.set = [member](engine::Instance& i, const engine::Value& v) {
      partyStateFields(i.world()).*member = splitKeys(v.str());
    };
    spec.get = [member](const engine::Instance& i) {
      return engine::Value(joinKeys(partyStateFields(i.world()).*member));
    };
    k.addField(kind, name, std::move(spec));
  };
  list("GamesPicked", &PartyState::GamesPicked);
  list("CopyGamesPicked", &PartyState::CopyGamesPicked);
}

}  // namespace quorvel
