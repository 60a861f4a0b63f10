// The Components dialog and the Select Tables and Queries dialog over a MYSQL 5 model with two
// entities and a view: what the lists show, what each control writes into the Delphi tables, the
// field order written back, the dialogs opened from the buttons, and grabs of both dialogs.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "delphi/component_rules.h"
#include "delphi/dialog/delphi_components_dialog.h"
#include "delphi/dialog/delphi_modules_dialog.h"
#include "delphi/dialog/select_components_dialog.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "platform/win32/test_seam.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/recording_main_view.h"

namespace delphi_test {
namespace components_dialog_test {
namespace {

using model_dialogs_test::click;
using model_dialogs_test::double_click_line;
using model_dialogs_test::drawn_share;
using model_dialogs_test::grab_dialog;
using model_dialogs_test::is_checked;
using model_dialogs_test::is_enabled;
using model_dialogs_test::layout_problems;
using model_dialogs_test::lines_of;
using model_dialogs_test::pump;
using model_dialogs_test::select_line;

class ComponentsDialogTest : public tDelphiTest {
 protected:
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    use_offscreen_platform();
    static const bool started = [] {
      tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
      return true;
    }();
    (void)started;
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
    model->PutSetting("D_N_TABLE", "tbl%s");
    model->PutSetting("D_N_QUERY", "qry%s");
    model->PutSetting("D_C_TABLE", "TTable");
    model->PutSetting("D_C_QUERY", "TQuery");
    modules.Reset(new tDelphiModulesDescr(model.Get()));
  }
  void TearDown() override {
    for (tDialog* dialog : {static_cast<tDialog*>(components.Get()), static_cast<tDialog*>(select.Get())})
      if (dialog != nullptr && !dialog->IsDead()) dialog->Kill();
    components.Reset(nullptr);
    select.Reset(nullptr);
    modules.Reset(nullptr);
    pump();
    view.reset();
    tDelphiTest::TearDown();
  }

