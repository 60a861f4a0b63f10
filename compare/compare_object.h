#pragma once
// The result of comparing two models: a tree of result objects. One object per compared object
// that differs or exists on one side only, with its differing properties, a status that says how
// it differs and an action that says what the merge is to do with it. Entities, views and user
// types are composite: they carry member lists (fields, indexes, ..., view fields, elements).
//
// Owner: every list holds one reference on each of its items; an object holds its property list
// and its member lists and releases them when it goes. The engine's result list holds the
// top-level objects; a builder drops its own reference once it has added an object to a list.
// The kinds are told apart by the kind caption and the composite flag (none of these classes
// has a class id of its own).
//
// The members are public: the builders fill them, the compare dialog changes actions and the
// merge creates and fills objects of its own.

#include <cstdint>
#include <set>
#include <string>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

// How an object differs.
enum tCompareStatus : int32_t {
  kCompareBuilding = -1,  // a composite object being built that has shown no difference yet; never in a list
  kCompareAdded = 0,      // exists only in the current model
  kCompareDeleted = 1,    // exists only in the compared model
  kCompareModified = 2,   // exists in both; properties or members differ
};

// What the merge does with an object or a property.
enum tCompareAction : int32_t {
  kCompareApplyToCurrent = 0,
  kCompareApplyToCompared = 1,
  kCompareIgnore = 2,
};

// The kinds of compared objects; each has its catalog caption (compare_kind_caption).
enum class tCompareKind : int32_t {
  ModelAttributes,
  VfpDbc,
  Storage,
  TableSpace,
  Sequence,
  Default,
  Rule,
  Domain,
  UserType,
  Connection,
  Entity,
  Procedure,
  View,
  Field,  // entity members from here
  Index,
  AlternateKey,
  Relationship,
  Trigger,
  Constraint,
  ViewField,  // a view's member
  Element,    // a user type's member
};

// One differing property: its name (a dictionary field name such as LEN, or a fixed word), the
// current and the compared value, and whether the merge applies it.
class tModelCompareProperty : public tClassX {
 public:
  tModelCompareProperty() = default;
  tModelCompareProperty(const tStr& propertyName, const tStr& currentValue, const tStr& comparedValue,
                        int32_t propertyAction);
  ~tModelCompareProperty() override;

  tString name;
  tString current;
  tString compared;
  int32_t action = kCompareApplyToCurrent;  // kCompareApplyToCurrent (apply) or kCompareIgnore
};
using pModelCompareProperty_tCollect = tCollectOf<tModelCompareProperty>;

class tModelCompareObject;
using pModelCompareObject_tCollect = tCollectOf<tModelCompareObject>;

// A plain result object (a top-level object without members, or a member of a composite one).
// Status and action start at 0; whoever fills the object sets both.
class tModelCompareObject : public tClassX {
 public:
  tModelCompareObject();
  tModelCompareObject(const tModelCompareObject&) = delete;
  tModelCompareObject& operator=(const tModelCompareObject&) = delete;
  ~tModelCompareObject() override;

  // Appends a property with both values trimmed of blanks and tabs; the object becomes Modified.
  void AddProperty(const tStr& propertyName, const tStr& currentValue, const tStr& comparedValue,
                   int32_t propertyAction = kCompareApplyToCurrent);
  // The trimmed values of the first property of exactly that name (case matters) that is not
  // ignored; false, with the out strings untouched, when there is none.
  bool GetProperty(const tStr& propertyName, tString& currentValue, tString& comparedValue) const;

  // True when every object of the list is ignored (also for an empty or missing list).
  static bool AllIgnored(pModelCompareObject_tCollect* list);
  // Every ignored object of the list gets the action.
  static void ReplaceIgnored(pModelCompareObject_tCollect* list, int32_t newAction);

