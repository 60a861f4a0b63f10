/*
 * Reads and edits the rows that tie a child field to the parent field it was migrated from, each
 * under one relationship and carrying the id of the topmost ancestor. Lookups pick an index tag
 * and seek with ids joined in that tag's order, while questions about one field open a fresh list
 * filtered to it. Adding a link takes the ancestor from the parent's own link and pushes it to the
 * links below. Removing one deletes the row first, then settles a field left without a parent
 * chain: kept as its own root, deleted, or left as it is.
 */
#include "dictionary/core/fk_link.h"

#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/notices/data_model_agent.h"
#include "model/data_dict.h"
#include "model/data_model.h"

namespace {

// A chain of first links upwards is followed for at most this many seeks.
constexpr int32_t kMaxChainSeeks = 40;

// The order is child, parent, relationship, the one FindLink seeks with under DDFKFLD;
// FirstLinkRecord uses the first part alone under the same tag.
tTmpStr three_key(int32_t a, int32_t b, int32_t c) {
  return tTmpStr(id_key(a).Concat(id_key(b)).Concat(id_key(c)));
}

// Argument order follows the tag in use: parent then relationship under DDFKPAR, relationship then
// child under DDFKRFL.
tTmpStr two_key(int32_t a, int32_t b) {
  return tTmpStr(id_key(a).Concat(id_key(b)));
}

void tell_relation_changed(tDataModel* model, int32_t relationId) {
  if (model != nullptr && model->GetAgent() != nullptr) model->GetAgent()->OnRelationChanged(relationId);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tUniFieldDescr

tUniFieldDescr::tUniFieldDescr(tDataModel* model, int32_t record)
    : tRecordDescr(model_table(model, kDdFk), record) {}

tUniFieldDescr::~tUniFieldDescr() = default;

int32_t tUniFieldDescr::GetFieldId() {
  return field_long(this, "I_FIELD");
}
int32_t tUniFieldDescr::GetParentFieldId() {
  return field_long(this, "I_PARENT");
}
int32_t tUniFieldDescr::GetRelationId() {
  return field_long(this, "I_RELATION");
}
int32_t tUniFieldDescr::GetAncestorId() {
  return field_long(this, "I_ANCESTOR");
}
bool tUniFieldDescr::IsKey() {
  return field_is_true(this, "P_KEY");
}
tTmpStr tUniFieldDescr::GetObjAttr() {
  return field_text(this, "OBJ_ATTR");
}

// ---------------------------------------------------------------------------------------------
// tUniFieldsDescr

tUniFieldsDescr::tUniFieldsDescr(tDataModel* model, int32_t childFieldId)
    : t1toManyDescr(model_table(model, kDdFk), "DDFKFLD", "I_FIELD", childFieldId), model_(model) {
  // The model is counted here and released in the destructor, because the links handed out later
  // are made from model_.
  if (model_ != nullptr) model_->AddRef();
  // Id 0 stands for no particular child: HasParentChain and RemoveLink make such an object to seek
  // the links of whichever field they need.
  if (childFieldId == 0) UseBaseFilter();
}

// The tByParent argument carries no data; it only tells this overload from the child one, which
// takes the same model and id.
tUniFieldsDescr::tUniFieldsDescr(tDataModel* model, int32_t parentFieldId, tByParent)
    : t1toManyDescr(model_table(model, kDdFk), "DDFKPAR", "I_PARENT", parentFieldId), model_(model) {
  if (model_ != nullptr) model_->AddRef();
}

tUniFieldsDescr::tUniFieldsDescr(int32_t relationId, tDataModel* model)
    : t1toManyDescr(model_table(model, kDdFk), "DDFKRFL", "I_RELATION", relationId), model_(model) {
  if (model_ != nullptr) model_->AddRef();
}

tUniFieldsDescr::~tUniFieldsDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tUniFieldsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tUniFieldDescr(model_, record);
}

// A parentFieldId or relationId of 0 matches any value, so FindLink(7, 0, 0) accepts a link whose
// child is field 7, whatever its parent. The found flag is not consulted; the row the seek lands
// on is checked column by column instead. Selecting the tag changes this object's current order.
tUniFieldDescr* tUniFieldsDescr::FindLink(int32_t childFieldId, int32_t parentFieldId, int32_t relationId) {
  if (!SelectTag("DDFKFLD")) return nullptr;
  bool found = false;
  const int32_t record = SeekTextEx(three_key(childFieldId, parentFieldId, relationId), found);
  if (record <= 0) return nullptr;
  tUniFieldDescr* link = new tUniFieldDescr(model_, record);
  const bool fits = link->GetFieldId() == childFieldId &&
                    (parentFieldId == 0 || link->GetParentFieldId() == parentFieldId) &&
                    (relationId == 0 || link->GetRelationId() == relationId);
  if (fits) return link;  // count 0: the caller takes the first reference
  tRef<tUniFieldDescr> discard(link);
  return nullptr;
}

tUniFieldDescr* tUniFieldsDescr::FindByParent(int32_t parentFieldId, int32_t relationId) {
  if (!SelectTag("DDFKPAR")) return nullptr;
  const int32_t record = SeekText(two_key(parentFieldId, relationId));
  return record > 0 ? new tUniFieldDescr(model_, record) : nullptr;
}

// Gives 0 when no link matches; the tRef takes the first reference to the link and so frees it on
// return.
int32_t tUniFieldsDescr::GetMigratedFieldId(int32_t parentFieldId, int32_t relationId) {
  tRef<tUniFieldDescr> link(FindByParent(parentFieldId, relationId));
  return link ? link->GetFieldId() : 0;
}

int32_t tUniFieldsDescr::GetParentFieldId(int32_t childFieldId, int32_t relationId) {
  if (!SelectTag("DDFKRFL")) return 0;
  const int32_t record = SeekText(two_key(relationId, childFieldId));
  if (record <= 0) return 0;
  tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, record));
  return link->GetParentFieldId();
}

