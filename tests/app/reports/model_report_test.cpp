#include "app/reports/model_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "gui/profile.h"
#include "model/data_dict.h"
#include "model/dict_table.h"
#include "platform/os/path.h"
#include "reports/crystal_report.h"
#include "reports/engine/report_jobs.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/support/installed_model.h"
#include "tests/support/recording_main_view.h"

namespace model_report_test {

namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The "key=value" lines of each section of an INI text, in file order.
std::map<std::string, std::vector<std::string>> ini_sections(const std::string& text) {
  std::map<std::string, std::vector<std::string>> sections;
  std::istringstream in(text);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      sections[section];
      continue;
    }
    sections[section].push_back(line);
  }
  return sections;
}

std::vector<int32_t> values_of(const tNumList& list) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < list.Count(); ++i) values.push_back(list.Get(i));
  return values;
}

tNumList list_of(std::initializer_list<int32_t> values) {
  tNumList list(false);
  for (int32_t value : values) list.Push(value);
  return list;
}

// The model report's definitions for the tests: a main report over the entities whose sections
// hold the list and full subreports, and a section map naming its codes.
constexpr const char* kMainReport = R"(table DDENT ddent.dbf
table DEFDOM dddefdom.dbf
join DDENT.NAME DEFDOM.DOMAIN
section 1000 ReportHeader height=300
text 0 0 4000 280 "Model documentation"
section 1001 OracleGlobals height=300
text 0 0 4000 280 "Oracle settings"
section 1002 DbaseGlobals height=300
text 0 0 4000 280 "dBASE settings"
section 1003 EntityList height=300
subreport "Entity list.rpt" entity_list.rpt
section 1004 FieldsList height=300
subreport "Fields List.rpt" fields_list.rpt
section 1005 FullFields height=300
subreport "Full Fields.rpt" full_fields.rpt
section 1006 RulesList height=300
subreport "Rules List.rpt" rules_list.rpt
section 1007 RulesFull height=300
subreport "Rules Full.rpt" rules_full.rpt
section 1008 GlobalsTitle height=300
text 0 0 4000 280 "Settings"
section 4000 Details height=300
field 0 0 4000 280 DDENT.NAME
)";

constexpr const char* kEntityList = R"(table DDENT ddent.dbf
formula selection {DDENT.IDENTIFIER} <> 0
section 4000 Details height=300
field 0 0 4000 280 DDENT.NAME
)";

constexpr const char* kFieldsList = R"(table DDFLD ddfld.dbf
section 4000 Details height=300
field 0 0 4000 280 DDFLD.NAME
)";

constexpr const char* kFullFields = R"(table DDFLD ddfld.dbf
section 4000 Details height=300
field 0 0 4000 280 DDFLD.NAME
section 4001 OracleDetails height=300
text 0 0 4000 280 "Oracle"
section 4002 DbaseDetails height=300
text 0 0 4000 280 "dBASE"
)";

constexpr const char* kRulesList = R"(table DDCHK ddchk.dbf
formula selection {DDCHK.IDENTIFIER} <> 0
section 4000 Details height=300
field 0 0 4000 280 DDCHK.NAME
)";

constexpr const char* kRulesFull = R"(table DDCHK ddchk.dbf
section 4000 Details height=300
field 0 0 4000 280 DDCHK.NAME
section 4001 OracleRules height=300
)";

constexpr const char* kSectionMap = R"([Model]
no_hide=1000,4000
hide_sub=1005,1007
Entity list=1003
Fields List=1004
Full Fields=1005
Rules List=1006
Rules Full=1007
Full globals=1008
[Full Fields]
ORACLE=4000,4001
DBASE=4000,4002
[Rules Full]
ORACLE=4000,4001
[Full globals]
ORACLE=1001
DBASE=1002
)";

// The main view with the report margins the user set (left, right, top, bottom).
class tMarginsView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  void GetReportMargins(int16_t (&out)[4]) override {
    for (int side = 0; side < 4; ++side) out[side] = margins[side];
  }
  int16_t margins[4] = {kKeepMargin, kKeepMargin, kKeepMargin, kKeepMargin};
};

class ModelReportTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override {
    tInstalledModelEnvironment::SetUp();
    view = std::make_unique<tMarginsView>(temp / "view.ini");
    definitions = temp / "definitions";
    std::filesystem::create_directories(definitions);
    WriteDefinition("Model_Mdb.rpt", kMainReport);
    WriteDefinition("entity_list.rpt", kEntityList);
    WriteDefinition("fields_list.rpt", kFieldsList);
    WriteDefinition("full_fields.rpt", kFullFields);
    WriteDefinition("rules_list.rpt", kRulesList);
    WriteDefinition("rules_full.rpt", kRulesFull);
    WriteDefinition("_CRYSTL.stp", kSectionMap);
    set_model_report_folder(tStr(definitions.c_str()));
    report_engine().SetPageSink(&sink);
    ASSERT_TRUE(open_report_engine());
  }

  void TearDown() override {
    close_report_engine();
    report_engine().SetPageSink(nullptr);
    set_model_report_folder(tStr(""));
    view.reset();
    tInstalledModelEnvironment::TearDown();
  }

  void WriteDefinition(const std::string& name, const std::string& text) {
    write_text(definitions + "/" + name, text);
  }

  // An entity made the way the diagram's entity tool makes one; its identifier.
  int32_t AddEntity(const std::string& name) {
    const std::string dbms = model->GetSetting("DBMS").Str();
    tRef<tEntityDescr> entity(
        new tEntityDescr(model.Get(), name.c_str(), name.c_str(), dbms.c_str(), false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    entity->Flush();
    return entity->GetId();
  }

  std::string ConfigPath(const std::string& name) const { return dataFolder + "/" + name + ".CRP"; }

  // A saved configuration: Entities with the entities 3 and 12, Fields in detail, a title.
  std::string SaveSample(const std::string& name) {
    tCrystalModelReport doc(model.Get());
    doc.SetReportFile(tStr(ConfigPath(name).c_str()));
    doc.SetTitle(tStr("Order entry"));
    doc.Topic(tCrystalModelReport::kEntities).Include = 1;
    doc.SetTopicItems(tCrystalModelReport::kEntities, list_of({3, 12}));
    doc.Topic(tCrystalModelReport::kFields).Include = 1;
    doc.Topic(tCrystalModelReport::kFields).Detail = 1;
    EXPECT_TRUE(doc.Save());
    return ConfigPath(name);
  }

  static bool Visible(tReportJob job, uint16_t code) {
    const tReportDefinition* definition = report_engine().Definition(job);
    if (definition == nullptr) return false;
    for (const tReportSection& section : definition->Sections)
      if (section.Code == code) return section.Visible;
    ADD_FAILURE() << "no section " << code;
    return false;
  }

  // The state of a subreport of the job, read through a fresh open of it.
  struct tSubState {
    std::string formula;
    std::map<uint16_t, bool> visible;
  };
  static tSubState Subreport(tReportJob job, const std::string& name) {
    tSubState state;
    const tReportJob sub = report_engine().OpenSubreport(job, name);
    EXPECT_NE(sub, 0) << name;
    if (sub == 0) return state;
    report_engine().GetSelectionFormula(sub, state.formula);
    if (const tReportDefinition* definition = report_engine().Definition(sub))
      for (const tReportSection& section : definition->Sections)
        state.visible[section.Code] = section.Visible;
    report_engine().CloseSubreport(sub);
    return state;
  }

  // Records, when the engine hands over the pages, which of the model's tables it holds open.
  class tProbingSink : public tRecordingPageSink {
   public:
    bool ShowPreview(tReportJob job, const tReportPreviewRequest& request, const tReportPages& pages,
                     std::function<void()> closed, std::string& error) override {
      if (probe) probe();
      return tRecordingPageSink::ShowPreview(job, request, pages, std::move(closed), error);
    }
    bool Print(const tReportPrintRequest& request, const tReportPages& pages, std::string& error) override {
      if (probe) probe();
      return tRecordingPageSink::Print(request, pages, error);
    }
    std::function<void()> probe;
  };

  std::unique_ptr<tMarginsView> view;
  std::string definitions;
  tProbingSink sink;
};

TEST_F(ModelReportTest, TopicsCarryTheirNamesTablesAndSubreports) {
  CreateModel("Orders", "ORACLE");
  tCrystalModelReport doc(model.Get());
  struct tRow {
    int topic;
    const char* name;
    const char* table;
    const char* full;
    const char* list;
    const char* nameField;
  };
  const std::vector<tRow> rows = {
      {tCrystalModelReport::kModel, "Model", "", "Full globals", "", ""},
      {tCrystalModelReport::kEntities, "Entities", "DDENT", "Full entities", "Entity list", "NAME"},
      {tCrystalModelReport::kFields, "Fields", "", "Full Fields", "Fields List", ""},
      {tCrystalModelReport::kAlternateKeys, "Alternate Keys", "", "Alternate Keys Full",
       "Alternate Keys List", ""},
      {tCrystalModelReport::kOutRelations, "Outgoing Relationships", "", "Out Relations Full",
       "Out Relations list", ""},
      {tCrystalModelReport::kConstraints, "Constraints", "", "Constrains Full", "Constrains List", ""},
      {tCrystalModelReport::kDomains, "Domains", "DDDOM", "Domain Full", "Domains List", "D_NAME"},
      {tCrystalModelReport::kDefaults, "Defaults", "DDCHK", "Defaults Full", "Defaults List", "NAME"},
      {tCrystalModelReport::kConnections, "Connections", "DDCON", "Connections Full", "Connections List",
       "CON_NAME"},
      {tCrystalModelReport::kViews, "Views", "DDVEW", "Views Full", "Views List", "V_NAME"},
      {tCrystalModelReport::kSpaces, "Spaces", "DDTSP", "Table Space Full", "Table Space List", "NAME"},
      {tCrystalModelReport::kStorage, "Storage", "DDTSP", "Storage Full", "Storage List", "NAME"},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.name);
    tCrystalModelReportTopic& topic = doc.Topic(row.topic);
    EXPECT_STREQ(tCrystalModelReport::TopicName(row.topic).Str(), row.name);
    EXPECT_STREQ(topic.TableName.Str(), row.table);
    EXPECT_STREQ(topic.FullSubreportName.Str(), row.full);
    EXPECT_STREQ(topic.ListSubreportName.Str(), row.list);
    EXPECT_STREQ(tCrystalModelReport::TopicNameField(row.topic), row.nameField);
    // Topics with a table pick their items from the model's objects; the others have none.
    EXPECT_EQ(doc.TopicTable(row.topic) != nullptr, std::string(row.table).size() > 0);
  }
  EXPECT_FALSE(doc.IsChanged());
  EXPECT_EQ(std::string(doc.GetReportFile().Str()), definitions + "/Model_Mdb.rpt");
}

