// The Tables and Queries Properties dialog and its headless logic: the class choices taken from
// the settings fields' meta-dictionary rows (every other item), the entry's texts read trimmed
// and written back only where they differ, the edits stored into the entry that was selected
// while they were typed, an unchanged name line that stores nothing, an empty entry list, the
// edit of the focused control kept by "&Close", the renamed flag of the run, and a grab.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "delphi/component_properties.h"
#include "delphi/dialog/delphi_properties_dialog.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/delphi_descr.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/meta_dict.h"
#include "platform/win32/test_seam.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/recording_main_view.h"

namespace delphi_test {
namespace properties_dialog_test {
namespace {

using model_dialogs_test::drawn_share;
using model_dialogs_test::grab_dialog;
using model_dialogs_test::layout_problems;
using model_dialogs_test::lines_of;
using model_dialogs_test::pump;
using model_dialogs_test::select_line;

using tLines = std::vector<std::string>;

std::string text_of(tWindow* control) {
  return control->GetText().Str();
}

std::vector<std::string> strings_of(const std::vector<tString>& texts) {
  std::vector<std::string> out;
  for (const tString& text : texts) out.emplace_back(text.Str());
  return out;
}

// Types into an edit line as a user does: the text, marked as changed by the user.
void user_types(tEdit* line, const std::string& text) {
  line->SetText(text.c_str());
  SendMessageA(line->GetHandle(), EM_SETMODIFY, TRUE, 0);
  pump();
}

constexpr int32_t kCustomer = 7001;
constexpr int32_t kOrders = 7002;

class PropertiesTest : public tDelphiTest {
 protected:
  // The administrator's class lists of the settings fields: four items for tables and queries
  // (class, description, class, description), two for update SQL, none for data sources.
  void PrepareData() override {
    tMetaDict* metaDict = tMetaDict::Current();
    ASSERT_NE(metaDict, nullptr);
    tTableDescr* ddm = metaDict->GetDdmTable();
    ASSERT_NE(ddm, nullptr);
    const std::pair<const char*, const char*> lists[] = {
        {"D_C_TABLE", "TTable|Table|TMemTable|Memory table|"},
        {"D_C_QUERY", "TQuery|Query|TMemQuery|Memory query|"},
        {"D_C_UPDSQL", "TUpdateSQL|Update SQL|"}};
    ASSERT_TRUE(metaDict->AcquireWriteLock(ddm));
    int32_t written = 0;
    for (int32_t record = ddm->First(); record > 0; record = ddm->Skip(record, 1)) {
      tRef<tDescriptor> row(ddm->GetItem(record));
      if (!(tString(object_text(row.Get(), "D_NAME")) == tStr("DDGLB"))) continue;
      const tString name = object_text(row.Get(), "NAME");
      for (const auto& [field, values] : lists)
        if (name == tStr(field)) {
          EXPECT_TRUE(put_field_text(row.Get(), "VALUES", values)) << field;
          row->Flush();
          ++written;
        }
    }
    ddm->Flush();
    EXPECT_TRUE(metaDict->ReleaseWriteLock(ddm));
    EXPECT_TRUE(metaDict->ReopenDdm());
    EXPECT_EQ(written, 3);
  }
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(kCustomer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, {1011, "ORD_ID", "INT", 0, 0, true, false, false, "", 92208});
    module = AddModule({"dmShop", "UShop", "P_dmShop", "P_UShop", 0});
  }

  std::string EntryText(int32_t entryId, const char* field) {
    const int32_t record = delphi_entry_record(model.Get(), entryId);
    if (record <= 0) return "?";
    tRef<tDelphiTableDescr> entry(new tDelphiTableDescr(model.Get(), record));
    return tString(object_text(entry.Get(), field)).Str();
  }
  void PutEntry(int32_t entryId, const char* field, const std::string& value) {
    const int32_t record = delphi_entry_record(model.Get(), entryId);
    ASSERT_GT(record, 0);
    tRef<tDelphiTableDescr> entry(new tDelphiTableDescr(model.Get(), record));
    ASSERT_TRUE(entry->PutField(value.c_str(), entry->FindText(field)));
    entry->Flush();
  }
  // The six edited fields of the entry, in the dialog's order (class, name per group).
  tLines EntryTexts(int32_t entryId) {
    tLines texts;
    for (const char* field : {"C_OBJECT", "NAME", "C_UPDSQL", "N_UPDSQL", "C_DATASR", "N_DATASR"})
      texts.push_back(EntryText(entryId, field));
    return texts;
  }

