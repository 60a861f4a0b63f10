// The master-detail browser offscreen over a chain of dictionary tables that stands for related
// database tables: the model's entities as the master, with two relations (an entity's fields,
// its indexes); an index with one relation (its members); fields and members without any. The
// data sources here link master and detail the way the table-data client does: the master tells
// its detail of every move of its row, the detail re-selects its rows for the master row's key
// (none without a master row), following a relation makes the detail's table the master's.
// The window is driven by the user's keys and clicks, its files checked byte by byte, and its
// picture grabbed.

#include "browsers/double_browser_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "browsers/detail_source_link.h"
#include "dictionary/core/relation_support.h"
#include "foundation/collect.h"
#include "foundation/one_to_many_descr.h"
#include "gui/help_bar.h"
#include "gui/key_stroke.h"
#include "gui/pane_window.h"
#include "gui/tool_bar.h"
#include "model/data_model.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/message.h"
#include "resources/res_ids.h"
#include "tests/browsers/tf_browser_fixture.h"

namespace browsers_test {
namespace double_browser_window_test {
namespace {

constexpr int32_t kCustomer = 301;
constexpr int32_t kOrderTable = 302;
constexpr int32_t kEmptyTable = 303;  // no fields, no indexes
constexpr int32_t kAmountIndex = 601;
constexpr int32_t kStateIndex = 602;
// The key of no object: some sets read the identifier 0 as "every row".
constexpr int32_t kNoObject = -1;
const char* const kLongDescription =
    "The fields of the entity, one row per column of its table, in the order the table lists them";

// The tables of the chain and how each relates to the next.
enum class tLevel { kEntities, kFields, kIndexes, kMembers };

const char* caption_of(tLevel level) {
  switch (level) {
    case tLevel::kEntities:
      return "ENTITIES";
    case tLevel::kFields:
      return "FIELDS";
    case tLevel::kIndexes:
      return "INDEXES";
    case tLevel::kMembers:
      return "MEMBERS";
  }
  return "";
}

// The relations of a table: (child table, relation-list entry).
std::vector<std::pair<tLevel, std::string>> relations_of(tLevel parent) {
  if (parent == tLevel::kEntities)
    return {{tLevel::kFields, std::string("FIELDS;;;") + kLongDescription}, {tLevel::kIndexes, "INDEXES"}};
  if (parent == tLevel::kIndexes) return {{tLevel::kMembers, "MEMBERS;;;The fields the index orders by"}};
  return {};
}

// A data source of the chain, as master (linked to its detail) or as detail. The detail's rows
// are those of the master row's key (IDENTIFIER); without a master row, or with an empty key,
// none.
class tChainClient : public tDataDictBrowserClient, public tDetailSourceLink {
 public:
  tChainClient(tDataModel* model, tTableDescr* table, tDataModelAgent* agent, tLevel level,
               tChainClient* detail)
      : tDataDictBrowserClient(table, agent), model_(model), level_(level), detail_(detail) {}

  // The master's part.
  void PositionChanged(int32_t record, int32_t field, tBrowser* browser) override {
    tDataDictBrowserClient::PositionChanged(record, field, browser);
    if (!detail_ || record == lastMasterRow_) return;
    tDescriptor* row = record > 0 && IsValidRecord(record) ? GetRecordDescr(record) : nullptr;
    detail_->RefreshForMaster(row);
    lastMasterRow_ = record;
  }
  void FollowRelation(tTableDescr* detail, int32_t record) override {
    if (!detail_) return;
    steps_.push_back({level_, tRef<tTableDescr>(GetDescriptor()), record, detail_->current_});
    level_ = detail_->ChildLevel(detail_->current_);
    SetDescriptor(detail);
    BuildFields();
    detail_->SetParent(level_, 0);
    lastMasterRow_ = 0;
    followed.push_back(record);
  }
  int32_t GoBack() override {
    if (steps_.empty()) return -1;
    const tStep step = steps_.back();
    steps_.pop_back();
    level_ = step.level;
    SetDescriptor(step.table.Get());
    BuildFields();
    detail_->SetParent(level_, step.relation);
    lastMasterRow_ = 0;
    return step.record;
  }
  tString GetTableCaption() override {
    return caption.empty() ? tString(caption_of(level_)) : tString(caption.c_str());
  }

