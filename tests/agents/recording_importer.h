#pragma once
// A model importer that writes one line per call, with the arguments the reverse engineering run
// handed it, and makes just enough of the model for the run to go on: a table becomes a DDENT row
// of its name without owner (the entity the model already holds keeps its row and IDENTIFIER),
// with the link connect string in CONNECT and CONNECT2 and the table in SOURCETABL when attached;
// a view gets an IDENTIFIER of its own. Installed for its lifetime. A test may give it a trail,
// a log of other events that its lines join in order.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "agents/model_importer.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dict_table.h"
#include "model/path.h"
#include "odbc/odbc_items.h"
#include "tests/support/model_rows.h"

namespace agent_test {

class tRecordingImporter : public tModelImporter {
 public:
  tRecordingImporter() { previous_ = set_model_importer(this); }
  ~tRecordingImporter() override { set_model_importer(previous_); }
  tRecordingImporter(const tRecordingImporter&) = delete;
  tRecordingImporter& operator=(const tRecordingImporter&) = delete;

  int32_t ImportTable(tDataModel* model, const tStr& tableName, tOdbcTable* table, tOdbcColList* columns,
                      const tStr& modelDbms, tOdbcTypeList* types, tOdbcColList* domains,
                      const tStr& linkConnect, const tStr& userId, bool attach,
                      const tStr& sourceDbms) override {
    std::string names;
    for (int32_t n = 1; columns != nullptr && n <= columns->Count(); ++n)
      names += std::string(n > 1 ? "," : "") + columns->Item(n)->Name.Str();
    Record("table " + std::string(tableName.Str()) + " (" + names + ") item=" + table->Name.Str() +
           " model=" + modelDbms.Str() + " source=" + sourceDbms.Str() + " link=" + linkConnect.Str() +
           " user=" + userId.Str() + (attach ? " attached" : "") + (types != nullptr ? " types" : "") +
           (domains != nullptr ? " domains" : ""));
    const std::string entityName = tString(tString(strip_owner_prefix(tableName)).Upper()).Str();
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    if (const int32_t record = entities->FindName(entityName.c_str()); record > 0) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      return static_cast<tEntityDescr*>(entity.Get())->GetId();
    }
    const int32_t id = nextEntity++;
    model_rows::tValues values{{"IDENTIFIER", std::to_string(id)}, {"NAME", entityName}};
    if (attach) {
      values.push_back({"SOURCETABL", tableName.Str()});
      values.push_back({"CONNECT", linkConnect.Str()});
      values.push_back({"CONNECT2", linkConnect.Str()});
    }
    model_rows::add_row(model->GetDataDict()->GetTable(kDdEnt)->GetDescr(), values);
    entities->ClearIdNameList();
    return id;
  }
  void ImportTriggers(tDataModel*, int32_t entityId, tOdbcTriggerList* triggers, int32_t percent,
                      const tStr& tableName) override {
    Record("triggers " + Line(entityId, triggers, percent, tableName));
  }
  void ImportConstraints(tDataModel*, int32_t entityId, tOdbcConstraintList* checks, int32_t percent,
                         const tStr& tableName) override {
    Record("checks " + Line(entityId, checks, percent, tableName));
  }
  void ImportIndexes(tDataModel*, int32_t entityId, tOdbcIndexList* indexes, int32_t percent,
                     const tStr& tableName, bool attach) override {
    Record("indexes " + Line(entityId, indexes, percent, tableName) + (attach ? " attached" : ""));
  }
  void ImportRelation(tDataModel*, tOdbcRelation* relation, int32_t percent, const tStr& linkConnect,
                      bool attach) override {
    Record("relation " + std::string(relation->ParentTable.Str()) + "->" + relation->ChildTable.Str() + "(" +
           relation->GetChildColumnsText().Str() + ") " + std::to_string(percent) +
           " link=" + linkConnect.Str() + (attach ? " attached" : ""));
  }
  void ImportDomain(tDataModel*, tOdbcColumn* domain) override { Record(Named("domain", domain)); }
  void ImportProcedure(tDataModel*, tOdbcCodeObject* procedure) override {
    Record(Named("procedure", procedure));
  }
  void ImportSequence(tDataModel*, tOdbcItem* sequence) override { Record(Named("sequence", sequence)); }
  void ImportRuleDefault(tDataModel*, tOdbcCodeObject* item, int32_t isDefault) override {
    Record(Named(isDefault == 1 ? "default" : "rule", item));
  }
  void ImportStorageItem(tDataModel*, tOdbcItem* item, char kind) override {
    Record(Named(kind == 'G' ? "storage" : "table space", item));
  }
  void DeclareObjectType(tDataModel*, const tStr& typeName) override {
    Record("declare type " + std::string(typeName.Str()));
  }
  bool ImportObjectType(tDataModel*, tOdbcObjectType* type, tOdbcObjectTypeElementList* elements) override {
    Record(Named("type", type) + " elements=" + std::to_string(elements->Count()));
    return keyAttributesChanged;
  }
  int32_t ImportView(tDataModel*, tOdbcCodeObject* view, bool& created, bool createMissing) override {
    Record(Named("view", view) + (createMissing ? " create" : ""));
    const std::string name = view->Name.Str();
    created = existingViews.count(name) == 0;
    return created ? nextView++ : existingViewId;
  }
  void MarkImported(tDataModel*, char matchKeys, int32_t entityId) override {
    Record(std::string("mark ") + matchKeys + " " + std::to_string(entityId));
  }

  // Every call's line, also into the trail when one is given (to see calls among other events).
  void Record(const std::string& line) {
    calls.push_back(line);
    if (trail != nullptr) trail->push_back(line);
  }
  // The calls whose line starts with the word.
  std::vector<std::string> Of(const std::string& word) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
      if (call.rfind(word + " ", 0) == 0) found.push_back(call);
    return found;
  }

  std::vector<std::string> calls;
  std::vector<std::string>* trail = nullptr;
  int32_t nextEntity = 401;
  int32_t nextView = 901;
  std::set<std::string> existingViews;  // names ImportView finds in the model
  int32_t existingViewId = 950;
  bool keyAttributesChanged = false;

 private:
  static std::string Line(int32_t entityId, tOdbcItemList* list, int32_t percent, const tStr& tableName) {
    std::string names;
    for (int32_t n = 1; list != nullptr && n <= list->Count(); ++n)
      names += std::string(n > 1 ? "," : "") + list->Item(n)->Name.Str();
    return std::to_string(entityId) + " " + tableName.Str() + " [" + names + "] " + std::to_string(percent);
  }
  static std::string Named(const char* kind, tOdbcItem* item) {
    return std::string(kind) + " " + item->Name.Str();
  }

  tModelImporter* previous_ = nullptr;
};

}  // namespace agent_test
