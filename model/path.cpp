/*
 * Reads a relationship path from its DDPTH row, writes it back and puts it into words. The
 * relationships are kept as an ordered list of identifiers that runs from the first end to the
 * second; the descriptions walk this list from either side and ask the path manager for each
 * relationship and entity title. Validity also rests on the manager, which must have its
 * relationships loaded before a stored path is tested. The wording comes from one set of syntax
 * settings shared by the whole program.
 */
#include "model/path.h"

#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/path_manager.h"
#include "model/path_rel_item.h"
#include "model/table_name.h"
#include "model/trig_template.h"

namespace {

constexpr int32_t kPathTableIndex = 9;  // DDPTH in the table order

tPathSyntax& installed_syntax() {
  static tPathSyntax syntax;
  return syntax;
}

// GetEntityNode may load the entity on demand; an entity that cannot be found gives an empty
// title.
tTmpStr node_title(tPathManager* manager, int32_t entityId) {
  tPathEnt* node = manager->GetEntityNode(entityId);
  return node != nullptr ? tTmpStr(node->title) : tTmpStr();
}

}  // namespace

const tPathSyntax& path_syntax() {
  return installed_syntax();
}
void set_path_syntax(const tPathSyntax& syntax) {
  installed_syntax() = syntax;
}

tTableDescr* path_table(tDataModel* model) {
  tDataDict* dict = model != nullptr ? model->GetDataDict() : nullptr;
  tDictTable* table = dict != nullptr ? dict->GetTable(kPathTableIndex) : nullptr;
  return table != nullptr ? table->GetDescr() : nullptr;
}

tTmpStr strip_owner_prefix(const tStr& name) {
  return tTmpStr(split_table_name(name).table.c_str());
}

// The setting is compared without regard to case or outer blanks. For "customer order", ALL gives
// "CUSTOMER ORDER" and FIRST gives "Customer order"; an empty name comes back empty.
tTmpStr capitalise_entity_name(const tStr& name) {
  const tString& cap = path_syntax().entityCap;
  const tString text(name);
  if (tString(cap.Trim()).Upper() == tStr("ALL")) return text.Upper();
  if (tString(cap.Trim()).Upper() == tStr("FIRST") && !text.IsEmpty())
    return tString(tString(text.Left(1)).Upper()).ConcatSub(text.Mid(1));
  return tTmpStr(text);
}

tPath::tPath(tDataModel* model) {
  (void)model;
}

tPath::tPath(const tNumList& relationIds, int32_t first, int32_t second)
    : firstEnd(first), secondEnd(second) {
  for (int32_t index = 0; index < relationIds.Count(); ++index) relations.Push(relationIds.Get(index));
}

tPath::tPath(tDataModel* model, int32_t rowNumber) : row(rowNumber) {
  tTableDescr* table = path_table(model);
  // Without a table the ends stay 0 and the list stays empty, so IsValid refuses the path although
  // row is set.
  if (table == nullptr) return;
  tRef<tDescriptor> record(table->GetItem(rowNumber));
  identifier = field_long(record.Get(), "IDENTIFIER");
  firstEnd = field_long(record.Get(), "I_PARENT");
  secondEnd = field_long(record.Get(), "I_CHILD");
  // The aliases are assigned directly and not through the setters, so that reading a row does not
  // mark the path as changed.
  childAlias = field_text(record.Get(), "C_ALIAS");
  parentAlias = field_text(record.Get(), "P_ALIAS");
  tStrStr list(field_text(record.Get(), "SRELS_LIST"));
  // Save fills just one of the two list fields, so an empty short list means that the text is to
  // be found in the long one.
  if (list.IsEmpty()) list = field_text(record.Get(), "RELS_LIST");
  for (int field = 1; field <= list.Count(); ++field) relations.Push(list.Field(field).ToLong());
}

void tPath::SetParentAlias(const tStr& alias) {
  if (parentAlias == alias) return;
  parentAlias = alias;
  changed = true;
}

void tPath::SetChildAlias(const tStr& alias) {
  if (childAlias == alias) return;
  childAlias = alias;
  changed = true;
}

bool tPath::IsValid(tDataModel* model) {
  if (relations.Count() == 0 || firstEnd == 0 || secondEnd == 0) return false;
  tPathManager* manager = model->GetPathManager();
  // Each relationship must be known to the manager at this moment. That is why LoadPaths fills its
  // relationships before it tests any stored path.
  for (int32_t index = 0; index < relations.Count(); ++index) {
    if (manager->FindRelItem(static_cast<int32_t>(relations.Get(index))) == nullptr) return false;
  }
  return true;
}