TEST_F(ModelReportTest, ConfigurationRoundTrip) {
  CreateModel("Orders", "ORACLE");
  const std::string path = SaveSample("ORDERS");
  const auto sections = ini_sections(read_text(path));
  ASSERT_EQ(sections.count("Report"), 1U);
  EXPECT_EQ(sections.at("Report"), (std::vector<std::string>{"ReportApp=Dalvo", "Title=Order entry"}));
  EXPECT_EQ(sections.at("Entities"), (std::vector<std::string>{"Include=YES", "Detail=NO", "Items=3,12"}));
  EXPECT_EQ(sections.at("Fields"), (std::vector<std::string>{"Include=YES", "Detail=YES", "Items="}));
  EXPECT_EQ(sections.at("Storage"), (std::vector<std::string>{"Include=NO", "Detail=NO", "Items="}));
  EXPECT_EQ(sections.size(), 18U);
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
    EXPECT_EQ(entry.path().filename().string().find("ORDERS.CRP."), std::string::npos) << entry.path();

  tCrystalModelReport loaded(model.Get());
  loaded.SetReportFile(tStr(path.c_str()));
  ASSERT_TRUE(loaded.Load());
  EXPECT_FALSE(loaded.IsChanged());
  EXPECT_STREQ(loaded.GetTitle().Str(), "Order entry");
  EXPECT_EQ(loaded.Topic(tCrystalModelReport::kEntities).Include, 1);
  EXPECT_EQ(loaded.Topic(tCrystalModelReport::kEntities).Detail, 0);
  EXPECT_EQ(values_of(*loaded.Topic(tCrystalModelReport::kEntities).Items), (std::vector<int32_t>{3, 12}));
  EXPECT_EQ(loaded.Topic(tCrystalModelReport::kFields).Detail, 1);
  EXPECT_EQ(loaded.Topic(tCrystalModelReport::kDomains).Include, 0);

  // Saving again over the existing file replaces it whole.
  loaded.Topic(tCrystalModelReport::kEntities).Include = 0;
  loaded.SetChanged(true);
  ASSERT_TRUE(loaded.Save());
  EXPECT_FALSE(loaded.IsChanged());
  EXPECT_EQ(ini_sections(read_text(path)).at("Entities"),
            (std::vector<std::string>{"Include=NO", "Detail=NO", "Items=3,12"}));
}

TEST_F(ModelReportTest, IncludeValuesAreReadAsBooleans) {
  CreateModel("Orders", "ORACLE");
  const std::string path = SaveSample("BOOLS");
  const std::string saved = read_text(path);
  struct tCase {
    const char* value;
    uint8_t include;
  };
  const std::vector<tCase> cases = {{"on", 1}, {"ON", 1},  {"yes", 1}, {"T", 1},     {"1", 1},
                                    {"0", 0},  {"off", 0}, {"No", 0},  {"maybe", 0}, {"", 0}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string("Include=") + c.value);
    std::string text = saved;
    const std::string from = "[Entities]";
    const std::size_t at = text.find("Include=YES", text.find(from));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, std::string("Include=") + c.value);
    write_text(path, text);
    tCrystalModelReport doc(model.Get());
    doc.SetReportFile(tStr(path.c_str()));
    ASSERT_TRUE(doc.Load());
    EXPECT_EQ(doc.Topic(tCrystalModelReport::kEntities).Include, c.include);
  }
}