// Leaves DDFKFLD selected on this object, which HasParentChain relies on to step through the
// field's links with Skip. The row is compared with fieldId because the seek may land on another
// field's link.
int32_t tUniFieldsDescr::FirstLinkRecord(int32_t fieldId) {
  if (!SelectTag("DDFKFLD")) return -1;
  bool found = false;
  const int32_t record = SeekTextEx(id_key(fieldId), found);
  if (record <= 0) return -1;
  tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, record));
  return link->GetFieldId() == fieldId ? record : -1;
}

// True when the field still hangs below some parent. With links 5 to 3 and none for 3, the climb
// from 5 finds no link above 3 and ends at a root: true. With 5 to 3 and 3 to 5 it comes back to
// 5: false. No links, or only links to itself, also give false.
bool tUniFieldsDescr::HasParentChain(int32_t fieldId) {
  int32_t record = FirstLinkRecord(fieldId);
  if (record <= 0) return false;
  tRef<tUniFieldsDescr> chain(new tUniFieldsDescr(model_, 0));
  for (; record > 0; record = Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, record));
    if (link->GetFieldId() != fieldId) break;
    if (link->GetParentFieldId() == fieldId) continue;
    // Every such link walks the one chain through the field's first link.
    int32_t current = fieldId;
    bool cycle = false;
    bool root = false;
    // The limit ends a climb caught in a loop that does not pass through fieldId, such as 5 to 3,
    // 3 to 4, 4 to 3. Running out of seeks sets neither flag and so counts as having a parent.
    for (int32_t seeks = 0; seeks < kMaxChainSeeks; ++seeks) {
      const int32_t up = chain->FirstLinkRecord(current);
      if (up <= 0) {
        root = true;
        break;
      }
      tRef<tUniFieldDescr> upLink(new tUniFieldDescr(model_, up));
      current = upLink->GetParentFieldId();
      if (current == fieldId) {
        cycle = true;
        break;
      }
    }
    if (root || !cycle) return true;
  }
  return false;
}

// Adds to the list without clearing it, unlike GetUnifiedFields.
void tUniFieldsDescr::GetParentFieldIds(int32_t childFieldId, tNumList& list) {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, childFieldId));
  for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, record));
    list.Push(link->GetParentFieldId());
  }
}

// Unified means two or more links, or a single link that names the field itself as ancestor.
bool tUniFieldsDescr::IsUnifiedField(int32_t childFieldId) {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, childFieldId));
  const int32_t first = links->First();
  if (first <= 0) return false;
  if (links->Skip(first, 1) > 0) return true;
  tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, first));
  return link->GetAncestorId() == link->GetFieldId();
}