  int32_t module = 0;
};

TEST_F(PropertiesTest, ClassChoicesAreEveryOtherItemOfTheFieldsValuesList) {
  const struct {
    const char* field;
    tLines choices;
  } cases[] = {
      {"D_C_TABLE", {"TTable", "TMemTable"}},
      {"D_C_QUERY", {"TQuery", "TMemQuery"}},
      {"D_C_UPDSQL", {"TUpdateSQL"}},
      {"D_C_DATASR", {}},  // a row without VALUES
      {"NO_SUCH_F", {}},   // no settings field of that name
  };
  for (const auto& c : cases)
    EXPECT_EQ(strings_of(delphi_class_choices(model.Get(), c.field)), c.choices) << c.field;
  EXPECT_EQ(strings_of(delphi_class_choices(nullptr, "D_C_TABLE")), tLines{});
  EXPECT_STREQ(delphi_object_class_setting(1), "D_C_QUERY");
  EXPECT_STREQ(delphi_object_class_setting(0), "D_C_TABLE");
}

TEST_F(PropertiesTest, TheSaveWritesWhatDiffersAsTypedAndReportsOnlyARename) {
  const int32_t entry = AddEntry(module, "CUSTOMER", kCustomer, false);
  tDelphiEntryProperties shown;
  ASSERT_TRUE(read_delphi_entry_properties(model.Get(), entry, shown));
  EXPECT_EQ(shown.type, 0);
  const tLines before = EntryTexts(entry);
  EXPECT_EQ(before,
            (tLines{std::string(shown.objectClass.Str()), shown.objectName.Str(), shown.updateClass.Str(),
                    shown.updateName.Str(), shown.sourceClass.Str(), shown.sourceName.Str()}));
  EXPECT_FALSE(save_delphi_entry_properties(model.Get(), entry, shown)) << "nothing changed";
  EXPECT_EQ(EntryTexts(entry), before);

  // Each text changed alone: only its field takes it, and only NAME is a rename. Names and
  // classes are not checked, so an empty or repeated name is stored as typed.
  const struct {
    tString tDelphiEntryProperties::*text;
    size_t slot;  // in EntryTexts
    const char* typed;
    bool rename;
  } cases[] = {
      {&tDelphiEntryProperties::objectClass, 0, "TMemTable", false},
      {&tDelphiEntryProperties::objectName, 1, "TblClients", true},
      {&tDelphiEntryProperties::updateClass, 2, "TMyUpdate", false},
      {&tDelphiEntryProperties::updateName, 3, "updClients", false},
      {&tDelphiEntryProperties::sourceClass, 4, "TMySource", false},
      {&tDelphiEntryProperties::sourceName, 5, "", false},
      {&tDelphiEntryProperties::objectName, 1, "", true},
  };
  for (const auto& c : cases) {
    tDelphiEntryProperties typed;
    ASSERT_TRUE(read_delphi_entry_properties(model.Get(), entry, typed));
    tLines expected = EntryTexts(entry);
    typed.*c.text = c.typed;
    expected[c.slot] = c.typed;
    EXPECT_EQ(save_delphi_entry_properties(model.Get(), entry, typed), c.rename) << c.typed;
    EXPECT_EQ(EntryTexts(entry), expected) << c.typed;
  }
  EXPECT_EQ(EntryText(entry, "TYPE"), "0") << "the type is never written";

  tDelphiEntryProperties none;
  EXPECT_FALSE(read_delphi_entry_properties(model.Get(), 999999, none));
  EXPECT_FALSE(save_delphi_entry_properties(model.Get(), 999999, none));
  EXPECT_EQ(delphi_entry_record(model.Get(), 0), -1);
}

class PropertiesDialogTest : public PropertiesTest {
 protected:
  void SetUp() override {
    PropertiesTest::SetUp();
    if (HasFatalFailure()) return;
    use_offscreen_platform();
    static const bool started = [] {
      tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
      return true;
    }();
    (void)started;
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
    // The settings a new model has, so that the entries are named and classed as a user's are.
    const std::pair<const char*, const char*> settings[] = {
        {"D_C_TABLE", "TTable"},      {"D_C_QUERY", "TQuery"}, {"D_C_DATASR", "TDataSource"},
        {"D_C_UPDSQL", "TUpdateSQL"}, {"D_N_TABLE", "Tbl%s"},  {"D_N_QUERY", "Qry%s"},
        {"D_N_DATASR", "ds%s"},       {"D_N_UPDSQL", "upd%s"}};
    for (const auto& [field, value] : settings) model->PutSetting(field, value);
    customers = AddEntry(module, "CUSTOMER", kCustomer, false);
    const int32_t viewId = AddView("ORDER_LIST", kOrders, {1011});
    orders = AddEntry(module, "ORDER_LIST", viewId, true);
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
    view.reset();
    PropertiesTest::TearDown();
  }