TEST_F(ModelReportTest, IncompleteConfigurationIsRefused) {
  CreateModel("Orders", "ORACLE");
  const std::string path = SaveSample("CUT");
  const std::string saved = read_text(path);
  auto without_section = [&](const std::string& section) {
    const std::size_t begin = saved.find("[" + section + "]");
    const std::size_t end = saved.find('[', begin + 1);
    return saved.substr(0, begin) + (end == std::string::npos ? "" : saved.substr(end));
  };
  auto without_line = [&](const std::string& section, const std::string& key) {
    const std::size_t at = saved.find(key + "=", saved.find("[" + section + "]"));
    return saved.substr(0, at) + saved.substr(saved.find('\n', at) + 1);
  };
  struct tCase {
    const char* what;
    std::string text;
  };
  const std::vector<tCase> cases = {
      {"cut short in the middle", saved.substr(0, saved.size() / 2)},
      {"cut short before the last key", saved.substr(0, saved.rfind("Items="))},
      {"no Report section", without_section("Report")},
      {"no topic section", without_section("Views")},
      {"a topic key gone", without_line("Domains", "Detail")},
      {"empty file", ""},
      {"another kind of file", "[Settings]\nColour=red\n"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    write_text(path, c.text);
    tCrystalModelReport doc(model.Get());
    doc.SetReportFile(tStr(path.c_str()));
    EXPECT_FALSE(doc.Load());
    EXPECT_STREQ(doc.GetTitle().Str(), "");
    for (int t = 0; t < tCrystalModelReport::kTopicCount; ++t) {
      EXPECT_EQ(doc.Topic(t).Include, 0) << t;
      EXPECT_EQ(doc.Topic(t).Items->Count(), 0) << t;
    }
    // Nothing was edited: the damaged file is not written over unasked.
    EXPECT_FALSE(doc.IsChanged());
    EXPECT_EQ(read_text(path), c.text);
  }

  tCrystalModelReport missing(model.Get());
  missing.SetReportFile(tStr(ConfigPath("NONE").c_str()));
  EXPECT_FALSE(missing.Load());
  EXPECT_FALSE(std::filesystem::exists(ConfigPath("NONE")));
}

TEST_F(ModelReportTest, SaveFailureKeepsTheChangedMark) {
  CreateModel("Orders", "ORACLE");
  tCrystalModelReport doc(model.Get());
  doc.SetReportFile(tStr((dataFolder + "/no such folder/ORDERS").c_str()));
  EXPECT_FALSE(doc.Save());
  EXPECT_TRUE(doc.IsChanged());

  // A save that cannot be completed leaves the old file as it was.
  const std::string path = SaveSample("KEPT");
  const std::string before = read_text(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  tCrystalModelReport edited(model.Get());
  edited.SetReportFile(tStr(path.c_str()));
  ASSERT_TRUE(edited.Load());
  edited.IncludeAll();
  EXPECT_FALSE(edited.Save());
  EXPECT_TRUE(edited.IsChanged());
  EXPECT_EQ(read_text(path), before);

  tCrystalModelReport detached(model.Get());
  detached.SetReportFile(tStr(""));
  EXPECT_FALSE(detached.Save());
  EXPECT_TRUE(detached.GetConfigFile().IsEmpty());
}

TEST_F(ModelReportTest, ReportFileGetsTheConfigurationExtension) {
  CreateModel("Orders", "ORACLE");
  struct tCase {
    std::string path;
    std::string file;
  };
  const std::vector<tCase> cases = {
      {dataFolder + "/ORDERS", dataFolder + "/ORDERS.CRP"},
      {dataFolder + "/ORDERS.CFG", dataFolder + "/ORDERS.CFG"},
      {dataFolder + "/orders.crp", dataFolder + "/orders.crp"},
      {dataFolder + "/old.reports/ORDERS", dataFolder + "/old.reports/ORDERS.CRP"},
  };
  for (const tCase& c : cases) {
    tCrystalModelReport doc(model.Get());
    EXPECT_FALSE(doc.IsChanged());
    doc.SetReportFile(tStr(c.path.c_str()));
    EXPECT_EQ(std::string(doc.GetConfigFile().Str()), c.file);
    EXPECT_TRUE(doc.IsChanged());
  }

  tCrystalModelReport doc(model.Get());
  doc.SetReportFile(tStr((dataFolder + "/ORDERS").c_str()));
  ASSERT_TRUE(doc.Save());
  EXPECT_TRUE(std::filesystem::exists(dataFolder + "/ORDERS.CRP"));
}

TEST_F(ModelReportTest, TopicItemsDropDuplicates) {
  CreateModel("Orders", "ORACLE");
  tCrystalModelReport doc(model.Get());
  doc.SetTopicItems(tCrystalModelReport::kDomains, list_of({5, 3, 5, 7, 3}));
  EXPECT_EQ(values_of(*doc.Topic(tCrystalModelReport::kDomains).Items), (std::vector<int32_t>{5, 3, 7}));
  EXPECT_TRUE(doc.IsChanged());

  // A hand-edited file listing an identifier twice loads it once.
  const std::string path = SaveSample("TWICE");
  std::string text = read_text(path);
  text.replace(text.find("Items=3,12"), 10, "Items=4,4,9,4");
  write_text(path, text);
  tCrystalModelReport loaded(model.Get());
  loaded.SetReportFile(tStr(path.c_str()));
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(values_of(*loaded.Topic(tCrystalModelReport::kEntities).Items), (std::vector<int32_t>{4, 9}));
}

TEST_F(ModelReportTest, TopicAvailabilityFollowsTheModelsSystem) {
  // Topics in index order: Model, Entities, Fields, Indexes, Alternate Keys, Out, In,
  // Constraints, Triggers, Domains, Rules, Defaults, Connections, Procedures, Views, Spaces,
  // Storage.
  struct tCase {
    const char* dbms;
    bool unknownSystem;  // the model's system renamed to one without a row
    const char* available;
  };
  const std::vector<tCase> cases = {
      {"ORACLE", false, "11111111110101111"},      // SQL, no rules
      {"SQL SERVER", false, "11111111111101100"},  // SQL with rules, no spaces or storage
      {"MYSQL", false, "11111110010100100"},       // SQL without triggers, procedures, checks
      {"DBASE", false, "11110110010000100"},       // not SQL
      {"VFP", false, "11111110110011100"},         // not SQL, connections
      {"ORACLE", true, "11110110010000100"},       // no row: not SQL either
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.dbms) + (c.unknownSystem ? " renamed" : ""));
    CreateModel("Avail", c.dbms);
    if (c.unknownSystem) {
      tGlobalsDescr* settings = model->GetGlobalsDescr();
      ASSERT_NE(settings, nullptr);
      ASSERT_TRUE(settings->PutPlainField(tStr("NO SUCH SYSTEM"), settings->FindText(tStr("DBMS"))));
    }
    tCrystalModelReport doc(model.Get());
    std::string available;
    for (int t = 0; t < tCrystalModelReport::kTopicCount; ++t)
      available += doc.IsTopicAvailable(t) ? '1' : '0';
    EXPECT_EQ(available, c.available);
    CloseModel();
  }
}