// Only the first link is read. The result is 0 both for a field without links and for one that is
// its own ancestor, so callers needing the root must put the field's own id in place of 0.
int32_t tUniFieldsDescr::GetAncestorOf(int32_t fieldId) {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, fieldId));
  const int32_t first = links->First();
  if (first <= 0) return 0;
  tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, first));
  const int32_t ancestor = link->GetAncestorId();
  return ancestor == fieldId ? 0 : ancestor;
}

tTmpStr tUniFieldsDescr::GetFirstObjAttr(int32_t fieldId) {
  tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, fieldId));
  const int32_t first = links->First();
  if (first <= 0) return tTmpStr();
  tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, first));
  return link->GetObjAttr();
}

// Lists the other fields of the same entity that share this field's ancestor and the object
// attribute of its first link.
void tUniFieldsDescr::GetUnifiedFields(int32_t fieldId, tNumList& list) {
  list.Clear();
  if (model_ == nullptr) return;
  tRef<tDescriptor> field(model_->GetFieldById(fieldId));
  if (!field) return;
  const int32_t entityId = field_long(field.Get(), "I_ENTITY");
  const int32_t ancestor = GetAncestorOf(fieldId);
  const tString objAttr = GetFirstObjAttr(fieldId);
  tRef<t1toManyDescr> fields(
      new t1toManyDescr(model_table(model_, kDdFld), "DDFLDENN", "I_ENTITY", entityId));
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    tRef<tDescriptor> other(fields->GetItem(record));
    const int32_t otherId = field_long(other.Get(), "IDENTIFIER");
    if (otherId == fieldId) continue;
    int32_t otherAncestor = GetAncestorOf(otherId);
    // A root field counts as its own ancestor here: for a field with ancestor 4, both a sibling
    // with ancestor 4 and field 4 itself in the same entity can match.
    if (otherAncestor == 0) otherAncestor = otherId;
    if (otherAncestor == ancestor && GetFirstObjAttr(otherId) == objAttr) list.Push(otherId);
  }
}

bool tUniFieldsDescr::HasUnifiedFields(int32_t fieldId) {
  tNumList list;
  GetUnifiedFields(fieldId, list);
  return list.Count() > 0;
}

void tUniFieldsDescr::AddLink(tDescriptor* childField, int32_t parentFieldId, int32_t relationId,
                              const tStr& objAttr) {
  const int32_t childId = field_long(childField, "IDENTIFIER");
  int32_t ancestor = parentFieldId;
  {
    // A parent that was itself migrated passes on its ancestor: if parent 7 has a link with
    // ancestor 3, the new link gets 3; if 7 has no link, it gets 7.
    tRef<tUniFieldDescr> parentLink(FindLink(parentFieldId, 0, 0));
    if (parentLink) ancestor = parentLink->GetAncestorId();
  }
  // No parent and no ancestor to inherit make the child its own root, and such a link is never
  // marked as key below.
  if (ancestor == 0) ancestor = childId;
  const bool key = field_is_true(childField, "P_KEY") && ancestor != childId;
  const int32_t record = Append();
  if (record <= 0) return;
  tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, record));
  put_field_long(link.Get(), "I_FIELD", childId);
  put_field_long(link.Get(), "I_RELATION", relationId);
  put_field_long(link.Get(), "I_ANCESTOR", ancestor);
  put_field_long(link.Get(), "I_PARENT", parentFieldId);
  put_field_text(link.Get(), "P_KEY", key ? "T" : "F");
  put_field_text(link.Get(), "OBJ_ATTR", objAttr);
  // The row is written out before the agent hears of the change and before PropagateAncestor opens
  // the same record through another descriptor.
  link->Flush();
  if (tErdAgent* erd = erd_agent_of(model_))
    erd->OnFieldKeyChanged(childId, field_long(childField, "I_ENTITY"));
  PropagateAncestor(ancestor, childId, record, relationId);
}

