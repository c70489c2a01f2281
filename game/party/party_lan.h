#pragma once
// What the party screens ask of LAN play, as one interface: whether this machine hosts a LAN
// party or is a client of one, the messages a host sends its clients, and the room change that
// a host makes for everybody. A party on one machine uses the local one, which is neither host
// nor client: it runs the party itself as a host with no clients would, sends nothing and changes
// only its own room. LAN play installs its own; tests install the recording one.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace quorvel {

class PartyLan {
 public:
  virtual ~PartyLan() = default;
  // This machine hosts a LAN party (its server object exists).
  virtual bool isHost(engine::World& w) = 0;
  // This machine is a client of a LAN party: it only draws what the host sends and never changes
  // the room by itself.
  virtual bool isClient(engine::World& w) = 0;
  // The party set-up the host chooses (mode "" while the game type is chosen, "Minigames" on the
  // minigames' set-up), sent to every client.
  virtual void sendPartySetup(engine::World& w, const std::string& mode, int rounds,
                              const std::vector<std::string>& picked) = 0;
  // The score table's countdown (frames), sent to every client.
  virtual void sendScoreTimer(engine::World& w, double frames) = 0;
  // The points and rounds at the end of a round, sent to every client.
  virtual void sendScores(engine::World& w) = 0;
  // Goes to a room; a host tells its clients to follow.
  virtual void changeRoom(engine::World& w, const std::string& room) = 0;
};

// A party on one machine: no host, no client, nothing sent, the room changed here.
class LocalPartyLan : public PartyLan {
 public:
  bool isHost(engine::World&) override { return false; }
  bool isClient(engine::World&) override { return false; }
  void sendPartySetup(engine::World&, const std::string&, int, const std::vector<std::string>&) override {}
  void sendScoreTimer(engine::World&, double) override {}
  void sendScores(engine::World&) override {}
  void changeRoom(engine::World& w, const std::string& room) override;
};

// For tests: plays the role it is given and records every message and room change, in order;
// the room change also happens here.
class RecordingPartyLan : public PartyLan {
 public:
  struct Message {
    std::string kind;  // "PartySetup", "ScoreTimer", "Scores" or "ChangeRoom"
    std::string text;  // the mode, or the room
    double number = 0;  // the rounds, or the countdown
    std::vector<std::string> picked;
    bool operator==(const Message&) const = default;
  };
  bool host = false, client = false;
  std::vector<Message> sent;

  bool isHost(engine::World&) override { return host; }
  bool isClient(engine::World&) override { return client; }
  void sendPartySetup(engine::World& w, const std::string& mode, int rounds,
                      const std::vector<std::string>& picked) override;
  void sendScoreTimer(engine::World& w, double frames) override;
  void sendScores(engine::World& w) override;
  void changeRoom(engine::World& w, const std::string& room) override;
};

// The world's LAN hooks: the local ones until others are installed.
PartyLan& partyLan(engine::World& w);
// Installs the hooks the party screens use from now on (nullptr: the local ones again); answers
// the hooks installed.
PartyLan& installPartyLan(engine::World& w, std::unique_ptr<PartyLan> lan);

}  // namespace quorvel