  // The detail's part.
  int32_t GetRelationCount() override { return relationList_.Count(); }
  tCollect* GetRelationList() override { return &relationList_; }
  int32_t GetCurrentRelation() override { return current_; }
  bool CanFollowRelations() override { return canFollow_; }
  bool SelectRelation(int32_t position, tDescriptor* masterRow) override {
    selected.push_back(position);
    if (position < 1 || position > relationList_.Count() || position == current_) return false;
    current_ = position;
    Query(masterRow);
    return true;
  }
  // The columns of the table also when the set shown has no rows, as a live table gives them:
  // some sets without rows have no record to read their structure from.
  void BuildFields() override {
    tDataDictBrowserClient::BuildFields();
    tTableDescr* whole = WholeTable(level_);
    if (GetFieldCount() > 0 || whole == nullptr) return;
    tRef<tTableDescr> shown(GetDescriptor());
    SetDescriptor(whole);
    tDataDictBrowserClient::BuildFields();
    SetDescriptor(shown.Get());
  }
  // A refusing source keeps every row, and says why with refusal (which may be blank).
  bool CanModifyRecord(int32_t record) override {
    return !refusing && tDataDictBrowserClient::CanModifyRecord(record);
  }
  void GetRemoveRefusal(int32_t, tString& text) override { text = refusal.c_str(); }
  void SetMaster(tBrowser* grid, tDalvoBrowserClient* source) override {
    masterGrid = grid;
    masterSource = source;
  }
  tTableDescr* NewDetailDescriptor() override {
    ++freshDescriptors;
    return NewSet(ChildLevel(1), kNoObject);
  }

  void SetParent(tLevel parent, int32_t relation) {
    parent_ = parent;
    relationList_.RemoveAll();
    for (const auto& [child, entry] : relations_of(parent)) relationList_.Add(entry.c_str());
    current_ = relation;
  }
  void MakeDetail(tLevel parent) {
    canFollow_ = true;
    SetParent(parent, 0);
  }
  tLevel ChildLevel(int32_t relation) {
    const auto relations = relations_of(parent_);
    if (relation < 1 || relation > static_cast<int32_t>(relations.size())) return level_;
    return relations[static_cast<size_t>(relation - 1)].first;
  }
  void RefreshForMaster(tDescriptor* masterRow) {
    if (current_ < 1) return;
    Query(masterRow);
    RepositionBrowsers(true);
  }

  tLevel Level() const { return level_; }
  tBrowser* masterGrid = nullptr;
  tDalvoBrowserClient* masterSource = nullptr;
  std::vector<int32_t> selected;  // every SelectRelation position asked for
  std::vector<int32_t> followed;  // every FollowRelation record
  int32_t freshDescriptors = 0;
  bool refusing = false;
  std::string caption;  // in place of the table's own when set
  std::string refusal;

 private:
  struct tStep {
    tLevel level;
    tRef<tTableDescr> table;
    int32_t record;
    int32_t relation;
  };
  tTableDescr* WholeTable(tLevel level) {
    switch (level) {
      case tLevel::kFields:
        return model_->GetFieldsDescr();
      case tLevel::kIndexes:
        return model_->GetIndexesDescr();
      case tLevel::kMembers:
        return model_->GetIndexFieldsDescr();
      case tLevel::kEntities:
        break;
    }
    return nullptr;
  }
  tTableDescr* NewSet(tLevel level, int32_t key) {
    switch (level) {
      case tLevel::kFields:
        return model_->NewEntityFieldsDescr(key);
      case tLevel::kIndexes:
        return model_->NewEntityIndexesDescr(key);
      case tLevel::kMembers:
        return model_->NewIndexFieldsDescr(key);
      case tLevel::kEntities:
        break;
    }
    return nullptr;
  }
  void Query(tDescriptor* masterRow) {
    const std::string key = masterRow ? trimmed_text(field_text(masterRow, "IDENTIFIER")).Str() : "";
    const int32_t id = key.empty() ? kNoObject : std::stoi(key);
    level_ = ChildLevel(current_);
    tRef<tTableDescr> rows(NewSet(level_, id));
    if (rows) SetDescriptor(rows.Get());
  }