TEST(ModelReportFormula, SelectionFormulaText) {
  struct tCase {
    std::vector<int32_t> items;
    const char* table;
    const char* formula;
  };
  const std::vector<tCase> cases = {
      {{5, 1234}, "DDENT", "{DDENT.IDENTIFIER} =     5 OR {DDENT.IDENTIFIER} =  1234"},
      {{}, "DDENT", ""},
      {{7}, "DDDOM", "{DDDOM.IDENTIFIER} =     7"},
      {{12345, 123456}, "DDTSP", "{DDTSP.IDENTIFIER} = 12345 OR {DDTSP.IDENTIFIER} = 123456"},
  };
  for (const tCase& c : cases) {
    tNumList items(false);
    for (int32_t item : c.items) items.Push(item);
    EXPECT_STREQ(tCrystalModelReport::SelectionFormula(items, tStr(c.table)).Str(), c.formula);
  }
}

TEST(ModelReportJetExport, CommandLineText) {
  struct tCase {
    const char* work;
    const char* data;
    const char* line;
  };
  const std::vector<tCase> cases = {
      {"C:\\Models\\Work", "C:\\Dalvo", "dictjet.exe /T=C:\\Models\\Work\\/X=C:\\Dalvo\\"},
      {"C:\\Models\\Work\\", "C:\\Dalvo\\", "dictjet.exe /T=C:\\Models\\Work\\/X=C:\\Dalvo\\"},
      {"/home/u/work/", "/home/u/data/", "dictjet.exe /T=/home/u/work//X=/home/u/data/"},
  };
  for (const tCase& c : cases)
    EXPECT_STREQ(tCrystalModelReport::JetExportCommandLine(tStr(c.work), tStr(c.data)).Str(), c.line);
}