  // The member lists of a composite object, in their order; none for a plain one.
  int32_t MemberListCount() const { return memberListCount_; }
  pModelCompareObject_tCollect* MemberList(int32_t position) const;  // 1-based; null outside
  // When every member of every list is ignored (and there is at least one), the members take the
  // object's action and the object itself is ignored; otherwise nothing changes. The builders run
  // it right after the object's default action is set.
  void SettleActions();

  tString kind;  // the kind caption, e.g. "Entity"
  tString
      name;  // the name in the current model (the compared one for Deleted); empty for the model attributes
  int32_t currentId = 0;   // IDENTIFIER in the current model, 0 when it has none there
  int32_t comparedId = 0;  // IDENTIFIER in the compared model, 0 when it has none there
  bool composite = false;
  pModelCompareProperty_tCollect* properties;  // never null
  int32_t status = kCompareAdded;
  int32_t action = kCompareApplyToCurrent;

 protected:
  // For the composite classes: creates that many empty member lists.
  explicit tModelCompareObject(int32_t memberLists);

 private:
  static constexpr int32_t kMaxMemberLists = 6;
  pModelCompareObject_tCollect* members_[kMaxMemberLists] = {};
  int32_t memberListCount_ = 0;
};

// An entity with its member lists: fields, indexes, alternate keys, relationships, triggers,
// constraints.
class tModelCompareEntity : public tModelCompareObject {
 public:
  tModelCompareEntity();
  ~tModelCompareEntity() override;

  pModelCompareObject_tCollect* Fields() const { return MemberList(1); }
  pModelCompareObject_tCollect* Indexes() const { return MemberList(2); }
  pModelCompareObject_tCollect* AlternateKeys() const { return MemberList(3); }
  pModelCompareObject_tCollect* Relationships() const { return MemberList(4); }
  pModelCompareObject_tCollect* Triggers() const { return MemberList(5); }
  pModelCompareObject_tCollect* Constraints() const { return MemberList(6); }
};

// A view with its view fields.
class tModelCompareView : public tModelCompareObject {
 public:
  tModelCompareView();
  ~tModelCompareView() override;

  pModelCompareObject_tCollect* ViewFields() const { return MemberList(1); }
};

// A user-defined data type with its elements.
class tModelCompareDot : public tModelCompareObject {
 public:
  tModelCompareDot();
  ~tModelCompareDot() override;

  pModelCompareObject_tCollect* Elements() const { return MemberList(1); }
};

// The catalog caption of a kind ("Entity", "Field", ...).
tTmpStr compare_kind_caption(tCompareKind kind);
// The catalog text of a status; empty for the transient status and anything unknown.
tTmpStr compare_status_text(int32_t status);
// The catalog text of an action, which depends on the status ("Add to Current" for a deleted
// object, "Delete from Current" for an added one); empty outside the values.
tTmpStr compare_action_text(int32_t status, int32_t action);

// The action an object of that status gets by default: a comparison carries the current model's
// additions and changes over to the compared model and ignores what only the compared model has;
// an archive comparison takes the compared model's state into the current model and ignores what
// only the current model has.
int32_t compare_default_action(int32_t status, bool archive);

// Create the object of that class into an empty holder; a filled holder is left as it is. The
// builders call them at the first difference of a pair, so that one object collects them all.
void compare_new_object(tRef<tModelCompareObject>& holder);
void compare_new_entity(tRef<tModelCompareEntity>& holder);
void compare_new_view(tRef<tModelCompareView>& holder);
void compare_new_user_type(tRef<tModelCompareDot>& holder);

// The ignore choices made on a result list, put back on a fresh comparison of the same two
// models (the one that follows a merge), so that what the user set aside stays set aside.
// Objects, members and properties are matched by kind and name, without regard to case.
class tCompareIgnoreChoices {
 public:
  void Take(pModelCompareObject_tCollect* list);
  void Apply(pModelCompareObject_tCollect* list) const;

 private:
  void TakeLevel(pModelCompareObject_tCollect* list, const std::string& parent);
  void ApplyLevel(pModelCompareObject_tCollect* list, const std::string& parent) const;
  std::set<std::string> keys_;
};
