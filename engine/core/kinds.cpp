/*
 * Keeps kinds in a vector indexed by kind id and answers most queries by walking parent links from
 * a kind up to kNoKind. Registration has to come first, parents before children, because fields
 * and contacts are attached to ids that already exist. Descendant lists and resolved contact lists
 * are worked out as kinds and contacts are added, so reading them needs no walk. Field lookups,
 * block checks and state lists do their walk on each call.
 */
#include "engine/core/kinds.h"

#include <algorithm>

namespace engine {

namespace {
std::unordered_map<std::string, FieldSpec> makeBuiltins() {
  std::unordered_map<std::string, FieldSpec> b;
  auto num = [&](const char* n, std::function<void(Instance&, double)> set, std::function<double(const Instance&)> get) {
    FieldSpec s;
    s.type = FieldSpec::Type::Number;
    // The typed setter is captured by copy because the spec outlives this helper call; the value
    // is turned into a number before it reaches the instance.
    s.set = [set](Instance& i, const Value& v) { set(i, v.num()); };
    s.get = [get](const Instance& i) { return Value(get(i)); };
    b.emplace(n, std::move(s));
  };
  num("x", [](Instance& i, double v) { i.x = v; }, [](const Instance& i) { return i.x.get(); });
  num("y", [](Instance& i, double v) { i.y = v; }, [](const Instance& i) { return i.y.get(); });
  num("direction", [](Instance& i, double v) { i.setDirection(v); }, [](const Instance& i) { return i.direction(); });
  num("speed", [](Instance& i, double v) { i.setSpeed(v); }, [](const Instance& i) { return i.speed(); });
  num("hspeed", [](Instance& i, double v) { i.setHspeed(v); }, [](const Instance& i) { return i.hspeed(); });
  num("vspeed", [](Instance& i, double v) { i.setVspeed(v); }, [](const Instance& i) { return i.vspeed(); });
  num("depth", [](Instance& i, double v) { i.depth = v; }, [](const Instance& i) { return i.depth; });
  num("image_index", [](Instance& i, double v) { i.image_index = v; }, [](const Instance& i) { return i.image_index.get(); });
  num("image_speed", [](Instance& i, double v) { i.image_speed = v; }, [](const Instance& i) { return i.image_speed; });
  num("image_xscale", [](Instance& i, double v) { i.image_xscale = v; }, [](const Instance& i) { return i.image_xscale.get(); });
  num("image_yscale", [](Instance& i, double v) { i.image_yscale = v; }, [](const Instance& i) { return i.image_yscale.get(); });
  num("image_angle", [](Instance& i, double v) { i.image_angle = v; }, [](const Instance& i) { return i.image_angle.get(); });
  num("image_alpha", [](Instance& i, double v) { i.image_alpha = v; }, [](const Instance& i) { return i.image_alpha; });
  // A flag stored as a number: anything above 0.5 is true, so 0.7 reads back as 1, while exactly
  // 0.5 reads back as 0.
  num("visible", [](Instance& i, double v) { i.visible = v > 0.5; }, [](const Instance& i) { return i.visible ? 1.0 : 0.0; });
  return b;
}
}  // namespace

KindId KindRegistry::addKind(std::string name, KindId parent, std::function<std::unique_ptr<Instance>()> factory,
                             std::uint32_t notOverridden) {
  if (builtins_.empty()) builtins_ = makeBuiltins();
  auto existing = byName_.find(name);
  if (existing != byName_.end()) {
    // Re-registering a name replaces its factory (a stand-in kind replaced by the real one).
    KindInfo& k = *kinds_[static_cast<std::size_t>(existing->second)];
    // The id, parent, fields and contacts stay as first registered, so ids already handed out keep
    // their meaning.
    k.factory = std::move(factory);
    k.noHandler = notOverridden;
    return k.id;
  }
  auto info = std::make_unique<KindInfo>();
  info->name = name;
  // The id is the index the entry gets at the push_back below; nothing may be added to the vector
  // in between.
  info->id = static_cast<KindId>(kinds_.size());
  info->parent = parent;
  info->factory = std::move(factory);
  info->noHandler = notOverridden;
  info->descendants.push_back(info->id);
  // Every ancestor lists the new kind, not just the parent: with A over B, adding C under B
  // appends C to both.
  for (KindId p = parent; p != kNoKind; p = kinds_[static_cast<std::size_t>(p)]->parent)
    kinds_[static_cast<std::size_t>(p)]->descendants.push_back(info->id);
  KindId id = info->id;
  byName_.emplace(std::move(name), id);
  kinds_.push_back(std::move(info));
  // Needed even though the new kind has no contacts of its own yet: it takes over its ancestors'
  // here.
  resolveContacts();
  return id;
}

KindId KindRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? kNoKind : it->second;
}

