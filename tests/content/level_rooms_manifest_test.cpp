// The level rooms against the level manifest: the level rooms there are stand in the room order in
// play order, and its configured instances are, in creation order, exactly the manifest's blocks
// with their values; a room with no block holds none of the kinds that cannot run without one.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "game/core/save_keys.h"

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

nlohmann::json manifest() {
  std::ifstream in(kContent + "/levels/manifest.json");
  return nlohmann::json::parse(in);
}

// A field's value as text, numbers with up to four decimals, for one comparison of both sides.
std::string valueText(const nlohmann::json& v) {
  if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
  std::ostringstream s;
  s << std::round(v.get<double>() * 10000) / 10000;
  return s.str();
}
std::string valueText(const engine::Value& v) {
  if (!v.isNumber()) return "\"" + v.str() + "\"";
  std::ostringstream s;
  s << std::round(v.num() * 10000) / 10000;
  return s.str();
}

// The fields of a placed instance's block, by name, with the built-ins under the manifest's names.
std::map<std::string, std::string> fieldsOf(const engine::PlacedInstance& p) {
  std::map<std::string, std::string> f;
  for (const auto& [name, value] : p.params) f[name == "image_index" ? "frame" : name] = valueText(value);
  if (p.depth) f["depth"] = valueText(nlohmann::json(*p.depth));
  if (p.frame) f["frame"] = valueText(nlohmann::json(*p.frame));
  return f;
}

const std::set<std::string> kNeedBlock = {"Obj_Sierra", "Obj_Enemy5", "Obj_Enemy8", "Obj_GunGive", "oPushBlock",
                                          "Obj_GravityChange"};

TEST(LevelRooms, EveryRoomHoldsExactlyTheManifestsBlocksInItsCreationOrder) {
  engine::World w;
  quorvel::registerGame(w);
  const nlohmann::json m = manifest();
  const auto order = engine::rooms::loadRoomOrder(kContent + "/rooms/order.txt", w.log());
  std::vector<std::string> levelOrder;
  for (const auto& n : order.names)
    if (quorvel::parseLevelRoomName(n)) levelOrder.push_back(n);

  std::vector<std::string> expectedOrder;
  int played = 0, last = 0;
  for (int c = 1; c <= 8; ++c)
    for (int l = 1; l <= 10; ++l) expectedOrder.push_back(quorvel::levelRoomName(c, l));
  // All eighty level rooms stand in the room order, in play order.
  EXPECT_EQ(levelOrder, expectedOrder) << "the level rooms stand in the room order in play order";
  ASSERT_EQ(m["rooms"].size(), 80u);
  const std::set<std::string> present(levelOrder.begin(), levelOrder.end());

  for (const auto& r : m["rooms"]) {
    const std::string room = r["room"];
    if (!present.count(room)) continue;
    const auto load = engine::rooms::loadRoomFile(kContent + "/rooms/" + room + ".tmj", w.kinds(), w.log());
    if (!load.room) {
      ADD_FAILURE() << room << " does not load";
      continue;
    }
    std::vector<const engine::PlacedInstance*> configured;
    std::size_t needy = 0;
    for (const auto& p : load.room->instances) {
      if (!p.params.empty()) configured.push_back(&p);
      if (kNeedBlock.count(p.kind)) ++needy;
    }
    const auto& blocks = r["blocks"];
    (room == "Room_C8_Lvl10" ? last : played) += static_cast<int>(blocks.size());
    if (configured.size() != blocks.size()) {
      ADD_FAILURE() << room << ": " << configured.size() << " configured instances, the manifest has " << blocks.size();
      continue;
    }
    if (blocks.empty()) EXPECT_EQ(needy, 0u) << room << " holds a kind that needs a block without one";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto& b = blocks[i];
      const auto& p = *configured[i];
      EXPECT_EQ(p.kind, b["kind"].get<std::string>()) << room << " block " << i;
      const auto f = fieldsOf(p);
      for (auto it = b.begin(); it != b.end(); ++it) {
        if (it.key() == "kind") continue;
        auto got = f.find(it.key());
        if (got == f.end()) {
          ADD_FAILURE() << room << " block " << i << " (" << p.kind << "): no " << it.key();
        } else {
          EXPECT_EQ(got->second, valueText(it.value())) << room << " block " << i << " (" << p.kind << "): " << it.key();
        }
      }
    }
  }
  EXPECT_EQ(played, 967);
  EXPECT_EQ(last, 20);
}

}  // namespace