  tDataModel* model_;
  tLevel level_;
  tChainClient* detail_;  // not counted: the test holds both
  tLevel parent_ = tLevel::kEntities;
  tStringList relationList_;
  int32_t current_ = 0;
  bool canFollow_ = false;
  int32_t lastMasterRow_ = 0;
  std::vector<tStep> steps_;
};

class DoubleBrowserTest : public TFBrowserTest {
 protected:
  void SetUp() override {
    TFBrowserTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {3001, "CUSTOMER_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kCustomer, 2, {3002, "CUST_NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kVarchar});
    AddEntity(kOrderTable, "SALE");
    AddField(kOrderTable, 1, {3011, "SALE_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddField(kOrderTable, 2,
             {3012, "SALE_AMOUNT", "DECIMAL(,)", 10, 2, false, true, false, "", kDecimalType});
    AddField(kOrderTable, 3, {3013, "SALE_STATE", "CHAR(*)", 10, 0, false, true, false, "", kCharType});
    AddIndex(kOrderTable, kAmountIndex, 0, "SALE_BY_AMOUNT", "", false, {{3012, false}});
    AddIndex(kOrderTable, kStateIndex, 0, "SALE_BY_STATE", "", false, {{3013, false}, {3011, true}});
    AddEntity(kEmptyTable, "NOTHING");
  }
  void TearDown() override {
    CloseDouble();
    TFBrowserTest::TearDown();
  }

  // The window as the agent opens it for a table's physical data: the two linked sources, the
  // detail given its first relation without a master row, the window made, its layout loaded,
  // shown.
  tDalvoDoubleBrowserView* OpenDouble(const std::string& layoutFile, bool withDetail = true) {
    CloseDouble();
    if (withDetail) {
      detail = Load(new tChainClient(model.Get(), model->NewEntityFieldsDescr(0), agent.Get(),
                                     tLevel::kFields, nullptr));
      detail->MakeDetail(tLevel::kEntities);
      detail->SelectRelation(1, nullptr);
      detail->BuildFields();
    }
    master = Load(new tChainClient(model.Get(), model->GetEntitiesDescr(), agent.Get(), tLevel::kEntities,
                                   withDetail ? detail.Get() : nullptr));
    shown = new tDalvoDoubleBrowserView("Physical Data", master.Get(), agent.Get(),
                                        withDetail ? detail.Get() : nullptr, 0, false, 0);
    shown->AddRef();
    loaded = shown->LoadLayout(layoutFile.c_str(), false);
    // As the agent does for a window without a layout.
    if (!loaded) shown->ShowAllFields();
    shown->Show();
    pump();
    return shown;
  }
  void CloseDouble() {
    if (!shown) return;
    shown->Kill();
    shown->Release();
    shown = nullptr;
    pump();
  }
  tDalvoCompositDoubleBrowser* Double() { return shown->GetDouble(); }
  tDalvoTableBrowser* MasterGrid() { return Double()->GetMasterGrid(); }
  tDalvoTableBrowser* DetailGrid() { return Double()->GetDetailGrid(); }
  void FocusMaster() {
    shown->BringToTop();
    SetActiveWindow(shown->GetHandle());
    MasterGrid()->SetFocus();
    pump();
  }
  // The master row of the entity of that name, the focus on the master grid.
  void MasterTo(const char* name) {
    FocusMaster();
    for (int32_t record : Records(master.Get()))
      if (Cell(master.Get(), record, "NAME") == name) {
        MasterGrid()->GoToRecord(record);
        pump();
        return;
      }
    ADD_FAILURE() << "no master row " << name;
  }
  // A click on the detail tab, as the user gives it.
  void ClickDetailTab(int32_t position) {
    tDoubleBrowserTabControl* tabs = Double()->GetDetailTabs();
    click(tabs->GetHandle(), centre(tabs->GetTabArea(position)));
  }
  // The NAME of every row the detail grid's source shows.
  std::vector<std::string> DetailNames() { return ColumnTexts(detail.Get(), "NAME"); }
  std::vector<std::string> MasterNames() { return ColumnTexts(master.Get(), "NAME"); }
  static std::vector<std::string> TabTexts(tTabControl* tabs) {
    std::vector<std::string> texts;
    for (int32_t position = 0; position < tabs->GetTabCount(); ++position)
      texts.emplace_back(tabs->GetTabText(position).Str());
    return texts;
  }
  // The text the detail tab's tooltip asks for, as the tab control's tooltip asks.
  std::string TabTip(int32_t position) {
    tDoubleBrowserTabControl* tabs = Double()->GetDetailTabs();
    NMTTDISPINFOA request{};
    request.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(tabs->GetHandle(), TCM_GETTOOLTIPS, 0, 0));
    request.hdr.idFrom = static_cast<UINT_PTR>(position);
    request.hdr.code = TTN_NEEDTEXTA;
    request.lpszText = nullptr;
    SendMessageA(tabs->GetHandle(), WM_NOTIFY, static_cast<WPARAM>(position),
                 reinterpret_cast<LPARAM>(&request));
    return request.lpszText == request.szText ? std::string(request.szText) : std::string("<none>");
  }
  bool Enabled(bool (tDalvoCompositDoubleBrowser::*handler)(tClassX*, int32_t)) {
    return shown->GetToolBar()->IsButtonEnabledFor(make_handler(handler), 0);
  }
  std::vector<int32_t> BarImages() {
    std::vector<int32_t> images;
    tToolBar* bar = shown->GetToolBar();
    for (int32_t index = 0; index < bar->GetButtonCount(); ++index) {
      TBBUTTON button{};
      SendMessageA(bar->GetHandle(), TB_GETBUTTON, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&button));
      images.push_back((button.fsStyle & TBSTYLE_SEP) ? -1 : button.iBitmap);
    }
    return images;
  }
  std::string SettingsFile(const char* caption) {
    return std::string(tString(model->GetFolder()).Str()) + "/" + caption + ".sbr";
  }

