/*
 * Carries the player from the LAN entry through the role choice and the preferences to the lobby,
 * and back out on Escape. Mode and role travel in globals, while values typed on the host and
 * connection buttons stay in those button instances until NEXT runs preferencesNext, which writes
 * them to the party state. A click on a value button opens the text dialog; the answer comes back
 * later through onAsync, passes an accept function and replaces the value. The profile name takes
 * another way and goes straight to the stored name.
 */
#include "game/lan/lan_menus.h"

#include <charconv>

#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "engine/input/keys.h"
#include "engine/services/text_entry.h"
#include "game/lan/lan.h"
#include "game/lan/lan_client.h"
#include "game/lan/lan_menus_screens.h"
#include "game/lan/lan_server.h"
#include "game/lan/lan_session.h"
#include "game/lan/lobby_finder.h"
#include "game/lan/own_address.h"
#include "game/party/next_button.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"

namespace quorvel::lan {

namespace gfx = engine::gfx;

namespace {

// The button rows stand 90 apart from 200 down: 200, 290 and 380 for a host's three values, and
// 560 for the profile name, which is row 4 for both roles.
constexpr const char* kButtonSprite = "Spr_Menu_Multiplayer_LAN_Button";
constexpr double kButtonX = 400, kHelpX = 580;
constexpr double kFirstRowY = 200, kRowStep = 90;
constexpr double kNextX = 1130, kNextY = 660;

// A whole number, spaces around it allowed; nothing for any other text.
std::optional<int> wholeNumber(const std::string& text) {
  // Only the space character is trimmed. The early return for blank text matters, since the
  // pointers below are built from both positions. " 80 " gives 80.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  int v = 0;
  const auto [at, ec] = std::from_chars(begin, end, v);
  // The number must fill the trimmed text: "8a" and "5 000" stop before the end and "99999999999"
  // overflows an int, so these give nothing.
  if (ec != std::errc{} || at != end) return std::nullopt;
  return v;
}

// Gives a value only when there is something to change. With 5000 as the current port, "5001"
// gives 5001, while "5000", "999" and "abc" give nothing and the caller keeps what it has.
std::optional<int> numberIn(int current, const std::string& answer, int lo, int hi) {
  const std::optional<int> v = wholeNumber(answer);
  if (!v || *v == current || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// The screen's text with "#" as line breaks.
std::string lines(std::string text) {
  // Works on the by-value copy, so the caller's text keeps its "#" marks.
  for (char& c : text)
    if (c == '#') c = '\n';
  return text;
}

// A role that was never set reads as empty and so counts as the client's.
bool isHostRole(engine::World& w) { return w.globals().stringOr(kMultyUserTypeGlobal, "") == kRoleServer; }

// Places a button in the shared column; the row's y is the one thing that varies.
template <class T>
T* makeButton(engine::World& w, double y) {
  return w.create<T>(kButtonX, y);
}

// NEXT of the preferences: the screen's values into the party state, then the lobby.
void preferencesNext(engine::World& w) {
  // Without a party state NEXT does nothing and the screen stays.
  PartyState* s = partyState(w);
  if (!s) return;
  // The buttons present depend on the role, so a missing one leaves its field as it was: a
  // client's NEXT writes Port and IP but not ServerName or MaxPlayers. Obj_LAN_Server reads its
  // fields when it is made, so they must be in place before the room changes.
  if (auto* b = w.first<Obj_Menu_Multiplayer_ButtonServerName>()) s->ServerName = b->ServerName;
  if (auto* b = w.first<Obj_Menu_Multiplayer_ButtonPlayers>()) s->MaxPlayers = b->MaxPlayers;
  if (auto* b = w.first<Obj_Menu_Multiplayer_ButtonPort>()) s->Port = b->Port;
  if (auto* b = w.first<Obj_Menu_Multiplayer_ButtonIP>()) s->IP = b->IP;
  w.gotoRoom(kRoomLanLobby);
}

void makeNext(engine::World& w) { showNextButton(w, true, kNextX, kNextY, preferencesNext); }

}  // namespace

// Length is counted in bytes, spaces included. "AB" is refused, and the 14 characters of
// "ABCDEFGHIJKLMN" are cut to "ABCDEFGHIJKL".
std::optional<std::string> acceptName(const std::string& answer) {
  if (answer.size() < kMinNameLength) return std::nullopt;
  return answer.substr(0, kMaxNameLength);
}

std::optional<int> acceptPlayers(int current, const std::string& answer) {
  return numberIn(current, answer, kMinPlayers, kMaxPlayersLimit);
}

std::optional<int> acceptPort(int current, const std::string& answer) {
  return numberIn(current, answer, kMinPort, kMaxPort);
}

// Length and difference are the whole test; the form of the address is not looked at, so a host
// name passes as well as a dotted address.
std::optional<std::string> acceptIp(const std::string& current, const std::string& answer) {
  if (answer.size() > kMaxIpLength || answer == current) return std::nullopt;
  return answer;
}

// Destroying the host session also closes its sockets and takes its party hooks out, through its
// onDestroy. The objects are ended before the room change because the host session is persistent
// and would otherwise outlive it.
void leaveLan(engine::World& w) {
  w.with<Obj_LAN_Server>([](Obj_LAN_Server& o) { o.destroySelf(); });
  w.with<Obj_LAN_Server_GetIP>([](Obj_LAN_Server_GetIP& o) { o.destroySelf(); });
  w.with<Obj_LAN_Client>([](Obj_LAN_Client& o) { o.destroySelf(); });
  w.with<Obj_LAN_ClientCreator>([](Obj_LAN_ClientCreator& o) { o.destroySelf(); });
  w.with<Obj_LAN_ClientLobbyFinder>([](Obj_LAN_ClientLobbyFinder& o) { o.destroySelf(); });
  w.with<Obj_Menu_Multiplayer_LAN_LobbyPreview>([](Obj_Menu_Multiplayer_LAN_LobbyPreview& o) { o.destroySelf(); });
  w.gotoRoom(kRoomMultiplayer);
}

// --- the value buttons ---

void LanValueButton::onCreate() { sprite_index = world().assets().sprite(kButtonSprite); }

// While a dialog of this button is open its id is not 0, so further clicks open no second one.
void LanValueButton::onClick() {
  if (dialog_ == 0) dialog_ = engine::input::TextEntry::open(world(), prompt(), current());
}

void LanValueButton::onAsync(const engine::AsyncEvent& e) {
  // The id tells this button's answer from one meant for another button. An event without an id
  // reads as 0, which cannot match an open dialog.
  if (e.type != "dialog" || dialog_ == 0 || static_cast<int>(e.data.numberOr("id", 0)) != dialog_) return;
  // Cleared for any outcome, cancelling included; otherwise the button could never open its dialog
  // again.
  dialog_ = 0;
  if (e.data.numberOr("status", 0) == 1) answer(e.data.stringOr("result", ""));
}

void LanValueButton::onDraw() {
  drawPartyButton(*this, label());
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Left);
  g.setVAlign(gfx::VAlign::Middle);
  g.drawText(kHelpX, y, lines(help()));
  // Alignment is renderer state shared with later drawing, so the vertical one is put back to Top
  // here.
  g.setVAlign(gfx::VAlign::Top);
}

void Obj_Menu_Multiplayer_ButtonServerName::answer(const std::string& text) {
  if (auto v = acceptName(text)) ServerName = *v;
}
std::string Obj_Menu_Multiplayer_ButtonServerName::help() const {
  return "THIS IS THE SERVER NAME. MAXIMUN LENGTH IS 12,#MINIMUN IS 3.";
}

void Obj_Menu_Multiplayer_ButtonPlayers::answer(const std::string& text) {
  if (auto v = acceptPlayers(MaxPlayers, text)) MaxPlayers = *v;
}
std::string Obj_Menu_Multiplayer_ButtonPlayers::help() const {
  return "THIS IS THE NUMBER OF PLAYER YOUR SERVER WILL ALLOW.#MINIMUN IS 2 AND MAXIMUN IS 8.";
}

void Obj_Menu_Multiplayer_ButtonPort::answer(const std::string& text) {
  if (auto v = acceptPort(Port, text)) Port = *v;
}
std::string Obj_Menu_Multiplayer_ButtonPort::help() const {
  return isHostRole(world())
             ? "THIS IS THE PORT THE SERVER WILL BE CREATED. IF IT FAILS,#IT WILL AUTOMATICALLY TRY TO SETUP IN ANOTHER PORT."
             : "THIS IS THE PORT THE CLIENT WILL TRY TO BIND TO.";
}

void Obj_Menu_Multiplayer_ButtonIP::answer(const std::string& text) {
  if (auto v = acceptIp(IP, text)) IP = *v;
}
std::string Obj_Menu_Multiplayer_ButtonIP::help() const {
  return "THIS IS THE IP THE CIENT WILL TRY TO CONNECT TO.#YOU CAN USE 127.0.0.1 TO CONNECT TO YOUR OWN DEVICE.";
}

// This button holds no value of its own: label and current read the stored name back, so an
// accepted answer shows at once and needs no NEXT.
void Obj_Menu_Multiplayer_ButtonProfileName::answer(const std::string& text) {
  if (auto v = acceptName(text)) setLanProfileName(world(), *v);
}
std::string Obj_Menu_Multiplayer_ButtonProfileName::label() const { return "PROFILE: " + current(); }
std::string Obj_Menu_Multiplayer_ButtonProfileName::current() const {
  return lanProfileName(world());
}
std::string Obj_Menu_Multiplayer_ButtonProfileName::help() const {
  return "THIS IS YOUR NAME IN THE LOBBY. MAXIMUN LENGTH IS 12,#MINIMUN IS 3.";
}

// --- the placed screens ---

void Obj_Menu_Multiplayer_LAN::onCreate() { sprite_index = world().assets().sprite("Spr_Menu_Multiplayer_LAN"); }
void Obj_Menu_Multiplayer_LAN::onDraw() { drawPartyButton(*this, "LAN PARTY"); }
void Obj_Menu_Multiplayer_LAN::onClick() {
  engine::World& w = world();
  w.globals().set(kMultyModeGlobal, "LAN");
  w.create<Obj_Multiplayer_GlobalController>(0, 0);
  w.gotoRoom(kRoomLanUserType);
}

void LanRoleButton::onCreate() { sprite_index = world().assets().sprite(kButtonSprite); }
void LanRoleButton::onDraw() {
  drawPartyButton(*this, server() ? "SERVER" : "CLIENT");
  if (!server()) return;
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Top);
  g.drawTextTransformed(w.roomWidth() / 2, 60, "CHOOSE YOUR LAN CONNECTION TYPE", 3, 3, 0);
  g.drawText(w.roomWidth() / 2, w.roomHeight() - 40, "ESC: BACK");
  g.setHAlign(gfx::HAlign::Left);
}
// The role has to be set before the room changes, since the preferences screen picks its buttons
// by it. The LAN entry has normally made the party state already; the test keeps a second one from
// being made.
void LanRoleButton::onClick() {
  engine::World& w = world();
  w.globals().set(kMultyModeGlobal, "LAN");
  w.globals().set(kMultyUserTypeGlobal, server() ? kRoleServer : kRoleClient);
  if (!partyState(w)) w.create<Obj_Multiplayer_GlobalController>(0, 0);
  w.gotoRoom(kRoomPlayersSetup);
}

void Obj_Menu_Multiplayer_LAN_UserType_Server::onRoomStart() {
  engine::World& w = world();
  const engine::SoundId menu = w.assets().sound("BGM_Menu");
  // The sound may be absent from the assets, so its id is tested before the audio is asked about
  // it.
  if (menu != engine::kNoSound && w.audio().isPlaying(menu)) w.audio().stop(menu);
}
void Obj_Menu_Multiplayer_LAN_UserType_Server::onKeyPressed(int key) {
  if (key == engine::input::key::Escape) leaveLan(world());
}

// A host can go on at once, as its values have defaults. A client gets no NEXT yet: DIRECT CONNECT
// makes it, and LOBBY FINDER goes on without it.
void Obj_Menu_Multiplayer_Preferences::onCreate() {
  engine::World& w = world();
  if (isHostRole(w)) {
    makeButton<Obj_Menu_Multiplayer_ButtonServerName>(w, kFirstRowY);
    makeButton<Obj_Menu_Multiplayer_ButtonPlayers>(w, kFirstRowY + kRowStep);
    makeButton<Obj_Menu_Multiplayer_ButtonPort>(w, kFirstRowY + 2 * kRowStep);
    makeNext(w);
  } else {
    w.create<Obj_Menu_Multiplayer_ButtonDirectConnect>(w.roomWidth() / 2, w.roomHeight() / 2 - 110);
    w.create<Obj_Menu_Multiplayer_ButtonLobbyFinder>(w.roomWidth() / 2, w.roomHeight() / 2 + 70);
  }
  makeButton<Obj_Menu_Multiplayer_ButtonProfileName>(w, kFirstRowY + 4 * kRowStep);
}

void Obj_Menu_Multiplayer_Preferences::onKeyPressed(int key) {
  // With the text dialog open, Escape is left to the dialog; otherwise cancelling an entry would
  // also leave LAN play.
  if (key == engine::input::key::Escape && !engine::input::TextEntry::of(world()).isOpen()) leaveLan(world());
}

void Obj_Menu_Multiplayer_Preferences::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Top);
  g.drawTextTransformed(w.roomWidth() / 2, 60, isHostRole(w) ? "SETUP SERVER PROPERTIES" : "SETUP CLIENT PROPERTIES", 3,
                        3, 0);
  g.drawText(w.roomWidth() / 2, w.roomHeight() - 40, "ESC: BACK");
  g.setHAlign(gfx::HAlign::Left);
}

