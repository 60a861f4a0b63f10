// The model report's installed definitions over a documented model: every table and field they
// name exists in the dictionary's layout, the section map names the sections the definitions hold,
// and the whole report laid out from the model's working folder comes out as a readable PDF that
// lists every entity and field. The pages of the PDFs are rendered to the grab folder for a person
// to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/reports/model_report.h"
#include "app/reports/report_data.h"
#include "foundation/table_descr.h"
#include "gui/profile.h"
#include "reports/crystal_report.h"
#include "reports/engine/report_definition.h"
#include "reports/engine/report_jobs.h"
#include "reports/engine/selection_formula.h"
#include "reports/render/report_output.h"
#include "tests/app/reports/model_report_pdf_fixture.h"
#include "tests/reports/recording_page_sink.h"
#include "tests/reports/report_pages_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_main_view.h"

namespace model_report_pdf_test {

namespace {

using model_report_pdf::tModelReportModelTest;

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string stem_of(const std::string& file) {
  return upper(std::filesystem::path(file).stem().string());
}

// The pages of the PDF that pdfinfo counts; 0 when it cannot read the file.
size_t pdf_page_count(const std::string& pdf) {
  const std::string info = output_of("pdfinfo " + quoted(pdf));
  std::smatch match;
  if (!std::regex_search(info, match, std::regex(R"(Pages: +(\d+))"))) return 0;
  return std::stoul(match[1]);
}

std::string pdf_text(const std::string& pdf, size_t first = 0, size_t last = 0) {
  std::string range;
  if (first > 0) range = "-f " + std::to_string(first) + " -l " + std::to_string(last) + " ";
  return output_of("pdftotext -layout " + range + quoted(pdf) + " -");
}

// Whether the text holds the name as a word of its own ("ORDERS" is not found in "ORDERS_ID").
bool holds_word(const std::string& text, const std::string& name) {
  return std::regex_search(text, std::regex("(^|[^A-Za-z0-9_])" + name + "($|[^A-Za-z0-9_])"));
}

// Renders the first pages of the PDF as <grab folder>/<name>-<n>.png.
void render_pages(const std::string& pdf, const std::string& name, size_t pages) {
  const std::string folder = DALVO_TEST_GRABS;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(name + "-", 0) == 0) std::filesystem::remove(entry.path());
  }
  output_of("pdftoppm -r 60 -png -f 1 -l " + std::to_string(pages) + " " + quoted(pdf) + " " +
            quoted(folder + "/" + name));
}

// The installed definitions of the model report: the main report and every subreport it names.
struct tInstalledDefinition {
  std::string name;  // the subreport's name; "" for the main report
  std::string file;
  tReportDefinition definition;
};

std::vector<tInstalledDefinition> read_installed_definitions(const std::string& folder, std::string& error) {
  std::vector<tInstalledDefinition> all(1);
  all[0].file = folder + "/Model_Mdb.rpt";
  if (!ReadReportDefinition(all[0].file, all[0].definition, error)) return {};
  for (const tReportSection& section : all[0].definition.Sections) {
    for (const tReportSubreport& subreport : section.Subreports) {
      tInstalledDefinition sub{subreport.Name, folder + "/" + subreport.File, {}};
      if (!ReadReportDefinition(sub.file, sub.definition, error)) return {};
      all.push_back(std::move(sub));
    }
  }
  return all;
}

class ModelReportDefinitionsTest : public tModelReportModelTest {
 protected:
  // The field names of a working table of the model, upper case; empty when it cannot be opened.
  std::set<std::string> TableFields(const std::string& file) {
    auto found = layouts.find(stem_of(file));
    if (found != layouts.end()) return found->second;
    std::set<std::string> names;
    // The program-wide base types are read from the data folder, the rest from the working folder.
    const std::string folder =
        stem_of(file) == "DDDEFDOM" ? dataFolder : std::string(tString(model->GetWorkFolder()).Str());
    const std::string path = folder + "/" + file;
    tTableDescr table(tStr(path.c_str()), true, false);
    for (int32_t field = 1; table.IsOpen() && field <= table.FieldCount(); ++field)
      names.insert(upper(table.FieldName(field).Str()));
    return layouts[stem_of(file)] = names;
  }

  std::map<std::string, std::set<std::string>> layouts;
};

