// The field choice of a Delphi entry: the selection behind the Select Fields dialog (entries
// sorted, fields added and removed with ALL_FIELDS cleared, lookup fields never offered back,
// virtual fields only where the DBMS allows them, a query's view fields, the shown order written
// before another entry is shown, lookup renames) and the dialog driven offscreen (buttons enabled
// by the selections, flags written, the rename question, the lookups seam, a grab).

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "delphi/dialog/delphi_select_fields_dialog.h"
#include "delphi/field_selection.h"
#include "dictionary/objects/delphi_descr.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "model/dbms_descr.h"
#include "platform/win32/test_seam.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/recording_main_view.h"

namespace delphi_test {
namespace select_fields_test {
namespace {

using model_dialogs_test::click;
using model_dialogs_test::drawn_share;
using model_dialogs_test::grab_dialog;
using model_dialogs_test::is_checked;
using model_dialogs_test::is_enabled;
using model_dialogs_test::layout_problems;
using model_dialogs_test::lines_of;
using model_dialogs_test::pump;
using model_dialogs_test::select_line;

using tItems = std::vector<tDelphiFieldSelection::tItem>;

std::string trimmed(const tStr& text) {
  return tString(tString(text).Trim()).Str();
}

std::vector<std::string> texts(const tItems& items) {
  std::vector<std::string> result;
  for (const auto& item : items) result.emplace_back(item.text.Str());
  return result;
}

// A shop model: CUSTOMER (ID, NAME and the logical NOTE), ORDERS (ID, TOTAL, CUST), a view of
// the customers' names; one module with a table entry of each entity and a query entry of the
// view, added as the tables dialog adds them (all fields).
class SelectFieldsTest : public tDelphiTest {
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

