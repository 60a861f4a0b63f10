// The master candidates of a Delphi entry (entries of its module over the entities above it,
// queries over views using them, the entity or view itself when the module has none), their
// Join Key texts, the stored master preselected or found stale and reset, the link written by a
// choice (with the master's entry created when missing), and the Master Data Set dialog driven
// offscreen with a grab.

#include "delphi/master_dataset.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "delphi/dialog/delphi_master_dataset_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/objects/delphi_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "platform/win32/test_seam.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/delphi/delphi_fixture.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/recording_main_view.h"

namespace delphi_test {
namespace master_dataset_test {
namespace {

using model_dialogs_test::click;
using model_dialogs_test::double_click_line;
using model_dialogs_test::drawn_share;
using model_dialogs_test::grab_dialog;
using model_dialogs_test::layout_problems;
using model_dialogs_test::lines_of;
using model_dialogs_test::pump;
using model_dialogs_test::select_line;

// CUSTOMER -> ORDERS (R201 on CUST_NO), PERSON -> ORDERS twice (R203 on SOLD_BY, R204 on
// ENTERED_BY), ORDERS => LINE identifying (R202), LINE => LINE_NOTE identifying (R205), and the
// view V_CUST over CUSTOMER. Entry names follow "tbl%s" and "qry%s".
class MasterDatasetTest : public tDelphiTest {
 protected:
  void SetUp() override {
    tDelphiTest::SetUp();
    if (HasFatalFailure()) return;
    model->PutSetting("D_N_TABLE", "tbl%s");
    model->PutSetting("D_N_QUERY", "qry%s");
    AddEntity(customer, "CUSTOMER");
    AddField(customer, 1, {1001, "CUST_ID", "INT", 0, 0, true, false});
    AddField(customer, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true});
    AddEntity(orders, "ORDERS");
    AddField(orders, 1, {1011, "ORD_ID", "INT", 0, 0, true, false});
    AddField(orders, 2, {1012, "CUST_NO", "INT", 0, 0, false, true});
    AddField(orders, 3, {1013, "SOLD_BY", "INT", 0, 0, false, true});
    AddField(orders, 4, {1014, "ENTERED_BY", "INT", 0, 0, false, true});
    AddEntity(line, "LINE");
    AddField(line, 1, {1031, "L_ORD", "INT", 0, 0, true, false});
    AddField(line, 2, {1032, "LINE_NO", "INT", 0, 0, true, false});
    personRecord = AddEntity(person, "PERSON");
    AddField(person, 1, {1041, "PERS_ID", "INT", 0, 0, true, false});
    AddEntity(note, "LINE_NOTE");
    AddField(note, 1, {1051, "N_ORD", "INT", 0, 0, true, false});
    AddField(note, 2, {1052, "N_LINE", "INT", 0, 0, true, false});
    AddField(note, 3, {1053, "NOTE_NO", "INT", 0, 0, true, false});
    AddRelation(201, customer, orders, '1', {{1012, 1001}}, {{"NAME", "R201"}});
    AddRelation(202, orders, line, '2', {{1031, 1011}}, {{"NAME", "R202"}});
    AddRelation(203, person, orders, '1', {{1013, 1041}}, {{"NAME", "R203"}});
    AddRelation(204, person, orders, '1', {{1014, 1041}}, {{"NAME", "R204"}});
    AddRelation(205, line, note, '2', {{1051, 1031}, {1052, 1032}}, {{"NAME", "R205"}});
    viewId = AddView("V_CUST", customer, {1001, 1002});
    moduleId = AddModule(Shop());
  }

