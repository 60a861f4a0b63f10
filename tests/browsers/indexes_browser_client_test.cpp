// The indexes client over small models made through the descriptors: which index cells may be
// edited, the "Fi" column, the "&Keys" and "&Idx" buttons with the hand-over of a typed key to
// the index constructor, making an index primary, the naming of new indexes, and the refusals
// and questions of a delete.

#include "browsers/indexes_browser_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "gui/browser/browser_field.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "model/meta_record_descr.h"
#include "platform/win32/controls.h"
#include "resources/res_ids.h"
#include "tests/browsers/browser_client_fixture.h"

namespace browsers_test {
namespace indexes_browser_client_test {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;

// The identifiers of the model every test starts from.
constexpr int32_t kCustomer = 101;  // CUST_ID (key), NAME, CITY
constexpr int32_t kOrders = 102;    // ORDER_ID (key), NOTE and the migrated CUST_ID and STORE_ID
constexpr int32_t kStore = 104;     // STORE_ID (key)
constexpr int32_t kName = 1002;
constexpr int32_t kCity = 1003;
constexpr int32_t kPlaces = 201;  // CUSTOMER -> ORDERS, non-identifying
constexpr int32_t kSells = 202;   // STORE -> ORDERS, non-identifying
constexpr int32_t kByName = 601;  // CUSTOMER's index on NAME

class IndexesClientTest : public tBrowserClientTest {
 protected:
  void SetUp() override {
    tBrowserClientTest::SetUp();
    if (HasFatalFailure()) return;
    previousRunner = set_index_builder_runner([this](tWindow* owner, tDataModel*, int32_t indexId) {
      builderRuns.push_back(indexId);
      builderOwners.push_back(owner);
      if (builderStore) builderStore(indexId);
      return builderAnswer;
    });
    BuildModel();
  }
  void TearDown() override {
    set_index_builder_runner(std::move(previousRunner));
    tBrowserClientTest::TearDown();
  }