  tRef<tChainClient> master;
  tRef<tChainClient> detail;
  tDalvoDoubleBrowserView* shown = nullptr;
  bool loaded = false;
};

// The window as it opens: one master tab named after the master table, one detail tab per
// relation (the text before ";;;", capitalised), each tab's tooltip the text after it (the whole
// entry without one, cut to 79 characters), the tool bar of the table with the two relation
// buttons; the detail source told its model, master grid and master source.
TEST_F(DoubleBrowserTest, TabsToolBarAndTheDetailsMaster) {
  OpenDouble(Layout("tabs.brw"));
  EXPECT_EQ(TabTexts(Double()->GetMasterTabs()), (std::vector<std::string>{"Entities"}));
  EXPECT_EQ(TabTexts(Double()->GetDetailTabs()), (std::vector<std::string>{"Fields", "Indexes"}));
  const std::vector<std::pair<int32_t, std::string>> tips = {
      {0, std::string(kLongDescription).substr(0, 79)},
      {1, "INDEXES"},
      {2, ""},
  };
  for (const auto& [tab, text] : tips) EXPECT_EQ(TabTip(tab), text) << "tab " << tab;
  EXPECT_EQ(BarImages(), (std::vector<int32_t>{0, 1, 2, 3, -1, 4, -1, 5, 6, 7, -1, 8, -1, 14, 15, -1, 20}));
  EXPECT_TRUE(Enabled(&tDalvoCompositDoubleBrowser::OnGoToChildren));
  EXPECT_FALSE(Enabled(&tDalvoCompositDoubleBrowser::OnReturnToParent));
  EXPECT_EQ(detail->masterGrid, MasterGrid());
  EXPECT_EQ(detail->masterSource, master.Get());
  EXPECT_EQ(detail->GetModel(), model.Get());
  EXPECT_TRUE(Double()->IsDetailShown());
  EXPECT_FALSE(loaded) << "no layout file yet";

  // Without a detail source: the master alone, no relation buttons, the divider locked.
  OpenDouble(Layout("alone.brw"), false);
  EXPECT_EQ(Double()->GetDetailGrid(), nullptr);
  EXPECT_EQ(BarImages(), (std::vector<int32_t>{0, 1, 2, 3, -1, 4, -1, 5, 6, 7, -1, 8, -1, 20}));
  EXPECT_TRUE(Double()->GetDoublePane()->locked);
  EXPECT_EQ(Double()->GetDoublePane()->GetSplitPosition(), 0);
  const tRect masterArea = Double()->GetMasterWindow()->GetLocalArea();
  EXPECT_GT(masterArea.height, Double()->GetDoublePane()->GetLocalArea().height - 20)
      << "the master takes it all";
}

// Each move of the master row refills the detail with that row's children, on whichever tab is
// chosen; choosing a tab selects its relation for the current master row; a master row without
// children shows none.
TEST_F(DoubleBrowserTest, MovingTheMasterRefillsTheDetail) {
  OpenDouble(Layout("moves.brw"));
  struct tStepCase {
    const char* masterRow;
    int32_t tab;  // -1: the tab stays
    std::vector<std::string> detailRows;
  };
  const std::vector<tStepCase> steps = {
      {"CUSTOMER", -1, {"CUSTOMER_ID", "CUST_NAME"}},
      {"SALE", -1, {"SALE_ID", "SALE_AMOUNT", "SALE_STATE"}},
      {"NOTHING", -1, {}},
      {"SALE", 1, {"SALE_BY_AMOUNT", "SALE_BY_STATE"}},
      {"CUSTOMER", -1, {}},
      {"SALE", -1, {"SALE_BY_AMOUNT", "SALE_BY_STATE"}},
      {"SALE", 0, {"SALE_ID", "SALE_AMOUNT", "SALE_STATE"}},
  };
  for (const tStepCase& step : steps) {
    MasterTo(step.masterRow);
    if (step.tab >= 0) ClickDetailTab(step.tab);
    SCOPED_TRACE(std::string(step.masterRow) + " tab " + std::to_string(step.tab));
    EXPECT_EQ(DetailNames(), step.detailRows);
    EXPECT_EQ(static_cast<int32_t>(Records(detail.Get()).size()),
              static_cast<int32_t>(step.detailRows.size()));
    // The grid shows what its source holds: a row per child, none left of the last master row.
    int32_t shownRows = 0;
    for (int32_t row = 1; row <= DetailGrid()->GetRowCount(); ++row)
      if (DetailGrid()->GetRowRecord(row) > 0) ++shownRows;
    EXPECT_EQ(shownRows, static_cast<int32_t>(step.detailRows.size()));
  }
  // A click on the tab already shown selects nothing again.
  const size_t asked = detail->selected.size();
  ClickDetailTab(0);
  EXPECT_EQ(detail->selected.size(), asked);
}

// Ctrl+D makes the detail table the master (its rows those of the master row), Ctrl+U goes back
// to the row and the tab the step was taken from; drilling into a table without relations
// closes the detail half (height 0, divider locked) and the way back opens it at its height.
TEST_F(DoubleBrowserTest, DrillsToTheChildrenAndBack) {
  OpenDouble(Layout("drill.brw"));
  Double()->GetDoublePane()->SetSplitPosition(150, true, tDalvoCompositDoubleBrowser::kSplitMode);
  MasterTo("SALE");
  ClickDetailTab(1);
  FocusMaster();
  press_key('D', false, true);
  EXPECT_EQ(Double()->GetDepth(), 1);
  EXPECT_EQ(TabTexts(Double()->GetMasterTabs()), (std::vector<std::string>{"INDEXES"}));
  EXPECT_EQ(MasterNames(), (std::vector<std::string>{"SALE_BY_AMOUNT", "SALE_BY_STATE"}));
  EXPECT_EQ(TabTexts(Double()->GetDetailTabs()), (std::vector<std::string>{"Members"}));
  EXPECT_EQ(detail->freshDescriptors, 1);
  EXPECT_GT(detail->GetFieldCount(), 0);
  EXPECT_EQ(DetailGrid()->GetColumnCount(), detail->GetFieldCount()) << "a table without settings shows all";
  EXPECT_EQ(ColumnTexts(detail.Get(), "I_FIELD").size(), 1u) << "the first index's member";
  EXPECT_TRUE(Enabled(&tDalvoCompositDoubleBrowser::OnReturnToParent));
  // Kept for a person to look at: the indexes as master, their members below.
  EXPECT_FALSE(grab(shown->GetHandle(), "double_browser_drilled").isNull());

  // The second index's members follow the master's move.
  FocusMaster();
  press_key(VK_DOWN);
  EXPECT_EQ(ColumnTexts(detail.Get(), "I_FIELD").size(), 2u);

  // Into the members: no relations, the detail half closes.
  press_key('D', false, true);
  EXPECT_EQ(Double()->GetDepth(), 2);
  EXPECT_FALSE(Double()->IsDetailShown());
  EXPECT_EQ(Double()->GetDoublePane()->GetSplitPosition(), 0);
  EXPECT_TRUE(Double()->GetDoublePane()->locked);
  EXPECT_EQ(Double()->GetSavedSplit(), 150);
  EXPECT_EQ(Double()->GetDetailTabs()->GetTabCount(), 0);
  EXPECT_FALSE(Enabled(&tDalvoCompositDoubleBrowser::OnGoToChildren));
  EXPECT_EQ(static_cast<int32_t>(Records(master.Get()).size()), 2) << "the members of SALE_BY_STATE";
  press_key('D', false, true);
  EXPECT_EQ(Double()->GetDepth(), 2) << "nothing to drill into";

  FocusMaster();
  press_key('U', false, true);
  EXPECT_EQ(Double()->GetDepth(), 1);
  EXPECT_TRUE(Double()->IsDetailShown());
  EXPECT_FALSE(Double()->GetDoublePane()->locked);
  EXPECT_EQ(Double()->GetDoublePane()->GetSplitPosition(), 150);
  EXPECT_EQ(TabTexts(Double()->GetDetailTabs()), (std::vector<std::string>{"Members"}));
  EXPECT_EQ(Cell(master.Get(), MasterGrid()->GetCurrentRecord(), "NAME"), "SALE_BY_STATE");

  FocusMaster();
  press_key('U', false, true);
  EXPECT_EQ(Double()->GetDepth(), 0);
  EXPECT_EQ(Cell(master.Get(), MasterGrid()->GetCurrentRecord(), "NAME"), "SALE");
  EXPECT_EQ(Double()->GetDetailTabs()->GetCurrentTab(), 1) << "the tab the first step was taken from";
  EXPECT_EQ(DetailNames(), (std::vector<std::string>{"SALE_BY_AMOUNT", "SALE_BY_STATE"}));
  EXPECT_FALSE(Enabled(&tDalvoCompositDoubleBrowser::OnReturnToParent));
  press_key('U', false, true);
  EXPECT_EQ(Double()->GetDepth(), 0) << "nothing to return to";
  EXPECT_EQ(master->followed.size(), 2u);
}

// A master without rows has no key to hand on: the detail shows no rows (never those of an
// earlier master row), and drilling on shows none either.
TEST_F(DoubleBrowserTest, AnEmptyMasterShowsNoDetailRows) {
  OpenDouble(Layout("empty.brw"));
  MasterTo("SALE");
  ClickDetailTab(1);
  MasterTo("NOTHING");
  EXPECT_TRUE(DetailNames().empty());
  // Into the indexes of an entity that has none: the master is empty; so is its detail.
  FocusMaster();
  press_key('D', false, true);
  ASSERT_EQ(Double()->GetDepth(), 1);
  EXPECT_EQ(static_cast<int32_t>(Records(master.Get()).size()), 0);
  EXPECT_EQ(static_cast<int32_t>(Records(detail.Get()).size()), 0);
  // A relation chosen on an empty master is selected without a master row.
  EXPECT_EQ(detail->selected.back(), 1);
  EXPECT_EQ(DetailGrid()->GetRowRecord(1), -1);
}

// While a cell editor is open, Ctrl+D does nothing.
TEST_F(DoubleBrowserTest, NoStepWhileEditing) {
  OpenDouble(Layout("edit.brw"));
  MasterTo("SALE");
  const int32_t record = MasterGrid()->GetCurrentRecord();
  int32_t editable = 0;
  for (int32_t field = 1; field <= master->GetFieldCount() && editable == 0; ++field)
    if (!MasterGrid()->IsFieldHidden(field) && master->CanEditCell(record, field)) editable = field;
  ASSERT_GT(editable, 0);
  ASSERT_TRUE(OpenEditor(MasterGrid(), record, editable));
  Double()->OnKeyDown(tKeyStroke::FromCode(tDalvoCompositDoubleBrowser::kCtrlD), nullptr);
  EXPECT_EQ(Double()->GetDepth(), 0);
  EXPECT_TRUE(master->followed.empty());
}

// Delete (F8) in the detail grid asks the detail's source: a source that refuses keeps the row
// and shows its reason, unless the reason is blank.
TEST_F(DoubleBrowserTest, ARefusedDeleteShowsTheReason) {
  struct tRefusalCase {
    const char* refusal;
    std::vector<std::string> shown;
  };
  const std::vector<tRefusalCase> cases = {
      {"The row is used by another table", {"The row is used by another table"}},
      {"   ", {}},
  };
  OpenDouble(Layout("refuse.brw"));
  for (const tRefusalCase& refusal : cases) {
    SCOPED_TRACE(refusal.refusal);
    MasterTo("SALE");
    detail->refusing = true;
    detail->refusal = refusal.refusal;
    view->boxes.clear();
    shown->BringToTop();
    DetailGrid()->SetFocus();
    pump();
    ASSERT_EQ(Double()->GetActiveBrowser(), DetailGrid());
    press_key(0x77);  // F8
    EXPECT_EQ(Asked(), refusal.shown);
    EXPECT_EQ(DetailNames(), (std::vector<std::string>{"SALE_ID", "SALE_AMOUNT", "SALE_STATE"}));
  }
}

// The layout file: written on close at depth 0 and read back (columns, split); not written
// while drilled down, when the master's table settings go to its ".sbr" instead; refused whole
// when its version is not "1.34" or its record has another shape under the same header (a
// table-and-form record), the window then placed at three quarters of the screen.
TEST_F(DoubleBrowserTest, LayoutAndGridSettingsFiles) {
  const std::string file = Layout("shop.brw");
  OpenDouble(file);
  Double()->GetDoublePane()->SetSplitPosition(120, true, tDalvoCompositDoubleBrowser::kSplitMode);
  ASSERT_GE(MasterGrid()->GetColumnCount(), 2);
  const int32_t hidden = MasterGrid()->GetColumn(2)->field;
  MasterGrid()->HideField(hidden);
  CloseDouble();
  ASSERT_TRUE(std::filesystem::exists(file));
  OpenDouble(file);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Double()->GetDoublePane()->GetSplitPosition(), 120);
  EXPECT_TRUE(MasterGrid()->IsFieldHidden(hidden));