    AddEntity(customer, "CUSTOMER");
    AddField(customer, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(customer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddField(customer, 3, {1003, "NOTE", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    MakeLogical(1003);
    AddEntity(orders, "ORDERS");
    AddField(orders, 1, {1011, "ORD_ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(orders, 2, {1012, "TOTAL", "INT", 0, 0, false, true, false, "", 92208});
    AddField(orders, 3, {1013, "CUST", "INT", 0, 0, false, true, false, "", 92208});
    moduleId = AddModule(Shop());
    ordersEntry = AddEntry(moduleId, "ORDERS", orders, false);
    customers = AddEntry(moduleId, "CUSTOMER", customer, false);
    viewId = AddView("V_NAMES", customer, {1002, 1001});
    names = AddEntry(moduleId, "NAMES", viewId, true);
    PutEntry(names, "NAME", "names");  // renamed by the user
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
    set_delphi_lookups_runner(nullptr);
    view.reset();
    tDelphiTest::TearDown();
  }

  // The user ticks "Logical" for a field.
  void MakeLogical(int32_t fieldId) {
    tRef<tDescriptor> field(model->GetFieldById(fieldId));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->PutField("T", field->FindText("LOGICAL")));
    field->Flush();
  }

  tRef<tDelphiTableDescr> Entry(int32_t entryId) {
    tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model.Get(), 0));
    for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(all->GetItem(record)));
      if (entry->GetIdentifier() == entryId) return entry;
    }
    return tRef<tDelphiTableDescr>();
  }
  std::string AllFields(int32_t entryId) {
    tRef<tDelphiTableDescr> entry(Entry(entryId));
    return entry ? (entry->IsAllFields() ? "T" : "F") : "?";
  }
  void PutEntry(int32_t entryId, const char* field, const char* value) {
    tRef<tDelphiTableDescr> entry(Entry(entryId));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->PutField(value, entry->FindText(field)));
    entry->Flush();
  }
  // The entry's field entries in NUMBER order, as "effective name:NUMBER".
  std::vector<std::string> Stored(int32_t entryId) {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entryId));
    std::vector<std::string> result;
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      result.push_back(std::string(tString(tString(field->GetEffectiveName()).Trim()).Str()) + ":" +
                       std::to_string(field->GetNumber()));
    }
    return result;
  }
  tRef<tDelphiFieldDescr> FieldEntry(int32_t fieldEntryId) {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), 0));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      if (field->GetIdentifier() == fieldEntryId) return field;
    }
    return tRef<tDelphiFieldDescr>();
  }
  int32_t FieldEntryOf(int32_t entryId, int32_t modelFieldId) {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entryId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      if (field->GetFieldId() == modelFieldId && field->GetLookupId() == 0) return field->GetIdentifier();
    }
    return 0;
  }
  // A lookup field of an entry as the lookups dialog's OK appends it: named after the looked-up
  // field, its model field, the looked-up field entry and the relationship path.
  int32_t AddLookupField(int32_t entryId, int32_t lookedUpId, const char* path) {
    tRef<tDelphiFieldDescr> lookedUp(FieldEntry(lookedUpId));
    EXPECT_TRUE(lookedUp);
    if (!lookedUp) return 0;
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entryId));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0);
    tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
    field->PutField(lookedUp->GetEffectiveName(), field->FindText("NAME"));
    field->PutFieldLong(lookedUp->GetFieldId(), field->FindText("I_FIELD"));
    field->PutFieldLong(lookedUpId, field->FindText("I_LOOKUP"));
    field->PutField(path, field->FindText("REL_LIST"));
    field->Flush();
    return field->GetIdentifier();
  }
  // ORDERS shows CUSTOMER.NAME through a lookup.
  int32_t AddNameLookup() {
    tDelphiFieldSelection opened(model.Get(), moduleId);  // the entries' fields, as on opening
    return AddLookupField(ordersEntry, FieldEntryOf(customers, 1002), "5|");
  }

  tDelphiSelectFieldsDialog& Open(int32_t entryId) {
    dialog.Reset(new tDelphiSelectFieldsDialog(nullptr, model.Get(), moduleId, entryId));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::vector<std::string> AvailableLines() { return lines_of(dialog->GetAvailableList()); }
  std::vector<std::string> SelectedLines() { return lines_of(dialog->GetSelectedList()); }

  const int32_t customer = 101, orders = 102;
  int32_t moduleId = 0, customers = 0, ordersEntry = 0, viewId = 0, names = 0;
  std::unique_ptr<tRecordingMainView> view;
  tRef<tDelphiSelectFieldsDialog> dialog;
};

// Opening: the entries by name with their ids, and an entry taking all fields gets its missing
// field entries first (here: no logical field, since MYSQL 5 has no virtual fields).
TEST_F(SelectFieldsTest, OpeningListsEntriesByNameAndFillsAllFieldsEntries) {
  tDelphiFieldSelection selection(model.Get(), moduleId);
  EXPECT_FALSE(selection.VirtualFields());
  EXPECT_EQ(texts(selection.Entries()), (std::vector<std::string>{"CUSTOMER", "names", "ORDERS"}))
      << "sorted without regard to case";
  ASSERT_EQ(selection.Entries().size(), 3u);
  EXPECT_EQ(selection.Entries()[0].id, customers);
  EXPECT_EQ(selection.Entries()[1].id, names);
  EXPECT_EQ(selection.Entries()[2].id, ordersEntry);
  selection.Fill(customers);
  EXPECT_EQ(texts(selection.Selected()), (std::vector<std::string>{"ID", "NAME"}));
  EXPECT_TRUE(selection.Available().empty());
  EXPECT_EQ(AllFields(customers), "T") << "opening alone changes nothing but the missing entries";
}

