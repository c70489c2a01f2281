#pragma once
// The kind registry: every object kind by name, with its parent, its factory, the fields a room
// may set on it and the kinds it has contact handlers for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/instance.h"

namespace engine {

// How one settable field is written from a room's parameter block.
struct FieldSpec {
  enum class Type { Number, String } type = Type::Number;
  std::function<void(Instance&, const Value&)> set;
  std::function<Value(const Instance&)> get;
  bool required = false;  // every placed instance must give it: it has no default
};

// A parameter block as a room gives it: field names and values, in the block's order.
using ParamBlock = std::vector<std::pair<std::string, Value>>;
// The value a block leaves in a field (its last assignment), or nullptr when it gives none.
const Value* findParam(const ParamBlock& block, std::string_view field);
// A fault a block check finds: the field it concerns and what is wrong with it.
struct BlockProblem {
  std::string field;
  std::string message;
};
// A check of a whole block, for what one field's type cannot say (a field needed only with
// another's value, a value outside its set). Answers every problem it finds, none when good.
using BlockCheck = std::function<std::vector<BlockProblem>(const ParamBlock&)>;

struct KindInfo {
  std::string name;
  KindId id = kNoKind;
  KindId parent = kNoKind;
  std::function<std::unique_ptr<Instance>()> factory;  // empty for kinds that are never created
  std::unordered_map<std::string, FieldSpec> fields;   // this kind's own; lookups walk the parents
  // This kind's own running state (speeds, flags) that play depends on but no room sets: what the
  // state hash, replays and samplers read of the kind besides its fields. Declaration order.
  std::vector<std::pair<std::string, FieldSpec>> state;
  std::vector<KindId> contacts;                        // own contact kinds; descendants inherit
  std::vector<KindId> descendants;                     // self first, then every descendant
  std::uint32_t noHandler = 0;                         // events found to be not overridden
  std::vector<KindId> allContacts;                     // own and inherited, resolved
  bool rightAnglesOnly = false;  // placed only at 0, 90, 180 or 270 degrees (descendants too)
  std::vector<BlockCheck> blockChecks;  // run on every placed block of this kind (descendants too)
};

class KindRegistry {
 public:
  // Registers T under `name` as a child of Parent (void for a root kind). Parent must be
  // registered first, and T must derive from Parent, so typed queries over a parent may cast.
  template <class T, class Parent = void>
  KindId add(std::string name) {
    static_assert(std::is_base_of_v<Instance, T>);
    KindId parent = kNoKind;
    if constexpr (!std::is_void_v<Parent>) {
      static_assert(std::is_base_of_v<Parent, T>, "a kind's class must derive from its parent's");
      parent = id<Parent>();
    }
    std::function<std::unique_ptr<Instance>()> f;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) f = [] { return std::make_unique<T>(); };
    KindId k = addKind(std::move(name), parent, std::move(f), Instance::notOverridden<T>());
    byType_[std::type_index(typeid(T))] = k;
    return k;
  }