  // ORDERS and CUSTOMER (made in that order, so that the by-name order differs) and a view
  // of CUSTOMER's NAME.
  void AddShopModel() {
    AddEntity(orders, "ORDERS");
    AddField(orders, 1, {1001, "ORD_ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(orders, 2, {1002, "CUST_ID", "INT", 0, 0, false, true, false, "", 92208});
    AddField(orders, 3, {1003, "TOTAL", "INT", 0, 0, false, true, false, "", 92208});
    AddEntity(customer, "CUSTOMER");
    AddField(customer, 1, {1011, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(customer, 2, {1012, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    viewId = AddView("V_NAMES", customer, {1012});
  }

  tSelectComponentsDialog& OpenSelect(int32_t moduleId) {
    select.Reset(new tSelectComponentsDialog(nullptr, modules.Get(), model.Get(), moduleId));
    select->Show();
    pump();
    return *select;
  }
  tDelphiComponentsDialog& OpenComponents(int32_t moduleId) {
    components.Reset(new tDelphiComponentsDialog(nullptr, modules.Get(), model.Get(), moduleId));
    components->Show();
    pump();
    return *components;
  }

  // An entry as the Select Tables and Queries dialog adds it: with a field entry for every field.
  int32_t Add(int32_t moduleId, int32_t objectId, bool isView) {
    tString name;
    const int32_t entryId =
        add_delphi_entry(model.Get(), moduleId, {objectId, isView ? 1 : 0, tString()}, name);
    EXPECT_GT(entryId, 0) << objectId;
    return entryId;
  }
  std::string EntryText(int32_t entryId, const char* field) {
    tRef<tDelphiTableDescr> entry(delphi_entry_by_id(model.Get(), entryId));
    if (!entry) return "<missing>";
    return tString(tString(object_text(entry.Get(), field)).Trim()).Str();
  }
  // A field of the entry as the master data set dialog writes it.
  void PutEntry(int32_t entryId, const char* field, const std::string& value) {
    tRef<tDelphiTableDescr> entry(delphi_entry_by_id(model.Get(), entryId));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->PutField(value.c_str(), entry->FindText(field))) << field;
    entry->Flush();
  }
  void PutFieldEntry(int32_t fieldId, const char* field, const std::string& value) {
    tRef<tDelphiFieldsDescr> all(new tDelphiFieldsDescr(model.Get(), 0));
    bool found = false;
    const int32_t record = all->SeekNumberEx(fieldId, found);
    ASSERT_TRUE(found);
    tRef<tDescriptor> row(all->GetItem(record));
    ASSERT_TRUE(row->PutField(value.c_str(), row->FindText(field))) << field;
    row->Flush();
  }
  // The module's entry names in the order of its index (by name).
  std::vector<std::string> EntryNames(int32_t moduleId) {
    std::vector<std::string> names;
    for (const tDelphiListItem& item : delphi_module_entries(model.Get(), moduleId))
      names.push_back(item.text.Str());
    return names;
  }
  std::vector<int32_t> Numbers(const std::vector<int32_t>& fieldIds) {
    std::vector<int32_t> numbers;
    for (int32_t id : fieldIds) {
      tRef<tDelphiFieldsDescr> all(new tDelphiFieldsDescr(model.Get(), 0));
      bool found = false;
      const int32_t record = all->SeekNumberEx(id, found);
      tRef<tDelphiFieldDescr> field(found ? static_cast<tDelphiFieldDescr*>(all->GetItem(record)) : nullptr);
      numbers.push_back(field ? field->GetNumber() : -1);
    }
    return numbers;
  }
  static std::vector<std::string> Captions(const tModalScripts& scripts) {
    std::vector<std::string> captions;
    for (const tModalRun& run : scripts.Runs()) captions.push_back(run.caption);
    return captions;
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tDelphiModulesDescr> modules;
  tRef<tSelectComponentsDialog> select;
  tRef<tDelphiComponentsDialog> components;
  const int32_t orders = 101;  // entity identifiers
  const int32_t customer = 102;
  int32_t viewId = 0;
};

// ---------------------------------------------------------------------------------------------
// The rules

TEST_F(ComponentsDialogTest, AvailableItemsAreEntitiesThenViewsByNameAndTheSharedTagsStay) {
  AddShopModel();
  AddView("A_VIEW", orders, {1001});
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  entities->SelectTag("");
  const std::string entityTag = entities->TagName().Str();
  const std::string viewTag = tString(model->GetLogViewsDescr()->TagName()).Str();

  std::vector<std::string> shown;
  std::vector<int32_t> kinds;
  for (const tDelphiAvailableItem& item : delphi_available_items(model.Get())) {
    shown.push_back(item.text.Str());
    kinds.push_back(item.kind);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"CUSTOMER", "ORDERS", "(V) A_VIEW", "(V) V_NAMES"}));
  EXPECT_EQ(kinds, (std::vector<int32_t>{0, 0, 1, 1}));
  EXPECT_EQ(std::string(entities->TagName().Str()), entityTag);
  EXPECT_EQ(std::string(tString(model->GetLogViewsDescr()->TagName()).Str()), viewTag);
}

TEST_F(ComponentsDialogTest, SwitchingTheKindRenamesAfterThePatternAndWritesOnlyRealChanges) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t table = Add(shop, orders, false);
  // Another entry already holds the name the switch would give.
  PutEntry(Add(shop, viewId, true), "NAME", "qryORDERS");
  const int32_t query = Add(shop, viewId, true);

  struct tCase {
    const char* what;
    int32_t entryId;
    int32_t kind;
    bool switched;
    std::string name, cObject, queryFlag;
  };
  const std::vector<tCase> cases = {
      {"table to query, made unique", table, 1, true, "qryORDERS0", "TQuery", "T"},
      {"query again: nothing", table, 1, false, "qryORDERS0", "TQuery", "T"},
      {"back to table", table, 0, true, "tblORDERS", "TTable", "F"},
      {"a query entry never switches", query, 0, false, "qryV_NAMES", "TQuery", "F"},
  };
  for (const tCase& c : cases) {
    tString newName;
    EXPECT_EQ(switch_delphi_entry_kind(model.Get(), c.entryId, c.kind, newName), c.switched) << c.what;
    EXPECT_EQ(std::string(newName.Str()), c.name) << c.what;
    EXPECT_EQ(EntryText(c.entryId, "NAME"), c.name) << c.what;
    EXPECT_EQ(EntryText(c.entryId, "C_OBJECT"), c.cObject) << c.what;
    EXPECT_EQ(EntryText(c.entryId, "QUERY"), c.queryFlag) << c.what;
  }
  // An entity that is gone: only QUERY is written.
  const int32_t orphan = Add(shop, customer, false);
  PutEntry(orphan, "I_ENTITY", "999");
  tString name;
  EXPECT_TRUE(switch_delphi_entry_kind(model.Get(), orphan, 1, name));
  EXPECT_EQ(EntryText(orphan, "NAME"), "tblCUSTOMER");
  EXPECT_EQ(EntryText(orphan, "C_OBJECT"), "TTable");
  EXPECT_EQ(EntryText(orphan, "QUERY"), "T");
}

TEST_F(ComponentsDialogTest, AFieldListShowsLookupsByTheirEntryUntilThatEntryIsGone) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t ordersEntry = Add(shop, orders, false);
  const int32_t customers = Add(shop, customer, false);
  const std::vector<int32_t> customerFields = EntryFields(customers);
  ASSERT_EQ(customerFields.size(), 2u);
  int32_t lookupId = 0;
  // The lookup field as the lookups dialog appends it: a name of its own, looking up NAME.
  {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), ordersEntry));
    const int32_t record = fields->Append();
    ASSERT_GT(record, 0);
    tRef<tDelphiFieldDescr> lookup(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
    ASSERT_TRUE(lookup->PutField("CustName", lookup->FindText("NAME")));
    ASSERT_TRUE(lookup->PutFieldLong(customerFields[1], lookup->FindText("I_LOOKUP")));
    lookup->Flush();
    lookupId = lookup->GetIdentifier();
  }
  const auto texts = [&] {
    std::vector<std::string> shown;
    for (const tDelphiListItem& item : delphi_entry_field_items(model.Get(), ordersEntry))
      shown.push_back(item.text.Str());
    return shown;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"ORD_ID", "CUST_ID", "TOTAL", "tblCUSTOMER.CustName"}));

