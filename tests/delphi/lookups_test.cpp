// Lookup fields of a Delphi entry: the parents the model's relationships offer (one source per
// chain, the module's entry or else the entity), the fields ticked from the stored lookups, the
// key text of each chain, OK creating a missing parent entry with all its fields, keeping
// renamed lookups, dropping unticked ones and lookups that cannot be made; then the dialog
// driven offscreen with its grab.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "delphi/dialog/delphi_lookups_dialog.h"
#include "delphi/lookup_fields.h"
#include "dictionary/objects/delphi_descr.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "platform/win32/test_seam.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/recording_main_view.h"

namespace delphi_test {
namespace lookups_test {
namespace {

using model_dialogs_test::click;
using model_dialogs_test::drawn_share;
using model_dialogs_test::grab_dialog;
using model_dialogs_test::layout_problems;
using model_dialogs_test::lines_of;
using model_dialogs_test::pump;
using model_dialogs_test::select_line;

// A field entry as the tests compare it.
struct tFieldRowText {
  std::string name;
  int32_t fieldId = 0;
  int32_t lookupId = 0;
  std::string relList;
  bool operator==(const tFieldRowText&) const = default;
};
void PrintTo(const tFieldRowText& row, std::ostream* out) {
  *out << "{" << row.name << " f" << row.fieldId << " l" << row.lookupId << " '" << row.relList << "'}";
}

// CUSTOMER is the parent of ORDERS twice: the bill-to customer (FK_BILL, CUST_ID) and the
// ship-to customer (FK_SHIP, SHIP_ID). The module holds an entry of ORDERS only.
class DelphiLookupsTest : public tDelphiTest {
 protected:
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(customer, "CUSTOMER");
    AddField(customer, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(customer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddField(customer, 3, {1003, "CITY", "VARCHAR(*)", 30, 0, false, true, false, "", 92201});
    AddEntity(orders, "ORDERS");
    AddField(orders, 1, {1011, "ORD_ID", "INT", 0, 0, true, false, false, "", 92208});
    AddField(orders, 2, {1012, "CUST_ID", "INT", 0, 0, false, true, false, "", 92208});
    AddField(orders, 3, {1013, "SHIP_ID", "INT", 0, 0, false, true, false, "", 92208});
    AddRelation(bill, customer, orders, '1', {{1012, 1001}}, {{"NAME", "FK_BILL"}});
    AddRelation(ship, customer, orders, '1', {{1013, 1001}}, {{"NAME", "FK_SHIP"}});
    moduleId = AddModule(Shop());
    ordersEntry = AddEntry(moduleId, "ORDERS", orders, false);
  }

  // The entry's field entries in their order.
  std::vector<tFieldRowText> Rows(int32_t entryId) {
    std::vector<tFieldRowText> rows;
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entryId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      rows.push_back({tString(field->GetEffectiveName()).Str(), field->GetFieldId(), field->GetLookupId(),
                      tString(object_text(field.Get(), "REL_LIST")).Str()});
    }
    return rows;
  }
  // Only the lookup fields of the entry.
  std::vector<tFieldRowText> Lookups(int32_t entryId) {
    std::vector<tFieldRowText> rows;
    for (const tFieldRowText& row : Rows(entryId))
      if (row.lookupId > 0) rows.push_back(row);
    return rows;
  }
  // The module's entries: name and entity.
  std::vector<std::pair<std::string, int32_t>> Entries() {
    std::vector<std::pair<std::string, int32_t>> out;
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), moduleId));
    for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
      out.emplace_back(tString(entry->GetName()).Str(), entry->GetEntityId());
    }
    return out;
  }
  int32_t EntryOf(int32_t entityId) {
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), moduleId));
    for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
      if (entry->GetEntityId() == entityId) return entry->GetIdentifier();
    }
    return 0;
  }
  // The field entry of the entry made from the model field.
  int32_t FieldEntryOf(int32_t entryId, int32_t fieldId) {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), entryId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      if (field->GetFieldId() == fieldId && field->GetLookupId() == 0) return field->GetIdentifier();
    }
    return 0;
  }
  static std::vector<std::string> Texts(const std::vector<tLookupFieldItem>& items) {
    std::vector<std::string> texts;
    for (const tLookupFieldItem& item : items)
      texts.push_back(std::string(item.selected ? "+" : "") + item.text.Str());
    return texts;
  }
  static std::vector<std::string> Sources(tLookupFields& logic) {
    std::vector<std::string> texts;
    for (const tLookupSource& source : logic.Sources())
      texts.push_back(std::string(source.name.Str()) + "/" + std::to_string(source.chain) +
                      (source.entryId > 0 ? "/entry" : "/entity"));
    return texts;
  }
  // Ticks (or unticks) the named field of a source, as a click on it in the Fields list does.
  static void Tick(tLookupFields& logic, int32_t source, const std::string& text, bool on = true) {
    for (const tLookupFieldItem& item : logic.FieldsOf(source))
      if (text == item.text.Str()) return logic.Toggle(source, item.id, on);
    ADD_FAILURE() << "no field " << text << " in source " << source;
  }
  std::string CustomerEntryName() { return tString(model->GetSetting("D_N_TABLE")).Str(); }

  const int32_t customer = 101, orders = 102, lines = 103, bill = 301, ship = 302;
  int32_t moduleId = 0, ordersEntry = 0;
};

