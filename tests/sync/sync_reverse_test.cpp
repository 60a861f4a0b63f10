// The reverse side of a synchronisation: the objects whose action is Import read again and taken
// into the model. Over a scripted catalog: what is read (each list once), in which order, what is
// imported, placed and reported, and what is passed over. On a throwaway MariaDB the whole loop:
// the model's script run, the database changed behind the model's back, the changed objects
// imported, and a second comparison that finds nothing left.

#include "sync/reverse/sync_reverse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codegen/triggers/tcl_trigger_code_generator.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/num_list.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/script_services.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/model/model_test_support.h"
#include "tests/sync/review_host.h"
#include "tests/sync/server_sync_fixture.h"

namespace sync_reverse_test {

namespace {

// The agent of the model, with what it was asked to place and how often it applied changes.
class tPlacingAgent : public model_test::tRecordingAgent {
 public:
  using model_test::tRecordingAgent::tRecordingAgent;
  bool PlaceObjects(tErd*, tNumList* numbers, tNumList* kinds, bool, bool) override {
    for (int32_t index = 0; numbers != nullptr && index < numbers->Count(); ++index)
      placed.push_back(std::to_string(numbers->Get(index)) + "/" +
                       std::to_string(kinds != nullptr ? kinds->Get(index) : 0));
    return true;
  }
  void ApplyChanges() override { ++applied; }
  std::vector<std::string> placed;  // "<identifier>/<element kind>"
  int applied = 0;
};

// The user of a run: chooses every entity of the model and the missing objects with the views;
// on review flags for import every top-level node the database changed (NotInModel, DiffersInDb)
// and runs the import, keeping the tree's dump first.
class tImportHost : public sync_test::tRecordingRunHost {
 public:
  bool AskSelection(tDataModel* model, tErd*, tSyncSelection& chosen) override {
    chosen = tSyncSelection();
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      if (auto* found = dynamic_cast<tEntityDescr*>(entity.Get())) chosen.entityIds.push_back(found->GetId());
    }
    chosen.checkMissingObjects = true;
    chosen.views = true;
    chosen.missingForeignKeys = true;
    chosen.procedures = true;
    chosen.triggers = true;
    chosen.missingTriggers = true;
    return true;
  }
  void Review(tSyncSession& session, tErd* diagram) override {
    reviews.push_back(session.Tree()->Dump().Str());
    if (!import) return;
    for (int32_t position = 1; position <= session.Tree()->ChildCount(); ++position) {
      const int32_t status = session.Tree()->Child(position)->status;
      if (status == NotInModel || status == DiffersInDb) session.SetAction(position, Import);
    }
    tSyncReverse reverse(session, diagram);
    reverse.ReverseImportFlagged();
    for (int32_t position = 1; position <= reverse.Objects().Count(); ++position) {
      tSyncReverseObject* object = reverse.Objects().At(position);
      imported.push_back(std::string(object->kind.Str()) + " " + object->name.Str());
    }
  }

  bool import = true;
  std::vector<std::string> imported;  // "<kind> <name>" of each reverse object
};

// A column of a scripted table: name, type, length, key.
struct tColumnRow {
  const char* name;
  const char* type;
  long length;
  bool key;
};

// A foreign key of a scripted table: its name, the parent table and the column pairs (child, parent).
struct tForeignKeyRow {
  const char* name;
  const char* parent;
  std::vector<std::pair<const char*, const char*>> columns;
};

// A catalog answered from tables of the test. Every read is logged ("Tables %", "Columns
// shop.Parts" ...); a kind without rows answers null (cannot be read), as a system without it does.
class tScriptedCatalog : public tSyncReverseCatalog {
 public:
  tScriptedCatalog() : tSyncReverseCatalog(nullptr, "conn", "MYSQL 5") {}