  // The model's settings as a user sets them (primary and foreign indexes made by the model),
  // then its entities, relationships and one index of the user's.
  virtual void BuildModel() {
    model->PutSetting("PRIM_INDEX", "T");
    model->PutSetting("FRGN_INDEX", "T");
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {1001, "CUST_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kCustomer, 2, {kName, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddField(kCustomer, 3, {kCity, "CITY", "VARCHAR(*)", 30, 0, false, true, false, "", kVarchar});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {1011, "ORDER_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kOrders, 2, {1012, "NOTE", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddEntity(kStore, "STORE");
    AddField(kStore, 1, {1041, "STORE_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddRelation(kPlaces, kCustomer, kOrders, '1', {}, {{"NAME", "PLACES"}});
    AddRelation(kSells, kStore, kOrders, '1', {}, {{"NAME", "SELLS"}});
    AddIndex(kCustomer, kByName, 0, "IX_NAME", "", false, {{kName, false}});
  }

  // The client over every index of the model (joined columns included), as the client factory
  // makes it.
  tRef<tIndexesBrowserClient> MakeIndexesClient(tTableDescr* table = nullptr) {
    return Load(new tIndexesBrowserClient(table != nullptr ? table : model->GetIndexesDescr(), agent.Get()),
                "DDIDXENN", "I_ENTITY");
  }
  // The client over the indexes of one entity, as the entity's browser makes it.
  tRef<tIndexesBrowserClient> MakeEntityClient(int32_t entityId) {
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entityId));
    return MakeIndexesClient(indexes.Get());
  }

  // An entity of another database system than the model's, as the entity dialog makes one.
  void AddEntityOf(int32_t id, const std::string& name, const char* dbms) {
    NextIdentifier(ID_ENT, id);
    tRef<tEntityDescr> entity(new tEntityDescr(model.Get(), name.c_str(), name.c_str(), dbms, false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    entity->Flush();
  }
  // A relationship's NORMAL flag as the relationships grid writes it.
  void SetNormal(int32_t relationId, const char* flag) {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), relationId));
    ASSERT_TRUE(relation);
    ASSERT_TRUE(relation->PutField(flag, relation->FindText("NORMAL")));
    relation->Flush();
  }
  // An entity setting as the entities grid writes it.
  void SetEntity(int32_t entityId, const char* field, const char* value) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), entityId));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(entity->PutField(value, entity->FindText(field)));
    entity->Flush();
  }

  int32_t RecordOf(int32_t indexId) { return record_of_id(model.Get(), kSlotIndexes, indexId); }
  std::string IndexText(int32_t indexId, const char* field) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotIndexes, indexId));
    return row ? std::string(field_text(row.Get(), field).Str()) : std::string("<deleted>");
  }
  int32_t EntityNumber(int32_t entityId, const char* field) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotEntities, entityId));
    return row ? field_long(row.Get(), field) : -1;
  }
  std::string EntityText(int32_t entityId, const char* field) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotEntities, entityId));
    return row ? std::string(field_text(row.Get(), field).Str()) : std::string("<deleted>");
  }
  int32_t ForeignIndexOf(int32_t relationId) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotRelations, relationId));
    return row ? field_long(row.Get(), "I_F_INDEX") : -1;
  }
  int32_t IdOfRecord(tXbaseBrowserClient* client, int32_t record) {
    return std::stoi(Cell(client, record, "IDENTIFIER"));
  }
  // The names of an index's members in member order, joined by ",".
  std::string MemberNames(int32_t indexId) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), indexId));
    return index ? std::string(index->GetMemberNameList().Str()) : std::string("<deleted>");
  }
  // Whether the agent was told of the entity since the mark.
  bool EntityChangedSince(size_t mark, int32_t entityId) {
    const std::string line = "EntityChanged " + std::to_string(entityId);
    return std::find(Agent()->notices.begin() + static_cast<std::ptrdiff_t>(mark), Agent()->notices.end(),
                     line) != Agent()->notices.end();
  }

  // A new index of CUSTOMER made in the entity's grid and named there; its record.
  int32_t NewGridIndex(tIndexesBrowserClient* client, tTableBrowser* grid, const std::string& name) {
    const int32_t record = client->NewRecord();
    EXPECT_GT(record, 0);
    if (record <= 0) return record;
    EXPECT_TRUE(EditCell(grid, record, "NAME", name)) << name;
    return record;
  }
  // Turns the new grid index's key into a typed one the way a user does: the constructor ends
  // with its typed-key result, then the key is typed into the INDEX_KEY cell.
  void MakeTypedKey(tIndexesBrowserClient* client, tTableBrowser* grid, int32_t record,
                    const std::string& key) {
    builderAnswer = {tIndexesBrowserClient::kTypedKeyResult, false};
    ASSERT_TRUE(OpenEditor(grid, record, client->FindField("INDEX_KEY")));
    ASSERT_NE(client->GetIdxButton(), nullptr);
    client->GetIdxButton()->Click();
    pump();
    ASSERT_EQ(Cell(client, record, "EXP_BUILD"), "F");
    if (!key.empty()) {
      ASSERT_TRUE(EditCell(grid, record, "INDEX_KEY", key));
    }
    builderAnswer = {};
  }

  tIndexBuilderRunner previousRunner;
  tIndexBuilderRun builderAnswer;             // what the constructor answers
  std::function<void(int32_t)> builderStore;  // what it writes before it answers
  std::vector<tWindow*> builderOwners;        // the owner each run was given
  std::vector<int32_t> builderRuns;           // the index of every run
};

// ---- which cells may be edited