// Without an entry of CUSTOMER, each chain offers the entity and its model fields; the key text
// tells the chains apart.
TEST_F(DelphiLookupsTest, ChainsOfAParentWithoutEntryOfferTheEntityFields) {
  tLookupFields logic(model.Get(), ordersEntry);
  ASSERT_TRUE(logic.IsValid());
  EXPECT_EQ(Sources(logic), (std::vector<std::string>{"CUSTOMER/1/entity", "CUSTOMER/2/entity"}));
  EXPECT_EQ(Texts(logic.FieldsOf(0)), (std::vector<std::string>{"ID", "NAME", "CITY"}));
  EXPECT_EQ(Texts(logic.FieldsOf(1)), (std::vector<std::string>{"ID", "NAME", "CITY"}));
  std::vector<std::string> keys{tString(logic.LookupKey(1)).Str(), tString(logic.LookupKey(2)).Str()};
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"ID -> CUST_ID", "ID -> SHIP_ID"}));
  EXPECT_EQ(tString(logic.LookupKey(3)).Str(), std::string());
  EXPECT_TRUE(logic.FieldsOf(2).empty());
}

// An entity above nothing gives empty lists; OK changes nothing.
TEST_F(DelphiLookupsTest, AnEntityWithoutParentsOffersNothingAndOkKeepsTheEntry) {
  const int32_t customers = AddEntry(moduleId, "CUSTOMER", customer, false);
  const std::vector<tFieldRowText> before = Rows(customers);
  tLookupFields logic(model.Get(), customers);
  EXPECT_TRUE(logic.Sources().empty());
  EXPECT_TRUE(logic.FieldsOf(0).empty());
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(Rows(customers), before);
  EXPECT_EQ(Entries().size(), 2u);
}

// Ticking a field of the entity creates CUSTOMER's table entry with all its fields once, also
// when both chains chose a field of it, and one lookup field per chain on the matching field
// entry; the key path of each is its chain's relationship.
TEST_F(DelphiLookupsTest, OkCreatesTheMissingParentEntryOnceAndALookupPerChain) {
  tLookupFields logic(model.Get(), ordersEntry);
  ASSERT_EQ(logic.Sources().size(), 2u);
  const int32_t firstChain = logic.Sources()[0].chain;
  const std::string firstPath = std::to_string(logic.ChainPath(firstChain).Get(0)) + "|";
  const std::string secondPath = std::to_string(logic.ChainPath(3 - firstChain).Get(0)) + "|";
  Tick(logic, 0, "NAME");
  Tick(logic, 1, "NAME");
  Tick(logic, 1, "CITY");
  EXPECT_TRUE(Lookups(ordersEntry).empty()) << "nothing is written before OK";
  EXPECT_TRUE(logic.Apply()) << "a parent entry was made";

  ASSERT_EQ(Entries().size(), 2u) << ::testing::PrintToString(Entries());
  const int32_t customers = EntryOf(customer);
  ASSERT_GT(customers, 0);
  EXPECT_EQ(Rows(customers),
            (std::vector<tFieldRowText>{{"ID", 1001, 0, ""}, {"NAME", 1002, 0, ""}, {"CITY", 1003, 0, ""}}))
      << "all fields of the parent";
  const int32_t name = FieldEntryOf(customers, 1002), city = FieldEntryOf(customers, 1003);
  EXPECT_EQ(Lookups(ordersEntry), (std::vector<tFieldRowText>{{"NAME", 1002, name, firstPath},
                                                              {"NAME", 1002, name, secondPath},
                                                              {"CITY", 1003, city, secondPath}}));
}

