/*
 * Keeps one session record per world; its open flag decides whether session() hands out the
 * fields, which sessionFields() reaches either way.
 */
#include "game/core/session.h"

namespace quorvel {

namespace {

struct SessionState {
  GameSession fields;
  bool open = false;
  engine::InstanceId owner = engine::kNoone;
};

}  // namespace

GameSession* session(engine::World& w) {
  SessionState& s = w.ext<SessionState>();
  return s.open ? &s.fields : nullptr;
}

GameSession& sessionFields(engine::World& w) { return w.ext<SessionState>().fields; }

GameSession& openSession(engine::World& w, engine::InstanceId owner) {
  SessionState& s = w.ext<SessionState>();
  s.fields = GameSession{};
  s.open = true;
  s.owner = owner;
  return s.fields;
}

void closeSession(engine::World& w, engine::InstanceId owner) {
  SessionState& s = w.ext<SessionState>();
  // Only the flag drops: the last values stay readable through sessionFields() until the next
  // openSession() resets them.
  if (s.open && s.owner == owner) s.open = false;
}

}  // namespace quorvel