  tOdbcTableList* Tables(const tStr& owner) override {
    Log("Tables", owner);
    auto* list = new tOdbcTableList;
    for (const auto& [name, columns] : tables) {
      auto* table = new tOdbcTable;
      table->Name = name.c_str();
      list->Add(table);
    }
    return list;
  }
  tOdbcColList* Columns(const tStr& tableName) override {
    Log("Columns", tableName);
    const auto found = tables.find(tableName.Str());
    if (found == tables.end() || unreadable.count(found->first) > 0) return nullptr;
    auto* list = new tOdbcColList;
    for (const tColumnRow& row : found->second) {
      auto* column = new tOdbcColumn;
      column->Name = row.name;
      column->TypeName = row.type;
      column->Length = row.length;
      column->InKey = row.key;
      column->AllowNull = !row.key;
      column->Counter = tKnownFlag::No;
      list->Add(column);
    }
    return list;
  }
  tOdbcTypeList* TypeInfo() override {
    Log("TypeInfo", "");
    return nullptr;
  }
  tOdbcColList* Domains(const tStr& owner) override {
    Log("Domains", owner);
    return nullptr;
  }
  tOdbcCodeObjectList* Rules(const tStr& owner) override {
    Log("Rules", owner);
    return CodeObjects(rules);
  }
  tOdbcCodeObjectList* Defaults(const tStr& owner) override {
    Log("Defaults", owner);
    return nullptr;
  }
  tOdbcCodeObjectList* Views(const tStr& owner) override {
    Log("Views", owner);
    return CodeObjects(views);
  }
  tOdbcCodeObjectList* Procedures(const tStr& owner) override {
    Log("Procedures", owner);
    return nullptr;
  }
  tOdbcItemList* Sequences(const tStr& owner) override {
    Log("Sequences", owner);
    if (sequences.empty()) return nullptr;
    auto* list = new tOdbcItemList;
    for (const std::string& name : sequences) {
      auto* item = new tOdbcItem;
      item->Name = name.c_str();
      list->Add(item);
    }
    return list;
  }
  tOdbcItemList* TableSpaces(const tStr& owner) override {
    Log("TableSpaces", owner);
    return nullptr;
  }
  tOdbcItemList* Storages(const tStr& owner) override {
    Log("Storages", owner);
    return nullptr;
  }
  tOdbcObjectTypeList* ObjectTypes(const tStr& owner) override {
    Log("ObjectTypes", owner);
    if (userTypes.empty()) return nullptr;
    auto* list = new tOdbcObjectTypeList;
    for (const auto& [name, attributes] : userTypes) {
      auto* type = new tOdbcObjectType;
      type->Name = name.c_str();
      const auto kind = typeKinds.find(name);
      type->Kind = kind != typeKinds.end() ? kind->second : 'O';
      list->Add(type);
    }
    return list;
  }
  tOdbcObjectTypeElementList* TypeAttributes(const tStr& owner, const tStr& typeName) override {
    Log("TypeAttributes", tString(owner).Concat(" ").Concat(typeName));
    auto* list = new tOdbcObjectTypeElementList;
    for (const auto& [name, attributes] : userTypes) {
      if (name != typeName.Str()) continue;
      for (const auto& [attribute, type] : attributes) {
        auto* element = new tOdbcObjectTypeElement;
        element->Name = attribute.c_str();
        element->Kind = 'A';
        element->TypeName = type.c_str();
        element->Length = 40;
        list->Add(element);
      }
    }
    return list;
  }
  tOdbcObjectTypeElementList* TypeMethods(const tStr& owner, const tStr& typeName) override {
    Log("TypeMethods", tString(owner).Concat(" ").Concat(typeName));
    return new tOdbcObjectTypeElementList;
  }
  tOdbcTriggerList* Triggers(const tStr& tableName) override {
    Log("Triggers", tableName);
    return new tOdbcTriggerList;
  }
  tOdbcConstraintList* Checks(const tStr& tableName) override {
    Log("Checks", tableName);
    return new tOdbcConstraintList;
  }
  tOdbcRelList* ForeignKeys(const tStr& tableName) override {
    Log("ForeignKeys", tableName);
    auto* list = new tOdbcRelList;
    const auto found = foreignKeys.find(tableName.Str());
    if (found == foreignKeys.end()) return list;
    for (const tForeignKeyRow& row : found->second) {
      auto* key = new tOdbcRelation;
      key->Name = row.name;
      key->ParentTable = row.parent;
      key->ChildTable = tableName;
      for (const auto& [child, parent] : row.columns) {
        key->ChildColumns.Add(child);
        key->ParentColumns.Add(parent);
      }
      list->Add(key);
    }
    return list;
  }
  tOdbcIndexList* Indexes(const tStr& tableName) override {
    Log("Indexes", tableName);
    return new tOdbcIndexList;
  }

  std::map<std::string, std::vector<tColumnRow>> tables;
  std::set<std::string> unreadable;  // tables listed whose columns cannot be read
  std::map<std::string, std::vector<tForeignKeyRow>> foreignKeys;
  std::vector<std::pair<std::string, std::string>> views;  // name, statement
  std::vector<std::pair<std::string, std::string>> rules;  // name, code
  std::vector<std::string> sequences;
  // name, its attributes (name, type)
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> userTypes;
  std::map<std::string, char> typeKinds;  // the category of a type when it is no object type ('O')
  std::vector<std::string> reads;

 private:
  void Log(const char* what, const tStr& argument) {
    reads.push_back(std::string(what) + (argument.IsEmpty() ? "" : " ") + argument.Str());
  }
  static tOdbcCodeObjectList* CodeObjects(const std::vector<std::pair<std::string, std::string>>& rows) {
    if (rows.empty()) return nullptr;
    auto* list = new tOdbcCodeObjectList;
    for (const auto& [name, text] : rows) {
      auto* item = new tOdbcCodeObject;
      item->Name = name.c_str();
      item->Text = text.c_str();
      list->Add(item);
    }
    return list;
  }
};

// A tree node to build: its kind caption, name, status, model identifier and whether it is flagged.
struct tNodeRow {
  uint32_t kind;
  std::string name;
  int32_t status;
  int32_t objectId;
  bool import;
};

class SyncReverseTest : public server_model::tServerModelTest {
 protected:
  void SetUp() override {
    server_model::tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    CloseModel();
    agent.Reset(new tPlacingAgent("Reverse"));
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Create("Reverse", ModelFolder("Reverse").c_str(), false, System()));
    odbcHost.model = model.Get();
    session = std::make_unique<tSyncSession>(model.Get());
    session->params.model = model.Get();
    ForgetNotices();
  }
  void TearDown() override {
    session.reset();
    server_model::tServerModelTest::TearDown();
  }
  virtual const char* System() const { return server_model::kMysql; }
  tPlacingAgent* Agent() { return static_cast<tPlacingAgent*>(agent.Get()); }
  // What the agent was told while the test built its model is no part of the run.
  void ForgetNotices() {
    Agent()->notices.clear();
    Agent()->progress.clear();
    Agent()->steps.clear();
    Agent()->placed.clear();
    Agent()->applied = 0;
  }