TEST_F(IndexesClientTest, CellsFollowTheIndexRules) {
  // A VFP table of the MYSQL 5 model with its key, its primary index and the TYPE "C".
  AddEntityOf(106, "PARTS", "VFP");
  AddField(106, 1, {1101, "PART_NO", "INT", 0, 0, true, false, false, "", kInt});
  const int32_t vfpPrimary = EntityNumber(106, "I_INDEX");
  ASSERT_GT(vfpPrimary, 0);
  SetNormal(kSells, "F");
  // CONDITION marked read-only in the meta dictionary (as the meta browser writes it), and
  // CUSTOMER an attached table.
  {
    tRef<tMetaTableDescr> meta(new tMetaTableDescr("DDIDX"));
    const int32_t row = meta->FindName("CONDITION");
    ASSERT_GT(row, 0);
    tRef<tDescriptor> item(meta->GetItem(row));
    ASSERT_TRUE(put_field_text(item.Get(), "READ_ONLY", "T"));
    item->Flush();
  }
  SetEntity(kCustomer, "ATTACHED", "T");
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  ASSERT_TRUE(client->SetCellValue(RecordOf(vfpPrimary), client->FindField("TYPE"), "C"));
  const int32_t customerPrimary = EntityNumber(kCustomer, "I_INDEX");
  ASSERT_GT(customerPrimary, 0);
  ASSERT_GT(ForeignIndexOf(kPlaces), 0);
  ASSERT_GT(ForeignIndexOf(kSells), 0);

  struct tCase {
    int32_t indexId;
    const char* column;
    bool editable;
    const char* why;
  };
  const std::vector<tCase> cases = {
      {kByName, "P_INDEX", false, "an index of no relationship is made primary by the model alone"},
      {ForeignIndexOf(kPlaces), "P_INDEX", false, "the foreign index of a normalized relationship"},
      {ForeignIndexOf(kSells), "P_INDEX", true, "the foreign index of an unnormalized relationship"},
      {customerPrimary, "EXP_BUILD", false, "a constructor-built key of an SQL system stays so"},
      {vfpPrimary, "EXP_BUILD", true, "an xBase key may leave the constructor"},
      {kByName, "EXP_BUILD", true, "a key not built by the constructor"},
      {vfpPrimary, "TYPE", false, "the candidate type of a VFP primary index"},
      {customerPrimary, "TYPE", true, "another primary index"},
      {kByName, "CONDITION", false, "read-only in the meta dictionary, and the table attached"},
      {ForeignIndexOf(kPlaces), "CONDITION", true,
       "read-only in the meta dictionary, the table not attached"},
      {kByName, "NAME", true, "every other column"},
      {kByName, "INDEX_KEY", true, "every other column"},
      {kByName, "Fi", false, "the computed column"},
      {kByName, "Entity->NAME", false, "a joined column"},
  };
  for (const tCase& cell : cases) {
    const int32_t field = client->FindField(cell.column);
    ASSERT_GT(field, 0) << cell.column;
    EXPECT_EQ(client->CanEditCell(RecordOf(cell.indexId), field), cell.editable)
        << cell.indexId << " " << cell.column << ": " << cell.why;
  }
}

// ---- the computed column

TEST_F(IndexesClientTest, FiColumnStandsRightBeforeTheFirstJoinedColumn) {
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  const std::vector<std::string> names = ColumnNames(client.Get());
  const auto fi = std::find(names.begin(), names.end(), "Fi");
  ASSERT_NE(fi, names.end());
  ASSERT_NE(fi + 1, names.end());
  EXPECT_NE((fi + 1)->find("->"), std::string::npos) << *(fi + 1);
  EXPECT_TRUE(std::none_of(names.begin(), fi, [](const std::string& name) {
    return name.find("->") != std::string::npos;
  })) << "the first joined column follows Fi";
  EXPECT_EQ(std::count(names.begin(), names.end(), "Fi"), 1);
  EXPECT_EQ(client->GetFiColumn(), tIndexesBrowserClient::kFiColumn);
  const int32_t field = client->FindField("Fi");
  EXPECT_EQ(client->GetFieldTitle(field), tStr(catalog_text(IDS_INDEXES_FI_TITLE).c_str()));

  EXPECT_EQ(Cell(client.Get(), RecordOf(ForeignIndexOf(kPlaces)), "Fi"), "T");
  EXPECT_EQ(Cell(client.Get(), RecordOf(kByName), "Fi"), "F");
  EXPECT_EQ(Cell(client.Get(), RecordOf(EntityNumber(kCustomer, "I_INDEX")), "Fi"), "F");

  // A grid over the plain index table has no joined columns, and so no "Fi".
  tRef<tTableDescr> plain(new tTableDescr(model->GetIndexesDescr()));
  tRef<tIndexesBrowserClient> plainClient = MakeIndexesClient(plain.Get());
  const std::vector<std::string> plainNames = ColumnNames(plainClient.Get());
  EXPECT_GT(plainClient->FindField("INDEX_KEY"), 0);
  EXPECT_EQ(std::count(plainNames.begin(), plainNames.end(), "Fi"), 0);
  EXPECT_EQ(plainClient->GetFiColumn(), 0);
}

// ---- display values