  tRef<tDelphiTableDescr> Entry(int32_t entryId) {
    tRef<tDelphiTablesDescr> all(new tDelphiTablesDescr(model.Get(), 0));
    for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(all->GetItem(record)));
      if (entry->GetIdentifier() == entryId) return entry;
    }
    ADD_FAILURE() << "no entry " << entryId;
    return tRef<tDelphiTableDescr>();
  }
  std::string EntryText(int32_t entryId, const char* field) {
    tRef<tDelphiTableDescr> entry(Entry(entryId));
    if (!entry) return "?";
    tString value;
    entry->GetField(value, entry->FindText(field));
    return tString(value.Trim()).Str();
  }
  void PutEntry(int32_t entryId, const char* field, const std::string& value) {
    tRef<tDelphiTableDescr> entry(Entry(entryId));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->PutField(value.c_str(), entry->FindText(field)));
    entry->Flush();
  }
  // The entries of the module, "NAME:TYPE:I_ENTITY", in identifier order.
  std::vector<std::string> ModuleEntries(int32_t module) {
    std::vector<std::string> lines;
    tRef<tDelphiTablesDescr> entries(new tDelphiTablesDescr(model.Get(), 0));
    for (int32_t record = entries->First(); record > 0; record = entries->Skip(record, 1)) {
      tRef<tDelphiTableDescr> entry(static_cast<tDelphiTableDescr*>(entries->GetItem(record)));
      if (entry->GetModuleId() != module) continue;
      lines.push_back(std::string(tString(tString(entry->GetName()).Trim()).Str()) + ":" +
                      std::to_string(entry->GetType()) + ":" + std::to_string(entry->GetEntityId()));
    }
    return lines;
  }
  // Each candidate as "name|chain|entry|view|join key" (entry and view: "-" when 0, else "E"/"V").
  static std::vector<std::string> Lines(tDelphiMasterDataset& logic) {
    std::vector<std::string> lines;
    for (size_t index = 0; index < logic.Candidates().size(); ++index) {
      const tDelphiMasterCandidate& candidate = logic.Candidates()[index];
      lines.push_back(std::string(candidate.name.Str()) + "|" + std::to_string(candidate.chain) + "|" +
                      (candidate.entryId != 0 ? "E" : "-") + "|" + (candidate.viewId != 0 ? "V" : "-") + "|" +
                      tString(logic.JoinKeyText(static_cast<int32_t>(index))).Str());
    }
    return lines;
  }

  const int32_t customer = 101, orders = 102, line = 103, person = 104, note = 105;
  int32_t viewId = 0, moduleId = 0, personRecord = 0;
};

// The candidates follow the chains in order (the entity's own entries or the entity itself,
// then the views over it); only entries of the entry's own module and of the matching kind count.
TEST_F(MasterDatasetTest, CandidatesFollowTheChainsWithTheModulesEntriesOrTheObjectsThemselves) {
  struct tCase {
    const char* name;
    int32_t detail;                     // entity of the entry asked about
    std::function<void()> moreEntries;  // beside the detail's own entry
    std::vector<std::string> expected;
  };
  const std::vector<tCase> cases = {
      {"no parents", customer, nullptr, {}},
      {"nothing in the module yet",
       orders,
       nullptr,
       {"CUSTOMER|1|-|-|CUST_ID -> CUST_NO", "(V)V_CUST|1|-|V|CUST_ID -> CUST_NO",
        "PERSON|2|-|-|PERS_ID -> SOLD_BY", "PERSON|3|-|-|PERS_ID -> ENTERED_BY"}},
      {"entries of the module replace the objects, two of one entity both listed",
       orders,
       [this] {
         AddEntry(moduleId, "CUSTOMER", customer, false);
         AddEntry(moduleId, "CUSTOMER", customer, false);
         AddEntry(moduleId, "V_CUST", viewId, true);
       },
       {"tblCUSTOMER|1|E|-|CUST_ID -> CUST_NO", "tblCUSTOMER0|1|E|-|CUST_ID -> CUST_NO",
        "qryV_CUST|1|E|V|CUST_ID -> CUST_NO", "PERSON|2|-|-|PERS_ID -> SOLD_BY",
        "PERSON|3|-|-|PERS_ID -> ENTERED_BY"}},
      {"entries of another module do not count",
       orders,
       [this] {
         const int32_t other = AddModule({"dmOther", "UOther", "P_dmOther", "P_UOther", 0});
         AddEntry(other, "CUSTOMER", customer, false);
         AddEntry(other, "PERSON", person, false);
       },
       {"CUSTOMER|1|-|-|CUST_ID -> CUST_NO", "(V)V_CUST|1|-|V|CUST_ID -> CUST_NO",
        "PERSON|2|-|-|PERS_ID -> SOLD_BY", "PERSON|3|-|-|PERS_ID -> ENTERED_BY"}},
      {"a query entry over the view is no table entry of its entity",
       orders,
       [this] { AddEntry(moduleId, "V_CUST", viewId, true); },
       {"CUSTOMER|1|-|-|CUST_ID -> CUST_NO", "qryV_CUST|1|E|V|CUST_ID -> CUST_NO",
        "PERSON|2|-|-|PERS_ID -> SOLD_BY", "PERSON|3|-|-|PERS_ID -> ENTERED_BY"}},
      {"an identifying chain reaches past the nearest parent",
       note,
       nullptr,
       {"LINE|1|-|-|L_ORD,LINE_NO -> N_ORD,N_LINE", "ORDERS|2|-|-|ORD_ID -> N_ORD"}},
  };
  int32_t count = 0;
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case starts from an empty module of its own.
    const std::string name = "dmCase" + std::to_string(++count);
    moduleId = AddModule({name, "U" + name, "P_" + name, "P_U" + name, 0});
    const int32_t detailEntry = AddEntry(moduleId, "DETAIL", test.detail, false);
    if (test.moreEntries) test.moreEntries();
    tDelphiMasterDataset logic(model.Get(), Entry(detailEntry).Get());
    EXPECT_EQ(Lines(logic), test.expected);
    EXPECT_EQ(logic.Preselected(), -1);
    EXPECT_FALSE(logic.IsStale());
  }
}