  // The session's tree of those nodes, the flagged ones set to Import, the others to Ignore.
  void Tree(const std::vector<tNodeRow>& nodes) {
    tOdbcSync* tree = session->NewTree();
    for (const tNodeRow& node : nodes) {
      if (node.kind == IDS_SYNC_KIND_ENTITY)
        tree->AddEntityNode(node.name.c_str(), node.status, node.objectId, "", "", "", "");
      else
        tree->FindOrAdd(tResStr(node.kind), node.name.c_str(), node.status, node.objectId, "", "", "", "");
    }
    session->ResetActions();
    for (size_t at = 0; at < nodes.size(); ++at)
      ASSERT_TRUE(session->SetAction(static_cast<int32_t>(at) + 1, nodes[at].import ? Import : Ignore));
  }
  void Run() {
    tSyncReverse reverse(*session, nullptr, &catalog);
    reverse.ReverseImportFlagged();
    for (int32_t position = 1; position <= reverse.Objects().Count(); ++position) {
      tSyncReverseObject* object = reverse.Objects().At(position);
      objects.push_back(std::string(object->kind.Str()) + " " + object->name.Str() + " " +
                        std::to_string(object->modelId));
    }
  }
  int32_t EntityId(const std::string& name) {
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    const int32_t record = entities->FindName(name.c_str());
    if (record <= 0) return 0;
    tRef<tDescriptor> entity(entities->GetItem(record));
    auto* found = dynamic_cast<tEntityDescr*>(entity.Get());
    return found != nullptr ? found->GetId() : 0;
  }
  std::string EntityName(int32_t id) {
    tRef<tDescriptor> entity(model->GetEntityById(id));
    return field_text(entity.Get(), "NAME").Str();
  }
  // "<name> <parent>><child>" of every relationship of the model.
  std::vector<std::string> Relations() {
    std::vector<std::string> lines;
    tTableDescr* relations = model->GetRelationsDescr();
    for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
      tRef<tDescriptor> row(relations->GetItem(record));
      auto* relation = dynamic_cast<tRelationDescr*>(row.Get());
      if (relation == nullptr) continue;
      lines.push_back(std::string(field_text(relation, "NAME").Str()) + " " +
                      EntityName(relation->GetParentId()) + ">" + EntityName(relation->GetChildId()));
    }
    return lines;
  }
  // The field names of the entity in order.
  std::vector<std::string> FieldNames(int32_t entityId) {
    std::vector<std::string> names;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> field(fields->GetItem(record));
      names.emplace_back(field_text(field.Get(), "NAME").Str());
    }
    return names;
  }
  // "<NAME>=<CODE>" (or the name alone without a code column) of every record of the set, sorted.
  static std::vector<std::string> Records(tTableDescr* records, const char* codeField) {
    std::vector<std::string> lines;
    for (int32_t record = records->First(); record > 0; record = records->Skip(record, 1)) {
      tRef<tDescriptor> row(records->GetItem(record));
      std::string line = field_text(row.Get(), "NAME").Str();
      if (codeField != nullptr) line += std::string("=") + field_text(row.Get(), codeField).Str();
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  tScriptedCatalog catalog;
  std::unique_ptr<tSyncSession> session;
  std::vector<std::string> objects;  // "<kind> <name> <model identifier>" of each reverse object
};

TEST_F(SyncReverseTest, NothingFlaggedOpensNothingAndChangesNothing) {
  catalog.tables["shop.Parts"] = {{"PartId", "INT", 0, true}};
  Tree({{IDS_SYNC_KIND_ENTITY, "Parts", NotInModel, 0, false},
        {IDS_SYNC_KIND_VIEW, "V_PARTS", NotInModel, 0, false}});
  Run();
  EXPECT_TRUE(objects.empty());
  EXPECT_TRUE(catalog.reads.empty());
  EXPECT_TRUE(Agent()->progress.empty());
  EXPECT_TRUE(Agent()->notices.empty());
  EXPECT_TRUE(Agent()->placed.empty());
  EXPECT_EQ(Agent()->applied, 0);
  EXPECT_EQ(EntityId("Parts"), 0);
}

// Two new tables that refer to each other both exist before the foreign keys are read, so both
// relationships arrive; the catalog's owner prefix is no part of the entities' names; the new
// entities and the new view are placed once, at the end; a kind the run does not import is passed
// over, an object not flagged is left alone; every list is read once.
TEST_F(SyncReverseTest, FlaggedTablesAndViewArriveInTwoPasses) {
  catalog.tables["shop.Parts"] = {{"PartId", "INT", 0, true}, {"BinId", "INT", 0, false}};
  catalog.tables["shop.Bins"] = {{"BinId", "INT", 0, true}, {"MainPartId", "INT", 0, false}};
  catalog.tables["shop.Ignored"] = {{"IgnoredId", "INT", 0, true}};
  catalog.foreignKeys["shop.Parts"] = {{"FK_PARTS_BINS", "shop.Bins", {{"BinId", "BinId"}}}};
  catalog.foreignKeys["shop.Bins"] = {{"FK_BINS_PARTS", "shop.Parts", {{"MainPartId", "PartId"}}}};
  catalog.views = {{"V_PARTS", "SELECT PartId FROM Parts"}};
  Tree({{IDS_SYNC_KIND_ENTITY, "Parts", NotInModel, 0, true},
        {IDS_SYNC_KIND_ENTITY, "Ignored", NotInModel, 0, false},
        {IDS_SYNC_KIND_ENTITY, "Bins", NotInModel, 0, true},
        {IDS_SYNC_KIND_TABLE_SPACE, "TS_MAIN", NotInModel, 0, true},
        {IDS_SYNC_KIND_VIEW, "V_PARTS", NotInModel, 0, true}});
  Run();
  const int32_t parts = EntityId("Parts");
  const int32_t bins = EntityId("Bins");
  ASSERT_GT(parts, 0);
  ASSERT_GT(bins, 0);
  EXPECT_EQ(EntityId("Ignored"), 0);
  EXPECT_EQ(objects, (std::vector<std::string>{"TABLE Parts " + std::to_string(parts),
                                               "TABLE Bins " + std::to_string(bins), "TABLE SPACE TS_MAIN 0",
                                               "VIEW V_PARTS 0"}));
  EXPECT_EQ(FieldNames(parts), (std::vector<std::string>{"PartId", "BinId"}));
  EXPECT_EQ(Relations(), (std::vector<std::string>{"FK_PARTS_BINS Bins>Parts", "FK_BINS_PARTS Parts>Bins"}));
  // MYSQL 5 has none of the kinds imported in bulk: nothing of them is read.
  EXPECT_EQ(catalog.reads, (std::vector<std::string>{
                               "Tables %", "Domains %", "TypeInfo", "Columns shop.Parts",
                               "Triggers shop.Parts", "Checks shop.Parts", "Columns shop.Bins",
                               "Triggers shop.Bins", "Checks shop.Bins", "Views %", "ForeignKeys shop.Parts",
                               "Indexes shop.Parts", "ForeignKeys shop.Bins", "Indexes shop.Bins"}));
  ASSERT_EQ(Agent()->placed.size(), 3u);
  EXPECT_EQ(Agent()->placed[0], std::to_string(parts) + "/1");
  EXPECT_EQ(Agent()->placed[1], std::to_string(bins) + "/1");
  EXPECT_EQ(Agent()->placed[2].substr(Agent()->placed[2].find('/')), "/12");
  EXPECT_EQ(Agent()->progress, (std::vector<std::string>{tResStr(IDS_REVERSE_ENGINEER).Str(), "end"}));
  EXPECT_EQ(Agent()->steps, (std::vector<std::pair<std::string, int32_t>>{
                                {"Reverse Engineering TABLE Parts", 25},
                                {"Reverse Engineering TABLE Bins", 50},
                                {"Reverse Engineering TABLE SPACE TS_MAIN", 75},
                                {"Reverse Engineering VIEW V_PARTS", 100},
                                // The relationship import's own steps, at its table's position.
                                {"Reverse Engineering Relationship between Bins to Parts", 25},
                                {"Reverse Engineering Relationship between Parts to Bins", 50}}));
  EXPECT_TRUE(Agent()->Saw("EntityChanged " + std::to_string(parts)));
  EXPECT_TRUE(Agent()->Saw("EntityChanged " + std::to_string(bins)));
  EXPECT_EQ(Agent()->applied, 1);
}

// A table whose columns cannot be read brings nothing in: no entity, so neither its triggers and
// checks nor, in the second pass, its foreign keys and indexes are read; the other table goes on.
TEST_F(SyncReverseTest, TableWithoutColumnsBringsNothingIn) {
  catalog.tables["Gone"] = {{"GoneId", "INT", 0, true}};
  catalog.unreadable.insert("Gone");
  catalog.tables["Kept"] = {{"KeptId", "INT", 0, true}};
  Tree({{IDS_SYNC_KIND_ENTITY, "Gone", NotInModel, 0, true},
        {IDS_SYNC_KIND_ENTITY, "Kept", NotInModel, 0, true}});
  Run();
  EXPECT_EQ(EntityId("Gone"), 0);
  const int32_t kept = EntityId("Kept");
  ASSERT_GT(kept, 0);
  EXPECT_EQ(objects, (std::vector<std::string>{"TABLE Gone 0", "TABLE Kept " + std::to_string(kept)}));
  EXPECT_EQ(catalog.reads,
            (std::vector<std::string>{"Tables %", "Domains %", "TypeInfo", "Columns Gone", "Columns Kept",
                                      "Triggers Kept", "Checks Kept", "ForeignKeys Kept", "Indexes Kept"}));
  EXPECT_EQ(Agent()->placed, (std::vector<std::string>{std::to_string(kept) + "/1"}));
}

// A table the model has is found by the entity's name, else its physical name, with or without
// the catalog's owner prefix, and updated in place: it gains the database's column and is not
// placed again. Found under neither name, nothing of it is read.
TEST_F(SyncReverseTest, ExistingEntityIsFoundByNameOrPhysicalName) {
  struct tCase {
    const char* entity;
    const char* physical;
    const char* table;
    bool found;
  };
  const tCase cases[] = {
      {"Customers", "", "shop.Customers", true},
      {"Customers", "", "CUSTOMERS", true},
      {"Clients", "CUSTOMERS", "shop.Customers", true},
      {"Clients", "", "shop.Customers", false},
  };
  const server_model::tBaseTypes& types = Types();
  for (const tCase& one : cases) {
    SCOPED_TRACE(std::string(one.entity) + " / " + one.physical + " / " + one.table);
    const int32_t entity = Entity(one.entity);
    Key(entity, Field(entity, "CustomerId", types.integer));
    if (*one.physical != '\0') {
      tRef<tDescriptor> record(model->GetEntityById(entity));
      ASSERT_TRUE(put_field_text(record.Get(), "PH_NAME", one.physical));
      record->Flush();
    }
    catalog = tScriptedCatalog();
    catalog.tables[one.table] = {{"CustomerId", "INT", 0, true}, {"Phone", "VARCHAR", 20, false}};
    ForgetNotices();
    objects.clear();
    Tree({{IDS_SYNC_KIND_ENTITY, one.entity, DiffersInDb, entity, true}});
    Run();
    const std::vector<std::string> fields =
        one.found ? std::vector<std::string>{"CustomerId", "Phone"} : std::vector<std::string>{"CustomerId"};
    EXPECT_EQ(FieldNames(entity), fields);
    EXPECT_EQ(objects,
              (std::vector<std::string>{std::string("TABLE ") + one.entity + " " + std::to_string(entity)}));
    EXPECT_TRUE(Agent()->placed.empty());
    EXPECT_EQ(Agent()->Saw("EntityChanged " + std::to_string(entity)), one.found);
    EXPECT_EQ(catalog.reads.size() > 3, one.found) << "columns read";
    tRef<tEntityDescr> record(static_cast<tEntityDescr*>(model->GetEntityById(entity)));
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->Delete());
  }
}