TEST_F(ModelReportTest, PrepareJobShowsAndFiltersByTheConfiguration) {
  CreateModel("Orders", "ORACLE");
  tCrystalModelReport doc(model.Get());
  doc.Topic(tCrystalModelReport::kEntities).Include = 1;
  doc.SetTopicItems(tCrystalModelReport::kEntities, list_of({5, 1234}));
  doc.Topic(tCrystalModelReport::kFields).Include = 1;
  doc.Topic(tCrystalModelReport::kFields).Detail = 1;
  // Rules are not available for this system: included with detail and items, they change nothing.
  doc.Topic(tCrystalModelReport::kRules).Include = 1;
  doc.Topic(tCrystalModelReport::kRules).Detail = 1;
  doc.SetTopicItems(tCrystalModelReport::kRules, list_of({8}));
  ASSERT_FALSE(doc.IsTopicAvailable(tCrystalModelReport::kRules));

  const tReportJob job = doc.OpenJob(false);
  ASSERT_NE(job, 0) << report_engine().ErrorText(0);
  doc.PrepareJob(job);
  const std::string formula = "{DDENT.IDENTIFIER} =     5 OR {DDENT.IDENTIFIER} =  1234";
  EXPECT_EQ(std::string(doc.GetSelectionFormula(job).Str()), formula);
  struct tSection {
    uint16_t code;
    bool visible;
  };
  const std::vector<tSection> sections = {
      {1000, true}, {1001, false}, {1002, false}, {1003, true},  {1004, true},
      {1005, true}, {1006, false}, {1007, false}, {1008, false}, {4000, true},
  };
  for (const tSection& s : sections) EXPECT_EQ(Visible(job, s.code), s.visible) << s.code;

  EXPECT_EQ(Subreport(job, "Entity list.rpt").formula, formula);
  const tSubState fullFields = Subreport(job, "Full Fields.rpt");
  EXPECT_EQ(fullFields.formula, "") << "Fields has no table";
  EXPECT_EQ(fullFields.visible, (std::map<uint16_t, bool>{{4000, true}, {4001, true}, {4002, false}}));
  // The list subreport outside "hide_sub" keeps its sections.
  EXPECT_EQ(Subreport(job, "Fields List.rpt").visible, (std::map<uint16_t, bool>{{4000, true}}));
  EXPECT_EQ(Subreport(job, "Rules List.rpt").formula, "{DDCHK.IDENTIFIER} <> 0");
  const tSubState rulesFull = Subreport(job, "Rules Full.rpt");
  EXPECT_EQ(rulesFull.formula, "");
  EXPECT_EQ(rulesFull.visible, (std::map<uint16_t, bool>{{4000, false}, {4001, false}}));
  close_print_job(job);
}

TEST_F(ModelReportTest, LongSelectionReachesTheJob) {
  // A named report that picks many of a big model's entities prints those, not every entity.
  CreateModel("Orders", "ORACLE");
  tCrystalModelReport doc(model.Get());
  doc.Topic(tCrystalModelReport::kEntities).Include = 1;
  tNumList items(false);
  for (int32_t id = 1; id <= 200; ++id) items.Push(id * 7);
  doc.SetTopicItems(tCrystalModelReport::kEntities, items);
  const tReportJob job = doc.OpenJob(false);
  ASSERT_NE(job, 0);
  doc.PrepareJob(job);
  const tString formula = tCrystalModelReport::SelectionFormula(items, tStr("DDENT"));
  EXPECT_EQ(std::string(doc.GetSelectionFormula(job).Str()), formula.Str()) << report_engine().ErrorText(job);
  EXPECT_EQ(Subreport(job, "Entity list.rpt").formula, formula.Str());
  close_print_job(job);
}