// Each table a definition reads is a table of the model's working folder, and each field it names
// (items, joins, groups, selection formulas, subreport links) is a field of that table's layout:
// the engine refuses an unknown field only when it lays the section out, and the sections of a
// subreport that selects nothing are never laid out.
TEST_F(ModelReportDefinitionsTest, EveryFieldTheDefinitionsNameIsInTheDictionarysLayout) {
  std::string error;
  const std::vector<tInstalledDefinition> all = read_installed_definitions(ReportsFolder(), error);
  ASSERT_FALSE(all.empty()) << error;
  model->ReleaseDescriptors();
  std::unique_ptr<tNumList> written(model->GetDataDict()->CloseTables());

  auto check = [&](const tReportDefinition& definition, const tReportFieldRef& ref,
                   const std::string& where) {
    const tReportTable* table = definition.FindTable(ref.Table);
    ASSERT_NE(table, nullptr) << where << ": " << ref.Table;
    const std::set<std::string> fields = TableFields(table->FileName);
    ASSERT_FALSE(fields.empty()) << where << ": no working table " << table->FileName;
    EXPECT_TRUE(fields.count(upper(ref.Field))) << where << ": " << ref.Table << "." << ref.Field;
  };
  const tReportDefinition& main = all[0].definition;
  for (const tInstalledDefinition& one : all) {
    SCOPED_TRACE(one.file);
    const tReportDefinition& d = one.definition;
    for (const tReportJoin& join : d.Joins) {
      check(d, join.Left, "join");
      check(d, join.Right, "join");
    }
    for (const tReportFieldRef& group : d.Groups) check(d, group, "group");
    std::string parseError;
    const auto formula = tSelectionFormula::Parse(d.SelectionFormula(), parseError);
    ASSERT_TRUE(formula) << parseError;
    for (const tReportFieldRef& field : formula->Fields()) check(d, field, "selection");
    for (const tReportSection& section : d.Sections) {
      for (const tReportItem& item : section.Items) {
        if (item.Kind == tReportItemKind::Field)
          check(d, item.Field, "section " + std::to_string(section.Code));
      }
      for (const tReportSubreport& subreport : section.Subreports) {
        const auto sub = std::find_if(
            all.begin(), all.end(), [&](const tInstalledDefinition& x) { return x.name == subreport.Name; });
        ASSERT_NE(sub, all.end()) << subreport.Name;
        for (const tReportLink& link : subreport.Links) {
          check(sub->definition, link.Sub, subreport.Name + " link");
          check(main, link.Main, subreport.Name + " link");
        }
      }
    }
  }
  model->GetDataDict()->ReopenTables(written ? *written : tNumList());
}

// The section map against the definitions: the topics' subreports are in the report by their
// exact names, each key lists sections the main report has, the report header and the page header
// and footer stay shown, every section that holds a detail subreport starts with it hidden, and
// each detail subreport has, for every database system the program ships, sections it holds.
TEST_F(ModelReportDefinitionsTest, TheSectionMapNamesTheDefinitionsSectionsForEveryTopicAndSystem) {
  std::string error;
  const std::vector<tInstalledDefinition> all = read_installed_definitions(ReportsFolder(), error);
  ASSERT_FALSE(all.empty()) << error;
  const tReportDefinition& main = all[0].definition;
  auto subreport = [&](const std::string& name) -> const tInstalledDefinition* {
    for (const tInstalledDefinition& one : all)
      if (one.name == name + ".rpt") return &one;
    return nullptr;
  };
  // The section of the main report that holds the subreport; 0 when none does.
  auto holder = [&](const std::string& name) -> uint16_t {
    for (const tReportSection& section : main.Sections)
      for (const tReportSubreport& sub : section.Subreports)
        if (sub.Name == name + ".rpt") return section.Code;
    return 0;
  };

  tProfile map(tStr((ReportsFolder() + "/_CRYSTL.stp").c_str()));
  map.SetSection("Model");
  auto codes = [&](const std::string& key) {
    tNumList list(false);
    map.ReadNumberList(key.c_str(), list);
    std::set<uint16_t> out;
    for (int32_t i = 0; i < list.Count(); ++i) out.insert(static_cast<uint16_t>(list.Get(i)));
    return out;
  };
  EXPECT_EQ(codes("no_hide"), (std::set<uint16_t>{1000, 2000, 7000}));
  const std::set<uint16_t> hideSub = codes("hide_sub");

  std::vector<std::string> systems;
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  ASSERT_NE(dbmses, nullptr);
  systems = model_rows::column_texts(dbmses, "DB");
  ASSERT_GE(systems.size(), 20u);
  EXPECT_NE(std::find(systems.begin(), systems.end(), "MYSQL 5"), systems.end());

  tCrystalModelReport documentation(model.Get());
  for (int topic = 0; topic < tCrystalModelReport::kTopicCount; ++topic) {
    const tCrystalModelReportTopic& t = documentation.Topic(topic);
    const std::string full = t.FullSubreportName.Str();
    const std::string list = t.ListSubreportName.Str();
    SCOPED_TRACE(full);
    map.SetSection("Model");
    const std::set<uint16_t> fullShown = codes(full);
    EXPECT_FALSE(fullShown.empty());
    for (const uint16_t code : fullShown) EXPECT_NE(main.FindSection(code), nullptr) << code;
    if (!list.empty()) {
      ASSERT_NE(subreport(list), nullptr) << list;
      const std::set<uint16_t> listShown = codes(list);
      EXPECT_TRUE(listShown.count(holder(list))) << list;
      for (const uint16_t code : listShown) EXPECT_NE(main.FindSection(code), nullptr) << list << " " << code;
      EXPECT_FALSE(hideSub.count(holder(list))) << "a list shows its own sections: " << list;
    }
    const tInstalledDefinition* detail = subreport(full);
    ASSERT_NE(detail, nullptr) << "the report holds " << full;
    EXPECT_TRUE(fullShown.count(holder(full)));
    EXPECT_TRUE(hideSub.count(holder(full)));
    map.SetSection(full.c_str());
    for (const std::string& system : systems) {
      const std::set<uint16_t> shown = codes(system);
      EXPECT_FALSE(shown.empty()) << system;
      for (const uint16_t code : shown)
        EXPECT_NE(detail->definition.FindSection(code), nullptr) << system << " " << code;
      // Every section a database system can see is listed for at least one system (no dead section).
    }
    for (const tReportSection& section : detail->definition.Sections) {
      bool listed = false;
      for (const std::string& system : systems) listed = listed || codes(system).count(section.Code) != 0;
      EXPECT_TRUE(listed) << "section " << section.Code << " of " << full << " is never shown";
    }
  }
}