  // The kind of a registered class (kNoKind when unregistered).
  template <class T>
  KindId id() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? kNoKind : it->second;
  }
  KindId find(std::string_view name) const;
  const KindInfo* info(KindId k) const;
  KindInfo* infoMut(KindId k);
  const std::string& name(KindId k) const;
  std::size_t size() const { return kinds_.size(); }

  // Whether kind k is `ancestor` or one of its descendants.
  bool isA(KindId k, KindId ancestor) const;

  // A settable field for room parameter blocks. M is double, int, bool or std::string.
  template <class T, class M>
  void field(std::string fieldName, M T::*member) {
    addField(id<T>(), std::move(fieldName), memberSpec(member));
  }
  // A part of kind T's running state, declared once for whatever reads a body's whole state (the
  // state hash, replays, network samplers); no room may set it. M is a number, a bool, an enum
  // (read as its underlying number) or std::string.
  template <class T, class M>
  void stateField(std::string fieldName, M T::*member) {
    if (KindInfo* i = infoMut(id<T>())) i->state.emplace_back(std::move(fieldName), memberSpec(member));
  }
  // The state fields of kind k: its ancestors' first (root first), then its own, each in
  // declaration order; a name declared again by a descendant keeps the ancestor's place.
  std::vector<std::pair<std::string_view, const FieldSpec*>> stateFields(KindId k) const;
  // A field without a default: a room that places the kind without giving it is refused.
  template <class T, class M>
  void requiredField(std::string fieldName, M T::*member) {
    field(fieldName, member);
    infoMut(id<T>())->fields.at(fieldName).required = true;
  }
  void addField(KindId k, std::string fieldName, FieldSpec spec);
  // Kind T (and its descendants) may be placed only at a rotation of 0, 90, 180 or 270 degrees:
  // it measures and aims along its axis, and a room that turns it otherwise is refused.
  template <class T>
  void rightAnglesOnly() { infoMut(id<T>())->rightAnglesOnly = true; }
  bool placedAtRightAnglesOnly(KindId k) const;
  // A check that every block placing kind T (or a descendant) must pass; a room whose block
  // fails it is refused with each problem named.
  template <class T>
  void blockCheck(BlockCheck check) { infoMut(id<T>())->blockChecks.push_back(std::move(check)); }
  // The problems the checks of kind k and its ancestors find in a block, nearest kind first.
  std::vector<BlockProblem> checkBlock(KindId k, const ParamBlock& block) const;
  // The field of kind k or of its nearest ancestor that has it; the built-ins every kind has
  // (x, y, direction, speed, depth, image_index, image_speed, image_xscale, image_yscale,
  // image_angle, image_alpha, visible) come last.
  const FieldSpec* findField(KindId k, std::string_view fieldName) const;

  // Kind `owner` (and its descendants) gets onContact calls for every overlapping `other`.
  void addContact(KindId owner, KindId other);
  template <class Owner, class Other>
  void contact() { addContact(id<Owner>(), id<Other>()); }

  // How a member of T is read and written as a field's value.
  template <class T, class M>
  static FieldSpec memberSpec(M T::*member) {
    FieldSpec spec;
    if constexpr (std::is_same_v<M, std::string>) {
      spec.type = FieldSpec::Type::String;
      spec.set = [member](Instance& i, const Value& v) { static_cast<T&>(i).*member = v.str(); };
      spec.get = [member](const Instance& i) { return Value(static_cast<const T&>(i).*member); };
    } else if constexpr (std::is_enum_v<M>) {
      using U = std::underlying_type_t<M>;
      spec.type = FieldSpec::Type::Number;
      spec.set = [member](Instance& i, const Value& v) { static_cast<T&>(i).*member = static_cast<M>(static_cast<U>(v.num())); };
      spec.get = [member](const Instance& i) { return Value(static_cast<double>(static_cast<U>(static_cast<const T&>(i).*member))); };
    } else {
      static_assert(std::is_arithmetic_v<M>, "a field is a number, an enum or a string");
      spec.type = FieldSpec::Type::Number;
      spec.set = [member](Instance& i, const Value& v) { static_cast<T&>(i).*member = static_cast<M>(v.num()); };
      spec.get = [member](const Instance& i) { return Value(static_cast<double>(static_cast<const T&>(i).*member)); };
    }
    return spec;
  }

 private:
  KindId addKind(std::string name, KindId parent, std::function<std::unique_ptr<Instance>()> factory,
                 std::uint32_t notOverridden);
  void resolveContacts();

  std::vector<std::unique_ptr<KindInfo>> kinds_;
  std::unordered_map<std::string, KindId> byName_;
  std::unordered_map<std::type_index, KindId> byType_;
  std::unordered_map<std::string, FieldSpec> builtins_;
  friend class World;
};

}  // namespace engine