TEST_F(ModelReportTest, PrepareJobWithoutItemsAndModelDetail) {
  struct tCase {
    const char* dbms;
    uint16_t shown;  // the system's settings section of the main report
    uint16_t hidden;
  };
  const std::vector<tCase> cases = {{"ORACLE", 1001, 1002}, {"DBASE", 1002, 1001}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.dbms);
    CreateModel("Orders", c.dbms);
    tCrystalModelReport doc(model.Get());
    doc.Topic(tCrystalModelReport::kEntities).Include = 1;
    doc.Topic(tCrystalModelReport::kModel).Include = 1;
    doc.Topic(tCrystalModelReport::kModel).Detail = 1;
    const tReportJob job = doc.OpenJob(false);
    ASSERT_NE(job, 0) << report_engine().ErrorText(0);
    doc.PrepareJob(job);
    // Every entity; the list subreport's own formula stays.
    EXPECT_STREQ(doc.GetSelectionFormula(job).Str(), "");
    EXPECT_EQ(Subreport(job, "Entity list.rpt").formula, "{DDENT.IDENTIFIER} <> 0");
    // No "Full globals" subreport: the system's sections of the main report are shown.
    EXPECT_TRUE(Visible(job, 1008));
    EXPECT_TRUE(Visible(job, c.shown));
    EXPECT_FALSE(Visible(job, c.hidden));
    EXPECT_TRUE(Visible(job, 1003));
    EXPECT_FALSE(Visible(job, 1004));
    close_print_job(job);
    CloseModel();
  }
}

TEST_F(ModelReportTest, MissingSectionMapHidesEverything) {
  CreateModel("Orders", "ORACLE");
  std::filesystem::remove(definitions + "/_CRYSTL.stp");
  tCrystalModelReport doc(model.Get());
  doc.IncludeAll();
  const tReportJob job = doc.OpenJob(false);
  ASSERT_NE(job, 0);
  doc.PrepareJob(job);
  for (uint16_t code : {1000, 1001, 1003, 1005, 4000}) EXPECT_FALSE(Visible(job, code)) << code;
  close_print_job(job);
}

// The model as the engine reads it: an entity in the working folder's tables, which the program
// holds open and must hand back afterwards.
class ModelReportRunTest : public ModelReportTest {
 protected:
  void SetUp() override {
    ModelReportTest::SetUp();
    CreateModel("Orders", "ORACLE");
    customer = AddEntity("CUSTOMER");
    AddEntity("INVOICE");
    ASSERT_TRUE(model->Commit());
    ASSERT_FALSE(model->IsChanged());
    // Only the details and the entity list: the other subreports read tables this test leaves
    // alone.
    // The definition spells the files in another case than the model's folders do.
    WriteDefinition("Model_Mdb.rpt", R"(table DDENT DDENT.DBF
table DEFDOM DdDefDom.Dbf
section 1000 ReportHeader height=300
text 0 0 4000 280 "Model documentation"
section 1003 EntityList height=300
subreport "Entity list.rpt" entity_list.rpt
section 4000 Details height=300
field 0 0 4000 280 DDENT.NAME
)");
  }

  std::vector<std::string> Texts(const tReportPages& pages) {
    std::vector<std::string> texts;
    for (const tReportPage& page : pages)
      for (const tPageItem& item : page.Items)
        if (!item.Text.empty()) texts.push_back(item.Text);
    return texts;
  }

  // How many of the model's dictionary tables are open now.
  int32_t OpenTables() {
    int32_t open = 0;
    for (int32_t index = 0; index < 30; ++index)
      if (tDictTable* table = model->GetDataDict()->GetTable(index); table != nullptr && table->HasDescr())
        ++open;
    return open;
  }

  int32_t customer = 0;

  int32_t EntityCount() {
    tEntitiesDescr* entities = model->GetEntitiesDescr();
    return entities != nullptr ? entities->Count() : -1;
  }
};

TEST_F(ModelReportRunTest, PrintReadsTheWorkingFolderAndReopensTheTables) {
  int32_t openWhilePrinting = -1;
  sink.probe = [&] { openWhilePrinting = OpenTables(); };
  ASSERT_GT(OpenTables(), 0);
  const int16_t margins[4] = {1000, kKeepMargin, 1200, 1300};
  std::copy(std::begin(margins), std::end(margins), view->margins);
  tCrystalModelReport doc(model.Get());
  doc.Topic(tCrystalModelReport::kEntities).Include = 1;
  doc.SetTitle(tStr("Orders documentation"));
  ASSERT_TRUE(doc.PrintReport()) << (view->boxes.empty() ? "" : view->boxes.back());
  EXPECT_TRUE(view->boxes.empty());
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"Print"}));
  const std::vector<std::string> texts = Texts(sink.printPages);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "CUSTOMER"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "INVOICE"), texts.end());
  EXPECT_EQ(sink.printRequest.Title, "Orders documentation");
  ASSERT_FALSE(sink.printPages.empty());
  // The user's margins; the one kept at the default is the definition's own.
  EXPECT_EQ(sink.printPages[0].Margins, (tReportMargins{1000, 720, 1200, 1300}));
  EXPECT_EQ(openWhilePrinting, 0) << "the engine reads the files while the model holds none open";
  // The model's tables are open again and the model is not changed by the run.
  EXPECT_EQ(EntityCount(), 2);
  EXPECT_FALSE(model->IsChanged());
  AddEntity("PAYMENT");
  EXPECT_EQ(EntityCount(), 3);
}

