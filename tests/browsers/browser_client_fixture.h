#pragma once
// The browser clients over a MYSQL 5 model made the way the program makes one (the template
// tests' model maker: entities, fields, relationships, indexes through the descriptors), with
// the GUI started offscreen, the resource library, a recording main view that answers the
// questions by script and lists what was asked, an agent the clients are given (the model's own
// agent: it records every notice, answers the model and counts the "modified" marks), and
// helpers that make a client the way the shell's client factory makes one, attach a grid to it
// and edit a cell the way the grid does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "browsers/dalvo_browser_client.h"
#include "browsers/data_dict_browser_client.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/sub_cat.h"
#include "gui/browser/browser_field.h"
#include "gui/browser/table_browser.h"
#include "gui/gui.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/recording_agent.h"
#include "tests/support/recording_main_view.h"

namespace browsers_test {

using template_test::tFieldRow;

// MYSQL 5 base types of the installed tables.
inline constexpr int32_t kVarchar = 92201;  // VARCHAR(*)
inline constexpr int32_t kInt = 92208;      // INT

// The GUI object started once for the executable, offscreen.
inline void start_offscreen_gui() {
  use_offscreen_platform();
  static const bool started = [] {
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    return true;
  }();
  (void)started;
}

// Dispatches what is queued for the windows.
inline void pump() {
  MSG message{};
  for (int count = 0; count < 5000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

// The catalog text of the id.
inline std::string catalog_text(uint32_t id) {
  return tResStr(tResID(id)).Str();
}

// The model's agent as the clients see it: the recording agent of the model tests (every notice
// a line, the pending-index queue kept) that also answers the model it owns and counts the
// "modified" marks of the grids.
class tBrowserAgent : public tQueueingAgent {
 public:
  using tQueueingAgent::tQueueingAgent;
  tDataModel* GetDataModel() override { return model; }
  void SetModified(bool on) override { modifiedMarks.push_back(on); }

  tDataModel* model = nullptr;      // not counted: the fixture's model
  std::vector<bool> modifiedMarks;  // every SetModified, in order
};

// A grid in a top-level window of its own over a client, as a browser window shows one.
class tTestGrid {
 public:
  tTestGrid(tBrowserClient* client, int32_t width = 900, int32_t height = 400) {
    view = new tView(0, tRect{20, 20, width, height}, nullptr);
    view->AddRef();
    grid = new tTableBrowser(view->GetLocalArea(), view, client, 0);
    grid->AddRef();
    grid->ReloadFields();
    view->Show();
    pump();
  }
  ~tTestGrid() {
    grid->Kill();
    grid->Release();
    view->Kill();
    view->Release();
  }
  tTestGrid(const tTestGrid&) = delete;
  tTestGrid& operator=(const tTestGrid&) = delete;

  tView* view = nullptr;
  tTableBrowser* grid = nullptr;
};

class tBrowserClientTest : public template_test::tTemplateTest {
 protected:
  static void SetUpTestSuite() { start_offscreen_gui(); }

  // As the template tests set up, but the model is made with the browser agent as its agent.
  void SetUp() override {
    model_rows::tModelRowsTest::SetUp();
    if (HasFatalFailure()) return;
    PrepareData();
    if (HasFatalFailure()) return;
    CloseModel();
    auto* browserAgent = new tBrowserAgent("Shop");
    agent.Reset(browserAgent);
    model.Reset(new tDataModel(agent.Get()));
    ASSERT_TRUE(model->Create("Shop", ModelFolder("Shop").c_str(), false, Dbms()))
        << "cannot create model Shop for " << Dbms();
    browserAgent->model = model.Get();
    previousHost = set_template_host(&host);
    start_offscreen_gui();
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
    previousPicker = set_pick_answerer(nullptr);
  }
  void TearDown() override {
    pump();
    grids.clear();
    for (tRef<tDalvoBrowserClient>& client : clients)
      if (client) client->Cleanup();
    clients.clear();
    set_pick_answerer(std::move(previousPicker));
    pump();
    view.reset();
    tTemplateTest::TearDown();
  }

  tBrowserAgent* Agent() { return static_cast<tBrowserAgent*>(agent.Get()); }

  // A sub-category of the parent made as the diagram's sub-category tool makes it, and the
  // relationship (TYPE 3) drawn from it to the child as the relationship tool draws it, the
  // parent's keys migrating as the model does it alone; the relationship's identifier, 0 when
  // either failed.
  int32_t AddSubCategoryRelation(int32_t parentId, int32_t childId) {
    tRef<tSubCatDescr> subCategory(new tSubCatDescr(model.Get(), parentId, tSubCatDescr::kNewOf));
    if (!model->InsertObject(subCategory.Get())) return 0;
    subCategory->Flush();
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parentId, childId, '3'));
    relation->SetNewSubCatId(subCategory->GetId());
    if (!model->InsertObject(relation.Get())) return 0;
    relation->Flush();
    return relation->GetId();
  }

  // The client loaded as the client factory loads it: its columns (BuildFields), then the
  // numbering scope where the kind has one; the model set as the browser window sets it. The
  // fixture cleans it up at the end.
  template <class Client>
  tRef<Client> Load(Client* client, const char* numberingTag = "", const char* keyField = "") {
    tRef<Client> held(client);
    held->BuildFields();
    if (*numberingTag != '\0') held->SetNumberingScope(numberingTag, keyField);
    held->SetModel(model.Get());
    clients.emplace_back(held.Get());
    return held;
  }
  // A plain dictionary-table client over the descriptor and the model's agent.
  tRef<tDataDictBrowserClient> MakeClient(tTableDescr* table, const char* numberingTag = "",
                                          const char* keyField = "") {
    return Load(new tDataDictBrowserClient(table, agent.Get()), numberingTag, keyField);
  }
  // The fields of one entity, numbered among the entity's fields as the fields client is.
  tRef<tDataDictBrowserClient> MakeFieldsClient(int32_t entityId) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    return MakeClient(fields.Get(), "DDFLDENN", "I_ENTITY");
  }
  // The identifier of the entity's field of that name, 0 when there is none.
  int32_t FieldId(int32_t entityId, const std::string& name) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(fields.Get(), record));
      if (std::string(field_text(row.Get(), "NAME").Str()) == name)
        return field_long(row.Get(), "IDENTIFIER");
    }
    return 0;
  }

  // A grid attached to the client; the fixture kills it at the end.
  tTableBrowser* Attach(tBrowserClient* client) {
    grids.push_back(std::make_unique<tTestGrid>(client));
    return grids.back()->grid;
  }

  // The grid's edit of a cell: the cursor to the record's cell, edit mode on, the editor opened
  // (BeginCellEdit), the text typed into it and the edit ended (EndCellEdit through the grid's
  // commit, or dropped). The result is the end's: false when the client refused the value and
  // the editor stays open.
  bool EditCell(tTableBrowser* grid, int32_t record, const char* fieldName, const std::string& text,
                bool drop = false) {
    auto* client = dynamic_cast<tXbaseBrowserClient*>(grid->GetClient());
    if (!client) return false;
    const int32_t field = client->FindField(fieldName);
    EXPECT_GT(field, 0) << fieldName;
    if (field <= 0) return false;
    if (!OpenEditor(grid, record, field)) return false;
    tXbaseBrowserField* description = client->GetFieldDescription(field);
    description->kind->SetEditorText(text.c_str());
    pump();
    if (drop) return client->EndCellEdit(true, false);
    return grid->CommitEdit(false);
  }
  // The cell editor of the record's field opened as the grid opens it; true when it is open.
  bool OpenEditor(tTableBrowser* grid, int32_t record, int32_t field) {
    auto* client = dynamic_cast<tXbaseBrowserClient*>(grid->GetClient());
    if (!client) return false;
    if (!grid->CommitEdit(false)) return false;
    grid->GoToRecord(record);
    grid->GoToField(field);
    if (!client->IsEditing(grid))
      grid->BeginEdit();
    else
      grid->ShowCellEditor();
    pump();
    return client->IsEditingField(grid) && client->GetEditedField() == field;
  }

  // The trimmed text of a named column of the record as the client shows it.
  static std::string Cell(tXbaseBrowserClient* client, int32_t record, const char* fieldName) {
    tString text;
    if (!client->GetCellValueByName(record, fieldName, text)) return "?";
    return tString(text.Trim()).Str();
  }
  // The records of the client's descriptor in its current order.
  static std::vector<int32_t> Records(tBrowserClient* client) {
    std::vector<int32_t> records;
    for (int32_t record = client->GetFirstRecord(); record > 0; record = client->GetNextRecord(record, 1))
      records.push_back(record);
    return records;
  }
  // A named column of every record in the client's order.
  static std::vector<std::string> ColumnTexts(tXbaseBrowserClient* client, const char* fieldName) {
    std::vector<std::string> texts;
    for (int32_t record : Records(client)) texts.push_back(Cell(client, record, fieldName));
    return texts;
  }
  // The names of the client's columns in grid order.
  static std::vector<std::string> ColumnNames(tXbaseBrowserClient* client) {
    std::vector<std::string> names;
    for (int32_t field = 1; field <= client->GetFieldCount(); ++field)
      names.emplace_back(client->GetFieldName(field).Str());
    return names;
  }
  // The texts of the boxes the main view showed, in order.
  std::vector<std::string> Asked() const { return view->boxes; }

  std::unique_ptr<tRecordingMainView> view;
  std::vector<std::unique_ptr<tTestGrid>> grids;
  std::vector<tRef<tDalvoBrowserClient>> clients;
  tPickAnswerer previousPicker;
};

}  // namespace browsers_test