// The report laid out through the engine and the report class: the job opened on the installed
// definition, its tables and its subreports' tables moved to the model's working folder, the
// model's tables closed while the engine reads them, the pages printed (to the page sink) and
// written as a PDF.
class ModelReportPdfTest : public tModelReportModelTest {
 protected:
  void SetUp() override {
    tModelReportModelTest::SetUp();
    if (HasFatalFailure()) return;
    ensure_report_application();
    if (BuildsDocumentedModel()) MakeDocumentedModel();
    if (HasFatalFailure()) return;
    view = std::make_unique<tRecordingMainView>(temp.Path() + "/dalvo.ini");
    report_engine().SetPageSink(&sink);
    ASSERT_TRUE(open_report_engine());
    set_model_report_folder(tStr(ReportsFolder().c_str()));
  }
  void TearDown() override {
    set_model_report_folder("");
    close_report_engine();
    report_engine().SetPageSink(nullptr);
    view.reset();
    tModelReportModelTest::TearDown();
  }

  virtual bool BuildsDocumentedModel() const { return true; }

  // The printed pages as a PDF beside the grabs, for a person to read; its path.
  std::string WritePdf(const std::string& name) {
    const std::string pdf = std::string(DALVO_TEST_GRABS) + "/" + name + ".pdf";
    EXPECT_EQ(PrintReportToFile(
                  sink.printPages,
                  {sink.printRequest.Paper, sink.printRequest.Orientation, sink.printRequest.Title}, pdf),
              "");
    return pdf;
  }

  // Prints the whole model, every topic in detail (the report the reports dialog offers a new
  // user), as the dialog prints it: the report data prepared, then the job from the
  // configuration. The PDF's path.
  std::string PrintEverythingInDetail(const char* title, const std::string& name) {
    tCrystalModelReport documentation(model.Get());
    documentation.SetTitle(title);
    documentation.IncludeAll();
    for (int topic = 0; topic < tCrystalModelReport::kTopicCount; ++topic)
      documentation.Topic(topic).Detail = 1;
    tReportPreparedLists lists;
    prepare_report_data(*model, documentation, lists, Engine());
    EXPECT_TRUE(documentation.PrintReport()) << Boxes();
    EXPECT_TRUE(view->boxes.empty()) << Boxes();
    return WritePdf(name);
  }

  std::string Boxes() const {
    std::string all;
    for (const std::string& box : view->boxes) all += box + "\n";
    return all;
  }

  // Every entity and every field name of the fixture, each as a word of its own.
  void ExpectEveryEntityAndField(const std::string& text) {
    for (const model_report_pdf::tFixtureEntity& entity : entities) {
      EXPECT_TRUE(holds_word(text, entity.name)) << entity.name;
      for (const std::string& field : entity.fields) EXPECT_TRUE(holds_word(text, field)) << field;
    }
  }