// Over a relationship of an entity to itself the entry is not its own master: the entity is
// offered, and choosing it makes a second entry of the entity the master.
TEST_F(MasterDatasetTest, AnEntryIsNeverItsOwnMaster) {
  AddField(person, 2, {1060, "MANAGER", "INT", 0, 0, false, true});
  AddRelation(206, person, person, '1', {{1060, 1041}}, {{"NAME", "R206"}});
  const int32_t persons = AddEntry(moduleId, "PERSON", person, false);
  tDelphiMasterDataset logic(model.Get(), Entry(persons).Get());
  EXPECT_EQ(Lines(logic), std::vector<std::string>{"PERSON|1|-|-|PERS_ID -> MANAGER"});
  bool created = false;
  ASSERT_TRUE(logic.Choose(0, created));
  EXPECT_TRUE(created);
  EXPECT_EQ(ModuleEntries(moduleId), (std::vector<std::string>{"tblPERSON:0:104", "tblPERSON0:0:104"}));
  EXPECT_NE(Entry(persons)->GetMasterId(), persons);
  EXPECT_EQ(EntryText(std::stoi(EntryText(persons, "I_MASTER")), "NAME"), "tblPERSON0");
}

TEST_F(MasterDatasetTest, PathTextsAreTheChainsRelationshipsFromTheDetailUp) {
  const int32_t detail = AddEntry(moduleId, "LINE_NOTE", note, false);
  tDelphiMasterDataset logic(model.Get(), Entry(detail).Get());
  EXPECT_EQ(std::string(tString(logic.PathText(1)).Str()), "205|");
  EXPECT_EQ(std::string(tString(logic.PathText(2)).Str()), "205|202|");
  EXPECT_EQ(std::string(tString(logic.PathText(3)).Str()), "");
  EXPECT_EQ(std::string(tString(logic.JoinKeyText(2)).Str()), "") << "outside the list";
}

// The stored master is preselected only when both its identifier and the stored path match a
// chain; otherwise it is stale, and the reset clears both fields at once.
TEST_F(MasterDatasetTest, TheStoredMasterIsPreselectedOnlyWithItsPathElseItIsStale) {
  const int32_t detail = AddEntry(moduleId, "ORDERS", orders, false);
  const int32_t person1 = AddEntry(moduleId, "PERSON", person, false);
  const int32_t other = AddModule({"dmOther", "UOther", "P_dmOther", "P_UOther", 0});
  const int32_t foreignPerson = AddEntry(other, "PERSON", person, false);
  struct tCase {
    const char* name;
    int32_t master;  // I_MASTER stored
    const char* relList;
    int32_t preselected;
    bool stale;
  };
  const std::vector<tCase> cases = {
      {"none stored", 0, "", -1, false},
      {"first chain of PERSON", person1, "203|", 2, false},
      {"second chain of PERSON: the second item of that name", person1, "204|", 3, false},
      {"a chain that no longer exists", person1, "299|", -1, true},
      {"the path of another master's chain", person1, "201|", -1, true},
      {"a master of another module", foreignPerson, "203|", -1, true},
      {"an entry that no longer exists", 99999, "203|", -1, false},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    PutEntry(detail, "I_MASTER", std::to_string(test.master));
    PutEntry(detail, "REL_LIST", test.relList);
    tDelphiMasterDataset logic(model.Get(), Entry(detail).Get());
    EXPECT_EQ(logic.Preselected(), test.preselected);
    EXPECT_EQ(logic.IsStale(), test.stale);
    if (!test.stale) continue;
    EXPECT_EQ(std::string(logic.MasterName().Str()), "tblPERSON");
    logic.ResetMaster();
    EXPECT_EQ(EntryText(detail, "I_MASTER"), "0");
    EXPECT_EQ(EntryText(detail, "REL_LIST"), "");
  }
}