// Every change of the field choice takes the entry off "all fields", so that the generation does
// not add back what the user removed, nor fields added later to the entity. Each case starts from
// an entry back on all fields, opened (its missing fields added), with a field added to the
// entity since.
TEST_F(SelectFieldsTest, AddingAndRemovingFieldsWriteAllFieldsOff) {
  struct tCase {
    const char* name;
    std::function<void(tDelphiFieldSelection&)> act;
    std::function<void(tDelphiFieldSelection&, const std::string& added)> check;
  };
  const std::vector<tCase> cases = {
      {"add one", [](tDelphiFieldSelection& s) { EXPECT_EQ(s.Add(0), -1) << "none left"; },
       [](tDelphiFieldSelection& s, const std::string& added) {
         EXPECT_EQ(std::string(s.Selected().back().text.Str()), added);
         EXPECT_TRUE(s.Available().empty());
       }},
      {"add all", [](tDelphiFieldSelection& s) { s.AddAll(); },
       [](tDelphiFieldSelection& s, const std::string& added) {
         EXPECT_EQ(std::string(s.Selected().back().text.Str()), added);
         EXPECT_TRUE(s.Available().empty());
       }},
      {"remove one", [](tDelphiFieldSelection& s) { EXPECT_EQ(s.Remove(0), 0); },
       [](tDelphiFieldSelection& s, const std::string& added) {
         EXPECT_EQ(texts(s.Available()), (std::vector<std::string>{added, "ID"}));
       }},
      {"remove all", [](tDelphiFieldSelection& s) { s.RemoveAll(); },
       [](tDelphiFieldSelection& s, const std::string& added) {
         EXPECT_TRUE(s.Selected().empty());
         const std::vector<std::string> offered = texts(s.Available());
         for (const std::string name : {"ID", "NAME"})
           EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end()) << name;
         EXPECT_EQ(offered.front(), added) << "it was on offer already; the others follow";
       }},
  };
  int32_t number = 4;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    PutEntry(customers, "ALL_FIELDS", "T");
    tDelphiFieldSelection selection(model.Get(), moduleId);
    const std::string added = "CITY" + std::to_string(number);
    AddField(customer, number,
             {1016 + number, added.c_str(), "VARCHAR(*)", 30, 0, false, true, false, "", 92201});
    ++number;
    selection.Fill(customers);
    ASSERT_EQ(texts(selection.Available()), (std::vector<std::string>{added}));
    ASSERT_EQ(AllFields(customers), "T");
    test.act(selection);
    EXPECT_EQ(AllFields(customers), "F");
    test.check(selection, added);
    // What the list shows is what is stored, numbered 1, 2, ...
    std::vector<std::string> shown;
    for (size_t index = 0; index < selection.Selected().size(); ++index)
      shown.push_back(std::string(selection.Selected()[index].text.Str()) + ":" + std::to_string(index + 1));
    EXPECT_EQ(Stored(customers), shown);
  }
}