// Gathers every link reachable downwards from the child first and writes the ancestor afterwards,
// so no row changes while the lists are walked. A linkRecord of 0 leaves out the child's own link.
void tUniFieldsDescr::PropagateAncestor(int32_t newAncestor, int32_t childFieldId, int32_t linkRecord,
                                        int32_t relationId) {
  tNumList fields;
  tNumList links;
  fields.Push(childFieldId);
  if (linkRecord > 0) links.Push(linkRecord);
  tell_relation_changed(model_, relationId);
  // The field list grows while it is walked; unique lists end cycles of links.
  for (int32_t index = 0; index < fields.Count(); ++index) {
    const int32_t field = static_cast<int32_t>(fields.Get(index));
    tRef<tUniFieldsDescr> below(new tUniFieldsDescr(model_, field, kByParent));
    for (int32_t record = below->First(); record > 0; record = below->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, record));
      fields.Push(link->GetFieldId());
      // Push reports whether the record was new, so a link reached by two paths is announced once.
      if (links.Push(record)) tell_relation_changed(model_, link->GetRelationId());
    }
  }
  // An ancestor of 0 makes the child the root of all below it: with 8 under 5 and 9 under 8, a
  // call for child 5 sets both links to 5.
  const int32_t ancestor = newAncestor != 0 ? newAncestor : childFieldId;
  for (int32_t index = 0; index < links.Count(); ++index) {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, static_cast<int32_t>(links.Get(index))));
    put_field_long(link.Get(), "I_ANCESTOR", ancestor);
  }
}

// The ids are read before the row goes, as they are needed afterwards. Without a model, or when
// the field's row no longer exists, only the link is deleted.
void tUniFieldsDescr::RemoveLink(int32_t linkRecord, bool keepImported, bool deleteFields) {
  int32_t fieldId = 0;
  int32_t relationId = 0;
  {
    tRef<tUniFieldDescr> link(new tUniFieldDescr(model_, linkRecord));
    fieldId = link->GetFieldId();
    relationId = link->GetRelationId();
  }
  DeleteAt(linkRecord);
  if (model_ == nullptr) return;
  tTableDescr* fields = model_->GetFieldsDescr();
  if (fields == nullptr) return;
  const int32_t fieldRecord = fields->SeekNumber(static_cast<double>(fieldId));
  if (fieldRecord <= 0) return;
  tRef<tUniFieldsDescr> all(new tUniFieldsDescr(model_, 0));
  // This test has to follow the deletion, or the removed link itself could count as a parent. A
  // field that still has a chain keeps its row and its remaining links unchanged.
  if (all->HasParentChain(fieldId)) return;
  tRef<tDescriptor> field(new tRecordDescr(fields, fieldRecord));
  const int32_t entityId = field_long(field.Get(), "I_ENTITY");
  if (tErdAgent* erd = erd_agent_of(model_)) erd->OnFieldKeyChanged(fieldId, entityId);
  // The deleted link is not written again: only the links below the field take it as ancestor.
  if (keepImported && field_is_true(field.Get(), "IMPORTED")) {
    PropagateAncestor(0, fieldId, 0, relationId);
  } else if (deleteFields) {
    // Lets go of the descriptor before the row under it is deleted. This path returns without the
    // entity notice that a kept field triggers.
    field.Reset(nullptr);
    fields->DeleteAt(fieldRecord);
    return;
  }
  if (model_->GetAgent() != nullptr) model_->GetAgent()->OnEntityChanged(entityId);
}

// Record numbers are collected before the first deletion, so Skip never has to step on from a
// deleted row. Unlike RemoveLink, this neither resettles ancestors nor touches the field's row.
void tUniFieldsDescr::DeleteFieldLinks(int32_t childFieldId) {
  std::vector<int32_t> records;
  {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, childFieldId));
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1))
      records.push_back(record);
  }
  for (auto it = records.rbegin(); it != records.rend(); ++it) DeleteAt(*it);
}

void tUniFieldsDescr::DeleteRelationLinks(int32_t relationId) {
  if (!SelectTag("DDFKRFL")) return;
  // Stops at the first row that cannot be deleted, so a failing deletion cannot loop for ever.
  int32_t previous = -1;
  // Seeks afresh each time with the relationship id alone, the leading part of the DDFKRFL key, so
  // each deletion brings up the next row. With three links, the fourth seek finds nothing and ends
  // the loop.
  for (;;) {
    const int32_t record = SeekText(id_key(relationId));
    if (record <= 0 || record == previous || !DeleteAt(record)) return;
    previous = record;
  }
}