  // A link to a field entry that is gone (as a file written before the cascade holds it): the
  // field shows its own name. Deleting the looked-up entry takes the lookup field with it.
  PutFieldEntry(lookupId, "I_LOOKUP", "99999");
  EXPECT_EQ(texts().back(), "CustName");
  PutFieldEntry(lookupId, "I_LOOKUP", std::to_string(customerFields[1]));
  ASSERT_TRUE(remove_delphi_entry(model.Get(), customers));
  EXPECT_EQ(texts(), (std::vector<std::string>{"ORD_ID", "CUST_ID", "TOTAL"}));
}

TEST_F(ComponentsDialogTest, MovingAListIdFollowsTheListBoxAndIgnoresPositionsOutside) {
  struct tCase {
    int32_t from, to;
    std::vector<int32_t> after;
  };
  const std::vector<tCase> cases = {
      {1, 3, {20, 30, 10}}, {3, 1, {30, 10, 20}}, {2, 2, {10, 20, 30}},
      {0, 2, {10, 20, 30}}, {2, 4, {10, 20, 30}},
  };
  for (const tCase& c : cases) {
    tNumList ids(false);
    for (int32_t id : {10, 20, 30}) ids.Push(id);
    move_list_id(ids, c.from, c.to);
    std::vector<int32_t> after;
    for (int32_t index = 0; index < ids.Count(); ++index)
      after.push_back(static_cast<int32_t>(ids.Get(index)));
    EXPECT_EQ(after, c.after) << c.from << " -> " << c.to;
  }
}

// ---------------------------------------------------------------------------------------------
// Select Tables and Queries

TEST_F(ComponentsDialogTest, SelectWithoutEntitiesOrViewsDisablesAdding) {
  const int32_t shop = AddModule(Shop());
  OpenSelect(shop);
  EXPECT_TRUE(lines_of(select->GetAvailableList()).empty());
  for (tWindow* button :
       {static_cast<tWindow*>(select->GetAddButton()), static_cast<tWindow*>(select->GetAddAllButton()),
        static_cast<tWindow*>(select->GetRemoveButton()), static_cast<tWindow*>(select->GetRemoveAllButton()),
        static_cast<tWindow*>(select->GetPropertiesButton())})
    EXPECT_FALSE(is_enabled(button));
}