// A removed ordinary field goes to the end of the available list, not back to its old place; a
// removed lookup field is not offered at all (its model field belongs to another entity). Removing
// a field deletes the lookup fields of other entries that take their values from it.
TEST_F(SelectFieldsTest, RemovedFieldsReturnAtTheEndAndLookupFieldsNever) {
  const int32_t lookup = AddNameLookup();
  ASSERT_NE(lookup, 0);
  tDelphiFieldSelection selection(model.Get(), moduleId);
  selection.Fill(ordersEntry);
  ASSERT_EQ(texts(selection.Selected()),
            (std::vector<std::string>{"ORD_ID", "TOTAL", "CUST", "CUSTOMER.NAME"}));
  EXPECT_TRUE(selection.IsLookup(3));
  EXPECT_FALSE(selection.IsLookup(0));
  EXPECT_EQ(selection.Remove(0), 0);
  EXPECT_EQ(selection.Remove(1), 1);  // CUST
  EXPECT_EQ(texts(selection.Available()), (std::vector<std::string>{"ORD_ID", "CUST"})) << "in removal order";
  EXPECT_EQ(selection.Remove(1), 0);  // the lookup field
  EXPECT_EQ(texts(selection.Available()), (std::vector<std::string>{"ORD_ID", "CUST"}));
  EXPECT_FALSE(FieldEntry(lookup));
  EXPECT_EQ(Stored(ordersEntry), (std::vector<std::string>{"TOTAL:1"}));
  EXPECT_EQ(selection.Remove(1), -1) << "no such line: nothing happens";
  EXPECT_EQ(Stored(ordersEntry), (std::vector<std::string>{"TOTAL:1"}));

  // The looked-up field itself removed from CUSTOMER: the lookup of ORDERS goes with it.
  const int32_t again = AddNameLookup();
  selection.Fill(customers);
  ASSERT_EQ(texts(selection.Selected()), (std::vector<std::string>{"ID", "NAME"}));
  selection.Remove(1);
  EXPECT_FALSE(FieldEntry(again));
  selection.Fill(ordersEntry);
  EXPECT_EQ(texts(selection.Selected()), (std::vector<std::string>{"TOTAL"}));

  // "<<" offers every ordinary field back and drops the lookups.
  selection.Fill(customers);
  selection.Add(static_cast<int32_t>(selection.Available().size()) - 1);  // NAME back
  const int32_t third = AddNameLookup();
  selection.Fill(ordersEntry);
  ASSERT_EQ(selection.Selected().size(), 2u);
  selection.RemoveAll();
  EXPECT_TRUE(selection.Selected().empty());
  EXPECT_EQ(texts(selection.Available()), (std::vector<std::string>{"ORD_ID", "CUST", "TOTAL"}));
  EXPECT_FALSE(FieldEntry(third));
  EXPECT_TRUE(Stored(ordersEntry).empty());
}

// Logical fields are offered only where the model's DBMS allows virtual fields; a query entry
// offers its view's fields in their order, never the entity's.
TEST_F(SelectFieldsTest, AvailableFieldsFollowTheDbmsAndTheView) {
  PutEntry(customers, "ALL_FIELDS", "F");
  PutEntry(names, "ALL_FIELDS", "F");
  {
    tDelphiFieldSelection selection(model.Get(), moduleId);
    selection.Fill(customers);
    selection.RemoveAll();
    EXPECT_EQ(texts(selection.Available()), (std::vector<std::string>{"ID", "NAME"}));
    selection.Fill(customers);
    EXPECT_EQ(texts(selection.Available()), (std::vector<std::string>{"ID", "NAME"})) << "NOTE is logical";
    selection.Fill(names);
    EXPECT_TRUE(selection.IsQuery());
    selection.RemoveAll();
    selection.Fill(names);
    EXPECT_EQ(texts(selection.Available()), (std::vector<std::string>{"NAME", "ID"}))
        << "the select list's order";
    ASSERT_EQ(selection.Available().size(), 2u);
    EXPECT_NE(selection.Available()[0].id, 1002) << "view field ids, not model field ids";
    selection.AddAll();
    EXPECT_EQ(Stored(names), (std::vector<std::string>{"NAME:1", "ID:2"}));
  }
}

// The same model under a DBMS that allows virtual fields: the logical field is offered too.
class SelectFieldsVirtualTest : public SelectFieldsTest {
 protected:
  void PrepareData() override {
    tRef<tTableDescr> dbmses(new tTableDescr((dataFolder + "/dddbms").c_str(), true, true));
    for (int32_t record = dbmses->First(); record > 0; record = dbmses->Skip(record, 1)) {
      tRef<tDescriptor> row(dbmses->GetItem(record));
      if (trimmed(object_text(row.Get(), "DB")) == Dbms()) {
        ASSERT_TRUE(row->PutField("T", dbmses->FieldNumber("S_VIRTUAL")));
        row->Flush();
      }
    }
    dbmses->Flush();
    dbmses->Close();
    tDbmsesDescr::ReleaseProgramData();
  }
  void TearDown() override {
    SelectFieldsTest::TearDown();
    tDbmsesDescr::ReleaseProgramData();  // the next test reads its own definitions
  }
};

