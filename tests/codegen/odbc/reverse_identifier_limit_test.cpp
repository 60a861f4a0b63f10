// Reverse engineering into a model whose identifiers are nearly used up: the agent's run over a
// MariaDB source with the model's counter of entities or fields set close to the dictionary's
// limit. A table is taken whole or not at all: no entity short of its last fields, no
// relationship onto a table left out; every table left out is named in the messages window and
// the run ends with the dictionary's one warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/globals_descr.h"
#include "model/data_dict.h"
#include "model/dict_table.h"
#include "odbc/dialog/main_window_odbc_host.h"
#include "odbc/odbc_host.h"
#include "tests/codegen/odbc/reverse_round_trip_support.h"
#include "tests/model/model_test_support.h"

namespace reverse_identifier_limit_test {

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kSource = "dalvo";  // the database of the MariaDB source's DSN

// Ten columns each; t1 .. t5 refer in a ring (t_k to t_k-1, t1 to t5), tiny (three columns) to t1.
const char* const kTables[] = {"t1", "t2", "t3", "t4", "t5", "tiny"};

std::string source_script() {
  std::string script;
  for (int table = 1; table <= 5; ++table) {
    script += "CREATE TABLE t" + std::to_string(table) + " (id INT NOT NULL PRIMARY KEY, p INT";
    for (const char* column : {"a", "b", "c", "d", "e", "f", "g", "h"})
      script += std::string(", ") + column + " VARCHAR(20)";
    script += ") ENGINE=InnoDB\n;\n";
  }
  script += "CREATE TABLE tiny (id INT NOT NULL PRIMARY KEY, p INT, x INT) ENGINE=InnoDB\n;\n";
  for (int table = 1; table <= 5; ++table)
    script += "ALTER TABLE t" + std::to_string(table) + " ADD CONSTRAINT fk_t" + std::to_string(table) +
              " FOREIGN KEY (p) REFERENCES t" + std::to_string(table == 1 ? 5 : table - 1) + " (id)\n;\n";
  script += "ALTER TABLE tiny ADD CONSTRAINT fk_tiny FOREIGN KEY (p) REFERENCES t1 (id)";
  return script;
}

struct tLimitCase {
  const char* name;
  int32_t kind;     // the identifier counter set near the limit
  int32_t left;     // identifiers of that kind left to the run
  Lines taken;      // the entities the model holds after the run
  Lines relations;  // "parent>child" of the model's relationships
  const char* warning;
  Lines leftOut = {};  // lines naming the relationships, indexes or keys left out
};

const tLimitCase kCases[] = {
    // Two ten-column tables fit in 25 field identifiers; the next three would not fit whole, the
    // three columns of tiny still do.
    {"fields",
     ID_FLD,
     25,
     {"t1", "t2", "tiny"},
     {"t1>t2", "t1>tiny"},
     "No more identifiers are left for new Fields in this Model."},
    {"entities",
     ID_ENT,
     2,
     {"t1", "t2"},
     {"t1>t2"},
     "No more identifiers are left for new Entities in this Model."},
    // Two relationships fit: the two of t1, read first; the other keys are named.
    {"relationships",
     ID_REL,
     2,
     {"t1", "t2", "t3", "t4", "t5", "tiny"},
     {"t1>t2", "t5>t1"},
     "No more identifiers are left for new Relationships in this Model.",
     {"Cannot Reverse Engineer Relationship fk_t3 of Entity t3\r\n"
      "No more identifiers are left for new Relationships in this Model.",
      "Cannot Reverse Engineer Relationship fk_tiny of Entity tiny\r\n"
      "No more identifiers are left for new Relationships in this Model."}},
    // Every table and key arrives, no index: each one is named (the index the server makes for a
    // foreign key is the key's, not one of the model's).
    {"indexes",
     ID_IDX,
     0,
     {"t1", "t2", "t3", "t4", "t5", "tiny"},
     {"t1>t2", "t1>tiny", "t2>t3", "t3>t4", "t4>t5", "t5>t1"},
     "No more identifiers are left for new Indexes in this Model.",
     {"Cannot Reverse Engineer Index PRIMARY of Entity t1\r\n"
      "No more identifiers are left for new Indexes in this Model.",
      "Cannot Reverse Engineer Index PRIMARY of Entity tiny\r\n"
      "No more identifiers are left for new Indexes in this Model."}},
    {"room for all",
     ID_FLD,
     53,
     {"t1", "t2", "t3", "t4", "t5", "tiny"},
     {"t1>t2", "t1>tiny", "t2>t3", "t3>t4", "t4>t5", "t5>t1"},
     nullptr},
};

class ReverseIdentifierLimitTest : public reverse_round_trip::tReverseRoundTripTest {
 protected:
  tTableDescr* Table(int32_t table) { return model->GetDataDict()->GetTable(table)->GetDescr(); }
  // Each entity's name by identifier.
  std::map<std::string, std::string> EntityNames() {
    std::map<std::string, std::string> names;
    const Lines ids = model_rows::column_texts(Table(kDdEnt), "IDENTIFIER");
    const Lines texts = model_rows::column_texts(Table(kDdEnt), "NAME");
    for (size_t row = 0; row < ids.size() && row < texts.size(); ++row) names[ids[row]] = texts[row];
    return names;
  }
};

TEST_F(ReverseIdentifierLimitTest, TablesAreTakenWholeOrNamedAsLeftOut) {
  if (!Maria(kSource)) {
    if (HasFailure()) return;
    GTEST_SKIP() << odbc_servers::tOdbcServers::Get().Maria().missing;
  }
  ASSERT_TRUE(
      MariaRun("DROP DATABASE IF EXISTS dalvo\n;\nCREATE DATABASE dalvo CHARACTER SET utf8mb4\n;\n"
               "USE dalvo\n;\n" +
               source_script()))
      << odbc_object()->LastError.Str();
  release_odbc_object();
  // The import's own lines reach the messages window as the program's do.
  tMainWindowOdbcHost mainWindowHost;
  tOdbcHost* outerHost = set_odbc_host(&mainWindowHost);

  for (const tLimitCase& limit : kCases) {
    SCOPED_TRACE(limit.name);
    MakeAgentModel(std::string("Limit") + std::to_string(&limit - kCases));
    ASSERT_FALSE(HasFatalFailure());
    model_test::leave_identifiers(model.Get(), limit.kind, limit.left);
    ASSERT_FALSE(HasFatalFailure());
    main->messages.clear();
    main->boxes.clear();
    ReverseEngineer(odbc_servers::tOdbcServers::Get().Maria(), {std::begin(kTables), std::end(kTables)});
    const std::string messages = Messages();

    // The entities: the tables taken, each with every one of its columns.
    std::map<std::string, std::string> names = EntityNames();
    Lines taken;
    for (const auto& [id, name] : names) taken.push_back(name);
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, limit.taken) << messages;
    std::map<std::string, int> fieldCounts;
    const Lines owners = model_rows::column_texts(Table(kDdFld), "I_ENTITY");
    const Lines fieldIds = model_rows::column_texts(Table(kDdFld), "IDENTIFIER");
    for (const std::string& owner : owners) ++fieldCounts[names.count(owner) ? names[owner] : "?" + owner];
    for (const std::string& name : taken) EXPECT_EQ(fieldCounts[name], name == "tiny" ? 3 : 10) << name;
    EXPECT_EQ(fieldCounts.size(), taken.size()) << "fields of no entity";
    for (const std::string& id : fieldIds) EXPECT_LE(std::stoi(id), kIdentifierKeyLimit);

    // The relationships join taken tables only.
    Lines relations;
    const Lines parents = model_rows::column_texts(Table(kDdRel), "I_PARENT");
    const Lines children = model_rows::column_texts(Table(kDdRel), "I_CHILD");
    for (size_t row = 0; row < parents.size() && row < children.size(); ++row)
      relations.push_back(names[parents[row]] + ">" + names[children[row]]);
    std::sort(relations.begin(), relations.end());
    EXPECT_EQ(relations, limit.relations);

    // Every table left out is named with the reason; the run warns once.
    const std::set<std::string> kept(limit.taken.begin(), limit.taken.end());
    for (const char* table : kTables) {
      const std::string line = std::string("Cannot Reverse Engineer Fields of Entity ") + table + "\r\n";
      const bool named = messages.find(line) != std::string::npos;
      EXPECT_EQ(named, kept.count(table) == 0) << table << "\n" << messages;
      if (named && limit.warning != nullptr) {
        EXPECT_NE(messages.find(line + limit.warning), std::string::npos) << messages;
      }
    }
    for (const std::string& line : limit.leftOut)
      EXPECT_NE(messages.find(line), std::string::npos) << messages;
    if (limit.warning == nullptr) {
      EXPECT_TRUE(main->boxes.empty()) << main->boxes.front();
    } else {
      ASSERT_EQ(main->boxes.size(), 1u) << messages;
      EXPECT_EQ(main->boxes.front(), limit.warning);
    }
    release_odbc_object();
  }
  set_odbc_host(outerHost);
}

}  // namespace

}  // namespace reverse_identifier_limit_test
