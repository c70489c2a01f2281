/*
 * Keeps one set of LAN hooks per world, and implements the room change of the local hooks and the
 * message log of the recording ones.
 */
#include "game/party/party_lan.h"

namespace quorvel {

namespace {

// The pointer is never null: it starts with the local hooks, and installPartyLan puts them back
// when given nullptr. partyLan relies on this and dereferences it unchecked.
struct PartyLanHolder {
  std::unique_ptr<PartyLan> lan = std::make_unique<LocalPartyLan>();
};

}  // namespace

void LocalPartyLan::changeRoom(engine::World& w, const std::string& room) { w.gotoRoom(room); }

void RecordingPartyLan::sendPartySetup(engine::World&, const std::string& mode, int rounds,
                                       const std::vector<std::string>& picked) {
  sent.push_back({"PartySetup", mode, double(rounds), picked});
}

void RecordingPartyLan::sendScoreTimer(engine::World&, double frames) { sent.push_back({"ScoreTimer", "", frames, {}}); }

void RecordingPartyLan::sendScores(engine::World&) { sent.push_back({"Scores", "", 0, {}}); }

void RecordingPartyLan::changeRoom(engine::World& w, const std::string& room) {
  sent.push_back({"ChangeRoom", room, 0, {}});
  w.gotoRoom(room);
}

PartyLan& partyLan(engine::World& w) { return *w.ext<PartyLanHolder>().lan; }

PartyLan& installPartyLan(engine::World& w, std::unique_ptr<PartyLan> lan) {
  PartyLanHolder& h = w.ext<PartyLanHolder>();
  // The assignment destroys the previous hooks, so a reference obtained earlier from partyLan must
  // not be used afterwards.
  h.lan = lan ? std::move(lan) : std::make_unique<LocalPartyLan>();
  return *h.lan;
}

}  // namespace quorvel