TEST_F(SelectFieldsVirtualTest, LogicalFieldsAreOfferedWhereTheDbmsAllowsVirtualFields) {
  PutEntry(customers, "ALL_FIELDS", "F");
  tDelphiFieldSelection selection(model.Get(), moduleId);
  EXPECT_TRUE(selection.VirtualFields());
  selection.Fill(customers);
  selection.RemoveAll();
  EXPECT_EQ(texts(selection.Available()), (std::vector<std::string>{"ID", "NAME", "NOTE"}));
}

// The user's order is kept in the lists until another entry is shown (or the dialog closes),
// then written as NUMBER; a removal in between writes the shown order at once.
TEST_F(SelectFieldsTest, TheShownOrderIsWrittenBeforeAnotherEntryIsShown) {
  tDelphiFieldSelection selection(model.Get(), moduleId);
  selection.Fill(ordersEntry);
  selection.Move(2, 0);  // CUST to the top
  selection.Move(1, 2);  // ORD_ID to the end
  EXPECT_TRUE(selection.IsOrderChanged());
  EXPECT_EQ(texts(selection.Selected()), (std::vector<std::string>{"CUST", "TOTAL", "ORD_ID"}));
  EXPECT_EQ(Stored(ordersEntry), (std::vector<std::string>{"ORD_ID:1", "TOTAL:2", "CUST:3"})) << "not yet";
  selection.Fill(customers);
  EXPECT_FALSE(selection.IsOrderChanged());
  EXPECT_EQ(Stored(ordersEntry), (std::vector<std::string>{"CUST:1", "TOTAL:2", "ORD_ID:3"}));
  selection.Fill(ordersEntry);
  EXPECT_EQ(texts(selection.Selected()), (std::vector<std::string>{"CUST", "TOTAL", "ORD_ID"}));

  selection.Move(0, 2);
  selection.Remove(0);  // TOTAL
  EXPECT_EQ(Stored(ordersEntry), (std::vector<std::string>{"ORD_ID:1", "CUST:2"}));
  selection.Move(0, 5);  // outside the list: nothing
  EXPECT_FALSE(selection.IsOrderChanged());
}

// Only a lookup field is renamed; a blank name is refused and leaves NAME; the new text keeps the
// looked-up entry's prefix.
TEST_F(SelectFieldsTest, LookupFieldsAreRenamedBehindTheirPrefix) {
  const int32_t lookup = AddNameLookup();
  tDelphiFieldSelection selection(model.Get(), moduleId);
  selection.Fill(ordersEntry);
  EXPECT_EQ(std::string(selection.RenameStart(3).Str()), "NAME");
  EXPECT_EQ(std::string(selection.RenamePrefix(3).Str()), "CUSTOMER.");
  EXPECT_FALSE(selection.Rename(3, "   "));
  EXPECT_FALSE(selection.Rename(0, "Other")) << "not a lookup field";
  EXPECT_EQ(trimmed(FieldEntry(lookup)->GetName()), "NAME");
  EXPECT_TRUE(selection.Rename(3, "CustName"));
  EXPECT_EQ(std::string(selection.Selected()[3].text.Str()), "CUSTOMER.CustName");
  EXPECT_EQ(trimmed(FieldEntry(lookup)->GetName()), "CustName");
  selection.Fill(ordersEntry);
  EXPECT_EQ(std::string(selection.Selected()[3].text.Str()), "CUSTOMER.CustName");
}