  std::unique_ptr<tRecordingMainView> view;
  tRecordingPageSink sink;
};

TEST_F(ModelReportPdfTest, TheWholeReportThroughTheEngineListsEveryEntityAndField) {
  {
    tCrystalReport documentation(model_report_definition_file());
    documentation.SetTitle("Shop data dictionary");
    const tReportJob job = documentation.OpenJob(true);
    ASSERT_NE(job, 0) << Boxes();
    documentation.ShowAllSections(job, true);
    const std::string work = tString(model->GetWorkFolder()).Str();
    EXPECT_TRUE(documentation.SetTableLocation(job, tStr(work.c_str()), ""));
    EXPECT_TRUE(documentation.SetSubreportTableLocation(job, tStr(work.c_str()), ""));
    EXPECT_TRUE(documentation.SetTableLocation(job, tStr(dataFolder.c_str()), "DDDEFDOM"));
    EXPECT_TRUE(documentation.SetSubreportTableLocation(job, tStr(dataFolder.c_str()), "DDDEFDOM"));
    model->ReleaseDescriptors();
    std::unique_ptr<tNumList> written(model->GetDataDict()->CloseTables());
    EXPECT_TRUE(documentation.Print(job, true)) << Boxes();
    model->GetDataDict()->ReopenTables(written ? *written : tNumList());
  }
  EXPECT_TRUE(view->boxes.empty()) << Boxes();
  ASSERT_FALSE(sink.printPages.empty());
  const std::string pdf = WritePdf("model_report_all_sections");
  const size_t pages = pdf_page_count(pdf);
  EXPECT_EQ(pages, sink.printPages.size());
  EXPECT_GE(pages, 10u) << "thirty entities with their fields, keys and relationships";
  render_pages(pdf, "model_report_all_sections", 6);

  const std::string text = pdf_text(pdf);
  ExpectEveryEntityAndField(text);
  for (const char* name : {"D_MONEY", "V_CUSTOMER_ORDERS", "P_COUNT_ORDERS", "TR_ORDERS_STAMP",
                           "CK_ORDERS_AMOUNT", "IX_CUSTOMER_NAME", "AK_CUSTOMER_NAME", "FK_ORDERS_CUSTOMER",
                           "R_NOT_NEGATIVE", "DF_ZERO", "TS_MAIN", "ST_LARGE", "CN_REMOTE"})
    EXPECT_TRUE(holds_word(text, name)) << name;
  // The first page opens the documentation with its title and the model's settings; every page
  // carries its number out of the count and the title.
  const std::string first = pdf_text(pdf, 1, 1);
  EXPECT_NE(first.find("Data Dictionary"), std::string::npos) << first;
  EXPECT_NE(first.find("Shop data dictionary"), std::string::npos) << first;
  for (const char* setting : {"MYSQL 5", "Orders and stock", "Example Trading", "Data Team"})
    EXPECT_NE(first.find(setting), std::string::npos) << setting << "\n" << first;
  for (size_t page = 1; page <= pages; ++page) {
    const std::string one = pdf_text(pdf, page, page);
    EXPECT_TRUE(std::regex_search(
        one, std::regex("Page +" + std::to_string(page) + " +of +" + std::to_string(pages) + "\\b")))
        << "page " << page << ":\n"
        << one;
  }
  // Each entity's fields follow its own heading, in the entities' order: an entity's key field
  // comes after its heading and before the next entity's heading.
  size_t at = 0;
  for (const model_report_pdf::tFixtureEntity& entity : entities) {
    std::smatch heading;
    const std::string rest = text.substr(at);
    ASSERT_TRUE(std::regex_search(rest, heading, std::regex("Entity +" + entity.name + " *\\n")))
        << entity.name;
    const size_t key = text.find(entity.fields.front(), at + static_cast<size_t>(heading.position(0)));
    ASSERT_NE(key, std::string::npos) << entity.fields.front();
    at = key;
  }
}