// The bulk import takes what the model lacks, compared by name and by physical name, and leaves
// the cached list whole: a flagged rule the model has is still found and updated afterwards.
TEST_F(SyncReverseTest, BulkImportTakesOnlyWhatTheModelLacks) {
  AddObject(model->GetRulesDescr(), {{"NAME", "R_HAVE"}, {"CODE", "x > 0"}});
  const int32_t rule =
      AddObject(model->GetRulesDescr(), {{"NAME", "R_RENAMED"}, {"PH_NAME", "R_DB"}, {"CODE", "z > 0"}});
  AddObject(model->GetSequencesDescr(), {{"NAME", "S_HAVE"}, {"PH_NAME", "S_DB"}});
  catalog.rules = {{"R_HAVE", "x > 1"}, {"R_NEW", "y > 0"}, {"R_DB", "z > 1"}};
  catalog.sequences = {"S_DB", "S_NEW"};
  tSyncReverse reverse(*session, nullptr, &catalog);
  reverse.ImportMissingRules();
  reverse.ImportMissingSequences();
  EXPECT_EQ(Records(model->GetRulesDescr(), "CODE"),
            (std::vector<std::string>{"R_HAVE=x > 0", "R_NEW=y > 0", "R_RENAMED=z > 0"}));
  EXPECT_EQ(Records(model->GetSequencesDescr(), nullptr), (std::vector<std::string>{"S_HAVE", "S_NEW"}));
  tSyncReverseObject flagged("R_RENAMED", "RULE", rule);
  reverse.ReverseRule(&flagged);
  EXPECT_EQ(Records(model->GetRulesDescr(), "CODE"),
            (std::vector<std::string>{"R_HAVE=x > 0", "R_NEW=y > 0", "R_RENAMED=z > 1"}));
  EXPECT_EQ(catalog.reads, (std::vector<std::string>{"Rules %", "Sequences %"})) << "each list read once";
}

