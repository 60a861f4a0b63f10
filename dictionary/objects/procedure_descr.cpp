/*
 * Reads, names, numbers, deletes and repairs the stored procedures of a model, kept as rows of
 * DDPRC. The set makes a row object for each record asked for, and both tell the agent, if there
 * is one, after a change has succeeded. limited_ separates the set of one entity from the set of
 * all procedures, and it decides how names are sought and whether numbering may run. The two
 * repair steps walk or seek this set's own rows, so what they reach depends on the set they are
 * called on.
 */
#include "dictionary/objects/procedure_descr.h"

#include <vector>

#include "dictionary/notices/agent_of.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"

tProcedureDescr::tProcedureDescr(tDataModel* model, int32_t record)
    : tObjectRecordDescr(model, kDdPrc, record) {}

bool tProcedureDescr::PutField(const tStr& text, int32_t field) {
  if (!tRecordDescr::PutField(text, field)) return false;
  if (IsField(field, "NAME")) {
    if (tErdAgent* agent = erd_agent_of(GetModel()))
      agent->OnProcedureChanged(GetIdentifier(), GetEntityId(), text);
  }
  return true;
}

tTmpStr tProcedureDescr::GetTitle() {
  const tString title = Text("TITLE");
  return title.IsEmpty() ? GetName() : tTmpStr(title);
}

tTmpStr tProcedureDescr::GetTemplateText() {
  tString code;
  const int32_t templateId = GetTemplateId();
  if (templateId != 0 && GetModel() != nullptr) {
    // The success of reading CODE decides, not its content: a template whose CODE is read but
    // empty gives an empty text, and TEMPLATE is not consulted.
    tRef<tDescriptor> procTemplate(GetModel()->GetProcTemplateById(templateId));
    if (procTemplate && procTemplate->GetField(code, procTemplate->FindText("CODE"))) return tTmpStr(code);
  }
  GetField(code, FindText("TEMPLATE"));
  return tTmpStr(code);
}

tProceduresDescr::tProceduresDescr(tDataModel* model)
    : tObjectTableDescr(model, kDdPrc, "DDPRCID", "DDPRCNAM"), limited_(false) {}

tProceduresDescr::tProceduresDescr(tDataModel* model, int32_t entityId)
    : tObjectTableDescr(model, kDdPrc, "DDPRCENT", "I_ENTITY", entityId, "DDPRCENT", "DDPRCNAM"),
      limited_(entityId != 0) {}

tDescriptor* tProceduresDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tProcedureDescr(GetModel(), record);
}

int32_t tProceduresDescr::Append() {
  return AppendObject({.idKind = ID_PRC, .numberTag = "DDPRCNUM", .numberAcrossTable = true});
}

bool tProceduresDescr::DeleteAt(int32_t record) {
  tRef<tDescriptor> row(GetItem(record));
  // Both numbers are read before the row goes, because the agent needs them afterwards.
  const int32_t identifier = row ? object_long(row.Get(), "IDENTIFIER") : 0;
  const int32_t entityId = row ? object_long(row.Get(), "I_ENTITY") : 0;
  if (!tDalvoTableDescr::DeleteAt(record)) return false;
  ClearIdNameList();
  if (tErdAgent* agent = erd_agent_of(GetModel())) agent->OnProcedureDeleted(identifier, entityId);
  return true;
}

tTableDescr* tProceduresDescr::GetSiblings(int32_t /*record*/) {
  return new tObjectTableDescr(GetModel(), kDdPrc, "DDPRCNUM", "");
}

int32_t tProceduresDescr::FindName(const tStr& name) {
  if (!limited_) return find_object_name(this, NameTag(), name, "NAME");
  // The name tag holds the name alone: the seek leaves the entity key out and the entity is
  // compared on the row found.
  tXbFilter* keyFilter = SetFilter(nullptr);
  const int32_t record = find_object_name(this, NameTag(), name, "NAME");
  // The filter goes back before the result is looked at, so a miss leaves the set restricted to
  // its entity too.
  SetFilter(keyFilter);
  if (record <= 0) return -1;
  tRef<tDescriptor> row(GetItem(record));
  // The entity is formatted to width 5 to match the text of the set's key; entity 12 becomes two
  // digits padded to five characters.
  return tString(static_cast<long>(object_long(row.Get(), "I_ENTITY")), 5).Compare(KeyText().c_str()) == 0
             ? record
             : -1;
}

void tProceduresDescr::NumberNewProcedures() {
  if (limited_) return;
  tXbTag* previous = GetTag();
  // Numbering goes on from the highest number in use: with 7 as the highest, two procedures at 0
  // receive 8 and 9.
  int32_t highest = tString(GetLastFieldValue("DDPRCNUM", "NUMBER", true)).Trim().ToLong();
  if (tTableDescr::SelectTag("DDPRCNUM")) {
    // Writing a number takes the row out of key 0, so the same seek then finds the next unnumbered
    // row and ends when none is left.
    for (int32_t record = SeekNumber(0); record > 0; record = SeekNumber(0)) {
      tRef<tDescriptor> row(GetItem(record));
      // A number that cannot be written would find the same row again.
      if (!row->PutFieldLong(highest + 1, row->FindText("NUMBER"))) break;
      ++highest;
    }
  }
  SetTag(previous);
  last_error().Take();
}

void tProceduresDescr::RemapTemplateIds() {
  tTableDescr* templates = GetModel() != nullptr ? GetModel()->GetProcTemplatesDescr() : nullptr;
  if (templates == nullptr) return;
  for (int32_t entry = templates->First(); entry > 0; entry = templates->Skip(entry, 1)) {
    tRef<tDescriptor> procTemplate(templates->GetItem(entry));
    const int32_t former = object_long(procTemplate.Get(), "USER");
    // USER holds the identifier that rows may still refer to; 0 and 1 are not treated as one. With
    // USER 5 and IDENTIFIER 12, rows with I_TEMPLATE 5 are changed to 12.
    if (former <= 1) continue;
    const int32_t identifier = object_long(procTemplate.Get(), "IDENTIFIER");
    // The rows are found first: a tag over I_TEMPLATE would move a written row.
    std::vector<int32_t> users;
    for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
      tRef<tDescriptor> row(GetItem(record));
      if (object_long(row.Get(), "I_TEMPLATE") == former) users.push_back(record);
    }
    for (int32_t record : users) {
      tRef<tDescriptor> row(GetItem(record));
      row->PutFieldLong(identifier, row->FindText("I_TEMPLATE"));
    }
  }
  last_error().Take();
}