TEST_F(IndexesClientTest, IncludedAndParentFieldsShowNames) {
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotIndexes, kByName));
  ASSERT_TRUE(put_field_text(row.Get(), "INCLUDED", "1003|99999|1002|"));
  ASSERT_TRUE(put_field_text(row.Get(), "ID_PAR_FLD", "1003"));
  row->Flush();
  EXPECT_EQ(Cell(client.Get(), RecordOf(kByName), "INCLUDED"), "CITY,,NAME")
      << "a lost field keeps its comma";
  EXPECT_EQ(Cell(client.Get(), RecordOf(kByName), "ID_PAR_FLD"), "CITY");
  ASSERT_TRUE(put_field_text(row.Get(), "ID_PAR_FLD", "99999"));
  row->Flush();
  EXPECT_EQ(Cell(client.Get(), RecordOf(kByName), "ID_PAR_FLD"), "");
}

TEST_F(IndexesClientTest, ParentFieldListIsTheEntitysFieldsWhenTheEditorOpens) {
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t field = client->FindField("ID_PAR_FLD");
  ASSERT_GT(field, 0);
  tXbaseBrowserField* description = client->GetFieldDescription(field);
  EXPECT_EQ(std::string(description->values.Str()), "XX|XXX|") << "until an editor opens";
  EXPECT_EQ(description->displayWidth, tIndexesBrowserClient::kParentFieldDisplayWidth);
  ASSERT_TRUE(OpenEditor(grid, RecordOf(kByName), field));
  EXPECT_EQ(std::string(description->values.Str()),
            "|" + catalog_text(IDS_CHOICE_NONE) + "| 1001|CUST_ID| 1002|NAME| 1003|CITY|");
  client->EndCellEdit(true, false);
}

// ---- the "&Keys" button

TEST_F(IndexesClientTest, IncludedFieldsArePickedThroughTheKeysButton) {
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(kByName);
  const int32_t included = client->FindField("INCLUDED");

  struct tCase {
    bool pick;
    std::string stored;
    std::string shown;
  };
  const std::vector<tCase> cases = {
      {false, "", ""},                    // the picker cancelled: the cell writes nothing
      {true, "1003|1002|", "CITY,NAME"},  // CITY then NAME chosen
  };
  for (const tCase& step : cases) {
    std::vector<tPickChoice> shown;
    set_pick_answerer([&shown, &step](tPickChoice& choice) {
      shown.push_back(choice);
      if (!step.pick) return false;
      for (const char* name : {"CITY", "NAME"}) {
        auto& side = choice.available;
        const auto at = std::find(side.labels.begin(), side.labels.end(), name) - side.labels.begin();
        choice.selected.labels.push_back(side.labels[at]);
        choice.selected.numbers.push_back(side.numbers[at]);
        choice.selected.kinds.push_back(side.kinds[at]);
        choice.selected.order.push_back(side.order[at]);
        side.labels.erase(side.labels.begin() + at);
        side.numbers.erase(side.numbers.begin() + at);
        side.kinds.erase(side.kinds.begin() + at);
        side.order.erase(side.order.begin() + at);
      }
      return true;
    });
    ASSERT_TRUE(OpenEditor(grid, record, included));
    tPushButton* keys = client->GetKeysButton();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetText(), tStr(catalog_text(IDS_INDEXES_KEYS_BUTTON).c_str()));
    EXPECT_EQ(client->GetIdxButton(), nullptr);
    auto* edit = dynamic_cast<tEdit*>(client->GetFieldDescription(included)->kind->GetEditControl());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsReadOnly()) << "the list changes only through the picker";
    const size_t mark = Agent()->notices.size();

    keys->Click();
    pump();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, catalog_text(IDS_INDEXES_INCLUDED_FIELDS));
    EXPECT_EQ(shown[0].helpTopic, tIndexesBrowserClient::kIncludedHelpContext);
    EXPECT_EQ(shown[0].available.labels, (std::vector<std::string>{"CITY", "CUST_ID", "NAME"}));
    ASSERT_TRUE(grid->CommitEdit(false));
    pump();

    EXPECT_FALSE(client->IsEditingField(grid));
    EXPECT_EQ(client->GetKeysButton(), nullptr) << "the button goes with the editor";
    EXPECT_EQ(IndexText(kByName, "INCLUDED"), step.stored);
    EXPECT_EQ(Cell(client.Get(), record, "INCLUDED"), step.shown);
    EXPECT_EQ(EntityChangedSince(mark, kCustomer), step.pick) << "an unchanged cell writes nothing";
  }
}

// ---- the "&Idx" button and the index constructor