  // Two steps down, then closed: the layout file stays as it was; the settings of the table
  // shown as master are written.
  MasterTo("SALE");
  ClickDetailTab(1);
  FocusMaster();
  press_key('D', false, true);
  press_key(VK_DOWN);
  press_key('D', false, true);
  ASSERT_EQ(Double()->GetDepth(), 2);
  const std::string before = ReadBytes(file);
  std::filesystem::remove(SettingsFile("MEMBERS"));
  CloseDouble();
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(std::filesystem::exists(SettingsFile("MEMBERS")));
  EXPECT_TRUE(std::filesystem::exists(SettingsFile("INDEXES")));
  // The .sbr holds the bare grid block.
  const std::string settings = ReadBytes(SettingsFile("MEMBERS"));
  ASSERT_GE(settings.size(), 2u);
  EXPECT_NE(settings.substr(2, 12), "Dalvo Editor");

  const std::string good = ReadBytes(file);
  struct tRefusedCase {
    const char* name;
    tTypedBytes bytes;
  };
  tTypedBytes older = layout_head("1.33");
  older.Raw(good.data() + layout_head("1.34").Bytes().size(),
            good.size() - layout_head("1.34").Bytes().size());
  const std::vector<tRefusedCase> refused = {
      {"version 1.33", older},
      {"a table-and-form record",
       tf_layout("1.34", {{"NAME"}}, "NAME", {"NAME"}, tRect{10, 10, 400, 300}, 50, "")},
      {"cut short", tTypedBytes().Raw(good.data(), good.size() - 3)},
      {"foreign header", layout_head("1.34", "Dalvo Inspector")},
  };
  const int32_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
  for (const tRefusedCase& refusal : refused) {
    SCOPED_TRACE(refusal.name);
    const std::string path = WriteLayout(std::string(refusal.name) + ".brw", refusal.bytes);
    OpenDouble(path);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(MasterGrid()->IsFieldHidden(hidden));
    const tRect outer = shown->GetWindowArea();
    const tRect parent = layout_parent_area(shown);
    EXPECT_EQ(outer.width, std::min(screenWidth * 3 / 4, parent.width));
    EXPECT_GT(Double()->GetDoublePane()->GetSplitPosition(), 0) << "the detail pane is open";
  }
}

