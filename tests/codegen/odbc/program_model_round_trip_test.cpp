// A model made in the program (the reference model: alternate keys, field rules, checks, every
// index kind, triggers) generated, run on MariaDB, reverse engineered into a new MYSQL 5 model
// through the agent's run, generated again and run on an empty database: both databases' catalogs
// compare equal, except what the messages window named; and the copy compares equal to the model
// by Merge Model's comparison, except what the messages window named and what the design holds
// that no database can.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_dump.h"
#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "dictionary/core/entities_descr.h"
#include "foundation/table_descr.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/codegen/reference/reference_model.h"
#include "tests/support/recording_agent.h"

namespace program_model_round_trip_test {

namespace {

using Lines = std::vector<std::string>;
using reverse_round_trip::tCatalogView;

constexpr const char* kSource = "dalvo";  // the database of the MariaDB source's DSN
constexpr const char* kCopy = "dalvo_program_copy";

// The checks without the names the server makes up for the ones written into a column list.
const std::vector<tCatalogView> kViews = {
    reverse_round_trip::kTablesView,
    reverse_round_trip::kColumnsView,
    reverse_round_trip::kStatisticsView,
    reverse_round_trip::kReferentialView,
    {"CHECK_CONSTRAINTS",
     "SELECT TABLE_NAME, LEVEL, IF(CONSTRAINT_NAME REGEXP '^CONSTRAINT_[0-9]+$', '', CONSTRAINT_NAME),"
     " CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '%s'"
     " ORDER BY TABLE_NAME, CONSTRAINT_NAME"},
    reverse_round_trip::kTriggersView,
};

// What differs between the database of the program's script and the one of the script of its
// reverse-engineered model; each entry is the copy's rows of a view's table.
const std::map<std::string, Lines> kExpectedCopy = {};

// What Merge Model's comparison finds between the reverse-engineered copy (current) and the model
// made in the program (compared): each line of its text form, and for each difference of an
// object either the line the messages window gave for it (said, when the script was generated or
// the database reverse engineered) or why the design holds it and no database can (reason).
// Anything else is a fault.
struct tKeptApart {
  const char* line;
  const char* reason = nullptr;
  const char* said = nullptr;
};
const char* const kPrimaryIndexSetting =
    "a setting of the model, which no database holds: MYSQL 5 requires primary indexes, so the "
    "copy's index update switched it on, which the model made here has not been through";
const char* const kTitle = "a title, which MariaDB has no place for: the copy's is its name";
const char* const kEnumLength =
    "the length of an ENUM or SET, which the server does not keep: read back as its values need";
const char* const kUniqueKey =
    "MariaDB keeps a unique index and an alternate key alike: a plain unique key comes back as "
    "the entity's alternate key";
const char* const kBareDefault =
    "the same value in another spelling: a bare text of an older model, which the script writes quoted";
const char* const kNullDefault =
    "the same value in another spelling: DEFAULT NULL, which the server keeps as no default";
const char* const kStampCall =
    "the same value in another spelling: current_timestamp(), which the server keeps as it keeps "
    "CURRENT_TIMESTAMP";
const char* const kExpression =
    "the same value in another spelling: an expression default, which the server keeps in its own";
const char* const kModelRule =
    "a rule of the model, which the script writes as the column's check: the check is read back "
    "as the field's own rule";
std::string taken_over(const std::string& field) {
  return field +
         ": the rule taken over from Customer.ID names that column; the check of Customer.ID keeps it";
}
const std::string kAddressRule = taken_over("ADDRESS.CUSTOMER_ID");
const std::string kNoteRule = taken_over("NOTE.CUSTOMER_ID");
const std::string kOrderRule = taken_over("ORDER.CUSTOMER_ID");
const char* const kInsertIgnored =
    "FK_NOTE_CUSTOMER: the declared foreign key refuses a child row without its parent row: the insert "
    "rule Ignore is not kept";
const char* const kUpdateIgnored =
    "FK_NOTE_CUSTOMER: the declared foreign key refuses a change of the child's key to a missing "
    "parent: the update child rule Ignore is not kept";
const std::vector<tKeptApart> kKeptApart = {
    {"Model Attributes \"\": Modified, Modify Compared, ids 0/0"},
    {"  . PRIM_INDEX \"T\" | \"\", apply", kPrimaryIndexSetting},
    {"Entity \"ADDRESS\": Modified, Modify Compared, ids +/+"},
    {"  Field \"CUSTOMER_ID\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"CUSTOMER_ID\" | \"ID\", apply", kTitle},
    {"    . RULE_EXP \"\" | \"ID > 0\", apply", nullptr, kAddressRule.c_str()},
    {"  Relationship \"FK_ADDRESS_CUSTOMER\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_ADDRESS_CUSTOMER\" | \"Relation_207\", apply", kTitle},
    {"Entity \"ALL_TYPES\": Modified, Modify Compared, ids +/+"},
    {"  Field \"T_ENUM\": Modified, Modify Compared, ids +/+"},
    {"    . LEN \"2\" | \"30\", apply", kEnumLength},
    {"  Field \"T_SET\": Modified, Modify Compared, ids +/+"},
    {"    . LEN \"4\" | \"30\", apply", kEnumLength},
    {"Entity \"Customer\": Modified, Modify Compared, ids +/+"},
    {"  Index \"UX_CUSTOMER_NAME\": Deleted, Ignore, ids 0/+", kUniqueKey},
    {"  AK \"UX_CUSTOMER_NAME\": Added, Add to Compared, ids +/0", kUniqueKey},
    {"Entity \"DEFAULTS\": Modified, Modify Compared, ids +/+"},
    {"  Field \"D_BARE\": Modified, Modify Compared, ids +/+"},
    {"    . E_DEFAULT \"'B'\" | \"B\", apply", kBareDefault},
    {"  Field \"D_NULL\": Modified, Modify Compared, ids +/+"},
    {"    . E_DEFAULT \"\" | \"NULL\", apply", kNullDefault},
    {"  Field \"D_CALL\": Modified, Modify Compared, ids +/+"},
    {"    . E_DEFAULT \"CURRENT_TIMESTAMP\" | \"current_timestamp()\", apply", kStampCall},
    {"  Field \"D_UUID\": Modified, Modify Compared, ids +/+"},
    {"    . E_DEFAULT \"uuid()\" | \"(UUID())\", apply", kExpression},
    {"Entity \"EMPLOYEE\": Modified, Modify Compared, ids +/+"},
    {"  Field \"MANAGER_ID\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"MANAGER_ID\" | \"ID0\", apply", kTitle},
    {"  Field \"GROUP_KEY\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"GROUP_KEY\" | \"KEY\", apply", kTitle},
    {"  Relationship \"FK_EMPLOYEE_GROUP\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_EMPLOYEE_GROUP\" | \"Relation_206\", apply", kTitle},
    {"  Relationship \"FK_EMPLOYEE_MANAGER\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_EMPLOYEE_MANAGER\" | \"Relation_205\", apply", kTitle},
    {"Entity \"NOTE\": Modified, Modify Compared, ids +/+"},
    {"  Field \"CUSTOMER_ID\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"CUSTOMER_ID\" | \"ID0\", apply", kTitle},
    {"    . RULE_EXP \"\" | \"ID > 0\", apply", nullptr, kNoteRule.c_str()},
    {"  Relationship \"FK_NOTE_CUSTOMER\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_NOTE_CUSTOMER\" | \"Relation_208\", apply", kTitle},
    {"    . E_INS_RULE \"R\" | \"I\", apply", nullptr, kInsertIgnored},
    {"    . E_UPDC_RUL \"R\" | \"I\", apply", nullptr, kUpdateIgnored},
    {"Entity \"ORDER\": Modified, Modify Compared, ids +/+"},
    {"  Field \"CUSTOMER_ID\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"CUSTOMER_ID\" | \"ID0\", apply", kTitle},
    {"    . RULE_EXP \"\" | \"ID > 0\", apply", nullptr, kOrderRule.c_str()},
    {"  Relationship \"FK_ORDER_CUSTOMER\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_ORDER_CUSTOMER\" | \"Relation_201\", apply", kTitle},
    {"Entity \"ORDER_LINE\": Modified, Modify Compared, ids +/+"},
    {"  Field \"ORDER_ID\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"ORDER_ID\" | \"ID\", apply", kTitle},
    {"  Relationship \"FK_LINE_ORDER\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_LINE_ORDER\" | \"Relation_202\", apply", kTitle},
    {"  Relationship \"FK_LINE_PRODUCT\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_LINE_PRODUCT\" | \"Relation_203\", apply", kTitle},
    {"Entity \"PRODUCT\": Modified, Modify Compared, ids +/+"},
    {"  Field \"PRICE\": Modified, Modify Compared, ids +/+"},
    {"    . RULE_EXP \"PRICE >= 0\" | \"\", apply", kModelRule},
    {"  Field \"CATEGORY_ID\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"CATEGORY_ID\" | \"ID\", apply", kTitle},
    {"  Relationship \"FK_PRODUCT_CATEGORY\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_PRODUCT_CATEGORY\" | \"Relation_200\", apply", kTitle},
    {"Entity \"SHIPMENT\": Modified, Modify Compared, ids +/+"},
    {"  Relationship \"FK_SHIPMENT_LINE\": Modified, Modify Compared, ids +/+"},
    {"    . TITLE \"FK_SHIPMENT_LINE\" | \"Relation_204\", apply", kTitle},
};

// The settings of the model that shape what reverse engineering makes: the primary index,
// declared keys, RI triggers and the migration of keys.
constexpr const char* kSettings[] = {"PRIM_INDEX", "FRGN_CODE", "TRIG_CODE", "MIGRATION"};

class ProgramModelRoundTripTest
    : public reverse_round_trip::tReverseRoundTripOn<server_model::tReferenceModelTest> {
 protected:
  // The reference model "Program" made, its script (into first) run on the MariaDB source, and
  // its tables reverse engineered into the new model "Back", the current model after it. False
  // when the server is missing (the test skipped) or a step failed.
  bool MakeReferenceAndItsCopy(std::string& first) {
    BuildReference("Program", server_model::kMysql);
    if (HasFatalFailure()) return false;
    Lines tables;
    for (const server_model::tModelTable& table : ModelTables()) tables.push_back(table.name);
    std::string error;
    host.calls.clear();
    first = Script("program.sql", kCrDBCreate, error);
    EXPECT_EQ(error, "");
    for (const std::string& call : host.calls)
      if (call.rfind("message:", 0) == 0) generated.push_back(call.substr(8));
    if (!error.empty() || !Maria(kSource)) return false;
    EXPECT_TRUE(MariaRun(first)) << odbc_object()->LastError.Str() << "\n" << first;
    release_odbc_object();
    // Saved, so that the model can be opened again beside its copy.
    EXPECT_TRUE(model->Commit());
    // The copy takes the settings of the model, as a designer recreating it chooses them.
    std::vector<std::pair<std::string, std::string>> settings;
    for (const char* setting : kSettings) settings.emplace_back(setting, model->GetSetting(setting).Str());
    generator.reset();
    MakeAgentModel("Back", settings);
    if (HasFailure()) return false;
    ReverseEngineer(odbc_servers::tOdbcServers::Get().Maria(), tables);
    EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
    reversed = Messages() + odbcHost.messages;
    return true;
  }
  // Whether the messages window gave the line: at the generation of the model's script, or when
  // its database was reverse engineered.
  bool Said(const std::string& line) const {
    return std::find(generated.begin(), generated.end(), line) != generated.end() ||
           reversed.find(line) != std::string::npos;
  }
  Lines generated;       // the generation's messages of the model's script
  std::string reversed;  // the messages of the reverse engineering
  // Skips the test when the server is missing; fails it when a step failed.
  void SkipOrFail() {
    if (!HasFailure()) GTEST_SKIP() << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
};

TEST_F(ProgramModelRoundTripTest, ModelMadeInTheProgramComesBackFromItsDatabase) {
  std::string first;
  if (!MakeReferenceAndItsCopy(first)) return SkipOrFail();
  std::string error;
  const std::string messages = Messages() + odbcHost.messages;
  const std::string second = Script("back.sql", kCrDBCreate, error);
  ASSERT_EQ(error, "");
  release_odbc_object();
  ASSERT_TRUE(Maria(kCopy));
  EXPECT_TRUE(MariaRun(second)) << odbc_object()->LastError.Str() << "\n" << second;

  auto source = Catalog(kViews, kSource);
  auto copy = Catalog(kViews, kCopy);
  const std::string differences =
      reverse_round_trip::catalog_differences(kViews, source, copy, kExpectedCopy);
  EXPECT_TRUE(differences.empty()) << differences << "\nfirst:\n"
                                   << first << "\nsecond:\n"
                                   << second << "\nmessages:\n"
                                   << messages;
}

// A model compared with its reverse-engineered copy by Merge Model's comparison: the copy's
// entities carry where they came from (their source table and connection, the import's user,
// their creation times), which says nothing about the design; physical names and titles written
// out equal those left to follow the name; beside that only what the messages window named or
// what no database holds differs (kKeptApart).
TEST_F(ProgramModelRoundTripTest, TheReverseEngineeredCopyDiffersInNothingThatOnlySaysWhereItCameFrom) {
  std::string first;
  if (!MakeReferenceAndItsCopy(first)) return SkipOrFail();

  tRef<model_test::tRecordingAgent> programAgent(new model_test::tRecordingAgent("Program"));
  tRef<tDataModel> program(new tDataModel(programAgent.Get()));
  ASSERT_TRUE(
      program->Open("Program", ModelFolder("Program").c_str(), tDataModel::kOpenWritable, false, false));
  // The copy's entities show where they came from.
  tEntitiesDescr* copied = model->GetEntitiesDescr();
  std::vector<int32_t> chosen;
  bool sourceShown = false;
  for (int32_t record = copied->First(); record > 0; record = copied->Skip(record, 1)) {
    tRef<tDescriptor> entity(copied->GetItem(record));
    tString value;
    entity->GetField(value, entity->FindText("SOURCETABL"));
    sourceShown = sourceShown || !tString(value.Trim()).IsEmpty();
    entity->GetField(value, entity->FindText("IDENTIFIER"));
    chosen.push_back(std::atoi(value.Str()));
  }
  EXPECT_TRUE(sourceShown);
  {
    tRef<tModelCompare> compare(new tModelCompare(model.Get(), program.Get(), nullptr, false, nullptr));
    tCompareSelection selection;
    selection.entityIds = chosen;
    selection.checkObjectsNotFound = true;
    selection.modelAttributes = true;
    compare->TakeSelection(selection);
    ASSERT_TRUE(compare->Build(false));
    tCompareDumpOptions options;
    options.identifierPresence = true;
    const std::string dump = compare_dump(compare->Results(), options).Str();
    for (const char* origin : {". SOURCETABL ", ". CONNECT2 ", ". CONNECT ", ". UID ", ". CREATE_D ",
                               ". P_NAME ", ". USERID ", ". SERVER ", ". DATABASE "})
      EXPECT_EQ(dump.find(origin), std::string::npos) << origin << "\n" << dump;
    // Beside that, nothing but what was named or cannot be held.
    std::string expected;
    for (const tKeptApart& line : kKeptApart) expected += std::string(line.line) + "\n";
    EXPECT_EQ(dump, expected);
    // Each difference is either named by the messages window or one the design holds alone.
    std::string messages;
    for (const std::string& line : generated) messages += line + "\n";
    for (const tKeptApart& line : kKeptApart) {
      const std::string text = line.line;
      const bool property = text.find(" . ") != std::string::npos;
      const bool whole =
          text.find(": Added") != std::string::npos || text.find(": Deleted") != std::string::npos;
      if (property || whole) {
        EXPECT_TRUE((line.reason != nullptr) != (line.said != nullptr)) << line.line;
      }
      if (line.said != nullptr) {
        EXPECT_TRUE(Said(line.said)) << line.said << "\n" << messages << reversed;
      }
    }
    // The objects compared (the model's attributes, the entities and their fields, indexes,
    // alternate keys, relationships and triggers) and those listed with a difference of their own.
    const auto members = [](tTableDescr* set) {
      int32_t count = 0;
      for (int32_t record = set != nullptr ? set->First() : 0; record > 0; record = set->Skip(record, 1))
        ++count;
      return count;
    };
    int32_t compared = 1;
    for (int32_t record = copied->First(); record > 0; record = copied->Skip(record, 1)) {
      tRef<tDescriptor> entity(copied->GetItem(record));
      const int32_t id = static_cast<int32_t>(std::atol(field_text(entity.Get(), "IDENTIFIER").Str()));
      compared += 1 + members(tRef<tTableDescr>(model->NewEntityFieldsDescr(id)).Get()) +
                  members(tRef<tTableDescr>(model->NewEntityIndexesDescr(id)).Get()) +
                  members(tRef<tTableDescr>(model->NewEntityAlternatesDescr(id)).Get()) +
                  members(tRef<tTableDescr>(model->NewChildRelationsDescr(id)).Get()) +
                  members(tRef<tTableDescr>(model->NewEntityTriggersDescr(id)).Get());
    }
    int32_t listed = 0;
    int32_t said = 0;  // of those listed, the ones the messages window named
    for (std::size_t at = 0; at < kKeptApart.size(); ++at) {
      const std::string line = kKeptApart[at].line;
      const bool object = line.find(" . ") == std::string::npos;
      // An object's own differences are the property lines right after it.
      bool ownProperty = false;
      bool announced = false;
      for (std::size_t next = at + 1; object && next < kKeptApart.size() &&
                                      std::string(kKeptApart[next].line).find(" . ") != std::string::npos;
           ++next) {
        ownProperty = true;
        announced = announced || kKeptApart[next].said != nullptr;
      }
      if (object && ownProperty) ++listed;
      if (announced) ++said;
      if (object && line.find(": Added") != std::string::npos) ++listed;
      if (object && line.find(": Deleted") != std::string::npos) {
        ++listed;
        ++compared;  // the compared model's own
      }
    }
    RecordProperty("compared", compared);
    RecordProperty("listed", listed);
    RecordProperty("equal", compared - listed);
    RecordProperty("announced", said);
  }
  program->Close();
}

}  // namespace

}  // namespace program_model_round_trip_test