// The dialog on an entry without field entries that takes no longer all fields: every eligible
// field available and focused, nothing selected, the flags and "<" disabled; then ">" and "<"
// move lines and keep the buttons in step with the selections.
TEST_F(SelectFieldsTest, TheDialogMovesFieldsAndEnablesItsButtons) {
  {
    tDelphiFieldSelection selection(model.Get(), moduleId);
    selection.Fill(customers);
    selection.RemoveAll();
  }
  ASSERT_EQ(AllFields(customers), "F");
  Open(customers);
  EXPECT_EQ(lines_of(dialog->GetEntryList()), (std::vector<std::string>{"CUSTOMER", "names", "ORDERS"}));
  EXPECT_EQ(dialog->GetEntryList()->GetSelection(), 1);
  EXPECT_EQ(AvailableLines(), (std::vector<std::string>{"ID", "NAME"}));
  EXPECT_TRUE(SelectedLines().empty());
  EXPECT_EQ(dialog->GetAvailableList()->GetSelection(), 1);
  EXPECT_EQ(GetFocus(), dialog->GetAvailableList()->GetHandle()) << "fields on offer";
  struct tState {
    bool add, remove, flags, rename;
  };
  const auto expect_state = [&](const char* when, tState state) {
    SCOPED_TRACE(when);
    EXPECT_EQ(is_enabled(dialog->GetAddButton()), state.add);
    EXPECT_EQ(is_enabled(dialog->GetRemoveButton()), state.remove);
    EXPECT_EQ(is_enabled(dialog->GetReadOnlyBox()), state.flags);
    EXPECT_EQ(is_enabled(dialog->GetVisibleBox()), state.flags);
    EXPECT_EQ(is_enabled(dialog->GetRenameButton()), state.rename);
    EXPECT_TRUE(is_enabled(dialog->GetAddAllButton()));
    EXPECT_TRUE(is_enabled(dialog->GetRemoveAllButton()));
    EXPECT_TRUE(is_enabled(dialog->GetLookupsButton()));
  };
  expect_state("opened", {true, false, false, false});

  click(dialog->GetAddButton());
  EXPECT_EQ(AvailableLines(), (std::vector<std::string>{"NAME"}));
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"ID"}));
  EXPECT_EQ(dialog->GetSelectedList()->GetSelection(), 1);
  EXPECT_EQ(dialog->GetAvailableList()->GetSelection(), 1);
  expect_state("one added", {true, true, true, false});
  model_dialogs_test::double_click_line(dialog->GetAvailableList(), 1);
  EXPECT_TRUE(AvailableLines().empty());
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"ID", "NAME"}));
  EXPECT_EQ(dialog->GetSelectedList()->GetSelection(), 2);
  expect_state("all added", {false, true, true, false});
  EXPECT_EQ(Stored(customers), (std::vector<std::string>{"ID:1", "NAME:2"}));

  select_line(dialog->GetSelectedList(), 1);
  click(dialog->GetRemoveButton());
  EXPECT_EQ(AvailableLines(), (std::vector<std::string>{"ID"}));
  EXPECT_EQ(dialog->GetAvailableList()->GetSelection(), 1) << "the returned field";
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"NAME"}));
  click(dialog->GetRemoveAllButton());
  EXPECT_EQ(AvailableLines(), (std::vector<std::string>{"ID", "NAME"}));
  expect_state("all removed", {true, false, false, false});
  click(dialog->GetAddAllButton());
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"ID", "NAME"}));
  EXPECT_EQ(dialog->GetSelectedList()->GetSelection(), 1);
  EXPECT_EQ(AllFields(customers), "F");
}

// "Read Only" and "Visible" show and write the selected field's flags.
TEST_F(SelectFieldsTest, TheFlagsOfTheSelectedFieldAreShownAndWritten) {
  Open(ordersEntry);
  ASSERT_EQ(SelectedLines(), (std::vector<std::string>{"ORD_ID", "TOTAL", "CUST"}));
  EXPECT_EQ(GetFocus(), dialog->GetSelectedList()->GetHandle()) << "nothing on offer";
  const auto field = [&](int32_t line) { return FieldEntry(dialog->Selection().Selected()[line].id); };
  const bool visibleAtFirst = field(1)->IsVisible();
  select_line(dialog->GetSelectedList(), 2);
  EXPECT_EQ(is_checked(dialog->GetVisibleBox()), visibleAtFirst);
  click(dialog->GetReadOnlyBox());
  click(dialog->GetVisibleBox());
  EXPECT_TRUE(field(1)->IsReadOnly());
  EXPECT_EQ(field(1)->IsVisible(), !visibleAtFirst);
  EXPECT_FALSE(field(0)->IsReadOnly()) << "only the selected field";
  select_line(dialog->GetSelectedList(), 1);
  EXPECT_FALSE(is_checked(dialog->GetReadOnlyBox()));
  select_line(dialog->GetSelectedList(), 2);
  EXPECT_TRUE(is_checked(dialog->GetReadOnlyBox()));
  click(dialog->GetReadOnlyBox());
  EXPECT_FALSE(field(1)->IsReadOnly());
}