// Reopened, the sources are the new entry (its field entries in NUMBER order) and the stored
// lookup shows ticked in its own chain only.
TEST_F(DelphiLookupsTest, ReopeningShowsTheStoredLookupsTickedInTheirChain) {
  {
    tLookupFields logic(model.Get(), ordersEntry);
    Tick(logic, 0, "NAME");
    ASSERT_TRUE(logic.Apply());
  }
  const int32_t customers = EntryOf(customer);
  tLookupFields logic(model.Get(), ordersEntry);
  ASSERT_EQ(logic.Sources().size(), 2u);
  for (const tLookupSource& source : logic.Sources()) EXPECT_EQ(source.entryId, customers);
  EXPECT_EQ(Texts(logic.FieldsOf(0)), (std::vector<std::string>{"ID", "+NAME", "CITY"}));
  EXPECT_EQ(Texts(logic.FieldsOf(1)), (std::vector<std::string>{"ID", "NAME", "CITY"}));
  EXPECT_FALSE(logic.Apply()) << "no entry made";
  EXPECT_EQ(Lookups(ordersEntry).size(), 1u);
}

// A field entry of the parent that is itself a lookup field shows after the name of the entry it
// looks up in; ticked, the new lookup looks up in that lookup field.
TEST_F(DelphiLookupsTest, AParentsLookupFieldShowsAfterItsLookedUpEntry) {
  {
    tLookupFields logic(model.Get(), ordersEntry);
    Tick(logic, 0, "NAME");
    ASSERT_TRUE(logic.Apply());
  }
  const std::string customerEntry = Entries()[0].second == customer ? Entries()[0].first : Entries()[1].first;
  AddEntity(lines, "ORDER_LINE");
  AddField(lines, 1, {1021, "LINE_ID", "INT", 0, 0, true, false, false, "", 92208});
  AddField(lines, 2, {1022, "LINE_ORD", "INT", 0, 0, false, true, false, "", 92208});
  AddRelation(303, orders, lines, '1', {{1022, 1011}}, {{"NAME", "FK_LINE_ORDER"}});
  const int32_t lineEntry = AddEntry(moduleId, "ORDER_LINE", lines, false);
  tLookupFields logic(model.Get(), lineEntry);
  ASSERT_EQ(Sources(logic), (std::vector<std::string>{"ORDERS/1/entry"}));
  EXPECT_EQ(Texts(logic.FieldsOf(0)), (std::vector<std::string>{customerEntry + ".NAME"}))
      << "the entry's own fields are not made yet";
  EXPECT_EQ(tString(logic.LookupKey(1)).Str(), std::string("ORD_ID -> LINE_ORD"));
  Tick(logic, 0, customerEntry + ".NAME");
  EXPECT_FALSE(logic.Apply());
  ASSERT_EQ(EntryFields(ordersEntry).size(), 1u);
  const int32_t ordersLookup = EntryFields(ordersEntry)[0];  // the lookup field of ORDERS
  EXPECT_EQ(Lookups(lineEntry), (std::vector<tFieldRowText>{{"NAME", 1002, ordersLookup, "303|"}}));
}

// Unticking one of several removes exactly that lookup field; a lookup renamed in the Select
// Fields dialog keeps its name through later OKs.
TEST_F(DelphiLookupsTest, UntickingRemovesExactlyThatLookupAndRenamedOnesKeepTheirName) {
  {
    tLookupFields logic(model.Get(), ordersEntry);
    Tick(logic, 0, "NAME");
    Tick(logic, 0, "CITY");
    Tick(logic, 1, "CITY");
    ASSERT_TRUE(logic.Apply());
  }
  ASSERT_EQ(Lookups(ordersEntry).size(), 3u);
  // The user renames the first lookup field.
  {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), ordersEntry));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      if (field->GetLookupId() == 0) continue;
      ASSERT_TRUE(field->PutField("CustomerName", field->FindText("NAME")));
      field->Flush();
      break;
    }
  }
  const std::vector<tFieldRowText> before = Lookups(ordersEntry);
  tLookupFields logic(model.Get(), ordersEntry);
  EXPECT_EQ(Texts(logic.FieldsOf(0)), (std::vector<std::string>{"ID", "+NAME", "+CITY"}));
  Tick(logic, 0, "CITY", false);
  EXPECT_FALSE(logic.Apply());
  EXPECT_EQ(Lookups(ordersEntry), (std::vector<tFieldRowText>{before[0], before[2]}));
  EXPECT_EQ(Lookups(ordersEntry)[0].name, "CustomerName");
}