TEST_F(IndexesClientTest, ConstructorRunsFromTheIdxButtonOfABuiltKey) {
  tRef<tIndexesBrowserClient> client = MakeEntityClient(kCustomer);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = NewGridIndex(client.Get(), grid, "IX_CITY");
  const int32_t indexId = IdOfRecord(client.Get(), record);
  ASSERT_EQ(Cell(client.Get(), record, "EXP_BUILD"), "T") << "a new key is built by the constructor";
  const int32_t key = client->FindField("INDEX_KEY");

  ASSERT_TRUE(OpenEditor(grid, record, key));
  tPushButton* idx = client->GetIdxButton();
  ASSERT_NE(idx, nullptr);
  EXPECT_EQ(idx->GetText(), tStr(catalog_text(IDS_INDEXES_IDX_BUTTON).c_str()));
  auto* edit = dynamic_cast<tEdit*>(client->GetFieldDescription(key)->kind->GetEditControl());
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->IsReadOnly()) << "a built key changes only through the constructor";

  // The button moves with the editor: 3 x height / 2 wide at the cell's right.
  client->MoveCellEditor({10, 20, 200, 18});
  EXPECT_EQ(idx->GetAreaInParent(), (tRect{10 + 200 - 27, 20, 27, 18}));

  // Cancelled: nothing changes, the editor stays.
  builderAnswer = {0, false};
  idx->Click();
  pump();
  EXPECT_EQ(builderRuns, std::vector<int32_t>{indexId});
  EXPECT_TRUE(client->IsEditingField(grid));
  EXPECT_EQ(IndexText(indexId, "INDEX_KEY"), "");
  // The constructor belongs to the grid's window, not to the main window behind it.
  tWindow* gridWindow = grid;
  while (gridWindow != nullptr && !gridWindow->IsTopLevel()) gridWindow = gridWindow->GetParent();
  ASSERT_EQ(builderOwners.size(), 1u);
  EXPECT_EQ(builderOwners[0], gridWindow);
  EXPECT_NE(builderOwners[0], view->AsView());

  // Accepted: the stored key shows in the editor and stays when the edit ends.
  builderAnswer = {1, false};
  builderStore = [this](int32_t id) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotIndexes, id));
    put_field_text(row.Get(), "INDEX_KEY", "CITY");
    row->Flush();
  };
  client->GetIdxButton()->Click();
  pump();
  tString editorText;
  client->GetFieldDescription(key)->kind->GetEditorText(editorText);
  EXPECT_EQ(std::string(tString(editorText.Trim()).Str()), "CITY");
  ASSERT_TRUE(grid->CommitEdit(false));
  EXPECT_EQ(IndexText(indexId, "INDEX_KEY"), "CITY");
  EXPECT_EQ(IndexText(indexId, "EXP_BUILD"), "T");
  EXPECT_EQ(client->GetIdxButton(), nullptr);

  // A typed key shows no button.
  builderStore = nullptr;
  MakeTypedKey(client.Get(), grid, record, "");
  ASSERT_TRUE(OpenEditor(grid, record, key));
  EXPECT_EQ(client->GetIdxButton(), nullptr);
  client->EndCellEdit(true, false);
}

TEST_F(IndexesClientTest, TypedKeyResultOfTheConstructorEndsTheBuiltKey) {
  tRef<tIndexesBrowserClient> client = MakeEntityClient(kCustomer);
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = NewGridIndex(client.Get(), grid, "IX_CITY");
  const int32_t indexId = IdOfRecord(client.Get(), record);
  builderStore = [this](int32_t id) {
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotIndexes, id));
    put_field_text(row.Get(), "INDEX_KEY", "CITY , NAME");
    row->Flush();
  };
  MakeTypedKey(client.Get(), grid, record, "");
  EXPECT_EQ(IndexText(indexId, "EXP_BUILD"), "F");
  EXPECT_EQ(IndexText(indexId, "INDEX_KEY"), "CITY , NAME") << "the constructor's key is kept";
  EXPECT_FALSE(client->IsEditingField(grid)) << "the editor closes keeping its text";
  EXPECT_EQ(client->GetIdxButton(), nullptr);
  EXPECT_TRUE(client->CanEditCell(record, client->FindField("EXP_BUILD"))) << "a typed key may go back";
}