// A move in the list reorders the fields; showing another entry writes the order first, and so
// does "&Close".
TEST_F(SelectFieldsTest, MovesInTheDialogAreWrittenOnSwitchAndClose) {
  Open(ordersEntry);
  select_line(dialog->GetSelectedList(), 3);
  dialog->GetSelectedList()->MoveSelectedUp(2);
  pump();
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"CUST", "ORD_ID", "TOTAL"}));
  EXPECT_EQ(Stored(ordersEntry), (std::vector<std::string>{"ORD_ID:1", "TOTAL:2", "CUST:3"}));
  select_line(dialog->GetEntryList(), 1);  // CUSTOMER
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"ID", "NAME"}));
  EXPECT_EQ(Stored(ordersEntry), (std::vector<std::string>{"CUST:1", "ORD_ID:2", "TOTAL:3"}));
  dialog->GetSelectedList()->MoveItem(2, 1);
  pump();
  click(dialog->GetCloseButton());
  EXPECT_EQ(Stored(customers), (std::vector<std::string>{"NAME:1", "ID:2"}));
}

// "Rename" is for lookup fields only; a blank answer is refused with the warning and asked
// again, Cancel keeps the name, and the edit takes at most 30 characters.
TEST_F(SelectFieldsTest, RenameAsksAgainForABlankNameAndKeepsTheNameOnCancel) {
  const int32_t lookup = AddNameLookup();
  Open(ordersEntry);
  select_line(dialog->GetSelectedList(), 1);
  EXPECT_FALSE(is_enabled(dialog->GetRenameButton()));
  select_line(dialog->GetSelectedList(), 4);
  ASSERT_EQ(dialog->GetSelectedList()->GetItemText(4).Str(), std::string("CUSTOMER.NAME"));
  EXPECT_TRUE(is_enabled(dialog->GetRenameButton()));

  std::vector<std::string> asked;
  int32_t limit = 0;
  const auto answer = [&](const std::string& text, bool ok) {
    return [&, text, ok](tDialog& shown) {
      auto& edit = static_cast<tEditDialog&>(shown);
      asked.push_back(std::string(shown.GetText().Str()) + "|" + edit.GetEdit()->GetText().Str());
      limit = static_cast<int32_t>(SendMessageA(edit.GetEdit()->GetHandle(), EM_GETLIMITTEXT, 0, 0));
      edit.GetEdit()->SetText(text.c_str());
      if (ok)
        edit.OnOk(nullptr, 0);
      else
        edit.OnCancelButton(nullptr, 0);
    };
  };
  {
    tModalScripts scripts({answer("  ", true), answer("CustName", true)});
    click(dialog->GetRenameButton());
    EXPECT_EQ(scripts.ScriptsLeft(), 0u);
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"Rename Field|NAME", "Rename Field|  "}));
  EXPECT_EQ(limit, 30);
  EXPECT_EQ(view->boxes, (std::vector<std::string>{"Field Name cannot be empty"}));
  EXPECT_EQ(dialog->GetSelectedList()->GetItemText(4).Str(), std::string("CUSTOMER.CustName"));
  EXPECT_EQ(dialog->GetSelectedList()->GetSelection(), 4);
  EXPECT_EQ(trimmed(FieldEntry(lookup)->GetName()), "CustName");
  {
    tModalScripts scripts({answer("Other", false)});
    click(dialog->GetRenameButton());
  }
  EXPECT_EQ(trimmed(FieldEntry(lookup)->GetName()), "CustName");
  EXPECT_EQ(dialog->GetSelectedList()->GetItemText(4).Str(), std::string("CUSTOMER.CustName"));
}