TEST_F(ComponentsDialogTest, SelectOpenedForAModuleThatIsGoneSelectsTheFirstByName) {
  AddShopModel();
  const int32_t zeta = AddModule({"dmZeta", "UZeta", "dmZetaBase", "UZetaBase", 0});
  const int32_t alpha = AddModule({"dmAlpha", "UAlpha", "dmAlphaBase", "UAlphaBase", 0});
  Add(alpha, customer, false);
  OpenSelect(9999);
  EXPECT_EQ(lines_of(select->GetModuleBox()), (std::vector<std::string>{"dmAlpha", "dmZeta"}));
  EXPECT_EQ(select->GetModuleIds().Get(0), alpha);
  EXPECT_EQ(select->GetModuleIds().Get(1), zeta);
  EXPECT_EQ(select->SelectedModuleId(), alpha);
  EXPECT_EQ(lines_of(select->GetSelectedList()), std::vector<std::string>{"tblCUSTOMER"});
  EXPECT_EQ(lines_of(select->GetAvailableList()),
            (std::vector<std::string>{"CUSTOMER", "ORDERS", "(V) V_NAMES"}));
  EXPECT_EQ(select->GetAvailableList()->GetSelection(), 1);

  // Another module shows its own entries.
  select_line(select->GetModuleBox(), 2);
  EXPECT_TRUE(lines_of(select->GetSelectedList()).empty());
  EXPECT_FALSE(is_enabled(select->GetRemoveAllButton()));
}

TEST_F(ComponentsDialogTest, AddingMakesEntriesWithAllFieldsEvenTwiceAndAViewAsAQuery) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  OpenSelect(shop);
  click(select->GetAddButton());  // CUSTOMER
  EXPECT_EQ(select->GetAvailableList()->GetSelection(), 2);
  select_line(select->GetAvailableList(), 1);
  double_click_line(select->GetAvailableList(), 1);  // CUSTOMER again
  select_line(select->GetAvailableList(), 3);
  click(select->GetAddButton());  // the view, the last item: it stays selected
  EXPECT_EQ(select->GetAvailableList()->GetSelection(), 3);

  EXPECT_EQ(lines_of(select->GetSelectedList()),
            (std::vector<std::string>{"tblCUSTOMER", "tblCUSTOMER0", "qryV_NAMES"}));
  EXPECT_EQ(select->GetSelectedList()->GetSelection(), 3);
  EXPECT_EQ(EntryNames(shop), (std::vector<std::string>{"qryV_NAMES", "tblCUSTOMER", "tblCUSTOMER0"}));
  const tNumList& ids = select->GetEntryIds();
  ASSERT_EQ(ids.Count(), 3);
  struct tExpect {
    int32_t index;
    std::string type, allFields, cObject;
    size_t fields;
  };
  for (const tExpect& e : std::vector<tExpect>{
           {0, "0", "T", "TTable", 2}, {1, "0", "T", "TTable", 2}, {2, "1", "T", "TQuery", 1}}) {
    const int32_t entryId = static_cast<int32_t>(ids.Get(e.index));
    EXPECT_EQ(EntryText(entryId, "TYPE"), e.type) << e.index;
    EXPECT_EQ(EntryText(entryId, "ALL_FIELDS"), e.allFields) << e.index;
    EXPECT_EQ(EntryText(entryId, "C_OBJECT"), e.cObject) << e.index;
    EXPECT_EQ(EntryFields(entryId).size(), e.fields) << e.index;
  }
  EXPECT_EQ(EntryText(static_cast<int32_t>(ids.Get(2)), "I_ENTITY"), std::to_string(viewId));
  for (tWindow* button :
       {static_cast<tWindow*>(select->GetRemoveButton()), static_cast<tWindow*>(select->GetRemoveAllButton()),
        static_cast<tWindow*>(select->GetPropertiesButton())})
    EXPECT_TRUE(is_enabled(button));
}