// Handing a typed key back to the constructor (EXP_BUILD "T"): a blank key or one already in the
// constructor's form goes without a word; another form it reads asks once; one it cannot read
// is refused with a reason. A refusal closes the editor and stores nothing.
TEST_F(IndexesClientTest, TypedKeyHandedToTheConstructor) {
  struct tCase {
    std::string typed;
    std::vector<int32_t> answers;
    std::vector<uint32_t> boxes;  // catalog texts shown
    std::string key;              // INDEX_KEY afterwards
    std::string built;            // EXP_BUILD afterwards
    std::string members;
  };
  const std::vector<tCase> cases = {
      {"", {}, {}, "", "T", ""},
      {"NAME , CITY", {}, {}, "NAME , CITY", "T", "NAME,CITY"},
      {"name,city", {kOk}, {IDS_INDEXES_KEY_ADJUSTED}, "NAME , CITY", "T", "NAME,CITY"},
      {"name,city", {kCancel}, {IDS_INDEXES_KEY_ADJUSTED}, "name,city", "F", ""},
      {"NAME + NOSUCH", {}, {IDS_INDEXES_KEY_NOT_RECOGNIZED}, "NAME + NOSUCH", "F", ""},
  };
  tRef<tIndexesBrowserClient> client = MakeEntityClient(kCustomer);
  tTableBrowser* grid = Attach(client.Get());
  int32_t number = 0;
  for (const tCase& step : cases) {
    SCOPED_TRACE(step.typed);
    const int32_t record = NewGridIndex(client.Get(), grid, "IX_" + std::to_string(++number));
    const int32_t indexId = IdOfRecord(client.Get(), record);
    MakeTypedKey(client.Get(), grid, record, step.typed);
    view->boxes.clear();
    view->answers.assign(step.answers.begin(), step.answers.end());

    EditCell(grid, record, "EXP_BUILD", TrueText);
    pump();

    std::vector<std::string> expected;
    for (uint32_t id : step.boxes) expected.push_back(catalog_text(id));
    EXPECT_EQ(Asked(), expected);
    EXPECT_FALSE(client->IsEditingField(grid)) << "the editor is closed either way";
    EXPECT_EQ(IndexText(indexId, "INDEX_KEY"), step.key);
    EXPECT_EQ(IndexText(indexId, "EXP_BUILD"), step.built);
    EXPECT_EQ(MemberNames(indexId), step.members);
  }
}

// ---- making an index primary

TEST_F(IndexesClientTest, MakingAnIndexPrimaryDeletesOrDemotesTheEntitysPrimaryIndex) {
  SetNormal(kPlaces, "F");
  SetNormal(kSells, "F");
  const int32_t own = EntityNumber(kOrders, "I_INDEX");
  const int32_t byCustomer = ForeignIndexOf(kPlaces);
  const int32_t byStore = ForeignIndexOf(kSells);
  ASSERT_GT(own, 0);
  ASSERT_GT(byCustomer, 0);
  ASSERT_GT(byStore, 0);
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  tTableBrowser* grid = Attach(client.Get());

  // Over the entity's own primary index: that one goes.
  ASSERT_TRUE(EditCell(grid, RecordOf(byCustomer), "P_INDEX", TrueText));
  EXPECT_EQ(IndexText(own, "NAME"), "<deleted>");
  EXPECT_EQ(EntityNumber(kOrders, "I_INDEX"), byCustomer);
  EXPECT_EQ(EntityText(kOrders, "PRIM_INDEX"), "N") << "the automatic primary index is off";
  EXPECT_EQ(IndexText(byCustomer, "P_INDEX"), "T");
  EXPECT_EQ(IndexText(byCustomer, "TYPE"), "U") << "the primary-index type of MYSQL 5";

  // Over a primary index that serves a relationship: that one is only demoted.
  ASSERT_TRUE(EditCell(grid, RecordOf(byStore), "P_INDEX", TrueText));
  EXPECT_EQ(EntityNumber(kOrders, "I_INDEX"), byStore);
  EXPECT_EQ(IndexText(byCustomer, "P_INDEX"), "F");
  EXPECT_EQ(std::stoi(IndexText(byCustomer, "I_RELATION")), kPlaces);

  // Giving the flag up leaves the entity without a primary index.
  ASSERT_TRUE(EditCell(grid, RecordOf(byStore), "P_INDEX", FalseText));
  EXPECT_EQ(EntityNumber(kOrders, "I_INDEX"), 0);
  EXPECT_EQ(IndexText(byStore, "P_INDEX"), "F");
}