// The working list searched by field entry or model field, with the path compared from a start
// position: a chain list (top entity first) from 1, a stored path from 0.
TEST_F(DelphiLookupsTest, FindLookupMatchesTheIdAndTheWholePathFromTheStart) {
  tLookupFields logic(model.Get(), ordersEntry);
  const int32_t chain1 = logic.Sources()[0].chain;
  Tick(logic, 0, "NAME");  // model field 1002 through the first chain
  Tick(logic, 1, "CITY");  // model field 1003 through the second chain
  const tNumList path1 = logic.ChainPath(chain1), path2 = logic.ChainPath(3 - chain1);
  tNumList chainList(false);
  chainList.Push(customer);
  chainList.Append(path1);
  tNumList longer(false);
  longer.Append(path1);
  longer.Append(path2);
  struct tCase {
    const char* what;
    const tNumList* list;
    int32_t start;
    int32_t id;
    bool byFieldEntry;
    int32_t expected;
  };
  const tCase cases[] = {
      {"stored path, model field", &path1, 0, 1002, false, 1},
      {"chain list from 1", &chainList, 1, 1002, false, 1},
      {"chain list from 0 holds the top entity", &chainList, 0, 1002, false, 0},
      {"other chain", &path2, 0, 1002, false, 0},
      {"second lookup", &path2, 0, 1003, false, 2},
      {"longer path", &longer, 0, 1002, false, 0},
      {"by field entry: none made yet", &path1, 0, 0, true, 1},
      {"by field entry: no such id", &path1, 0, 1002, true, 0},
  };
  for (const tCase& test : cases)
    EXPECT_EQ(logic.FindLookup(*test.list, test.start, test.id, test.byFieldEntry), test.expected)
        << test.what;
  Tick(logic, 0, "NAME", false);
  EXPECT_EQ(logic.FindLookup(path2, 0, 1003, false), 1) << "the other stays, moved up";
  EXPECT_EQ(logic.FindLookup(path1, 0, 1002, false), 0);
}

// A lookup whose model field went before OK, or whose parent entry has no field entry for it,
// is dropped without a message; the parent entry is still made when its entity exists.
TEST_F(DelphiLookupsTest, LookupsThatCannotBeMadeAreDroppedAtOk) {
  tLookupFields logic(model.Get(), ordersEntry);
  Tick(logic, 0, "CITY");
  Tick(logic, 1, "NAME");
  // The parent entry is made meanwhile (another Lookups dialog, say) and the user removes its
  // CITY field entry.
  const int32_t customers = AddEntry(moduleId, "CUSTOMER", customer, false);
  {
    // Its field entries as the generator or the Select Fields dialog first makes them.
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), moduleId));
    for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
      if (entry->GetIdentifier() == customers) entry->AddMissingFields();
    }
  }
  const int32_t city = FieldEntryOf(customers, 1003);
  ASSERT_GT(city, 0);
  {
    tRef<tDelphiFieldsDescr> fields(new tDelphiFieldsDescr(model.Get(), customers));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tDelphiFieldDescr> field(static_cast<tDelphiFieldDescr*>(fields->GetItem(record)));
      if (field->GetIdentifier() == city) {
        ASSERT_TRUE(fields->DeleteAt(record));
        break;
      }
    }
  }
  EXPECT_TRUE(logic.Apply());
  EXPECT_EQ(Entries().size(), 2u) << "the existing parent entry is used";
  const std::vector<tFieldRowText> lookups = Lookups(ordersEntry);
  ASSERT_EQ(lookups.size(), 1u) << ::testing::PrintToString(lookups);
  EXPECT_EQ(lookups[0].name, "NAME");
  EXPECT_EQ(lookups[0].lookupId, FieldEntryOf(customers, 1002));
  EXPECT_TRUE(Warnings().empty());
}

// ---------------------------------------------------------------------------------------------
// The dialog offscreen.