TEST_F(ComponentsDialogTest, RemovingAMasterCutsTheDetailsLinkAndSelectsTheNext) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t customers = Add(shop, customer, false);
  const int32_t ordersEntry = Add(shop, orders, false);
  const int32_t names = Add(shop, viewId, true);
  PutEntry(ordersEntry, "I_MASTER", std::to_string(customers));
  PutEntry(ordersEntry, "REL_LIST", "7|");
  const std::vector<int32_t> customerFields = EntryFields(customers);

  OpenSelect(shop);
  ASSERT_EQ(lines_of(select->GetSelectedList()),
            (std::vector<std::string>{"qryV_NAMES", "tblCUSTOMER", "tblORDERS"}));
  select_line(select->GetSelectedList(), 2);
  click(select->GetRemoveButton());
  EXPECT_EQ(lines_of(select->GetSelectedList()), (std::vector<std::string>{"qryV_NAMES", "tblORDERS"}));
  EXPECT_EQ(select->GetSelectedList()->GetSelection(), 2);
  EXPECT_EQ(EntryText(customers, "NAME"), "<missing>");
  EXPECT_EQ(Numbers(customerFields), (std::vector<int32_t>{-1, -1})) << "its fields go with it";
  EXPECT_EQ(EntryText(ordersEntry, "I_MASTER"), "0");
  EXPECT_EQ(EntryText(ordersEntry, "REL_LIST"), "");

  // The last one removed: the new last is selected.
  select_line(select->GetSelectedList(), 2);
  double_click_line(select->GetSelectedList(), 2);
  EXPECT_EQ(lines_of(select->GetSelectedList()), std::vector<std::string>{"qryV_NAMES"});
  EXPECT_EQ(select->GetSelectedList()->GetSelection(), 1);
  EXPECT_EQ(EntryText(ordersEntry, "NAME"), "<missing>");
  EXPECT_EQ(EntryText(names, "NAME"), "qryV_NAMES");
}

TEST_F(ComponentsDialogTest, AddAllAndRemoveAllTouchOnlyTheSelectedModule) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t stock = AddModule({"dmStock", "UStock", "dmStockBase", "UStockBase", 0});
  const int32_t kept = Add(stock, orders, false);
  OpenSelect(shop);
  click(select->GetAddAllButton());
  EXPECT_EQ(lines_of(select->GetSelectedList()),
            (std::vector<std::string>{"tblCUSTOMER", "tblORDERS", "qryV_NAMES"}));  // as added
  EXPECT_EQ(EntryNames(shop), (std::vector<std::string>{"qryV_NAMES", "tblCUSTOMER", "tblORDERS"}));
  EXPECT_EQ(select->GetSelectedList()->GetSelection(), 3);
  click(select->GetRemoveAllButton());
  EXPECT_TRUE(EntryNames(shop).empty());
  EXPECT_TRUE(lines_of(select->GetSelectedList()).empty());
  EXPECT_EQ(select->GetEntryIds().Count(), 0);
  EXPECT_EQ(EntryNames(stock), std::vector<std::string>{"tblORDERS"});
  EXPECT_EQ(EntryFields(kept).size(), 3u);
  EXPECT_FALSE(is_enabled(select->GetPropertiesButton()));
}

TEST_F(ComponentsDialogTest, SelectPropertiesOpensThePropertiesDialogOverTheModule) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  Add(shop, customer, false);
  OpenSelect(shop);
  tModalScripts scripts;
  click(select->GetPropertiesButton());
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].depth, 1);
  EXPECT_EQ(lines_of(select->GetSelectedList()), std::vector<std::string>{"tblCUSTOMER"});
}

// ---------------------------------------------------------------------------------------------
// Components

TEST_F(ComponentsDialogTest, AModuleWithoutEntriesDisablesAndClearsEveryEntryControl) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  OpenComponents(shop);
  EXPECT_EQ(lines_of(components->GetModuleBox()), std::vector<std::string>{"dmShop"});
  EXPECT_TRUE(lines_of(components->GetEntryList()).empty());
  EXPECT_TRUE(lines_of(components->GetFieldList()).empty());
  for (tWindow* control : std::vector<tWindow*>{
           components->GetAllBox(), components->GetTableButton(), components->GetQueryButton(),
           components->GetDataSourceBox(), components->GetUpdateSqlBox(), components->GetMasterBox(),
           components->GetMasterButton(), components->GetPropertiesButton(),
           components->GetSelectFieldsButton(), components->GetLookupButton()}) {
    EXPECT_FALSE(is_enabled(control)) << control->GetText().Str();
    EXPECT_FALSE(is_checked(control)) << control->GetText().Str();
  }
  EXPECT_TRUE(is_enabled(components->GetSelectEntriesButton()));
}