// A choice links the entry to the master by identifier and path and gives the master a data
// source; a candidate without an entry gets one, named by the module's pattern, with all fields.
TEST_F(MasterDatasetTest, ChoosingLinksTheMasterAndCreatesItsEntryWhenMissing) {
  const int32_t detail = AddEntry(moduleId, "ORDERS", orders, false);
  const int32_t customers = AddEntry(moduleId, "CUSTOMER", customer, false);
  PutEntry(customers, "DATA_SOURC", "F");
  {
    tDelphiMasterDataset logic(model.Get(), Entry(detail).Get());
    bool created = false;
    EXPECT_FALSE(logic.Choose(9, created)) << "outside the list";
    EXPECT_TRUE(logic.Choose(0, created));
    EXPECT_FALSE(created);
    EXPECT_EQ(EntryText(detail, "I_MASTER"), std::to_string(customers));
    EXPECT_EQ(EntryText(detail, "REL_LIST"), "201|");
    EXPECT_EQ(EntryText(customers, "DATA_SOURC"), "T");
  }
  struct tCase {
    const char* name;
    int32_t candidate;
    std::string newEntry;  // "NAME:TYPE:I_ENTITY"
    const char* relList;
    size_t fields;
  };
  const std::vector<tCase> cases = {
      {"an entity", 3, "tblPERSON:0:104", "204|", 1},
      {"a view", 1, "qryV_CUST:1:" + std::to_string(viewId), "201|", 2},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.name);
    tDelphiMasterDataset logic(model.Get(), Entry(detail).Get());
    const std::vector<std::string> before = ModuleEntries(moduleId);
    bool created = false;
    ASSERT_TRUE(logic.Choose(test.candidate, created));
    EXPECT_TRUE(created);
    std::vector<std::string> expected = before;
    expected.push_back(test.newEntry);
    EXPECT_EQ(ModuleEntries(moduleId), expected);
    const int32_t master = std::stoi(EntryText(detail, "I_MASTER"));
    EXPECT_EQ(EntryText(detail, "REL_LIST"), test.relList);
    EXPECT_EQ(EntryText(master, "DATA_SOURC"), "T");
    EXPECT_EQ(EntryText(master, "ALL_FIELDS"), "T");
    EXPECT_EQ(EntryText(master, "I_MODULE"), std::to_string(moduleId));
    EXPECT_EQ(EntryFields(master).size(), test.fields) << "all fields of the entity or view";
  }
}

// A candidate whose entity went away after it was listed: the choice still counts as creating
// (the caller refreshes), but no entry is appended and the detail is not linked.
TEST_F(MasterDatasetTest, AMasterThatCannotBeMadeLeavesTheEntryWithoutMaster) {
  const int32_t detail = AddEntry(moduleId, "ORDERS", orders, false);
  tDelphiMasterDataset logic(model.Get(), Entry(detail).Get());
  ASSERT_EQ(std::string(logic.Candidates().at(2).name.Str()), "PERSON");
  tRef<tEntityDescr> gone(new tEntityDescr(personRecord, model.Get()));
  ASSERT_TRUE(model->DeleteObject(gone.Get()));
  bool created = false;
  EXPECT_TRUE(logic.Choose(2, created));
  EXPECT_TRUE(created);
  EXPECT_EQ(Entry(detail)->GetMasterId(), 0);
  EXPECT_EQ(EntryText(detail, "REL_LIST"), "");
  EXPECT_EQ(ModuleEntries(moduleId), std::vector<std::string>{"tblORDERS:0:102"});
}