class DelphiLookupsDialogTest : public DelphiLookupsTest {
 protected:
  void SetUp() override {
    DelphiLookupsTest::SetUp();
    if (HasFatalFailure()) return;
    use_offscreen_platform();
    static const bool started = [] {
      tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
      return true;
    }();
    (void)started;
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
    view.reset();
    DelphiLookupsTest::TearDown();
  }
  tDelphiLookupsDialog& Open(int32_t entryId) {
    if (dialog) dialog->Kill();
    dialog.Reset(new tDelphiLookupsDialog(nullptr, model.Get(), entryId));
    dialog->Show();
    pump();
    return *dialog;
  }
  // Clicks the field line of the Fields list: toggles it and tells the dialog, as a click does.
  void ClickField(int32_t position) {
    tMultiListBox* fields = dialog->GetFieldList();
    fields->SetCaretIndex(position);
    fields->SetItemSelected(position, !fields->IsSelected(position));
    dialog->FieldToggled(fields, 0);
    pump();
  }
  std::vector<std::string> Ticked() {
    std::vector<std::string> out;
    tMultiListBox* fields = dialog->GetFieldList();
    for (int32_t position = 1; position <= fields->GetCount(); ++position)
      out.push_back(std::string(fields->IsSelected(position) ? "+" : "") +
                    fields->GetItemText(position).Str());
    return out;
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tDelphiLookupsDialog> dialog;
};

TEST_F(DelphiLookupsDialogTest, TicksInTheListBecomeLookupFieldsAtOk) {
  Open(ordersEntry);
  EXPECT_EQ(std::string(dialog->GetText().Str()),
            "Lookup For " + std::string(tString(Entries()[0].first.c_str()).Str()));
  EXPECT_EQ(lines_of(dialog->GetSourceList()), (std::vector<std::string>{"CUSTOMER", "CUSTOMER"}));
  EXPECT_EQ(dialog->GetSourceList()->GetSelection(), 1);
  EXPECT_EQ(Ticked(), (std::vector<std::string>{"ID", "NAME", "CITY"}));
  const std::string firstKey = dialog->GetKeyLine()->GetText().Str();
  EXPECT_TRUE(firstKey == "ID -> CUST_ID" || firstKey == "ID -> SHIP_ID") << firstKey;
  ClickField(2);
  select_line(dialog->GetSourceList(), 2);
  EXPECT_NE(std::string(dialog->GetKeyLine()->GetText().Str()), firstKey);
  EXPECT_EQ(Ticked(), (std::vector<std::string>{"ID", "NAME", "CITY"})) << "the other chain";
  ClickField(3);
  ClickField(3);  // ticked and unticked again
  select_line(dialog->GetSourceList(), 1);
  EXPECT_EQ(Ticked(), (std::vector<std::string>{"ID", "+NAME", "CITY"}));
  const QImage grab = grab_dialog(*dialog, "delphi_lookups");
  EXPECT_GT(drawn_share(grab), 0.02);
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});
  EXPECT_TRUE(dialog->OkClicked(nullptr, 0));
  EXPECT_TRUE(dialog->Changed());
  EXPECT_EQ(Lookups(ordersEntry).size(), 1u);
  EXPECT_GT(EntryOf(customer), 0);

  // Reopened over the made entry: its field entries, the lookup ticked.
  Open(ordersEntry);
  EXPECT_EQ(Ticked(), (std::vector<std::string>{"ID", "+NAME", "CITY"}));
  grab_dialog(*dialog, "delphi_lookups_reopened");
}

// The run function: Cancel writes nothing; OK reports the made parent entry.
TEST_F(DelphiLookupsDialogTest, TheRunReportsChangesOnlyAfterOk) {
  struct tCase {
    bool ok;
    bool changed;
    size_t lookups;
  };
  for (const tCase test : {tCase{false, false, 0}, tCase{true, true, 1}}) {
    tModalScripts scripts({[&](tDialog& shown) {
      auto& lookups = static_cast<tDelphiLookupsDialog&>(shown);
      tMultiListBox* fields = lookups.GetFieldList();
      fields->SetCaretIndex(2);
      fields->SetItemSelected(2, true);
      lookups.FieldToggled(fields, 0);
      if (test.ok) lookups.OkClicked(nullptr, 0);
    }});
    EXPECT_EQ(run_delphi_lookups_dialog(nullptr, model.Get(), ordersEntry), test.changed) << test.ok;
    EXPECT_EQ(Lookups(ordersEntry).size(), test.lookups) << test.ok;
    ASSERT_EQ(scripts.Runs().size(), 1u);
  }
  EXPECT_FALSE(run_delphi_lookups_dialog(nullptr, model.Get(), 0));
}

}  // namespace
}  // namespace lookups_test
}  // namespace delphi_test