// A named report that includes everything, in detail, printed as the reports dialog prints it:
// the report data prepared, the job prepared from the configuration and the section map.
TEST_F(ModelReportPdfTest, ANamedReportOfEveryTopicInDetailDocumentsTheWholeModel) {
  const std::string pdf = PrintEverythingInDetail("Shop, complete", "model_report_complete");
  const size_t pages = pdf_page_count(pdf);
  EXPECT_EQ(pages, sink.printPages.size());
  render_pages(pdf, "model_report_complete", 6);
  const std::string text = pdf_text(pdf);
  ExpectEveryEntityAndField(text);
  // What the model's system has: its triggers, procedures and alternate keys; not its table
  // spaces, storage, rules or connections (MYSQL 5 has none of them).
  for (const char* name : {"D_MONEY", "V_CUSTOMER_ORDERS", "P_COUNT_ORDERS", "TR_ORDERS_STAMP",
                           "IX_CUSTOMER_NAME", "AK_CUSTOMER_NAME", "FK_ORDERS_CUSTOMER", "DF_ZERO"})
    EXPECT_TRUE(holds_word(text, name)) << name;
  for (const char* name : {"TS_MAIN", "ST_LARGE", "R_NOT_NEGATIVE", "CN_REMOTE", "CK_ORDERS_AMOUNT"})
    EXPECT_FALSE(holds_word(text, name)) << name;
  // The view's SQL and the procedure's code are printed whole.
  EXPECT_NE(text.find("SELECT CUSTOMER_NAME"), std::string::npos);
  EXPECT_NE(text.find("SELECT COUNT(*) FROM ORDERS"), std::string::npos);
  EXPECT_NE(text.find("SET NEW.ORDERS_DATE = CURRENT_DATE;"), std::string::npos);
  // The alternate key's columns, as the data preparation names them.
  EXPECT_NE(text.find("CUSTOMER_NAME , CUSTOMER_DATE"), std::string::npos);
}

// Only two topics: the list of entities and the views in detail. The PDF holds those parts and
// nothing of the others.
TEST_F(ModelReportPdfTest, ANamedReportOfTwoTopicsPrintsOnlyThoseParts) {
  tCrystalModelReport documentation(model.Get());
  documentation.SetTitle("Shop, entities and views");
  documentation.Topic(tCrystalModelReport::kEntities).Include = 1;
  documentation.Topic(tCrystalModelReport::kViews).Include = 1;
  documentation.Topic(tCrystalModelReport::kViews).Detail = 1;
  tReportPreparedLists lists;
  prepare_report_data(*model, documentation, lists, Engine());
  ASSERT_TRUE(documentation.PrintReport()) << Boxes();
  EXPECT_TRUE(view->boxes.empty()) << Boxes();
  const std::string pdf = WritePdf("model_report_two_topics");
  render_pages(pdf, "model_report_two_topics", 3);
  const std::string text = pdf_text(pdf);
  for (const model_report_pdf::tFixtureEntity& entity : entities) {
    EXPECT_TRUE(holds_word(text, entity.name)) << entity.name;
    // The view's statement names a few fields; no other field is printed.
    for (const std::string& field : entity.fields) {
      if (holds_word(model_report_pdf::kViewSql, field)) continue;
      EXPECT_FALSE(holds_word(text, field)) << field;
    }
  }
  EXPECT_TRUE(holds_word(text, "V_CUSTOMER_ORDERS"));
  EXPECT_NE(text.find("SELECT CUSTOMER_NAME"), std::string::npos);
  for (const char* part : {"Field table", "Fields", "Indexes", "Domains", "Procedures", "Triggers", "D_MONEY",
                           "P_COUNT_ORDERS", "FK_ORDERS_CUSTOMER", "IX_CUSTOMER_NAME", "Model name"})
    EXPECT_EQ(text.find(part), std::string::npos) << part;
  EXPECT_NE(text.find("Entities"), std::string::npos);
  EXPECT_NE(text.find("Views"), std::string::npos);
}

}  // namespace