tTmpStr tPath::RelationListText() const {
  tString text;
  for (int32_t index = 0; index < relations.Count(); ++index) {
    text += tString(static_cast<long>(relations.Get(index)));
    text += "|";
  }
  return tTmpStr(text);
}

bool tPath::Save(tDataModel* model) {
  tTableDescr* table = path_table(model);
  if (table == nullptr) return false;
  const bool newRow = row <= 0;
  if (newRow) row = table->Append();
  if (row <= 0) {
    // The failed record number is reset to 0, so the path still counts as one without a row and a
    // later Save tries to append again.
    row = 0;
    return false;
  }
  tRef<tDescriptor> record(table->GetItem(row));
  put_field_long(record.Get(), "IDENTIFIER", identifier);
  put_field_long(record.Get(), "I_PARENT", firstEnd);
  put_field_long(record.Get(), "I_CHILD", secondEnd);
  put_field_text(record.Get(), "P_ALIAS", parentAlias);
  put_field_text(record.Get(), "C_ALIAS", childAlias);
  // The relationship list is written only with a new row; a later save renews the identifier, ends
  // and aliases. Six identifiers of four digits take 6 * 5 = 30 characters and still fit
  // SRELS_LIST, while a seventh makes 35 and goes to RELS_LIST.
  if (newRow) {
    const tString list = RelationListText();
    put_field_text(record.Get(), list.Length() <= kShortListWidth ? "SRELS_LIST" : "RELS_LIST", list);
  }
  record->Flush();
  table->Flush();
  changed = false;
  return true;
}

// Walks from the far end back to the start. For a path 1-2-3 over relationships 10 and 11 with
// start 1, current begins at 3: relationship 11 names 3 and moves to 2, relationship 10 names 2
// and moves to 1, and the closing part names 1. A start of 0 counts as the first end.
void tPath::Describe(tPathManager* manager, tString& out, int32_t startEntity) {
  out = "";
  if (firstEnd == 0 || secondEnd == 0) return;
  const tPathSyntax& syntax = path_syntax();
  const bool fromFirst = startEntity == 0 || startEntity == firstEnd;
  int32_t current = fromFirst ? secondEnd : firstEnd;
  const int32_t count = relations.Count();
  for (int32_t step = 0; step < count; ++step) {
    const int32_t index = fromFirst ? count - 1 - step : step;
    tRelItem* item = manager->FindRelItem(static_cast<int32_t>(relations.Get(index)));
    if (item == nullptr) continue;
    out += out.IsEmpty() ? syntax.firstArticle : syntax.middleArticle;
    tString name;
    tString phrase;
    // The side on which the walk stands decides the wording: a parent is named as it is, a child
    // gets "(s)". A phrase stored with the relationship goes before the general one of the
    // settings.
    if (current == item->parentId) {
      name = node_title(manager, item->parentId);
      current = item->childId;
      phrase = item->phrase.IsEmpty() ? syntax.parentPhrase : item->phrase;
    } else {
      name = tString(node_title(manager, item->childId)).Concat("(s)");
      current = item->parentId;
      phrase = item->childPhrase.IsEmpty() ? syntax.childPhrase : item->childPhrase;
    }
    out += " ";
    out += capitalise_entity_name(name);
    out += " ";
    out += phrase;
    out += " ";
  }
  tString last = syntax.lastArticle;
  // Nothing was written before, so the last article opens the sentence and gets a capital letter.
  if (out.IsEmpty() && !last.IsEmpty()) last = tString(tString(last.Left(1)).Upper()).ConcatSub(last.Mid(1));
  out += last;
  out += " ";
  out += capitalise_entity_name(node_title(manager, fromFirst ? firstEnd : secondEnd));
}

void tPath::DescribeRelations(tPathManager* manager, tString& out, int32_t startEntity) {
  out = "";
  // Unlike in Describe, a start of 0 is not taken as the first end here; the lines then run from
  // the last relationship to the first.
  const bool forward = startEntity == firstEnd;
  const int32_t count = relations.Count();
  for (int32_t step = 0; step < count; ++step) {
    const int32_t index = forward ? step : count - 1 - step;
    tRelItem* item = manager->FindRelItem(static_cast<int32_t>(relations.Get(index)));
    if (item == nullptr) continue;
    out += capitalise_entity_name(node_title(manager, item->parentId));
    out += "  ( ";
    out += item->title;
    out += " )";
    out += "  ";
    out += capitalise_entity_name(node_title(manager, item->childId));
    out += "\r\n";
  }
}