  tDelphiPropertiesDialog& Open(int32_t moduleId) {
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), moduleId));
    dialog.Reset(new tDelphiPropertiesDialog(nullptr, model.Get(), entries.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  // What the six controls show, in the order of EntryTexts.
  tLines Shown() {
    tLines texts;
    for (int32_t group = 0; group < 3; ++group) {
      texts.push_back(text_of(dialog->GetClassBox(group)));
      texts.push_back(text_of(dialog->GetNameLine(group)));
    }
    return texts;
  }
  void Focus(tWindow* control) {
    control->SetFocus();
    pump();
  }
  // The user clicks the list line: the list takes the focus, then its selection changes.
  void ClickLine(int32_t position) {
    dialog->GetEntryList()->SetFocus();
    select_line(dialog->GetEntryList(), position);
    pump();
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tDelphiPropertiesDialog> dialog;
  int32_t customers = 0;
  int32_t orders = 0;
};

TEST_F(PropertiesDialogTest, ListsTheEntriesAndOffersTheClassesOfTheEntrysType) {
  // A table entry flagged QUERY still offers the table classes: the type decides.
  PutEntry(customers, "QUERY", "T");
  Open(module);
  EXPECT_EQ(text_of(dialog.Get()), "Tables and Queries Properties");
  const std::string customerName = EntryText(customers, "NAME");
  const std::string orderName = EntryText(orders, "NAME");
  // In the set's order, by name.
  EXPECT_EQ(lines_of(dialog->GetEntryList()), (tLines{orderName, customerName}));
  EXPECT_EQ(orderName, "QryORDER_LIST");
  EXPECT_EQ(dialog->GetEntryList()->GetSelection(), 1);
  EXPECT_EQ(Shown(), EntryTexts(orders));
  EXPECT_EQ(Shown(), (tLines{"TQuery", "QryORDER_LIST", "TUpdateSQL", "updORDER_LIST", "TDataSource",
                             "dsORDER_LIST"}));
  EXPECT_EQ(lines_of(dialog->GetClassBox(0)), (tLines{"TMemQuery", "TQuery"})) << "sorted";
  EXPECT_EQ(lines_of(dialog->GetClassBox(1)), (tLines{"TUpdateSQL"}));
  EXPECT_EQ(lines_of(dialog->GetClassBox(2)), tLines{});

  select_line(dialog->GetEntryList(), 2);
  EXPECT_EQ(Shown(), EntryTexts(customers));
  EXPECT_EQ(lines_of(dialog->GetClassBox(0)), (tLines{"TMemTable", "TTable"}));
  EXPECT_FALSE(dialog->WasRenamed());
}

TEST_F(PropertiesDialogTest, EditsGoToTheEntryTheyWereTypedFor) {
  Open(module);
  const tLines customersBefore = EntryTexts(customers);
  Focus(dialog->GetNameLine(0));
  user_types(dialog->GetNameLine(0), "QryOrders");
  Focus(dialog->GetNameLine(2));
  user_types(dialog->GetNameLine(2), "dsOrders");
  Focus(dialog->GetClassBox(0)->GetEdit());
  dialog->GetClassBox(0)->SetText("TMemQuery");
  // Clicking the other entry stores the texts into the first and then shows the second; a save
  // taken from the queue after the refresh would copy the second entry's texts into the first.
  ClickLine(2);
  EXPECT_EQ(EntryText(orders, "NAME"), "QryOrders");
  EXPECT_EQ(EntryText(orders, "N_DATASR"), "dsOrders");
  EXPECT_EQ(EntryText(orders, "C_OBJECT"), "TMemQuery");
  EXPECT_EQ(EntryTexts(customers), customersBefore);
  EXPECT_EQ(Shown(), customersBefore);
  EXPECT_EQ(lines_of(dialog->GetEntryList()), (tLines{"QryOrders", customersBefore[1]}))
      << "renamed in place";
  EXPECT_EQ(dialog->GetEntryList()->GetSelection(), 2);
  EXPECT_TRUE(dialog->WasRenamed());
}

TEST_F(PropertiesDialogTest, LeavingAClassBoxSavesAndLeavingAnUnchangedNameLineDoesNot) {
  Open(module);
  // The entry changes behind the dialog; only a save would write the shown texts back.
  PutEntry(orders, "N_UPDSQL", "changedBehind");
  PutEntry(orders, "C_UPDSQL", "TBehind");
  Focus(dialog->GetNameLine(1));
  Focus(dialog->GetEntryList());
  EXPECT_EQ(EntryText(orders, "N_UPDSQL"), "changedBehind") << "an unchanged line posts nothing";
  EXPECT_EQ(EntryText(orders, "C_UPDSQL"), "TBehind");

  Focus(dialog->GetClassBox(1)->GetEdit());
  Focus(dialog->GetEntryList());
  EXPECT_EQ(EntryTexts(orders), Shown()) << "leaving a class box saves even without a change";
  EXPECT_FALSE(dialog->WasRenamed());
}

TEST_F(PropertiesDialogTest, AModuleWithoutEntriesShowsEmptyControlsAndWritesNothing) {
  const int32_t empty = AddModule({"dmEmpty", "UEmpty", "P_dmEmpty", "P_UEmpty", 0});
  const tLines customersBefore = EntryTexts(customers);
  const tLines ordersBefore = EntryTexts(orders);
  Open(empty);
  EXPECT_EQ(lines_of(dialog->GetEntryList()), tLines{});
  EXPECT_EQ(Shown(), tLines(6, ""));
  Focus(dialog->GetNameLine(0));
  user_types(dialog->GetNameLine(0), "TblTyped");
  Focus(dialog->GetClassBox(0)->GetEdit());
  dialog->GetClassBox(0)->SetText("TTyped");
  Focus(dialog->GetEntryList());
  EXPECT_EQ(EntryTexts(customers), customersBefore);
  EXPECT_EQ(EntryTexts(orders), ordersBefore);
  tRef<tDelphiTablesDescr> emptys(new tDelphiTablesDescr(model.Get(), empty));
  EXPECT_LE(emptys->First(), 0) << "no entry was made";
  EXPECT_FALSE(dialog->WasRenamed());
}

// Enter on a line presses "&Close" without moving the focus, and Escape or the close box end the
// dialog the same way; the text typed there is kept (there is no Cancel).
TEST_F(PropertiesDialogTest, EndingTheDialogKeepsTheTextOfTheFocusedControl) {
  const struct {
    const char* how;
    const char* typed;
  } cases[] = {{"close button", "updByButton"}, {"close box", "updByCloseBox"}};
  for (const auto& c : cases) {
    Open(module);
    select_line(dialog->GetEntryList(), 2);
    Focus(dialog->GetNameLine(1));
    user_types(dialog->GetNameLine(1), c.typed);
    if (std::string(c.how) == "close button")
      dialog->OnCloseButton(nullptr, 0);
    else
      dialog->SendClose();
    pump();
    EXPECT_EQ(EntryText(customers, "N_UPDSQL"), c.typed) << c.how;
    EXPECT_NE(EntryText(orders, "N_UPDSQL"), c.typed) << c.how;
    dialog->Kill();
    dialog.Reset(nullptr);
    pump();
  }
}

TEST_F(PropertiesDialogTest, TheRunTellsTheCallerWhetherAnEntryWasRenamed) {
  const struct {
    const char* field;  // typed into the line: 0 object name, 1 update SQL name
    int32_t line;
    bool renamed;
  } cases[] = {{"NAME", 0, true}, {"N_UPDSQL", 1, false}};
  for (const auto& c : cases) {
    int32_t first = 0;  // the entry shown first (the list follows the set's order by name)
    tModalScripts scripts({[&c, &first](tDialog& shown) {
      auto& properties = static_cast<tDelphiPropertiesDialog&>(shown);
      first = properties.GetEntryIds().Get(0);
      properties.GetNameLine(c.line)->SetFocus();
      pump();
      user_types(properties.GetNameLine(c.line), std::string("typed") + c.field);
      properties.GetEntryList()->SetFocus();
      pump();
      properties.OnCloseButton(nullptr, 0);
    }});
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), module));
    EXPECT_EQ(run_delphi_properties_dialog(nullptr, model.Get(), entries.Get()), c.renamed) << c.field;
    EXPECT_EQ(EntryText(first, c.field), std::string("typed") + c.field);
    ASSERT_EQ(scripts.Runs().size(), 1u);
    EXPECT_EQ(scripts.Runs()[0].caption, "Tables and Queries Properties");
  }
}