// A table's settings file lies in the model folder under the table's caption made a safe file
// name: a caption from the database never reaches another folder.
TEST_F(DoubleBrowserTest, SettingsFileNamesStayInTheModelFolder) {
  OpenDouble(Layout("names.brw"));
  const std::filesystem::path folder = std::filesystem::path(tString(model->GetFolder()).Str());
  for (const char* caption : {"ORDERS", "../../escape", "a/b\\c", "..", ""}) {
    SCOPED_TRACE(caption);
    master->caption = caption;
    std::string name = Double()->GridSettingsFile(master.Get()).Str();
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path file(name);
    EXPECT_EQ(file.parent_path(), folder);
    EXPECT_EQ(file.extension(), ".sbr");
    EXPECT_NE(file.stem(), "..");
    EXPECT_FALSE(file.stem().empty());
    ASSERT_TRUE(Double()->SaveGridSettings(master.Get(), MasterGrid()));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(Double()->LoadGridSettings(master.Get(), MasterGrid()));
  }
  master->caption.clear();
}

// The window as a user sees it: the master grid above, its tab named after the table; the
// detail grid below with its relation tabs; both grids with rows.
TEST_F(DoubleBrowserTest, MasterDetailOnScreen) {
  OpenDouble(Layout("screen.brw"));
  MasterTo("SALE");
  const QImage picture = grab(shown->GetHandle(), "double_browser");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), shown->GetWindowArea().width);
  auto inPicture = [&](tWindow* child) {
    const tRect inner = child->GetWindowArea();
    POINT origin{0, 0};
    ClientToScreen(shown->GetHandle(), &origin);
    const tRect outer = shown->GetWindowArea();
    return QRect(inner.x - outer.x, inner.y - outer.y, inner.width, inner.height);
  };
  const QRect masterGrid = inPicture(MasterGrid());
  const QRect detailGrid = inPicture(DetailGrid());
  EXPECT_LT(masterGrid.bottom(), detailGrid.top()) << "the master above the detail";
  EXPECT_GT(detailGrid.height(), 60);
  EXPECT_GE(count_text_lines(picture, masterGrid), 4) << "titles and three entity rows";
  EXPECT_GE(count_text_lines(picture, detailGrid), 4) << "titles and three field rows";
  const QRect detailTabs = inPicture(Double()->GetDetailTabs());
  const QRect tabStrip(detailTabs.left(), detailTabs.top(), detailTabs.width(),
                       detailGrid.top() - detailTabs.top());
  EXPECT_GT(count_dark(picture, tabStrip), 20) << "the relation tabs' texts";
  EXPECT_GT(count_dark(picture, inPicture(shown->GetToolBar()), 140), 30) << "no tool buttons drawn";
}

}  // namespace
}  // namespace double_browser_window_test
}  // namespace browsers_test