const KindInfo* KindRegistry::info(KindId k) const {
  return k >= 0 && static_cast<std::size_t>(k) < kinds_.size() ? kinds_[static_cast<std::size_t>(k)].get() : nullptr;
}
KindInfo* KindRegistry::infoMut(KindId k) {
  return k >= 0 && static_cast<std::size_t>(k) < kinds_.size() ? kinds_[static_cast<std::size_t>(k)].get() : nullptr;
}

const std::string& KindRegistry::name(KindId k) const {
  // Static because the name is returned by reference and must outlive the call.
  static const std::string kNone = "<no kind>";
  const KindInfo* i = info(k);
  return i ? i->name : kNone;
}

bool KindRegistry::isA(KindId k, KindId ancestor) const {
  if (ancestor == kNoKind) return false;
  for (KindId c = k; c != kNoKind; c = kinds_[static_cast<std::size_t>(c)]->parent)
    if (c == ancestor) return true;
  return false;
}

bool KindRegistry::placedAtRightAnglesOnly(KindId k) const {
  for (KindId c = k; c != kNoKind; c = kinds_[static_cast<std::size_t>(c)]->parent)
    if (kinds_[static_cast<std::size_t>(c)]->rightAnglesOnly) return true;
  return false;
}

const Value* findParam(const ParamBlock& block, std::string_view field) {
  const Value* found = nullptr;
  // The walk goes on after a match, so the last assignment wins: x=1 then x=5 gives 5. The pointer
  // refers into the block.
  for (const auto& [name, value] : block)
    if (name == field) found = &value;
  return found;
}

std::vector<BlockProblem> KindRegistry::checkBlock(KindId k, const ParamBlock& block) const {
  std::vector<BlockProblem> out;
  for (KindId c = k; c != kNoKind; c = kinds_[static_cast<std::size_t>(c)]->parent)
    for (const BlockCheck& check : kinds_[static_cast<std::size_t>(c)]->blockChecks) {
      std::vector<BlockProblem> found = check(block);
      out.insert(out.end(), found.begin(), found.end());
    }
  return out;
}

void KindRegistry::addField(KindId k, std::string fieldName, FieldSpec spec) {
  // A second spec under the same name replaces the first on this kind; an unknown kind is ignored.
  if (KindInfo* i = infoMut(k)) i->fields[std::move(fieldName)] = std::move(spec);
}

const FieldSpec* KindRegistry::findField(KindId k, std::string_view fieldName) const {
  std::string n(fieldName);
  for (KindId c = k; c != kNoKind; c = kinds_[static_cast<std::size_t>(c)]->parent) {
    const auto& f = kinds_[static_cast<std::size_t>(c)]->fields;
    auto it = f.find(n);
    // The nearest kind wins, so a kind's own field hides an ancestor's or a built-in of the same
    // name.
    if (it != f.end()) return &it->second;
  }
  auto it = builtins_.find(n);
  return it == builtins_.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string_view, const FieldSpec*>> KindRegistry::stateFields(KindId k) const {
  std::vector<KindId> chain;  // k up to its root
  // The info check makes an unknown id give an empty list.
  for (KindId c = k; c != kNoKind && info(c); c = info(c)->parent) chain.push_back(c);
  std::vector<std::pair<std::string_view, const FieldSpec*>> out;
  for (auto c = chain.rbegin(); c != chain.rend(); ++c)
    for (const auto& entry : info(*c)->state) {
      const std::string_view name = entry.first;
      const bool declared = std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == name; });
      // A redeclared name keeps the ancestor's spec as well as its place. The views and pointers
      // refer into the registry's state vectors, so declaring more state can invalidate them.
      if (!declared) out.emplace_back(name, &entry.second);
    }
  return out;
}

void KindRegistry::addContact(KindId owner, KindId other) {
  KindInfo* i = infoMut(owner);
  // A class that is not registered yet has the id kNoKind, so a contact naming it is dropped:
  // register both kinds first.
  if (!i || other == kNoKind) return;
  for (KindId c : i->contacts)
    if (c == other) return;
  i->contacts.push_back(other);
  resolveContacts();
}

void KindRegistry::resolveContacts() {
  // Inherited handlers first (the parent's order), then the kind's own.
  for (auto& k : kinds_) {
    // Rebuilt from empty so that order holds when a parent gains a contact late: a child with [C]
    // whose parent then adds A becomes [A, C].
    k->allContacts.clear();
    std::vector<KindId> chain;
    for (KindId c = k->id; c != kNoKind; c = kinds_[static_cast<std::size_t>(c)]->parent) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      for (KindId other : kinds_[static_cast<std::size_t>(*it)]->contacts) {
        bool dup = false;
        for (KindId have : k->allContacts) dup |= have == other;
        // A contact declared at several levels is kept once, at its place nearest the root: parent
        // [A, B] and child [B, C] give [A, B, C].
        if (!dup) k->allContacts.push_back(other);
      }
  }
}

}  // namespace engine