// What the dialog stored is what the shipped templates generate: the renamed data set with its
// class, its fields named after it, and the renamed data source pointing at it.
TEST_F(PropertiesDialogTest, TheEditedNamesAndClassesReachTheGeneratedUnitAndForm) {
  PutEntry(customers, "DATA_SOURC", "T");
  Open(module);
  select_line(dialog->GetEntryList(), 2);
  ASSERT_EQ(dialog->GetEntryIds().Get(1), customers);
  Focus(dialog->GetNameLine(0));
  user_types(dialog->GetNameLine(0), "tblClients");
  Focus(dialog->GetClassBox(0)->GetEdit());
  dialog->GetClassBox(0)->SetText("TMemTable");
  Focus(dialog->GetNameLine(2));
  user_types(dialog->GetNameLine(2), "dsClients");
  dialog->OnCloseButton(nullptr, 0);
  pump();

  tRef<tDelphiModuleDescr> shop(generator->GetModuleById(module));
  ASSERT_TRUE(shop);
  ASSERT_TRUE(generator->GenerateModule(shop.Get(), Folder().c_str()));
  const std::string unit = Read(Out("P_UShop.pas"));
  for (const char* line :
       {"    tblClients: TMemTable;", "    tblClientsID: TIntegerField;", "    dsClients: TDataSource;"})
    EXPECT_NE(unit.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << unit;
  EXPECT_EQ(unit.find("TblCUSTOMER"), std::string::npos) << unit;
  const std::string form = Read(Out("P_UShop.dff"));
  for (const char* line :
       {"  object tblClients: TMemTable", "  object dsClients: TDataSource", "    DataSet = tblClients"})
    EXPECT_NE(form.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << form;
}

TEST_F(PropertiesDialogTest, Grab) {
  Open(module);
  const QImage grab = grab_dialog(*dialog, "delphi_properties");
  EXPECT_GT(drawn_share(grab), 0.02);
  EXPECT_EQ(layout_problems(*dialog), tLines{});
}

}  // namespace
}  // namespace properties_dialog_test
}  // namespace delphi_test