void Obj_Menu_Multiplayer_ButtonDirectConnect::onCreate() { sprite_index = world().assets().sprite(kButtonSprite); }
void Obj_Menu_Multiplayer_ButtonDirectConnect::onDraw() {
  drawPartyButton(*this, "DIRECT CONNECT");
  engine::World& w = world();
  usePartyFont(w);
  w.gfx().setHAlign(gfx::HAlign::Centre);
  w.gfx().drawText(x, y + 40, lines("You provide an IP and Port of the server and the client will try to#connect to that IP and Port."));
  w.gfx().setHAlign(gfx::HAlign::Left);
}
// The address and port take rows 0 and 1, above the profile row that stays. Both choice buttons
// go, so the choice cannot be made twice; this button removes itself last, after its other work is
// done.
void Obj_Menu_Multiplayer_ButtonDirectConnect::onClick() {
  engine::World& w = world();
  if (PartyState* s = partyState(w)) s->LobbyFinder = 0;
  makeButton<Obj_Menu_Multiplayer_ButtonIP>(w, kFirstRowY);
  makeButton<Obj_Menu_Multiplayer_ButtonPort>(w, kFirstRowY + kRowStep);
  makeNext(w);
  w.with<Obj_Menu_Multiplayer_ButtonLobbyFinder>([](Obj_Menu_Multiplayer_ButtonLobbyFinder& b) { b.destroySelf(); });
  destroySelf();
}