// A new view goes onto the diagram; a view the model has is updated where it stands and queued
// as changed.
TEST_F(SyncReverseTest, NewViewIsPlacedExistingViewIsQueued) {
  const int32_t parts = Entity("Parts");
  Key(parts, Field(parts, "PartId", Types().integer));
  const int32_t existing = AddView("V_OLD", parts, {{"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}}, {});
  ForgetNotices();
  catalog.views = {{"V_OLD", "SELECT PartId FROM Parts"}, {"V_NEW", "SELECT 2"}};
  Tree({{IDS_SYNC_KIND_VIEW, "V_OLD", DiffersInDb, existing, true},
        {IDS_SYNC_KIND_VIEW, "V_NEW", NotInModel, 0, true}});
  Run();
  tRef<tDescriptor> view(model->GetLogViewById(existing));
  EXPECT_EQ(std::string(field_text(view.Get(), "SQL").Str()), "SELECT PartId FROM Parts");
  EXPECT_TRUE(Agent()->Saw("ViewChanged " + std::to_string(existing)));
  ASSERT_EQ(Agent()->placed.size(), 1u);
  EXPECT_NE(Agent()->placed[0], std::to_string(existing) + "/12");
  EXPECT_EQ(Agent()->placed[0].substr(Agent()->placed[0].find('/')), "/12");
  EXPECT_EQ(catalog.reads, (std::vector<std::string>{"Views %"}));
}

// A flagged user-defined type the model lacks arrives through the bulk import, with its
// attributes, also when no table is flagged; every missing type is named before any is imported.
class SyncReverseOracleTest : public SyncReverseTest {
 protected:
  const char* System() const override { return "ORACLE"; }
};

TEST_F(SyncReverseOracleTest, MissingUserTypeArrivesThroughTheBulkImport) {
  catalog.userTypes = {{"T_PERSON", {{"NAME", "VARCHAR"}, {"HOME", "T_ADDRESS"}}},
                       {"T_ADDRESS", {{"STREET", "VARCHAR"}}}};
  Tree({{IDS_SYNC_KIND_USER_TYPE, "T_ADDRESS", NotInModel, 0, true}});
  Run();
  EXPECT_TRUE(session->userTypesImported);
  EXPECT_EQ(Records(model->GetDataObjectsTypeDescr(), nullptr),
            (std::vector<std::string>{"T_ADDRESS", "T_PERSON"}));
  EXPECT_EQ(catalog.reads,
            (std::vector<std::string>{"ObjectTypes %", "TypeAttributes % T_PERSON", "TypeMethods % T_PERSON",
                                      "TypeAttributes % T_ADDRESS", "TypeMethods % T_ADDRESS"}));
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  const int32_t record = types->FindName("T_PERSON");
  ASSERT_GT(record, 0);
  tRef<tDescriptor> person(types->GetItem(record));
  EXPECT_EQ(
      Records(tRef<tTableDescr>(model->NewObjectTypeElsDescr(field_long(person.Get(), "IDENTIFIER"))).Get(),
              nullptr),
      (std::vector<std::string>{"HOME", "NAME"}));
}

// A flagged type the model has is imported with its attributes; a category change that can move
// object-typed keys marks the run's key attributes as changed. The bulk import before it leaves the
// type alone.
TEST_F(SyncReverseOracleTest, ChangedUserTypeMarksKeyAttributes) {
  const int32_t type = AddObject(model->GetDataObjectsTypeDescr(), {{"NAME", "T_CODES"}, {"OBJ_TYPE", "O"}});
  catalog.userTypes = {{"T_CODES", {{"CODE", "VARCHAR"}}}};
  catalog.typeKinds["T_CODES"] = 'V';
  Tree({{IDS_SYNC_KIND_USER_TYPE, "T_CODES", DiffersInDb, type, true}});
  Run();
  EXPECT_TRUE(session->keyAttributesChanged);
  EXPECT_EQ(Records(model->GetDataObjectsTypeDescr(), "OBJ_TYPE"), (std::vector<std::string>{"T_CODES=V"}));
  EXPECT_EQ(catalog.reads,
            (std::vector<std::string>{"ObjectTypes %", "TypeAttributes % T_CODES", "TypeMethods % T_CODES"}));
}

// What the run imports in bulk before the tables follows the model's system, in one order; with
// no table flagged, nothing is imported in bulk.
struct tSystemCase {
  const char* system;
  std::vector<std::string> bulkReads;
};

class SyncReverseSystemTest : public SyncReverseTest, public ::testing::WithParamInterface<tSystemCase> {
 protected:
  const char* System() const override { return GetParam().system; }
};

TEST_P(SyncReverseSystemTest, BulkImportsBeforeTablesFollowTheSystem) {
  catalog.tables["Parts"] = {{"PartId", "INT", 0, true}};
  Tree({{IDS_SYNC_KIND_VIEW, "V_PARTS", NotInModel, 0, true}});
  Run();
  EXPECT_EQ(catalog.reads, (std::vector<std::string>{"Views %"})) << "no table, no bulk import";

  catalog.reads.clear();
  Tree({{IDS_SYNC_KIND_ENTITY, "Parts", NotInModel, 0, true}});
  Run();
  std::vector<std::string> expected = GetParam().bulkReads;
  for (const char* read : {"Tables %", "TypeInfo", "Columns Parts", "Triggers Parts", "Checks Parts",
                           "ForeignKeys Parts", "Indexes Parts"})
    expected.emplace_back(read);
  // The database domains are read for the table import unless the bulk import read them already.
  const bool domainsRead = std::find(expected.begin(), expected.end(), "Domains %") != expected.end();
  if (!domainsRead)
    expected.insert(expected.begin() + static_cast<long>(GetParam().bulkReads.size()) + 1, "Domains %");
  EXPECT_EQ(catalog.reads, expected);
  EXPECT_GT(EntityId("Parts"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, SyncReverseSystemTest,
    ::testing::Values(tSystemCase{"MYSQL 5", {}},
                      tSystemCase{"SYBASE", {"Rules %", "Defaults %", "Domains %"}},
                      tSystemCase{"FIREBIRD (DIALECT 3)", {"Domains %", "Sequences %"}},
                      tSystemCase{"ORACLE", {"TableSpaces %", "Storages %", "ObjectTypes %", "Sequences %"}}),
    [](const ::testing::TestParamInfo<tSystemCase>& param) {
      std::string name;
      for (const char* c = param.param.system; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Made in the database behind the model's back: a table with a foreign key to Customers, a column
// and an index of Customers.
constexpr const char* kSuppliersBehindTheModel =
    "CREATE TABLE Suppliers (SupplierId INT NOT NULL, Name VARCHAR(40), CustomerId INT,"
    " PRIMARY KEY (SupplierId),"
    " CONSTRAINT FK_SUPPLIERS_CUSTOMERS FOREIGN KEY (CustomerId) REFERENCES Customers (CustomerId))\n;\n"
    "ALTER TABLE Customers ADD COLUMN Phone VARCHAR(20)\n;\n"
    "CREATE INDEX IX_CUSTOMERS_NAME ON Customers (Name)";

class SyncReverseMariaDbTest : public sync_test::tServerSyncTest<SyncReverseTest> {
 protected:
  void Synchronize() { model->SynchronizeWithDatabase(odbc_object(), "maria", nullptr, &host); }

  tImportHost host;
};

// The database gains a table with a foreign key to an existing one, a column, an index and a
// view; once those are imported a second comparison finds no difference at all, and the new
// table and view are placed on the diagram.
TEST_F(SyncReverseMariaDbTest, ImportedChangesLeaveNoDifference) {
  model->PutSetting("FRGN_CODE", "T");
  const server_model::tBaseTypes& types = Types();
  const int32_t customers = Entity("Customers");
  Key(customers, Field(customers, "CustomerId", types.integer));
  Field(customers, "Name", types.varchar, 40);
  const int32_t orders = Entity("Orders");
  Key(orders, Field(orders, "OrderId", types.integer));
  Field(orders, "Amount", types.decimal, 10, 2);
  std::string error;
  const std::string script = CreateScript("sync_reverse", error);
  ASSERT_TRUE(error.empty()) << error;
  std::string skip;
  if (!RunOnServer("sync_reverse", script, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(
      MariaRun(std::string(kSuppliersBehindTheModel) +
               "\n;\nCREATE VIEW V_BIG_ORDERS AS SELECT OrderId, Amount FROM Orders WHERE Amount > 100"))
      << odbc_object()->LastError.Str();

  Synchronize();
  ASSERT_EQ(host.reviews.size(), 1u);
  EXPECT_EQ(host.imported,
            (std::vector<std::string>{"TABLE Customers", "TABLE Suppliers", "VIEW V_BIG_ORDERS"}))
      << host.reviews[0];
  EXPECT_EQ(Agent()->applied, 1);
  const int32_t suppliers = EntityId("Suppliers");
  ASSERT_GT(suppliers, 0);
  EXPECT_EQ(FieldNames(customers), (std::vector<std::string>{"CustomerId", "Name", "Phone"}));
  EXPECT_EQ(FieldNames(suppliers), (std::vector<std::string>{"SupplierId", "Name", "CustomerId"}));
  EXPECT_EQ(Relations(), (std::vector<std::string>{"FK_SUPPLIERS_CUSTOMERS Customers>Suppliers"}));
  ASSERT_EQ(Agent()->placed.size(), 2u) << "the new table and the new view";
  EXPECT_EQ(Agent()->placed[0], std::to_string(suppliers) + "/1");
  EXPECT_EQ(Agent()->placed[1].substr(Agent()->placed[1].find('/')), "/12");

  host.import = false;
  Synchronize();
  EXPECT_EQ(host.noDiscrepancies, 1);
  EXPECT_EQ(host.reviews.size(), 1u) << host.reviews.back();
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// The members of tables the model has, added in the database: a foreign key between two of them,
// a check, a trigger, and a procedure beside them; imported, they compare equal.
TEST_F(SyncReverseMariaDbTest, ImportedMembersLeaveNoDifference) {
  model->PutSetting("FRGN_CODE", "T");
  const server_model::tBaseTypes& types = Types();
  const int32_t customers = Entity("Customers");
  Key(customers, Field(customers, "CustomerId", types.integer));
  const int32_t orders = Entity("Orders");
  Key(orders, Field(orders, "OrderId", types.integer));
  Field(orders, "CustomerId", types.integer);
  Field(orders, "Amount", types.decimal, 10, 2);
  Field(orders, "Note", types.varchar, 20);
  std::string error;
  const std::string script = CreateScript("sync_reverse_members", error);
  ASSERT_TRUE(error.empty()) << error;
  std::string skip;
  if (!RunOnServer("sync_reverse_members", script, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(
      MariaRun("ALTER TABLE Orders ADD CONSTRAINT FK_ORDERS_CUSTOMERS FOREIGN KEY (CustomerId)"
               " REFERENCES Customers (CustomerId) ON DELETE CASCADE\n;\n"
               "ALTER TABLE Orders ADD CONSTRAINT CK_ORDERS_AMOUNT CHECK (Amount >= 0)\n;\n"
               "CREATE TRIGGER TR_ORDERS_NOTE BEFORE INSERT ON Orders FOR EACH ROW\n"
               "BEGIN\n  SET NEW.Note = UPPER(NEW.Note);\nEND\n;\n"
               "CREATE PROCEDURE P_CLEAR() BEGIN DELETE FROM Orders; END"))
      << odbc_object()->LastError.Str();

  Synchronize();
  ASSERT_EQ(host.reviews.size(), 1u);
  EXPECT_EQ(host.imported, (std::vector<std::string>{"TABLE Orders", "PROCEDURE P_CLEAR"}))
      << host.reviews[0];
  EXPECT_EQ(Relations(), (std::vector<std::string>{"FK_ORDERS_CUSTOMERS Customers>Orders"}));

  host.import = false;
  Synchronize();
  EXPECT_EQ(host.noDiscrepancies, 1);
  EXPECT_EQ(host.reviews.size(), 1u) << host.reviews.back();
  EXPECT_TRUE(lines.received.empty()) << lines.received.front();
}

// An import into a model whose identifiers are nearly used up: a table is taken whole or not at
// all, a relationship or index that does not fit is left out, each named in the messages window,
// and the run warns once.
struct tLimitCase {
  const char* name;
  int32_t kind;  // the identifier counter set near the limit
  int32_t left;  // identifiers of that kind left to the import
  std::vector<std::string> entities;
  std::vector<std::string> customerFields;
  std::vector<std::string> customerIndexes;
  std::vector<std::string> relations;
  std::string leftOut;  // the line naming what was left out, "" when nothing was
  const char* warning;
};

void PrintTo(const tLimitCase& limit, std::ostream* out) {
  *out << limit.name;
}

const tLimitCase kLimitCases[] = {
    // Customers' new column fits; Suppliers' three columns do not, so neither it nor its key
    // onto Customers arrives.
    {"fields",
     ID_FLD,
     2,
     {"Customers"},
     {"CustomerId", "Name", "Phone"},
     {"IX_CUSTOMERS_NAME", "PRIMARY"},
     {},
     "Cannot Reverse Engineer Fields of Entity Suppliers\r\nNo more identifiers are left for new Fields in "
     "this "
     "Model.",
     "No more identifiers are left for new Fields in this Model."},
    {"entities",
     ID_ENT,
     0,
     {"Customers"},
     {"CustomerId", "Name", "Phone"},
     {"IX_CUSTOMERS_NAME", "PRIMARY"},
     {},
     "Cannot Reverse Engineer Fields of Entity Suppliers\r\nNo more identifiers are left for new Entities in "
     "this Model.",
     "No more identifiers are left for new Entities in this Model."},
    {"relationships",
     ID_REL,
     0,
     {"Customers", "Suppliers"},
     {"CustomerId", "Name", "Phone"},
     {"IX_CUSTOMERS_NAME", "PRIMARY"},
     {},
     "Cannot Reverse Engineer Relationship FK_SUPPLIERS_CUSTOMERS of Entity Suppliers\r\nNo more identifiers "
     "are left for new Relationships in this Model.",
     "No more identifiers are left for new Relationships in this Model."},
    // No index arrives, the primary ones neither (the model made none before); each is named.
    {"indexes",
     ID_IDX,
     0,
     {"Customers", "Suppliers"},
     {"CustomerId", "Name", "Phone"},
     {},
     {"FK_SUPPLIERS_CUSTOMERS Customers>Suppliers"},
     "Cannot Reverse Engineer Index IX_CUSTOMERS_NAME of Entity Customers\r\nNo more identifiers are left "
     "for "
     "new Indexes in this Model.",
     "No more identifiers are left for new Indexes in this Model."},
    {"room for all",
     ID_FLD,
     4,
     {"Customers", "Suppliers"},
     {"CustomerId", "Name", "Phone"},
     {"IX_CUSTOMERS_NAME", "PRIMARY"},
     {"FK_SUPPLIERS_CUSTOMERS Customers>Suppliers"},
     "",
     nullptr},
};

class SyncReverseLimitTest : public SyncReverseMariaDbTest, public testing::WithParamInterface<tLimitCase> {
 protected:
  std::vector<std::string> EntityNames() {
    std::vector<std::string> names;
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    for (int32_t record = entities->First(); record > 0; record = entities->Skip(record, 1)) {
      tRef<tDescriptor> entity(entities->GetItem(record));
      names.emplace_back(field_text(entity.Get(), "NAME").Str());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> IndexNames(int32_t entityId) {
    std::vector<std::string> names;
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entityId));
    for (int32_t record = indexes ? indexes->First() : 0; record > 0; record = indexes->Skip(record, 1)) {
      tRef<tDescriptor> index(indexes->GetItem(record));
      names.emplace_back(field_text(index.Get(), "NAME").Str());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(SyncReverseLimitTest, ATableIsTakenWholeOrNamedAsLeftOut) {
  const tLimitCase& limit = GetParam();
  model->PutSetting("FRGN_CODE", "T");
  const server_model::tBaseTypes& types = Types();
  const int32_t customers = Entity("Customers");
  Key(customers, Field(customers, "CustomerId", types.integer));
  Field(customers, "Name", types.varchar, 40);
  const std::string database = "sync_reverse_limit_" + std::to_string(&limit - kLimitCases);
  std::string error;
  const std::string script = CreateScript(database, error);
  ASSERT_TRUE(error.empty()) << error;
  std::string skip;
  if (!RunOnServer(database, script, skip)) {
    if (!HasFailure()) GTEST_SKIP() << skip;
    return;
  }
  ASSERT_TRUE(MariaRun(kSuppliersBehindTheModel)) << odbc_object()->LastError.Str();
  model_test::leave_identifiers(model.Get(), limit.kind, limit.left);
  ASSERT_FALSE(HasFatalFailure());
  const std::size_t shown = boxes.Shown().size();

  Synchronize();
  ASSERT_EQ(host.reviews.size(), 1u);
  EXPECT_EQ(EntityNames(), limit.entities);
  EXPECT_EQ(FieldNames(customers), limit.customerFields);
  EXPECT_EQ(IndexNames(customers), limit.customerIndexes);
  const int32_t suppliers = EntityId("Suppliers");
  if (suppliers > 0) {
    EXPECT_EQ(FieldNames(suppliers), (std::vector<std::string>{"SupplierId", "Name", "CustomerId"}));
  }
  EXPECT_EQ(Relations(), limit.relations);
  std::string messages = odbcHost.messages;
  for (const std::string& line : lines.received) messages += line + "\n";
  if (!limit.leftOut.empty()) {
    EXPECT_NE(messages.find(limit.leftOut), std::string::npos) << messages;
  }
  std::vector<std::string> warnings;
  for (std::size_t at = shown; at < boxes.Shown().size(); ++at) warnings.push_back(boxes.Shown()[at].text);
  EXPECT_EQ(warnings,
            limit.warning != nullptr ? std::vector<std::string>{limit.warning} : std::vector<std::string>{})
      << messages;
}

// A case's name as a test name: its letters and digits.
std::string limit_case_name(const testing::TestParamInfo<tLimitCase>& param) {
  std::string name;
  for (const char* at = param.param.name; *at != 0; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Limits, SyncReverseLimitTest, testing::ValuesIn(kLimitCases), limit_case_name);

}  // namespace

}  // namespace sync_reverse_test