// ---- names

TEST_F(IndexesClientTest, NewIndexesAreNamedForTheirSystem) {
  AddEntityOf(105, "LEDGER", "DBASE");
  struct tCase {
    int32_t entityId;
    std::string name;
  };
  const std::vector<tCase> cases = {
      {kCustomer, ""},  // MYSQL 5 keeps no tag
      {105, "LEDGER"},  // the dBase family names the index after its table
  };
  for (const tCase& step : cases) {
    tRef<tIndexesBrowserClient> client = MakeEntityClient(step.entityId);
    const int32_t record = client->NewRecord();
    ASSERT_GT(record, 0);
    const int32_t indexId = IdOfRecord(client.Get(), record);
    EXPECT_EQ(IndexText(indexId, "NAME"), step.name) << step.entityId;
    EXPECT_EQ(IndexText(indexId, "TAG"), "") << step.entityId;
  }
}

TEST_F(IndexesClientTest, NameMustSuitTheSystem) {
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  tTableBrowser* grid = Attach(client.Get());
  const int32_t record = RecordOf(kByName);
  view->boxes.clear();
  EXPECT_FALSE(EditCell(grid, record, "NAME", "IX NAME")) << "no blanks in an index name";
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(IDS_INDEXES_INVALID_NAME)});
  client->EndCellEdit(true, false);
  EXPECT_EQ(IndexText(kByName, "NAME"), "IX_NAME");

  ASSERT_TRUE(OpenEditor(grid, record, client->FindField("NAME")));
  EXPECT_EQ(client->GetIndexNameLimit(), 64) << "INDEX_NAME of MYSQL 5";
  auto* edit =
      dynamic_cast<tEdit*>(client->GetFieldDescription(client->FindField("NAME"))->kind->GetEditControl());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(SendMessageA(edit->GetHandle(), EM_GETLIMITTEXT, 0, 0), 64);
  client->EndCellEdit(true, false);
}

// ---- deleting

TEST_F(IndexesClientTest, DeleteRefusesAttachedAndKeyedPrimaryIndexes) {
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  const int32_t primary = EntityNumber(kCustomer, "I_INDEX");

  // The entity's primary index holds its key: MYSQL 5 makes it a key constraint.
  view->boxes.clear();
  EXPECT_FALSE(client->RemoveRecord(RecordOf(primary)));
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown().back().text, catalog_text(IDS_PI_NOT_DELETABLE));
  EXPECT_TRUE(Asked().empty()) << "no question after the refusal";
  EXPECT_EQ(IndexText(primary, "NAME"), "PRIMARY");

  // An index of an attached table.
  SetEntity(kCustomer, "ATTACHED", "T");
  EXPECT_FALSE(client->RemoveRecord(RecordOf(kByName)));
  EXPECT_EQ(Asked(), std::vector<std::string>{catalog_text(IDS_TREE_ATTACHED_INDEX)});
  EXPECT_EQ(IndexText(kByName, "NAME"), "IX_NAME");
}

// The questions of a delete, by the index's roles, in a VFP model (whose primary indexes are not
// key constraints, so they may go).
class IndexesVfpClientTest : public IndexesClientTest {
 protected:
  const char* Dbms() const override { return "VFP"; }
  void BuildModel() override {
    model->PutSetting("PRIM_INDEX", "T");
    model->PutSetting("FRGN_INDEX", "T");
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {1001, "CUST_ID", "", 0, 0, true, false, false, "", 0});
    AddField(kCustomer, 2, {kName, "NAME", "", 0, 0, false, true, false, "", 0});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {1011, "ORDER_ID", "", 0, 0, true, false, false, "", 0});
    AddEntity(103, "ADDRESS");
    AddRelation(kPlaces, kCustomer, kOrders, '1', {}, {{"NAME", "PLACES"}});
    AddRelation(203, kCustomer, 103, '2', {}, {{"NAME", "LIVES"}});  // ADDRESS keyed by CUST_ID alone
    AddIndex(kCustomer, kByName, 0, "BYNAME", "", false, {{kName, false}});
    tRef<tDescriptor> row(new_row_by_id(model.Get(), kSlotIndexes, kByName));
    put_field_text(row.Get(), "TITLE", "By name");
    row->Flush();
  }
  void SetConfirmLine(bool on) { view->WriteIniString("confirm_line", on ? "ON" : "OFF"); }
};