class MasterDatasetDialogTest : public MasterDatasetTest {
 protected:
  void SetUp() override {
    MasterDatasetTest::SetUp();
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
    MasterDatasetTest::TearDown();
  }
  tDelphiMasterDatasetDialog& Open(int32_t entryId) {
    dialog.Reset(new tDelphiMasterDatasetDialog(nullptr, model.Get(), Entry(entryId).Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::string JoinKey() { return dialog->GetJoinKeyLine()->GetText().Str(); }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tDelphiMasterDatasetDialog> dialog;
};

TEST_F(MasterDatasetDialogTest, ListsCandidatesShowsTheJoinKeyOfTheSelectionAndLinksOnDoubleClick) {
  const int32_t detail = AddEntry(moduleId, "ORDERS", orders, false);
  const int32_t persons = AddEntry(moduleId, "PERSON", person, false);
  Open(detail);
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Master Data Set Of tblORDERS");
  EXPECT_EQ(lines_of(dialog->GetCandidateList()),
            (std::vector<std::string>{"CUSTOMER", "(V)V_CUST", "tblPERSON", "tblPERSON"}));
  EXPECT_EQ(dialog->GetCandidateList()->GetSelection(), 1) << "the first line is marked";
  EXPECT_EQ(JoinKey(), "") << "its Join Key waits for the user";
  EXPECT_TRUE(view->boxes.empty());
  select_line(dialog->GetCandidateList(), 4);
  EXPECT_EQ(JoinKey(), "PERS_ID -> ENTERED_BY");
  select_line(dialog->GetCandidateList(), 3);
  EXPECT_EQ(JoinKey(), "PERS_ID -> SOLD_BY");
  dialog->Kill();
  dialog.Reset(nullptr);
  bool created = true;
  {
    tModalScripts scripts({[](tDialog& shown) {
      double_click_line(static_cast<tDelphiMasterDatasetDialog&>(shown).GetCandidateList(), 4);
    }});
    EXPECT_TRUE(run_delphi_master_dataset_dialog(nullptr, model.Get(), Entry(detail).Get(), created));
  }
  EXPECT_FALSE(created);
  EXPECT_EQ(EntryText(detail, "I_MASTER"), std::to_string(persons));
  EXPECT_EQ(EntryText(detail, "REL_LIST"), "204|");

  // Opened again, the stored master is the selection and its Join Key shows at once.
  Open(detail);
  EXPECT_EQ(dialog->GetCandidateList()->GetSelection(), 4);
  EXPECT_EQ(JoinKey(), "PERS_ID -> ENTERED_BY");
  EXPECT_TRUE(view->boxes.empty());
}

TEST_F(MasterDatasetDialogTest, AStaleMasterIsReportedAndResetEvenWhenCancelled) {
  const int32_t detail = AddEntry(moduleId, "ORDERS", orders, false);
  const int32_t persons = AddEntry(moduleId, "PERSON", person, false);
  PutEntry(detail, "I_MASTER", std::to_string(persons));
  PutEntry(detail, "REL_LIST", "299|");
  bool created = true;
  {
    tModalScripts scripts({[](tDialog& shown) { SendMessageA(shown.GetHandle(), WM_CLOSE, 0, 0); }});
    EXPECT_FALSE(run_delphi_master_dataset_dialog(nullptr, model.Get(), Entry(detail).Get(), created));
  }
  EXPECT_FALSE(created);
  EXPECT_EQ(view->boxes,
            (std::vector<std::string>{"Master dataset 'tblPERSON' is no longer valid and will be reset"}));
  EXPECT_EQ(EntryText(detail, "I_MASTER"), "0");
  EXPECT_EQ(EntryText(detail, "REL_LIST"), "");
}

TEST_F(MasterDatasetDialogTest, OkCreatesTheMissingMasterAndWithoutCandidatesDoesNothing) {
  const int32_t detail = AddEntry(moduleId, "ORDERS", orders, false);
  bool created = false;
  {
    tModalScripts scripts({[](tDialog& shown) {
      auto& masters = static_cast<tDelphiMasterDatasetDialog&>(shown);
      select_line(masters.GetCandidateList(), 1);
      click(masters.GetOkButton());
    }});
    EXPECT_TRUE(run_delphi_master_dataset_dialog(nullptr, model.Get(), Entry(detail).Get(), created));
  }
  EXPECT_TRUE(created);
  EXPECT_EQ(ModuleEntries(moduleId), (std::vector<std::string>{"tblORDERS:0:102", "tblCUSTOMER:0:101"}));
  EXPECT_EQ(EntryText(detail, "REL_LIST"), "201|");

  // CUSTOMER has no parents: an empty list, an empty Join Key; OK stays open, Cancel closes.
  const int32_t top = std::stoi(EntryText(detail, "I_MASTER"));
  Open(top);
  EXPECT_TRUE(lines_of(dialog->GetCandidateList()).empty());
  EXPECT_EQ(JoinKey(), "");
  dialog->OkClicked(nullptr, 0);
  pump();
  EXPECT_FALSE(dialog->IsHidden()) << "the dialog stays open";
  EXPECT_FALSE(dialog->IsCreated());
  EXPECT_EQ(Entry(top)->GetMasterId(), 0);
}

TEST_F(MasterDatasetDialogTest, Grab) {
  const int32_t detail = AddEntry(moduleId, "ORDERS", orders, false);
  AddEntry(moduleId, "PERSON", person, false);
  Open(detail);
  select_line(dialog->GetCandidateList(), 3);
  const QImage image = grab_dialog(*dialog, "delphi_master_dataset");
  EXPECT_GT(drawn_share(image), 0.02);
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});
  EXPECT_EQ(JoinKey(), "PERS_ID -> SOLD_BY");
}

}  // namespace
}  // namespace master_dataset_test
}  // namespace delphi_test