TEST_F(ComponentsDialogTest, AnEntryShowsItsSettingsAndEachControlWritesItsField) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t customers = Add(shop, customer, false);
  const int32_t ordersEntry = Add(shop, orders, false);
  PutEntry(ordersEntry, "I_MASTER", std::to_string(customers));
  PutEntry(ordersEntry, "REL_LIST", "7|");
  PutEntry(ordersEntry, "DATA_SOURC", "T");
  OpenComponents(shop);
  EXPECT_EQ(lines_of(components->GetEntryList()), (std::vector<std::string>{"tblCUSTOMER", "tblORDERS"}));
  EXPECT_EQ(lines_of(components->GetFieldList()), (std::vector<std::string>{"ID", "NAME"}));
  EXPECT_FALSE(is_enabled(components->GetMasterBox()));
  EXPECT_TRUE(is_checked(components->GetTableButton()));
  EXPECT_TRUE(is_checked(components->GetAllBox()));

  select_line(components->GetEntryList(), 2);
  EXPECT_EQ(lines_of(components->GetFieldList()), (std::vector<std::string>{"ORD_ID", "CUST_ID", "TOTAL"}));
  EXPECT_TRUE(is_checked(components->GetDataSourceBox()));
  EXPECT_FALSE(is_checked(components->GetUpdateSqlBox()));
  EXPECT_TRUE(is_checked(components->GetMasterBox()));
  EXPECT_TRUE(is_enabled(components->GetMasterBox()));

  struct tCase {
    tWindow* control;
    const char* field;
    std::string after;
  };
  const std::vector<tCase> cases = {
      {components->GetDataSourceBox(), "DATA_SOURC", "F"},
      {components->GetUpdateSqlBox(), "UPDATE_SQL", "T"},
      {components->GetUpdateSqlBox(), "UPDATE_SQL", "F"},
      {components->GetAllBox(), "ALL_FIELDS", "F"},
  };
  for (const tCase& c : cases) {
    click(c.control);
    EXPECT_EQ(EntryText(ordersEntry, c.field), c.after) << c.field;
  }
  // Clearing the master check cuts the link and leaves the box disabled.
  click(components->GetMasterBox());
  EXPECT_EQ(EntryText(ordersEntry, "I_MASTER"), "0");
  EXPECT_EQ(EntryText(ordersEntry, "REL_LIST"), "");
  EXPECT_FALSE(is_checked(components->GetMasterBox()));
  EXPECT_FALSE(is_enabled(components->GetMasterBox()));
}

TEST_F(ComponentsDialogTest, AllCheckedAgainGivesTheEntryTheFieldsItLacks) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t ordersEntry = Add(shop, orders, false);
  OpenComponents(shop);
  click(components->GetAllBox());  // off
  AddField(orders, 4, {1020, "PAID", "INT", 0, 0, false, true, false, "", 92208});
  click(components->GetAllBox());  // on again
  EXPECT_EQ(EntryText(ordersEntry, "ALL_FIELDS"), "T");
  EXPECT_EQ(lines_of(components->GetFieldList()),
            (std::vector<std::string>{"ORD_ID", "CUST_ID", "TOTAL", "PAID"}));
}

TEST_F(ComponentsDialogTest, OpeningTheDialogFillsTheEntriesThatTakeAllFields) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t all = Add(shop, orders, false);
  const int32_t chosen = Add(shop, orders, false);
  PutEntry(chosen, "ALL_FIELDS", "F");
  AddField(orders, 4, {1020, "PAID", "INT", 0, 0, false, true, false, "", 92208});
  OpenComponents(shop);
  EXPECT_EQ(EntryFields(all).size(), 4u);
  EXPECT_EQ(EntryFields(chosen).size(), 3u);
}

TEST_F(ComponentsDialogTest, TheKindButtonsRenameTheEntryInTheList) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t ordersEntry = Add(shop, orders, false);
  Add(shop, viewId, true);
  OpenComponents(shop);
  ASSERT_EQ(lines_of(components->GetEntryList()), (std::vector<std::string>{"qryV_NAMES", "tblORDERS"}));
  select_line(components->GetEntryList(), 2);
  EXPECT_TRUE(is_checked(components->GetTableButton()));
  click(components->GetQueryButton());
  EXPECT_EQ(lines_of(components->GetEntryList()), (std::vector<std::string>{"qryV_NAMES", "qryORDERS"}));
  EXPECT_EQ(components->GetEntryList()->GetSelection(), 2);
  EXPECT_EQ(EntryText(ordersEntry, "QUERY"), "T");
  EXPECT_EQ(EntryText(ordersEntry, "C_OBJECT"), "TQuery");
  click(components->GetQueryButton());  // already checked: nothing
  EXPECT_EQ(EntryText(ordersEntry, "NAME"), "qryORDERS");

  // A query entry: both kinds disabled with Query checked, and no master data set dialog.
  select_line(components->GetEntryList(), 1);
  EXPECT_FALSE(is_enabled(components->GetTableButton()));
  EXPECT_FALSE(is_enabled(components->GetQueryButton()));
  EXPECT_TRUE(is_checked(components->GetQueryButton()));
  tModalScripts scripts;
  click(components->GetMasterButton());
  EXPECT_TRUE(scripts.Runs().empty());
}