// Named reports that pick objects: the entities picked bring their own members only, the domains
// and views picked only themselves. Each case names the topics with their items (entity
// identifiers from 101, domain and view identifiers from the model) and what the PDF must and
// must not hold.
TEST_F(ModelReportPdfTest, PickedObjectsAreTheOnlyOnesOfTheirTopicsPrinted) {
  struct tTopicChoice {
    int topic;
    bool detail;
    std::vector<int32_t> items;  // empty: every object of the topic
  };
  struct tCase {
    const char* name;
    std::vector<tTopicChoice> topics;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const int32_t domain = domainMoney;
  const std::vector<tCase> cases = {
      {"two entities with their fields and relationships",
       {{tCrystalModelReport::kEntities, true, {101, 103}},
        {tCrystalModelReport::kFields, true, {}},
        {tCrystalModelReport::kInRelations, false, {}}},
       {"CUSTOMER_ID", "CUSTOMER_NOTES", "ORDER_LINE_ID", "ORDER_LINE_ORDERS_REF", "FK_ORDER_LINE_ORDERS"},
       {"ORDERS_ID", "PRODUCT_ID", "AUDIT_LOG_ID", "FK_ORDERS_CUSTOMER", "PRODUCT"}},
      {"the entities' list alone",
       {{tCrystalModelReport::kEntities, false, {}}},
       {"CUSTOMER", "AUDIT_LOG", "Entities"},
       {"CUSTOMER_ID", "AUDIT_LOG_NOTES", "Field table", "FK_ORDERS_CUSTOMER"}},
      {"a domain picked, in detail",
       {{tCrystalModelReport::kDomains, true, {domain}}},
       {"D_MONEY", "VALUE >= 0", "DECIMAL"},
       {"CUSTOMER", "CUSTOMER_AMOUNT", "V_CUSTOMER_ORDERS"}},
      {"the view of another identifier than the one picked",
       {{tCrystalModelReport::kViews, true, {99999}}},
       {"Data Dictionary"},
       {"V_CUSTOMER_ORDERS", "SELECT CUSTOMER_NAME"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    sink.printPages.clear();
    tCrystalModelReport documentation(model.Get());
    documentation.SetTitle(c.name);
    for (const tTopicChoice& choice : c.topics) {
      tCrystalModelReportTopic& topic = documentation.Topic(choice.topic);
      topic.Include = 1;
      topic.Detail = choice.detail ? 1 : 0;
      tNumList items;
      for (const int32_t id : choice.items) items.Push(id);
      documentation.SetTopicItems(choice.topic, items);
    }
    tReportPreparedLists lists;
    prepare_report_data(*model, documentation, lists, Engine());
    ASSERT_TRUE(documentation.PrintReport()) << Boxes();
    EXPECT_TRUE(view->boxes.empty()) << Boxes();
    const std::string text = pdf_text(WritePdf("model_report_picked"));
    for (const std::string& name : c.present) EXPECT_TRUE(holds_word(text, name)) << name << "\n" << text;
    for (const std::string& name : c.absent) EXPECT_FALSE(holds_word(text, name)) << name;
  }
}

// What a database system adds to the model's settings and to an entity: the section map shows, per
// system, the sections of its columns. Each case is a model of one system with one entity,
// printed with the model and the entities in detail.
class ModelReportSystemsTest : public ModelReportPdfTest {
 protected:
  bool BuildsDocumentedModel() const override { return false; }
};

TEST_F(ModelReportSystemsTest, EachSystemShowsTheSettingsAndEntityColumnsItHas) {
  struct tCase {
    const char* dbms;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const std::vector<tCase> cases = {
      {"ORACLE",
       {"Server", "Name in database", "Owner", "Table space"},
       {"Location", "Long name", "Code page"}},
      {"SQL SERVER 2005", {"Server", "Owner", "Table space"}, {"Long name", "Database file"}},
      {"MYSQL 5", {"Server", "Name in database"}, {"Table space", "Long name", "Location"}},
      {"FIREBIRD", {"Server", "Name in database"}, {"Table space", "Long name"}},
      {"VFP", {"Location", "Database file", "Long name", "Code page"}, {"Server", "Owner", "Table space"}},
      {"CLIPPER", {"Location", "Long name"}, {"Server", "Owner", "Table space"}},
  };
  int serial = 0;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.dbms);
    CreateModel("Sys" + std::to_string(++serial), c.dbms);
    ASSERT_TRUE(model);
    AddEntity(101, "ACCOUNT");
    sink.printPages.clear();
    tCrystalModelReport documentation(model.Get());
    documentation.SetTitle(c.dbms);
    for (const int topic : {tCrystalModelReport::kModel, tCrystalModelReport::kEntities}) {
      documentation.Topic(topic).Include = 1;
      documentation.Topic(topic).Detail = 1;
    }
    ASSERT_TRUE(documentation.PrintReport()) << Boxes();
    EXPECT_TRUE(view->boxes.empty()) << Boxes();
    const std::string text = pdf_text(WritePdf("model_report_system"));
    EXPECT_TRUE(holds_word(text, "ACCOUNT")) << text;
    EXPECT_TRUE(holds_word(text, c.dbms)) << text;
    for (const std::string& label : c.present)
      EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
    for (const std::string& label : c.absent) EXPECT_EQ(text.find(label), std::string::npos) << label;
  }
}

// A bookshop of seven tables designed as a user designs one (entities, fields with base types,
// lengths, null rules, defaults and checks, keys, an alternate key, identifying and
// non-identifying relationships with their automatic triggers), printed with the report the
// reports dialog offers a new user: every part of the model in detail. The pages are rendered for a
// person to look at; each page's text must show what a colleague reads off it.
class BookshopReportTest : public ModelReportPdfTest {
 protected:
  bool BuildsDocumentedModel() const override { return false; }

  // A field as the fields' list makes it, then its check typed into its sheet.
  void Field(int32_t entity, int32_t number, const template_test::tFieldRow& row, const char* check = "") {
    AddField(entity, number, row);
    if (*check == '\0') return;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    ASSERT_TRUE(fields);
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (field && field->GetId() == row.id) {
        EXPECT_TRUE(field->PutField(check, field->Column("RULE_EXP")));
        field->Flush();
        return;
      }
    }
    ADD_FAILURE() << row.name;
  }

  void MakeBookshop() {
    constexpr int32_t kInt = 92208, kVarchar = 92201, kChar = 92202, kDecimal = 92210, kDate = 92213,
                      kTimestamp = 92216, kText = 92203;
    using R = template_test::tFieldRow;
    AddEntity(101, "AUTHOR");
    Field(101, 1, R{1001, "AUTHOR_ID", "INT", 0, 0, true, false, false, "", kInt});
    Field(101, 2, R{1002, "AUTHOR_NAME", "VARCHAR(*)", 80, 0, false, false, false, "", kVarchar});
    Field(101, 3, R{1003, "BORN", "DATE", 0, 0, false, true, false, "", kDate});
    AddEntity(102, "PUBLISHER");
    Field(102, 1, R{1011, "PUBLISHER_ID", "INT", 0, 0, true, false, false, "", kInt});
    Field(102, 2, R{1012, "PUBLISHER_NAME", "VARCHAR(*)", 80, 0, false, false, false, "", kVarchar});
    Field(102, 3, R{1013, "COUNTRY", "CHAR(*)", 2, 0, false, false, false, "'GB'", kChar});
    AddEntity(103, "BOOK");
    Field(103, 1, R{1021, "BOOK_ID", "INT", 0, 0, true, false, false, "", kInt});
    Field(103, 2, R{1022, "TITLE", "VARCHAR(*)", 200, 0, false, false, false, "", kVarchar});
    Field(103, 3, R{1023, "PRICE", "DECIMAL(,)", 8, 2, false, false, false, "0", kDecimal}, "PRICE >= 0");
    Field(103, 4, R{1024, "ISBN", "CHAR(*)", 13, 0, false, false, false, "", kChar});
    Field(103, 5, R{1025, "PUBLISHED", "DATE", 0, 0, false, true, false, "", kDate});
    Field(103, 6, R{1026, "BOOK_PUBLISHER_ID", "INT", 0, 0, false, true, false, "", kInt});
    AddEntity(104, "BOOK_AUTHOR");
    Field(104, 1, R{1031, "BA_BOOK_ID", "INT", 0, 0, true, false, false, "", kInt});
    Field(104, 2, R{1032, "BA_AUTHOR_ID", "INT", 0, 0, true, false, false, "", kInt});
    AddEntity(105, "CUSTOMER");
    Field(105, 1, R{1041, "CUSTOMER_ID", "INT", 0, 0, true, false, false, "", kInt});
    Field(105, 2, R{1042, "EMAIL", "VARCHAR(*)", 120, 0, false, false, false, "", kVarchar});
    Field(105, 3, R{1043, "JOINED", "TIMESTAMP", 0, 0, false, false, false, "CURRENT_TIMESTAMP", kTimestamp});
    Field(105, 4, R{1044, "NOTES", "TEXT", 0, 0, false, true, false, "", kText});
    AddEntity(106, "ORDERS");
    Field(106, 1, R{1051, "ORDER_ID", "INT", 0, 0, true, false, false, "", kInt});
    Field(106, 2, R{1052, "ORDER_CUSTOMER_ID", "INT", 0, 0, false, false, false, "", kInt});
    Field(106, 3, R{1053, "ORDERED", "TIMESTAMP", 0, 0, false, false, false, "", kTimestamp});
    Field(106, 4, R{1054, "TOTAL", "DECIMAL(,)", 10, 2, false, false, false, "0", kDecimal}, "TOTAL >= 0");
    AddEntity(107, "ORDER_LINE");
    Field(107, 1, R{1061, "OL_ORDER_ID", "INT", 0, 0, true, false, false, "", kInt});
    Field(107, 2, R{1062, "LINE_NO", "INT", 0, 0, true, false, false, "", kInt});
    Field(107, 3, R{1063, "OL_BOOK_ID", "INT", 0, 0, false, false, false, "", kInt});
    Field(107, 4, R{1064, "QUANTITY", "INT", 0, 0, false, false, false, "1", kInt}, "QUANTITY > 0");
    if (HasFatalFailure()) return;
    AddRelation(301, 102, 103, '1', {{1026, 1011}}, RuleValues("FK_BOOK_PUBLISHER", "RRRR"));
    AddRelation(302, 103, 104, '2', {{1031, 1021}}, RuleValues("FK_BOOK_AUTHOR_BOOK", "CRRR"));
    AddRelation(303, 101, 104, '2', {{1032, 1001}}, RuleValues("FK_BOOK_AUTHOR_AUTHOR", "CRRR"));
    AddRelation(304, 105, 106, '1', {{1052, 1041}}, RuleValues("FK_ORDERS_CUSTOMER", "RRRR"));
    AddRelation(305, 106, 107, '2', {{1061, 1051}}, RuleValues("FK_ORDER_LINE_ORDERS", "CRRR"));
    AddRelation(306, 103, 107, '1', {{1063, 1021}}, RuleValues("FK_ORDER_LINE_BOOK", "RRRR"));
    AddObject(tRef<tTableDescr>(model->NewEntityAlternatesDescr(105)).Get(),
              {{"NAME", "AK_CUSTOMER_EMAIL"}, {"COL_LIST", "1042|"}});
  }
};

TEST_F(BookshopReportTest, TheOfferedReportOfASevenTableBookshopShowsWhatAColleagueNeeds) {
  MakeBookshop();
  ASSERT_FALSE(HasFatalFailure());
  const std::string pdf = PrintEverythingInDetail("Bookshop full", "bookshop_report");
  const size_t pages = pdf_page_count(pdf);
  ASSERT_GE(pages, 2u);
  render_pages(pdf, "bookshop_report", pages);

  // Every page opens with the running header: the title and "Data Dictionary" on its first line.
  for (size_t page = 1; page <= pages; ++page) {
    const std::string text = pdf_text(pdf, page, page);
    const size_t start = text.find_first_not_of(" \n\f");
    ASSERT_NE(start, std::string::npos) << page;
    const std::string first = text.substr(start, text.find('\n', start) - start);
    EXPECT_TRUE(std::regex_search(first, std::regex("^Bookshop full +Data Dictionary$"))) << page << ":\n"
                                                                                          << text;
  }
  const std::string text = pdf_text(pdf);
  // One line of the text of the PDF per case: the line that starts with the first word, matched
  // whole. Fields show their full type (length and decimals only where the type takes them), key,
  // null rule, default and check.
  struct tLine {
    const char* what;
    const char* pattern;
  };
  const std::vector<tLine> lines = {
      {"decimal with scale, default, check", R"(PRICE +DECIMAL +8 +2 +Not null +0 +PRICE >= 0)"},
      {"decimal of orders", R"(TOTAL +DECIMAL +10 +2 +Not null +0 +TOTAL >= 0)"},
      {"a key of INT, no length", R"(BOOK_ID +INT +PK +Not null)"},
      {"a date, no length", R"(PUBLISHED +DATE +Null)"},
      {"a timestamp, no length, its default", R"(JOINED +TIMESTAMP +Not null +CURRENT_TIMESTAMP)"},
      {"a text, no length", R"(NOTES +TEXT +Null)"},
      {"a char with its length and default", R"(COUNTRY +CHAR +2 +Not null +'GB')"},
      {"an int with its default and check", R"(QUANTITY +INT +Not null +1 +QUANTITY > 0)"},
      {"a varchar", R"(TITLE +VARCHAR +200 +Not null)"},
      {"the alternate key's columns", R"(AK_CUSTOMER_EMAIL +EMAIL)"},
      {"an identifying relationship", R"(FK_ORDER_LINE_ORDERS +ORDER_LINE +Identifying)"},
      {"a non-identifying one", R"(FK_ORDERS_CUSTOMER +ORDERS +Non-identifying)"},
      {"its rules in words", R"(On delete +Cascade +On update +Restrict +On insert +Restrict)"},
  };
  for (const tLine& line : lines) {
    EXPECT_TRUE(std::regex_search(text, std::regex(std::string("(^|\\n) *") + line.pattern + " *(\\n|$)")))
        << line.what << ": " << line.pattern;
  }
  // No length printed for a type without one: no INT, DATE, TIMESTAMP or TEXT line carries a number
  // after its type.
  EXPECT_FALSE(std::regex_search(text, std::regex(R"(\n *[A-Z_]+ +(INT|DATE|TIMESTAMP|TEXT) +[0-9]+)")));
  // Relationships by kind, never by their stored digit.
  EXPECT_FALSE(std::regex_search(text, std::regex(R"(FK_[A-Z_]+ +[A-Z_]+ +[0-9] *\n)")));
  // The automatic triggers are listed, but none gets an empty code box.
  EXPECT_NE(text.find("Automatic"), std::string::npos);
  EXPECT_EQ(text.find("Trigger code"), std::string::npos);
}

}  // namespace model_report_pdf_test