TEST_F(ModelReportRunTest, FailedStartIsShownAndTheTablesReopened) {
  struct tCase {
    bool preview;
  };
  for (const tCase& c : std::vector<tCase>{{false}, {true}}) {
    SCOPED_TRACE(c.preview ? "preview" : "print");
    view->boxes.clear();
    sink.failPrint = !c.preview;
    sink.failPreview = c.preview;
    tCrystalModelReport doc(model.Get());
    doc.Topic(tCrystalModelReport::kEntities).Include = 1;
    if (c.preview)
      EXPECT_EQ(doc.PreviewReport(), 0);
    else
      EXPECT_FALSE(doc.PrintReport());
    ASSERT_EQ(view->boxes.size(), 1U);
    EXPECT_NE(view->boxes[0].find(c.preview ? "no window" : "printer jammed"), std::string::npos)
        << view->boxes[0];
    EXPECT_EQ(EntityCount(), 2);
    EXPECT_FALSE(model->IsChanged());
  }
}

TEST_F(ModelReportRunTest, JetCopyIsRefreshedOnlyWhenSwitchedOn) {
  write_text(dataFolder + "/dalvo_jet.mdb", "template");
  const std::string copy = resolve_path(model->GetWorkFolder().Str()) + "/dalvo_jet.mdb";
  struct tCase {
    bool on;
    const char* copy;
  };
  for (const tCase& c : std::vector<tCase>{{false, "stale"}, {true, "template"}}) {
    write_text(copy, "stale");
    tCrystalModelReport doc(model.Get());
    EXPECT_FALSE(doc.IsJetExport());
    doc.SetJetExport(c.on);
    doc.Topic(tCrystalModelReport::kEntities).Include = 1;
    // The export program is not there: its failure is not looked at, the print goes on.
    EXPECT_TRUE(doc.PrintReport());
    EXPECT_EQ(read_text(copy), c.copy);
    EXPECT_EQ(EntityCount(), 2);
  }
}

TEST_F(ModelReportRunTest, PreviewKeepsItsJobOpen) {
  int32_t openWhileShowing = -1;
  sink.probe = [&] { openWhileShowing = OpenTables(); };
  tCrystalModelReport doc(model.Get());
  doc.Topic(tCrystalModelReport::kEntities).Include = 1;
  doc.SetTopicItems(tCrystalModelReport::kEntities, list_of({customer}));
  const tReportJob job = doc.PreviewReport();
  ASSERT_NE(job, 0) << (view->boxes.empty() ? "" : view->boxes.back());
  EXPECT_TRUE(report_engine().HasPreviewWindow(job));
  // The window comes in front of the reports dialog once it shows the pages.
  EXPECT_EQ(sink.calls.back(), "RaisePreview");
  EXPECT_EQ(openWhileShowing, 0);
  // Only the picked entity is shown.
  const std::vector<std::string> texts = Texts(sink.previewPages);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "CUSTOMER"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "INVOICE"), texts.end());
  const tReportDefinition* definition = report_engine().Definition(job);
  ASSERT_NE(definition, nullptr);
  // Each table is read from where the program keeps it: the model's working folder, the default
  // domains from the data folder.
  const std::string work = resolve_path(model->GetWorkFolder().Str());
  for (const tReportTable& table : definition->Tables) {
    const std::string location = resolve_path(table.Location + "/" + table.FileName);
    EXPECT_TRUE(std::filesystem::exists(location)) << table.Alias << ": " << location;
    const std::string folder = table.Alias == "DEFDOM" ? dataFolder : work;
    EXPECT_TRUE(std::filesystem::equivalent(resolve_path(table.Location), folder))
        << table.Alias << ": " << location;
  }
  EXPECT_EQ(EntityCount(), 2);
  EXPECT_FALSE(model->IsChanged());
  close_print_job(job);
}

TEST_F(ModelReportRunTest, DefinitionThatCannotBeOpenedIsReported) {
  WriteDefinition("Model_Mdb.rpt",
                  "table DDENT ddent.dbf\nsection 4000 Details\nfield 0 0 10 10 DDENT.NOPE x\n");
  tCrystalModelReport doc(model.Get());
  EXPECT_FALSE(doc.PrintReport());
  EXPECT_EQ(doc.PreviewReport(), 0);
  EXPECT_EQ(view->boxes.size(), 2U);
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_EQ(EntityCount(), 2);
}

}  // namespace

}  // namespace model_report_test