TEST_F(ComponentsDialogTest, MovedFieldsAreNumberedInTheShownOrderWhenAnotherEntryIsSelected) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t ordersEntry = Add(shop, orders, false);
  const int32_t customers = Add(shop, customer, false);
  const std::vector<int32_t> fields = EntryFields(ordersEntry);  // ORD_ID, CUST_ID, TOTAL
  ASSERT_EQ(fields.size(), 3u);
  PutEntry(customers, "NAME", "tblZ");  // listed after ORDERS

  // Closing without a move writes nothing.
  {
    OpenComponents(shop);
    EXPECT_FALSE(components->IsOrderChanged());
    components->OnCloseButton(nullptr, 0);
    EXPECT_EQ(Numbers(fields), (std::vector<int32_t>{1, 2, 3}));
    components->Kill();
    components.Reset(nullptr);
  }
  OpenComponents(shop);
  ASSERT_EQ(lines_of(components->GetFieldList()), (std::vector<std::string>{"ORD_ID", "CUST_ID", "TOTAL"}));
  components->GetFieldList()->MoveItem(3, 1);
  EXPECT_EQ(lines_of(components->GetFieldList()), (std::vector<std::string>{"TOTAL", "ORD_ID", "CUST_ID"}));
  EXPECT_EQ(Numbers(fields), (std::vector<int32_t>{1, 2, 3})) << "nothing written before a switch";
  select_line(components->GetEntryList(), 2);
  EXPECT_EQ(Numbers(fields), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_TRUE(components->IsOrderChanged());

  // Back on ORDERS the list shows the written order; another move is written by Close.
  select_line(components->GetEntryList(), 1);
  EXPECT_EQ(lines_of(components->GetFieldList()), (std::vector<std::string>{"TOTAL", "ORD_ID", "CUST_ID"}));
  components->GetFieldList()->MoveItem(1, 3);
  components->OnCloseButton(nullptr, 0);
  EXPECT_EQ(Numbers(fields), (std::vector<int32_t>{1, 2, 3}));
}