TEST_F(IndexesVfpClientTest, DeleteAsksByTheIndexsRoles) {
  const int32_t shared = EntityNumber(103, "I_INDEX");
  ASSERT_EQ(ForeignIndexOf(203), shared) << "ADDRESS's primary index is its foreign index";
  struct tCase {
    int32_t indexId;
    std::string question;
  };
  tString plainQuestion;
  format_res_string(plainQuestion, IDS_TREE_DELETE_INDEX, "By name");
  const std::vector<tCase> cases = {
      {shared, catalog_text(IDS_TREE_DELETE_PI_AND_FI)},
      {EntityNumber(kCustomer, "I_INDEX"), catalog_text(IDS_TREE_DELETE_PRIMARY_INDEX)},
      {ForeignIndexOf(kPlaces), catalog_text(IDS_INDEXES_DELETE_FOREIGN)},
      {kByName, plainQuestion.Str()},
  };
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  for (const tCase& step : cases) {
    SCOPED_TRACE(step.indexId);
    ASSERT_GT(step.indexId, 0);
    const std::string name = IndexText(step.indexId, "NAME");
    view->boxes.clear();
    view->answers.assign({kCancel});
    EXPECT_FALSE(client->RemoveRecord(RecordOf(step.indexId)));
    EXPECT_EQ(Asked(), std::vector<std::string>{step.question});
    EXPECT_EQ(IndexText(step.indexId, "NAME"), name) << "Cancel deletes nothing";

    view->boxes.clear();
    view->answers.assign({kOk});
    EXPECT_TRUE(client->RemoveRecord(RecordOf(step.indexId)));
    EXPECT_EQ(Asked(), std::vector<std::string>{step.question});
    EXPECT_EQ(IndexText(step.indexId, "NAME"), "<deleted>");
  }
  EXPECT_EQ(EntityNumber(103, "I_INDEX"), 0);
  EXPECT_EQ(ForeignIndexOf(kPlaces), 0);
}

TEST_F(IndexesVfpClientTest, WithoutConfirmLineOnlyAPlainIndexGoesUnasked) {
  SetConfirmLine(false);
  struct tCase {
    int32_t indexId;
    bool asked;
  };
  const std::vector<tCase> cases = {
      {kByName, false},
      {ForeignIndexOf(kPlaces), true},
      {EntityNumber(kCustomer, "I_INDEX"), true},
  };
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  for (const tCase& step : cases) {
    SCOPED_TRACE(step.indexId);
    ASSERT_GT(step.indexId, 0);
    view->boxes.clear();
    view->answers.assign({kOk});
    EXPECT_TRUE(client->RemoveRecord(RecordOf(step.indexId)));
    EXPECT_EQ(Asked().size(), step.asked ? 1u : 0u);
    EXPECT_EQ(IndexText(step.indexId, "NAME"), "<deleted>");
  }
}

// A VFP model whose system makes primary indexes key constraints refuses with its own text.
class IndexesVfpKeyConstraintTest : public IndexesVfpClientTest {
 protected:
  void PrepareData() override {
    tRef<tTableDescr> dbmses(new tTableDescr((dataFolder + "/dddbms").c_str(), true, true));
    for (int32_t record = dbmses->First(); record > 0; record = dbmses->Skip(record, 1)) {
      tRef<tDescriptor> row(dbmses->GetItem(record));
      if (field_text(row.Get(), "DB") == tStr("VFP")) {
        ASSERT_TRUE(put_field_text(row.Get(), "PI", "T"));
      }
    }
    dbmses->Flush();
    dbmses->Close();
  }
};

TEST_F(IndexesVfpKeyConstraintTest, PrimaryIndexWithKeyIsRefusedWithTheVfpText) {
  tRef<tIndexesBrowserClient> client = MakeIndexesClient();
  const int32_t primary = EntityNumber(kCustomer, "I_INDEX");
  EXPECT_FALSE(client->RemoveRecord(RecordOf(primary)));
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown().back().text, catalog_text(IDS_PI_NOT_DELETABLE_VFP));
  EXPECT_NE(IndexText(primary, "NAME"), "<deleted>");
}

}  // namespace
}  // namespace indexes_browser_client_test
}  // namespace browsers_test
