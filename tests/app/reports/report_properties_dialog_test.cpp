// The report configuration dialog over a named model report of an open model: the rows each
// database system shows, the controls each row allows, None on the entities, Detail on an
// excluded topic, picking domains through the picker's seam, title and Cancel, the renames OK
// makes (taken names, case only, a real rename, empty and unusable names, a failing write), and
// the dialog grabbed offscreen.

#include "app/reports/report_properties_dialog.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "agents/pick_dialog_seam.h"
#include "app/reports/model_report.h"
#include "app/reports/report_dialog_host.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/list_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "tests/app/dialogs/model_dialog_fixture.h"

namespace report_properties_dialog_test {

namespace {

using namespace model_dialogs_test;

std::string upper(std::string text) {
  for (char& character : text)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return text;
}

std::string catalog(uint32_t id) {
  return tResStr(tResID(id)).Str();
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The reports dialog as the configuration dialog sees it: the model report, the row list, the
// names of the other reports and the folder of their files.
class tStandInHost : public tReportDialogHost {
 public:
  tStandInHost(tDataModel* model, std::string folder)
      : report(new tCrystalModelReport(model)), folder_(folder) {}
  tCrystalModelReport& ModelReport() override { return *report; }
  tNumList& RowTopics() override { return rows; }
  bool IsReportNameTaken(const tStr& name) override {
    return listed.count(upper(name.Str())) > 0 || std::filesystem::exists(folder_ + name.Str() + ".CRP");
  }
  tString ConfigFolder() override { return tString(folder_.c_str()); }

  tRef<tCrystalModelReport> report;
  tNumList rows{false};
  std::set<std::string> listed;  // upper-cased

 private:
  std::string folder_;  // ends with a separator
};

class ReportPropertiesTest : public ModelDialogTest {
 protected:
  void SetUp() override {
    ModelDialogTest::SetUp();
    if (HasFatalFailure()) return;
    previousPicker = set_pick_answerer([this](tPickChoice& choice) {
      picks.push_back(choice);
      return answer ? answer(choice) : false;
    });
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    host.reset();
    set_pick_answerer(previousPicker);
    ModelDialogTest::TearDown();
  }

  std::string Folder() const { return dataFolder + "/"; }
  // The model, and a named report "WEEKLY" of it saved in the data folder.
  void MakeReport(const std::string& dbms = "SQL SERVER", const std::string& modelName = "Orders") {
    CreateModel(modelName, dbms);
    MakeHost();
  }
  // A fresh reports dialog over the open model with "WEEKLY" alone in the data folder.
  void MakeHost() {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    host.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
      if (entry.path().extension() == ".CRP") std::filesystem::remove(entry.path());
    host = std::make_unique<tStandInHost>(model.Get(), Folder());
    host->report->SetReportFile((Folder() + "WEEKLY").c_str());
    ASSERT_TRUE(host->report->Save());
    ASSERT_TRUE(host->report->Load());
    host->listed = {"WEEKLY"};
  }
  tReportPropertiesDialolg& Open() {
    if (dialog) dialog->Kill();
    dialog.Reset(new tReportPropertiesDialolg(nullptr, host.get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  tCrystalModelReportTopic& Topic(int topic) { return host->report->Topic(topic); }
  // The row of a topic (from 1), 0 when it is not listed.
  int32_t RowOf(int topic) { return host->rows.IndexOf(topic) + 1; }
  std::string Row(int topic) {
    const int32_t row = RowOf(topic);
    return row > 0 ? dialog->GetItemList()->GetItemText(row).Str() : "(none)";
  }
  void Select(int topic) {
    ASSERT_GT(RowOf(topic), 0) << "topic " << topic;
    select_line(dialog->GetItemList(), RowOf(topic));
  }
  // A domain appended as the domain grid appends one; its identifier.
  int32_t AddDomain(const std::string& name) {
    tTableDescr* domains = model->GetDomainsDescr();
    const int32_t record = domains->Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> domain(domains->GetItem(record));
    EXPECT_TRUE(domain->PutField(name.c_str(), domain->FindText("D_NAME")));
    tString id;
    domain->GetField(id, domain->FindText("IDENTIFIER"));
    domain->Flush();
    return static_cast<int32_t>(tSubStr(id).ToLong());
  }
  // Runs the dialog modally; the script types and clicks, then OK is pressed. The run's result.
  int32_t RunOk(const std::function<void(tReportPropertiesDialolg&)>& script) {
    if (dialog) dialog->Kill();
    dialog.Reset(new tReportPropertiesDialolg(nullptr, host.get()));
    tModalScripts scripts({[&](tDialog&) {
      script(*dialog);
      dialog->OnOK();
    }});
    return dialog->Execute(false);
  }

  std::unique_ptr<tStandInHost> host;
  tRef<tReportPropertiesDialolg> dialog;
  tPickAnswerer previousPicker;
  std::function<bool(tPickChoice&)> answer;
  std::vector<tPickChoice> picks;
};

using T = tCrystalModelReport;

TEST_F(ReportPropertiesTest, TheRowsFollowTheModelsSystem) {
  struct tCase {
    const char* dbms;
    std::vector<std::string> rows;
  };
  const std::vector<tCase> cases = {
      // Connections only for VFP; no Constraints, Rules or Defaults without SQL.
      {"VFP",
       {"Model\t\t", "\tEntities\t\t", "\t\tFields\t\t", "\t\tIndexes\t\t", "\t\tAlternate Keys\t\t",
        "\t\tOutgoing Relationships\t\t", "\t\tIncoming Relationships\t\t", "\t\tTriggers\t\t",
        "\tDomains\t\t", "\tConnections\t\t", "\tProcedures\t\t", "\tViews\t\t"}},
      // Rules where the system has them; table spaces and storages where it has those.
      {"SQL SERVER",
       {"Model\t\t", "\tEntities\t\t", "\t\tFields\t\t", "\t\tIndexes\t\t", "\t\tAlternate Keys\t\t",
        "\t\tOutgoing Relationships\t\t", "\t\tIncoming Relationships\t\t", "\t\tConstraints\t\t",
        "\t\tTriggers\t\t", "\tDomains\t\t", "\tRules\t\t", "\tDefaults\t\t", "\tProcedures\t\t",
        "\tViews\t\t"}},
      {"ORACLE",
       {"Model\t\t", "\tEntities\t\t", "\t\tFields\t\t", "\t\tIndexes\t\t", "\t\tAlternate Keys\t\t",
        "\t\tOutgoing Relationships\t\t", "\t\tIncoming Relationships\t\t", "\t\tConstraints\t\t",
        "\t\tTriggers\t\t", "\tDomains\t\t", "\tDefaults\t\t", "\tProcedures\t\t", "\tViews\t\t",
        "\tSpaces\t\t", "\tStorage\t\t"}},
      // S_TRIGGER "F": no Triggers row; no checks either.
      {"MYSQL",
       {"Model\t\t", "\tEntities\t\t", "\t\tFields\t\t", "\t\tIndexes\t\t", "\t\tAlternate Keys\t\t",
        "\t\tOutgoing Relationships\t\t", "\t\tIncoming Relationships\t\t", "\tDomains\t\t", "\tDefaults\t\t",
        "\tViews\t\t"}},
      {"DBASE",
       {"Model\t\t", "\tEntities\t\t", "\t\tFields\t\t", "\t\tIndexes\t\t", "\t\tOutgoing Relationships\t\t",
        "\t\tIncoming Relationships\t\t", "\tDomains\t\t", "\tViews\t\t"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.dbms);
    MakeReport(c.dbms, std::string("M") + std::to_string(&c - cases.data()));
    Open();
    EXPECT_EQ(lines_of(dialog->GetItemList()), c.rows);
    ASSERT_EQ(host->rows.Count(), static_cast<int32_t>(c.rows.size()));
    for (int32_t row = 0; row < host->rows.Count(); ++row)
      EXPECT_EQ(tReportPropertiesDialolg::ItemName(c.rows[static_cast<size_t>(row)].c_str()).Str(),
                std::string(T::TopicName(host->rows.Get(row)).Str()));
    EXPECT_EQ(dialog->GetItemList()->GetSelection(), 1);
  }
}

TEST_F(ReportPropertiesTest, RowTextsShowIncludeAndDetail) {
  MakeReport();
  Topic(T::kEntities).Include = 1;
  Topic(T::kEntities).Detail = 1;
  Topic(T::kDomains).Include = 1;
  host->report->SetTopicItems(T::kDomains, [] {
    tNumList items;
    items.Push(3);
    return items;
  }());
  Topic(T::kFields).Detail = 1;  // detail without include
  Open();
  struct tCase {
    int topic;
    const char* row;
  } cases[] = {{T::kModel, "Model\t\t"},
               {T::kEntities, "\tEntities\tAll\tYes"},
               {T::kDomains, "\tDomains\tList\t"},
               {T::kFields, "\t\tFields\t\tYes"}};
  for (const auto& c : cases) EXPECT_EQ(Row(c.topic), c.row) << c.topic;

  struct tNameCase {
    const char* text;
    const char* name;
  } names[] = {{"Model\t\t", "Model"},
               {"\t\tFields\tAll\tYes", "Fields"},
               {"\tDomains", "Domains"},
               {"Outgoing Relationships", "Outgoing Relationships"},
               {"\t\t", ""},
               {"", ""}};
  for (const auto& c : names)
    EXPECT_EQ(std::string(tReportPropertiesDialolg::ItemName(c.text).Str()), c.name);
}

TEST_F(ReportPropertiesTest, TheControlsFollowTheSelectedRow) {
  MakeReport();
  tNumList picked;
  picked.Push(1);
  Topic(T::kViews).Include = 1;
  host->report->SetTopicItems(T::kViews, picked);
  Open();
  struct tCase {
    int topic;
    bool list;
    bool select;
    bool detail;
    const char* checked;
  } cases[] = {
      {T::kModel, false, false, false, "None"},    {T::kEntities, true, false, true, "None"},
      {T::kFields, false, false, true, "None"},    {T::kTriggers, false, false, true, "None"},
      {T::kDomains, true, false, true, "None"},    {T::kViews, true, true, true, "List"},
      {T::kProcedures, true, false, true, "None"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(T::TopicName(c.topic).Str());
    Select(c.topic);
    EXPECT_EQ(is_enabled(dialog->GetListButton()), c.list);
    EXPECT_EQ(is_enabled(dialog->GetSelectButton()), c.select);
    EXPECT_EQ(is_enabled(dialog->GetDetailBox()), c.detail);
    EXPECT_TRUE(is_enabled(dialog->GetAllButton()));
    EXPECT_TRUE(is_enabled(dialog->GetNoneButton()));
    const std::string checked = is_checked(dialog->GetAllButton())    ? "All"
                                : is_checked(dialog->GetListButton()) ? "List"
                                : is_checked(dialog->GetNoneButton()) ? "None"
                                                                      : "";
    EXPECT_EQ(checked, c.checked);
  }
}

TEST_F(ReportPropertiesTest, AllOnModelSwitchesItsDetailOn) {
  MakeReport();
  Open();
  Select(T::kModel);
  click(dialog->GetAllButton());
  EXPECT_EQ(Row(T::kModel), "Model\tAll\tYes");
  EXPECT_TRUE(is_checked(dialog->GetDetailBox()));
  EXPECT_TRUE(host->report->IsChanged());
  // Any other topic keeps its detail as it was.
  Select(T::kIndexes);
  click(dialog->GetAllButton());
  EXPECT_EQ(Row(T::kIndexes), "\t\tIndexes\tAll\t");
}

TEST_F(ReportPropertiesTest, NoneOnEntitiesClearsTheMemberRows) {
  MakeReport();
  host->report->IncludeAll();
  for (int topic = 0; topic < T::kTopicCount; ++topic) Topic(topic).Detail = 1;
  tNumList entities;
  entities.Push(1);
  host->report->SetTopicItems(T::kEntities, entities);
  ASSERT_TRUE(host->report->Save());
  Open();
  Select(T::kEntities);
  ASSERT_EQ(Row(T::kEntities), "\tEntities\tList\tYes");
  click(dialog->GetNoneButton());
  EXPECT_EQ(Row(T::kEntities), "\tEntities\t\t");
  EXPECT_EQ(Topic(T::kEntities).Items->Count(), 0);
  EXPECT_FALSE(is_checked(dialog->GetDetailBox()));
  EXPECT_TRUE(host->report->IsChanged());
  // The members are left out; their detail stays as it was.
  for (int topic : {T::kFields, T::kIndexes, T::kAlternateKeys, T::kOutRelations, T::kInRelations,
                    T::kConstraints, T::kTriggers}) {
    EXPECT_EQ(Topic(topic).Include, 0) << topic;
    EXPECT_EQ(Row(topic), "\t\t" + std::string(T::TopicName(topic).Str()) + "\t\tYes");
  }
  // The other topics are untouched, and the Entities row stays selected.
  EXPECT_EQ(Row(T::kDomains), "\tDomains\tAll\tYes");
  EXPECT_EQ(dialog->GetItemList()->GetSelection(), RowOf(T::kEntities));

  // None on another topic changes only its own row.
  Select(T::kViews);
  click(dialog->GetNoneButton());
  EXPECT_EQ(Row(T::kViews), "\tViews\t\t");
  EXPECT_EQ(Row(T::kProcedures), "\tProcedures\tAll\tYes");
}

TEST_F(ReportPropertiesTest, DetailOnAnExcludedTopicIncludesItWithEveryObject) {
  MakeReport();
  Open();
  Select(T::kViews);
  ASSERT_EQ(Row(T::kViews), "\tViews\t\t");
  click(dialog->GetDetailBox());
  EXPECT_EQ(Row(T::kViews), "\tViews\tAll\tYes");
  EXPECT_TRUE(is_checked(dialog->GetAllButton()));
  EXPECT_FALSE(is_checked(dialog->GetNoneButton()));
  EXPECT_EQ(Topic(T::kViews).Include, 1);
  EXPECT_EQ(Topic(T::kViews).Detail, 1);
  EXPECT_EQ(Topic(T::kViews).Items->Count(), 0);
  // Unticking keeps the topic included.
  click(dialog->GetDetailBox());
  EXPECT_EQ(Row(T::kViews), "\tViews\tAll\t");
}

TEST_F(ReportPropertiesTest, PickingTwoOfFiveDomainsListsThemAndAllClearsThem) {
  MakeReport();
  const int32_t money = AddDomain("Money");
  AddDomain("code");
  const int32_t amount = AddDomain("AMOUNT");
  AddDomain("Zip");
  AddDomain("BOOL");
  answer = [](tPickChoice& choice) {
    for (const char* name : {"Money", "AMOUNT"}) {
      const auto at = std::find(choice.available.labels.begin(), choice.available.labels.end(), name);
      if (at == choice.available.labels.end()) return false;
      const auto index = at - choice.available.labels.begin();
      choice.selected.labels.push_back(*at);
      choice.selected.numbers.push_back(choice.available.numbers[static_cast<size_t>(index)]);
      choice.available.labels.erase(at);
      choice.available.numbers.erase(choice.available.numbers.begin() + index);
    }
    return true;
  };
  Open();
  Select(T::kDomains);
  click(dialog->GetListButton());
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].caption, "Domains");
  EXPECT_EQ(picks[0].itemWord, "Domains");
  EXPECT_TRUE(picks[0].selected.labels.empty());
  // The available side in order without regard to case, each with its place in that order.
  const std::vector<std::string> sorted = {"AMOUNT", "BOOL", "code", "Money", "Zip"};
  EXPECT_EQ(picks[0].available.labels, sorted);
  EXPECT_EQ(picks[0].available.order, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Row(T::kDomains), "\tDomains\tList\t");
  EXPECT_TRUE(is_checked(dialog->GetListButton()));
  EXPECT_TRUE(is_enabled(dialog->GetSelectButton()));
  ASSERT_EQ(Topic(T::kDomains).Items->Count(), 2);
  EXPECT_TRUE(Topic(T::kDomains).Items->Contains(money));
  EXPECT_TRUE(Topic(T::kDomains).Items->Contains(amount));

  // Select... again: the picked ones come on the selected side; a cancelled pick keeps them.
  answer = nullptr;
  click(dialog->GetSelectButton());
  ASSERT_EQ(picks.size(), 2u);
  // The selected side in the domains' own order (by name).
  EXPECT_EQ(picks[1].selected.labels, (std::vector<std::string>{"AMOUNT", "Money"}));
  EXPECT_EQ(picks[1].available.labels, (std::vector<std::string>{"BOOL", "code", "Zip"}));
  EXPECT_EQ(picks[1].selected.order, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(Topic(T::kDomains).Items->Count(), 2);

  click(dialog->GetAllButton());
  EXPECT_EQ(Row(T::kDomains), "\tDomains\tAll\t");
  EXPECT_EQ(Topic(T::kDomains).Items->Count(), 0);
  EXPECT_FALSE(is_enabled(dialog->GetSelectButton()));
}

TEST_F(ReportPropertiesTest, ListWithACancelledPickIncludesEveryObject) {
  MakeReport();
  AddDomain("AMOUNT");
  Open();
  Select(T::kDomains);
  click(dialog->GetListButton());
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(Row(T::kDomains), "\tDomains\tAll\t");
  EXPECT_TRUE(is_checked(dialog->GetAllButton()));
}

TEST_F(ReportPropertiesTest, TheTitleIsTakenAtOnceAndCancelKeepsTheEditsUnsaved) {
  MakeReport();
  host->report->SetTitle("Weekly");
  ASSERT_TRUE(host->report->Save());
  dialog.Reset(new tReportPropertiesDialolg(nullptr, host.get()));
  tModalScripts scripts({[&](tDialog&) {
    EXPECT_EQ(std::string(dialog->GetTitleEdit()->GetText().Str()), "Weekly");
    EXPECT_EQ(std::string(dialog->GetNameEdit()->GetText().Str()), "WEEKLY");
    EXPECT_FALSE(host->report->IsChanged());  // showing the title changes nothing
    type_into(dialog->GetTitleEdit(), "Orders of the week");
    EXPECT_EQ(std::string(host->report->GetTitle().Str()), "Orders of the week");
    EXPECT_TRUE(host->report->IsChanged());
    dialog->SendClose();
  }});
  EXPECT_EQ(dialog->Execute(false), 0);
  EXPECT_FALSE(host->report->IsChanged());
  EXPECT_EQ(std::string(host->report->GetTitle().Str()), "Orders of the week");
  EXPECT_EQ(file_text(Folder() + "WEEKLY.CRP").find("Orders of the week"), std::string::npos);
}

TEST_F(ReportPropertiesTest, OkRenamesOrKeepsTheName) {
  struct tCase {
    const char* name;
    const char* typed;
    bool otherExists;            // "MONTHLY.CRP" in the data folder
    std::vector<int32_t> boxes;  // answers to the questions
    int32_t result;
    std::vector<std::string> files;  // the configuration files afterwards
    const char* newName;
    const char* savedIn;  // the file the new title went to; "" none
    const char* question;
  };
  const std::string taken = [] {
    tString text;
    format_res_string(text, 31967, "MONTHLY");
    return std::string(text.Str());
  }();
  const std::vector<tCase> cases = {
      {"a real rename, upper-cased", "monthly", false, {}, 1, {"MONTHLY.CRP"}, "MONTHLY", "MONTHLY.CRP", ""},
      // A dot in the name is no extension: the file still gets its own.
      {"a name with a dot", "q1.2026", false, {}, 1, {"Q1.2026.CRP"}, "Q1.2026", "Q1.2026.CRP", ""},
      {"only the case differs", "weekly", false, {}, 1, {"WEEKLY.CRP"}, "", "WEEKLY.CRP", ""},
      {"an empty name keeps the old one", "", false, {}, 1, {"WEEKLY.CRP"}, "", "WEEKLY.CRP", ""},
      {"blanks only keep the old one", "   ", false, {}, 1, {"WEEKLY.CRP"}, "", "WEEKLY.CRP", ""},
      {"taken, Yes: saved under the old name",
       "Monthly",
       true,
       {6},
       1,
       {"MONTHLY.CRP", "WEEKLY.CRP"},
       "",
       "WEEKLY.CRP",
       "question"},
      {"taken, No: the dialog stays",
       "Monthly",
       true,
       {7},
       0,
       {"MONTHLY.CRP", "WEEKLY.CRP"},
       "",
       "",
       "question"},
  };
  CreateModel("Orders", "SQL SERVER");
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeHost();
    if (c.otherExists) std::ofstream(Folder() + "MONTHLY.CRP") << "[Report]\nTitle=Other\n";
    ClearBoxes();
    view->answers.assign(c.boxes.begin(), c.boxes.end());
    const int32_t result = RunOk([&](tReportPropertiesDialolg& shown) {
      type_into(shown.GetNameEdit(), c.typed);
      type_into(shown.GetTitleEdit(), "Renamed title");
    });
    EXPECT_EQ(result, c.result);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
      if (entry.path().extension() == ".CRP") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(std::string(dialog->GetNewName().Str()), c.newName);
    for (const std::string& file : files) {
      const bool titled = file_text(Folder() + file).find("Renamed title") != std::string::npos;
      EXPECT_EQ(titled, file == c.savedIn) << file;
    }
    if (std::string(c.savedIn).empty()) continue;
    EXPECT_EQ(std::string(host->report->GetConfigFile().Str()), Folder() + c.savedIn);
    EXPECT_FALSE(host->report->IsChanged());
    EXPECT_EQ(Boxes(),
              std::string(c.question).empty() ? std::vector<std::string>{} : std::vector<std::string>{taken});
  }
}

TEST_F(ReportPropertiesTest, ANameListedInTheReportsDialogIsTaken) {
  MakeReport();
  host->listed.insert("DAILY");  // listed, no file yet
  view->answers = {6};
  EXPECT_EQ(RunOk([](tReportPropertiesDialolg& shown) { type_into(shown.GetNameEdit(), "daily"); }), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("DAILY"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Folder() + "DAILY.CRP"));
  EXPECT_TRUE(std::filesystem::exists(Folder() + "WEEKLY.CRP"));
}

// A name becomes a file name in the data folder: one that would lead out of it, or that no file
// can have, is refused and the dialog stays open.
TEST_F(ReportPropertiesTest, ANameThatCannotBeAFileNameIsRefused) {
  const char* names[] = {"../OUTSIDE", "..", ".", "SUB/NAME", "SUB\\NAME", "C:NAME", "TAB\tNAME"};
  CreateModel("Orders", "SQL SERVER");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    MakeHost();
    ClearBoxes();
    EXPECT_EQ(RunOk([&](tReportPropertiesDialolg& shown) { type_into(shown.GetNameEdit(), name); }), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{catalog(32215)});
    EXPECT_TRUE(std::filesystem::exists(Folder() + "WEEKLY.CRP"));
    EXPECT_FALSE(std::filesystem::exists(temp / "OUTSIDE.CRP"));
    EXPECT_EQ(std::string(host->report->GetConfigFile().Str()), Folder() + "WEEKLY.CRP");
    EXPECT_TRUE(std::string(dialog->GetNewName().Str()).empty());
  }
  struct tNameCase {
    const char* name;
    bool usable;
  } rule[] = {{"WEEKLY 2", true}, {"Q1.2026", true}, {"\xc3\x84NDERUNGEN", true},
              {"...", false},     {"", false},       {"A\nB", false},
              {"A\x7f", false},   {"A\x01", false}};
  for (const auto& c : rule) EXPECT_EQ(is_report_file_name(c.name), c.usable) << c.name;
}

// The new file is written before the old one goes: a rename whose write fails keeps the old
// configuration and says so, and the dialog stays open.
TEST_F(ReportPropertiesTest, ARenameWhoseWriteFailsKeepsTheOldFile) {
  CreateModel("Orders", "SQL SERVER");
  const std::string missing = dataFolder + "/missing/";
  host = std::make_unique<tStandInHost>(model.Get(), missing);
  host->report->SetReportFile((Folder() + "WEEKLY").c_str());
  ASSERT_TRUE(host->report->Save());
  ClearBoxes();
  EXPECT_EQ(RunOk([](tReportPropertiesDialolg& shown) { type_into(shown.GetNameEdit(), "monthly"); }), 0);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "WEEKLY.CRP"));
  EXPECT_EQ(std::string(host->report->GetConfigFile().Str()), Folder() + "WEEKLY.CRP");
  EXPECT_TRUE(std::string(dialog->GetNewName().Str()).empty());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("MONTHLY.CRP"), std::string::npos);
}

TEST_F(ReportPropertiesTest, TheDialogIsGrabbedWithItsColumnsUnderTheHeadings) {
  MakeReport();
  AddDomain("AMOUNT");
  host->report->IncludeAll();
  tNumList domains;
  domains.Push(1);
  host->report->SetTopicItems(T::kDomains, domains);
  Topic(T::kEntities).Detail = 1;
  Topic(T::kFields).Detail = 1;
  host->report->SetTitle("Orders of the week");
  Open();
  Select(T::kDomains);
  EXPECT_EQ(std::string(dialog->GetText().Str()), "Report Configuration");
  const QImage grab = grab_dialog(*dialog, "report_configuration");
  EXPECT_GT(drawn_share(grab), 0.02);
  EXPECT_EQ(layout_problems(*dialog), std::vector<std::string>{});

  // The Entities row's "All" and "Yes" start under the headings "Include" and "Detail".
  HWND window = dialog->GetHandle();
  RECT client{};
  GetClientRect(window, &client);
  ASSERT_EQ(grab.width(), client.right - client.left);
  const tRect item = dialog->GetItemList()->GetItemArea(RowOf(T::kEntities));
  POINT rowTop{item.x, item.y};
  MapWindowPoints(dialog->GetItemList()->GetHandle(), window, &rowTop, 1);
  for (const char* heading : {"Include", "Detail"}) {
    SCOPED_TRACE(heading);
    HWND label = nullptr;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      char text[32] = {};
      char kind[32] = {};
      GetWindowTextA(child, text, sizeof text);
      GetClassNameA(child, kind, sizeof kind);
      if (std::string(text) == heading && strcasecmp(kind, "Static") == 0) label = child;
    }
    ASSERT_NE(label, nullptr);
    RECT area{};
    GetWindowRect(label, &area);
    POINT left{area.left, area.top};
    POINT right{area.right, area.bottom};
    ScreenToClient(window, &left);
    ScreenToClient(window, &right);
    int firstInk = -1;  // the first dark pixel of the row from a little before the heading on
    for (int x = std::max(0, static_cast<int>(left.x) - 20); x < right.x && firstInk < 0; ++x)
      for (int y = rowTop.y; y < rowTop.y + item.height && y < grab.height(); ++y)
        if (qGray(grab.pixel(x, y)) < 110) {
          firstInk = x;
          break;
        }
    EXPECT_GE(firstInk, left.x);
    EXPECT_LT(firstInk, left.x + (right.x - left.x) / 2);
  }
}

}  // namespace

}  // namespace report_properties_dialog_test