// "Lookups..." runs the lookups dialog for the entry; when it ends with OK and reports changes,
// the entry list is read again (a new entry shows), the same entry stays selected and the caller
// learns of it. A cancelled run changes nothing.
TEST_F(SelectFieldsTest, LookupsWithChangesRefreshTheEntriesAndTellTheCaller) {
  int32_t ranFor = 0;
  struct tRun {
    bool ok;
    bool changes;
  } run{false, false};
  set_delphi_lookups_runner([&](tWindow*, tDataModel* shown, int32_t entryId, bool& changed) {
    ranFor = entryId;
    if (run.ok && run.changes) {
      // As the lookups OK does: a parent entry made, a lookup field added.
      AddEntry(moduleId, "ORDERS", orders, false);
      AddLookupField(entryId, FieldEntryOf(customers, 1002), "5|");
    }
    EXPECT_EQ(shown, model.Get());
    changed = run.changes;
    return run.ok;
  });
  Open(ordersEntry);
  const std::vector<std::string> entries = lines_of(dialog->GetEntryList());
  click(dialog->GetLookupsButton());
  EXPECT_EQ(ranFor, ordersEntry);
  EXPECT_FALSE(dialog->IsChanged());
  EXPECT_EQ(lines_of(dialog->GetEntryList()), entries);

  run = {true, true};
  click(dialog->GetLookupsButton());
  EXPECT_TRUE(dialog->IsChanged());
  EXPECT_EQ(lines_of(dialog->GetEntryList()).size(), 4u);
  const int32_t position = dialog->GetEntryList()->GetSelection();
  ASSERT_GT(position, 0);
  EXPECT_EQ(dialog->Selection().Entries()[position - 1].id, ordersEntry);
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"ORD_ID", "TOTAL", "CUST", "CUSTOMER.NAME"}));
}

// Without a runner installed "Lookups..." opens the Lookups dialog of the entry.
TEST_F(SelectFieldsTest, LookupsOpensTheLookupsDialogByDefault) {
  Open(ordersEntry);
  tModalScripts scripts;  // closed at once: cancelled
  click(dialog->GetLookupsButton());
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption.rfind("Lookup For", 0), 0u) << scripts.Runs()[0].caption;
  EXPECT_FALSE(dialog->IsChanged());
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"ORD_ID", "TOTAL", "CUST"}));
}

// The run function hands back the changed flag; the dialog as the user sees it.
TEST_F(SelectFieldsTest, RunAndGrab) {
  {
    tModalScripts scripts({[](tDialog& shown) {
      auto& fields = static_cast<tDelphiSelectFieldsDialog&>(shown);
      EXPECT_EQ(std::string(shown.GetText().Str()), "Select Fields");
      fields.CloseClicked();
    }});
    EXPECT_FALSE(run_delphi_select_fields_dialog(nullptr, model.Get(), moduleId, ordersEntry));
    EXPECT_EQ(scripts.ScriptsLeft(), 0u);
  }
  AddNameLookup();
  Open(ordersEntry);
  select_line(dialog->GetSelectedList(), 2);
  click(dialog->GetRemoveButton());
  select_line(dialog->GetSelectedList(), 3);
  EXPECT_TRUE(layout_problems(*dialog).empty()) << ::testing::PrintToString(layout_problems(*dialog));
  const QImage grab = grab_dialog(*dialog, "delphi_select_fields");
  EXPECT_GT(drawn_share(grab), 0.02);
}

}  // namespace
}  // namespace select_fields_test
}  // namespace delphi_test