void Obj_Menu_Multiplayer_ButtonLobbyFinder::onCreate() { sprite_index = world().assets().sprite(kButtonSprite); }
void Obj_Menu_Multiplayer_ButtonLobbyFinder::onDraw() {
  drawPartyButton(*this, "LOBBY FINDER");
  engine::World& w = world();
  usePartyFont(w);
  w.gfx().setHAlign(gfx::HAlign::Centre);
  w.gfx().drawText(x, y + 40, lines("The lobby finder will try to find active lobbies on the net#you are connected to with this device."));
  w.gfx().setHAlign(gfx::HAlign::Left);
}
// This way skips preferencesNext, so the IP and Port in the party state stay as they were.
void Obj_Menu_Multiplayer_ButtonLobbyFinder::onClick() {
  engine::World& w = world();
  if (PartyState* s = partyState(w)) s->LobbyFinder = 1;
  w.gotoRoom(kRoomLanLobby);
}

// Ties each concrete kind to its name. LanValueButton and LanRoleButton are left out because they
// have pure virtual methods and cannot be made.
void registerLanMenus(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Menu_Multiplayer_LAN>("Obj_Menu_Multiplayer_LAN");
  k.add<Obj_Menu_Multiplayer_LAN_UserType_Server>("Obj_Menu_Multiplayer_LAN_UserType_Server");
  k.add<Obj_Menu_Multiplayer_LAN_UserType_Client>("Obj_Menu_Multiplayer_LAN_UserType_Client");
  k.add<Obj_Menu_Multiplayer_Preferences>("Obj_Menu_Multiplayer_Preferences");
  k.add<Obj_Menu_Multiplayer_ButtonServerName>("Obj_Menu_Multiplayer_ButtonServerName");
  k.add<Obj_Menu_Multiplayer_ButtonPlayers>("Obj_Menu_Multiplayer_ButtonPlayers");
  k.add<Obj_Menu_Multiplayer_ButtonPort>("Obj_Menu_Multiplayer_ButtonPort");
  k.add<Obj_Menu_Multiplayer_ButtonIP>("Obj_Menu_Multiplayer_ButtonIP");
  k.add<Obj_Menu_Multiplayer_ButtonProfileName>("Obj_Menu_Multiplayer_ButtonProfileName");
  k.add<Obj_Menu_Multiplayer_ButtonDirectConnect>("Obj_Menu_Multiplayer_ButtonDirectConnect");
  k.add<Obj_Menu_Multiplayer_ButtonLobbyFinder>("Obj_Menu_Multiplayer_ButtonLobbyFinder");
}

}  // namespace quorvel::lan