// A dialog opened from the Fields buttons may write its own order; the order moved before is
// written before it opens and not written over its result afterwards.
TEST_F(ComponentsDialogTest, AFieldDialogsOrderIsNotOverwrittenByTheListShownBeforeIt) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  const int32_t ordersEntry = Add(shop, orders, false);
  const std::vector<int32_t> fields = EntryFields(ordersEntry);
  ASSERT_EQ(fields.size(), 3u);
  OpenComponents(shop);
  components->GetFieldList()->MoveItem(1, 3);  // CUST_ID, TOTAL, ORD_ID

  std::vector<int32_t> seenByDialog;
  tModalScripts scripts({[&](tDialog& shown) {
    seenByDialog = Numbers(fields);
    // The dialog's own order: TOTAL, CUST_ID, ORD_ID.
    tNumList order(false);
    for (int32_t index : {2, 1, 0}) order.Push(fields[index]);
    apply_delphi_field_order(model.Get(), ordersEntry, order);
    shown.Accept();
  }});
  click(components->GetSelectFieldsButton());
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(seenByDialog, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(Numbers(fields), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(lines_of(components->GetFieldList()), (std::vector<std::string>{"TOTAL", "CUST_ID", "ORD_ID"}));
  components->OnCloseButton(nullptr, 0);
  EXPECT_EQ(Numbers(fields), (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(ComponentsDialogTest, TheButtonsOpenTheirDialogsForTheSelectedEntry) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  Add(shop, orders, false);
  OpenComponents(shop);
  tModalScripts scripts;
  for (tWindow* button : std::vector<tWindow*>{
           components->GetSelectEntriesButton(), components->GetPropertiesButton(),
           components->GetMasterButton(), components->GetSelectFieldsButton(), components->GetLookupButton()})
    click(button);
  EXPECT_EQ(Captions(scripts), (std::vector<std::string>{
                                   "Select Tables and Queries", "Tables and Queries Properties",
                                   "Master Data Set Of tblORDERS", "Select Fields", "Lookup For tblORDERS"}));
  for (const tModalRun& run : scripts.Runs()) EXPECT_EQ(run.depth, 1) << run.caption;
  EXPECT_EQ(lines_of(components->GetEntryList()), std::vector<std::string>{"tblORDERS"});
  EXPECT_EQ(components->GetEntryList()->GetSelection(), 1);
}

TEST_F(ComponentsDialogTest, EntriesAddedInTheSelectDialogAreListedAfterwards) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  OpenComponents(shop);
  tModalScripts scripts({[](tDialog& shown) {
    auto& dialog = static_cast<tSelectComponentsDialog&>(shown);
    click(dialog.GetAddAllButton());
    dialog.OnCloseButton(nullptr, 0);
  }});
  click(components->GetSelectEntriesButton());
  EXPECT_EQ(lines_of(components->GetEntryList()),
            (std::vector<std::string>{"qryV_NAMES", "tblCUSTOMER", "tblORDERS"}));
  EXPECT_EQ(components->GetEntryList()->GetSelection(), 1);
  EXPECT_EQ(lines_of(components->GetFieldList()), std::vector<std::string>{"NAME"});
}

TEST_F(ComponentsDialogTest, TheDataModulesDialogOpensTheComponentsDialogForItsModule) {
  AddShopModel();
  AddModule({"dmAlpha", "UAlpha", "dmAlphaBase", "UAlphaBase", 0});
  const int32_t shop = AddModule(Shop());
  Add(shop, orders, false);
  tRef<tDelphiModulesDialog> modulesDialog(new tDelphiModulesDialog(nullptr, model.Get()));
  modulesDialog->Show();
  pump();
  select_line(modulesDialog->GetModuleList(), 2);  // dmShop
  tPushButton* button = modulesDialog->GetButton("Components...");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(is_enabled(button));
  std::vector<std::string> shownEntries;
  tModalScripts scripts({[&](tDialog& shown) {
    shownEntries = lines_of(static_cast<tDelphiComponentsDialog&>(shown).GetEntryList());
    static_cast<tDelphiComponentsDialog&>(shown).OnCloseButton(nullptr, 0);
  }});
  click(button);
  EXPECT_EQ(Captions(scripts), std::vector<std::string>{"Components"});
  EXPECT_EQ(shownEntries, std::vector<std::string>{"tblORDERS"});
  modulesDialog->Kill();
}

TEST_F(ComponentsDialogTest, GrabsOfBothDialogs) {
  AddShopModel();
  const int32_t shop = AddModule(Shop());
  AddModule({"dmStock", "UStock", "dmStockBase", "UStockBase", 0});
  const int32_t customers = Add(shop, customer, false);
  const int32_t ordersEntry = Add(shop, orders, false);
  Add(shop, viewId, true);
  PutEntry(ordersEntry, "I_MASTER", std::to_string(customers));
  PutEntry(ordersEntry, "DATA_SOURC", "T");

  OpenComponents(shop);
  select_line(components->GetEntryList(), 3);  // tblORDERS, with its master
  EXPECT_TRUE(is_checked(components->GetMasterBox()));
  const QImage componentsGrab = grab_dialog(*components, "delphi_components");
  EXPECT_GT(drawn_share(componentsGrab), 0.02);
  EXPECT_EQ(layout_problems(*components), std::vector<std::string>{});
  EXPECT_EQ(std::string(components->GetText().Str()), "Components");

  OpenSelect(shop);
  const QImage selectGrab = grab_dialog(*select, "delphi_select_components");
  EXPECT_GT(drawn_share(selectGrab), 0.02);
  EXPECT_EQ(layout_problems(*select), std::vector<std::string>{});
  EXPECT_EQ(std::string(select->GetText().Str()), "Select Tables and Queries");
}

}  // namespace
}  // namespace components_dialog_test
}  // namespace delphi_test
