#pragma once
// A large model made as the benchmarks and the display tests need it: entities of a given number
// of fields, entity n the parent of entity n + 1, one index each, and the main diagram with every
// entity and line placed as the program places them. The rows go in through the table
// descriptors (making 10,000 entities one by one through the agent would take minutes); the
// diagram is made, placed and saved by the model agent. The caller sets up the program globals,
// the resource library and, for the diagram's styles, the main window.

#include <algorithm>
#include <string>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "foundation/record_descr.h"
#include "foundation/table_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/globals.h"

namespace large_model {

inline constexpr const char* kMainDiagram = "--Main--";

// A model agent that shows no index-rebuild prompt.
class tQuietAgent : public tModelAgent {
 protected:
  void OpenIndexPrompt() override {}
  void ShowIndexPrompt(const tStr&) override {}
  void CloseIndexPrompt() override {}
};

inline void put(tTableDescr* table, int32_t record, const char* field, const std::string& value) {
  if (table->FieldNumber(field) < 0) return;
  tRef<tDescriptor> row(table->GetItem(record));
  row->PutField(tStr(value.c_str()), table->FieldNumber(field));
}

// Every entity 1 .. entities and the lines between them on the diagram.
inline void place_all(tModelAgent& onto, tErd* diagram, int32_t entities) {
  tRef<tNumList> numbers(new tNumList(false));
  tRef<tNumList> kinds(new tNumList(false));
  for (int32_t id = 1; id <= entities; ++id) {
    numbers->Push(id);
    kinds->Push(kErdEntity);
  }
  onto.SetDiagramElements(diagram, numbers.Get(), kinds.Get(), nullptr, nullptr);
  onto.CompleteRelations(diagram);
}

// Makes, commits and closes the model in the folder; the step that failed ("create", "commit",
// "make the diagram of", "save the diagram of"), or null.
inline const char* make(const char* name, const char* folder, int32_t entities, int32_t fields) {
  tRef<tQuietAgent> maker(new tQuietAgent);
  if (!maker->CreateModel(name, folder, false, "ORACLE")) return "create";
  tDataModel* model = maker->GetModel();
  tDataDict* dictionary = model->GetDataDict();
  tTableDescr* entityRows = dictionary->GetTable(kDdEnt)->GetDescr();
  tTableDescr* fieldRows = dictionary->GetTable(kDdFld)->GetDescr();
  tTableDescr* relationRows = dictionary->GetTable(kDdRel)->GetDescr();
  tTableDescr* indexRows = dictionary->GetTable(kDdIdx)->GetDescr();
  tTableDescr* memberRows = dictionary->GetTable(kDdIbr)->GetDescr();
  int32_t fieldId = 0;
  for (int32_t entity = 1; entity <= entities; ++entity) {
    const int32_t record = entityRows->Append();
    put(entityRows, record, "IDENTIFIER", std::to_string(entity));
    put(entityRows, record, "NAME", "ENTITY_" + std::to_string(entity));
    put(entityRows, record, "NUMBER", std::to_string(entity));
    for (int32_t field = 1; field <= fields; ++field) {
      const int32_t row = fieldRows->Append();
      put(fieldRows, row, "IDENTIFIER", std::to_string(++fieldId));
      put(fieldRows, row, "I_ENTITY", std::to_string(entity));
      put(fieldRows, row, "NAME", "FIELD_" + std::to_string(field));
      put(fieldRows, row, "NUMBER", std::to_string(field));
      put(fieldRows, row, "TYPE", "VARCHAR2");
      put(fieldRows, row, "LEN", "40");
      put(fieldRows, row, "P_KEY", field == 1 ? "T" : "F");
    }
    const int32_t index = indexRows->Append();
    put(indexRows, index, "IDENTIFIER", std::to_string(entity));
    put(indexRows, index, "I_ENTITY", std::to_string(entity));
    put(indexRows, index, "NAME", "IX_" + std::to_string(entity));
    put(indexRows, index, "NUMBER", "1");
    const int32_t member = memberRows->Append();
    put(memberRows, member, "IDENTIFIER", std::to_string(entity));
    put(memberRows, member, "I_INDEX", std::to_string(entity));
    put(memberRows, member, "I_FIELD", std::to_string(fieldId - fields + std::min(fields, 2)));
    if (entity < entities) {
      const int32_t relation = relationRows->Append();
      put(relationRows, relation, "IDENTIFIER", std::to_string(entity));
      put(relationRows, relation, "I_PARENT", std::to_string(entity));
      put(relationRows, relation, "I_CHILD", std::to_string(entity + 1));
    }
  }
  model->PutSetting(id_counter_field(ID_ENT), std::to_string(entities + 1).c_str());
  model->PutSetting(id_counter_field(ID_FLD), std::to_string(fieldId + 1).c_str());
  model->PutSetting(id_counter_field(ID_REL), std::to_string(entities).c_str());
  model->PutSetting(id_counter_field(ID_IDX), std::to_string(entities + 1).c_str());
  model->PutSetting(id_counter_field(ID_IFLD), std::to_string(entities + 1).c_str());
  for (tTableDescr* table : {entityRows, fieldRows, relationRows, indexRows, memberRows}) table->Flush();
  for (int32_t table : {kDdEnt, kDdFld, kDdRel, kDdIdx, kDdIbr}) dictionary->GetTable(table)->modified = true;
  if (!maker->CommitModel()) return "commit";
  tErd* main = maker->NewDiagram(kMainDiagram);
  if (main == nullptr) return "make the diagram of";
  place_all(*maker, main, entities);
  if (!maker->SaveDiagrams(true)) return "save the diagram of";
  maker->Close();
  maker->Cleanup();
  return nullptr;
}

}  // namespace large_model
