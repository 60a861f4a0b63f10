// What a MYSQL 5 server cannot hold of a model's keys, said before the script runs: the generator
// names each such index in the messages window and ends with warnings (a model without one ends
// as a success), and on a throwaway MariaDB an index is left out exactly when the server would
// refuse it or keep less than the model says (cut to a prefix, or a unique key kept as a hash).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/core/index_member.h"
#include "dictionary/objects/table_space_descr.h"
#include "resources/res_ids.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/ddl_script_run.h"
#include "tests/support/mariadb_server.h"
#include "tests/sync/server_output.h"

namespace {

using mariadb_test::tMariaDbServer;
using template_test::tFieldRow;

class Mysql5KeyLimitsTest : public ddl_test::tGeneratorTest {
 protected:
  // The entity's storage: an entry of that text, made as the storage browser makes one, chosen
  // on the entity's sheet.
  void Storage(int32_t entity, const std::string& text) {
    tRef<tTspsDescr> entries(new tTspsDescr(model.Get(), "G"));
    int32_t found = entries->FindName(text.c_str());
    int32_t id = 0;
    if (found > 0) {
      tRef<tDescriptor> entry(entries->GetItem(found));
      id = field_long(entry.Get(), "IDENTIFIER");
    } else {
      id = AddObject(entries.Get(), {{"NAME", text}, {"PH_NAME", text}});
    }
    tRef<tEntityDescr> owner(new_entity_by_id(model.Get(), entity));
    ASSERT_TRUE(owner);
    ASSERT_TRUE(put_field_long(owner.Get(), "I_STORAGE", id));
    owner->Flush();
  }
  // The member at the position (1, 2 ...) keys on the first characters (bytes) of its column
  // (length 0: on the whole column).
  void Prefix(int32_t index, int32_t position, int32_t length) {
    tRef<tIndexFieldsDescr> members(new tIndexFieldsDescr(model.Get(), index));
    int32_t record = members->First();
    for (int32_t at = 1; at < position && record > 0; ++at) record = members->Skip(record, 1);
    ASSERT_GT(record, 0) << index << " " << position;
    tRef<tDescriptor> member(members->GetItem(record));
    ASSERT_TRUE(put_field_text(member.Get(), "LEFT", length > 0 ? "T" : "F") &&
                put_field_long(member.Get(), "LEFT_LEN", length));
    member->Flush();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> lines;
    for (const std::string& call : host.calls)
      if (call.rfind("message:", 0) == 0) lines.push_back(call.substr(8));
    return lines;
  }
};

// A text keyed whole, an index, an alternate key and a primary key longer than InnoDB keys on, an
// index condition, a default the server would take as a string and a foreign key of a MyISAM
// table are each named, object by object, and the run warns; the same model mended (a prefix,
// shorter columns, no condition, a literal, InnoDB) is written without a word.
TEST_F(Mysql5KeyLimitsTest, WhatTheServerCannotHoldIsNamedAndTheRunWarns) {
  AddEntity(101, "PAGE");
  AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
  AddField(101, 2, {402, "TITLE", "VARCHAR(*)", 800, 0, false, true, false, "", 92201});
  AddField(101, 3, {403, "CODE", "VARCHAR(*)", 100, 0, false, true, false, "", 92201});
  AddField(101, 4, {404, "BODY", "TEXT", 0, 0, false, true, false, "", 92203});
  AddEntity(102, "PAGE_LOG");
  AddField(102, 1, {411, "ID", "INT", 11, 0, true, false, false, "", 92208});
  AddField(102, 2, {412, "PAGE_ID", "INT", 11, 0, false, true, false, "", 92208});
  AddField(102, 3, {413, "ORIGIN", "VARCHAR(*)", 20, 0, false, true, false, "concat('a','b')", 92201});
  AddRelation(301, 101, 102, '1', {{412, 401}}, RuleValues("FK_LOG_PAGE", "RRRR"));
  Storage(102, "ENGINE=MyISAM");
  AddEntity(103, "TAG");
  AddField(103, 1, {421, "NAME", "VARCHAR(*)", 1000, 0, true, false, false, "", 92201});
  AddObject(tRef<tTableDescr>(model->NewEntityAlternatesDescr(101)).Get(),
            {{"NAME", "AK_TITLE_CODE"}, {"COL_LIST", "402|403|"}});
  AddIndex(101, 901, 0, "IX_BODY", "R", false, {{404, false}});
  AddIndex(101, 902, 0, "IX_TITLE_CODE", "R", false, {{402, false}, {403, false}});
  AddIndex(101, 903, 0, "IX_CODE", "R", false, {{403, false}});
  AddIndex(101, 904, 0, "FT_BODY", "F", false, {{404, false}});
  Prefix(904, 1, 50);
  {
    tRef<tDescriptor> index(model->GetIndexById(903));
    ASSERT_TRUE(index);
    ASSERT_TRUE(put_field_text(index.Get(), "CONDITION", "CODE <> ''"));
    index->Flush();
  }
  WantAll(kCrDBCreate);
  const std::string script = read_file(Run("create.sql"));
  EXPECT_EQ(
      Messages(),
      (std::vector<std::string>{
          "PAGE.AK_TITLE_CODE: the key takes up to 3600 bytes, more than the 3072 bytes MYSQL 5 keys on; "
          "the key is not created",
          "PAGE.IX_BODY: the column BODY is a text or binary type, which MYSQL 5 keys only on a prefix; "
          "the index is not created",
          "PAGE.IX_TITLE_CODE: the key takes up to 3600 bytes, more than the 3072 bytes MYSQL 5 keys on; "
          "the index is not created",
          "PAGE.IX_CODE: MYSQL 5 keeps no condition of an index; the index is created over every row",
          "PAGE.FT_BODY: a full-text index keys on whole columns; the prefix of BODY is not kept",
          "PAGE_LOG.ORIGIN: MYSQL 5 takes no default concat('a','b') as it stands; the default is written "
          "as the string 'concat(''a'',''b'')'",
          "TAG: the primary key: the key takes up to 4000 bytes, more than the 3072 bytes MYSQL 5 keys on; "
          "the server refuses the table",
          "FK_LOG_PAGE: the table PAGE_LOG is of the engine MyISAM, which keeps no foreign keys; the "
          "foreign key is not declared",
      }))
      << script;
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Generated with Warnings ! &View|&Submit|Cancel|"}));
  for (const char* left : {"IX_BODY", "IX_TITLE_CODE", "AK_TITLE_CODE", "FOREIGN KEY"})
    EXPECT_EQ(script.find(left), std::string::npos) << left << "\n" << script;
  EXPECT_NE(script.find("INDEX `IX_CODE` (`CODE`)"), std::string::npos) << script;

  // Mended.
  Prefix(901, 1, 100);
  Prefix(904, 1, 0);
  ChangeField(101, 402, {{"LEN", "600"}});
  {
    tRef<tDescriptor> index(model->GetIndexById(903));
    ASSERT_TRUE(put_field_text(index.Get(), "CONDITION", ""));
    index->Flush();
  }
  Storage(102, "ENGINE=InnoDB");
  ChangeField(103, 421, {{"LEN", "768"}});
  ChangeField(102, 413, {{"E_DEFAULT", "'ab'"}});
  host.calls.clear();
  scriptHost.asked.clear();
  const std::string mended = read_file(Run("mended.sql"));
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << mended;
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Successfully Generated ! &View|&Submit|Cancel|"}));
  for (const char* kept :
       {"INDEX `IX_BODY` (`BODY`(100))", "FULLTEXT INDEX `FT_BODY` (`BODY`)",
        "INDEX `IX_TITLE_CODE` (`TITLE`, `CODE`)", "CONSTRAINT `AK_TITLE_CODE` UNIQUE (`TITLE`, `CODE`)",
        "FOREIGN KEY (`PAGE_ID`) REFERENCES `PAGE` (`ID`)"})
    EXPECT_NE(mended.find(kept), std::string::npos) << kept << "\n" << mended;
}

// One key member: its column's base type (a D_NAME and its identifier), length and decimals,
// and the prefix the member keys on (0: the whole column).
struct tMember {
  const char* type;
  int32_t baseType;
  int32_t len;
  int32_t dec;
  int32_t prefix;
};

struct tKeyCase {
  const char* storage;
  const char* kind;  // the index TYPE: R an index, U a unique one, F a full-text one; K an alternate key
  std::vector<tMember> members;
  bool announced;  // what the byte count says: the index is named and left out
};

const tMember kVarchar767 = {"VARCHAR(*)", 92201, 767, 0, 0};
const tMember kInt = {"INT", 92208, 11, 0, 0};
constexpr const char* kUtf8 = "ENGINE=InnoDB COLLATE=utf8mb4_bin";
constexpr const char* kLatin1 = "ENGINE=InnoDB COLLATE=latin1_swedish_ci";

// Keys a byte either side of the limits: 4 bytes a character in utf8mb4, 1 in latin1 and in
// binary strings, numbers and times at their storage sizes, a prefix at its length.
const tKeyCase kKeyCases[] = {
    {kUtf8, "R", {kVarchar767, kInt}, false},  // 3072
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 768, 0, 0}, kInt}, true},
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 768, 0, 0}}, false},
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 769, 0, 0}}, true},  // the server would cut it to 768
    {kUtf8, "R", {{"TEXT", 92203, 0, 0, 768}}, false},
    {kUtf8, "R", {{"TEXT", 92203, 0, 0, 769}}, true},
    {kUtf8, "R", {{"TEXT", 92203, 0, 0, 0}}, true},
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 800, 0, 768}, kInt}, true},
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 800, 0, 767}, kInt}, false},
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 766, 0, 0}, {"BIGINT", 92209, 20, 0, 0}}, false},
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 766, 0, 0}, {"DATETIME(*)", 92241, 6, 0, 0}}, false},
    {kUtf8,
     "R",
     {{"VARCHAR(*)", 92201, 766, 0, 0}, {"DATETIME(*)", 92241, 6, 0, 0}, {"DATE", 92213, 10, 0, 0}},
     true},
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 766, 0, 0}, {"DECIMAL(,)", 92210, 18, 0, 0}}, false},
    {kUtf8, "R", {{"VARCHAR(*)", 92201, 766, 0, 0}, {"DECIMAL(,)", 92210, 19, 0, 0}}, true},
    {kUtf8, "R", {kVarchar767, {"SMALLINT", 92206, 6, 0, 0}, {"SMALLINT", 92206, 6, 0, 0}}, false},
    {kUtf8, "R", {kVarchar767, {"SMALLINT", 92206, 6, 0, 0}, {"DATE", 92213, 10, 0, 0}}, true},
    {kUtf8, "R", {{"VARBINARY(*)", 92232, 3068, 0, 0}, kInt}, false},
    {kUtf8, "R", {{"VARBINARY(*)", 92232, 3069, 0, 0}, kInt}, true},
    {kLatin1, "R", {{"VARCHAR(*)", 92201, 1536, 0, 0}, {"VARCHAR(*)", 92201, 1536, 0, 0}}, false},
    {kLatin1, "R", {{"VARCHAR(*)", 92201, 1536, 0, 0}, {"VARCHAR(*)", 92201, 1537, 0, 0}}, true},
    {"ENGINE=MyISAM COLLATE=utf8mb4_bin", "R", {{"VARCHAR(*)", 92201, 249, 0, 0}, kInt}, false},  // 1000
    {"ENGINE=MyISAM COLLATE=utf8mb4_bin", "R", {{"VARCHAR(*)", 92201, 250, 0, 0}, kInt}, true},
    {"ENGINE=Aria COLLATE=utf8mb4_bin", "R", {{"VARCHAR(*)", 92201, 574, 0, 0}, kInt}, false},  // 2300
    {"ENGINE=Aria COLLATE=utf8mb4_bin", "R", {{"VARCHAR(*)", 92201, 575, 0, 0}, kInt}, true},
    {kUtf8, "U", {kVarchar767, kInt}, false},
    {kUtf8, "U", {{"VARCHAR(*)", 92201, 769, 0, 0}}, true},  // the server would keep a hash
    {kUtf8, "F", {{"VARCHAR(*)", 92201, 800, 0, 0}, {"TEXT", 92203, 0, 0, 0}}, false},  // no limit
    {kUtf8, "F", {{"VARCHAR(*)", 92201, 100, 0, 0}, kInt}, true},
    {kUtf8, "F", {{"VARBINARY(*)", 92232, 100, 0, 0}}, true},
    {"ENGINE=MEMORY COLLATE=utf8mb4_bin", "F", {{"VARCHAR(*)", 92201, 100, 0, 0}}, true},
    {kUtf8, "K", {kVarchar767, kInt}, false},
    {kUtf8, "K", {{"VARCHAR(*)", 92201, 768, 0, 0}, kInt}, true},
};

TEST_F(Mysql5KeyLimitsTest, AnIndexIsAnnouncedExactlyWhenMariaDbWouldNotKeepIt) {
  const int32_t count = static_cast<int32_t>(std::size(kKeyCases));
  // The tables and their columns first: a key field rebuilds its entity's primary index, which
  // takes an index identifier of the model's counter.
  for (int32_t at = 0; at < count; ++at) {
    const tKeyCase& test = kKeyCases[at];
    const std::string table = "T" + std::to_string(at + 1);
    AddEntity(101 + at, table);
    AddField(101 + at, 1, {1000 + at * 10, "ID", "INT", 11, 0, true, false, false, "", 92208});
    int32_t number = 1;
    for (const tMember& member : test.members) {
      const std::string name = "C" + std::to_string(number);
      const int32_t id = 1000 + at * 10 + number;
      tFieldRow row{id,    name.c_str(), member.type, member.len, member.dec,
                    false, true,         false,       "",         member.baseType};
      AddField(101 + at, ++number, row);
    }
    Storage(101 + at, test.storage);
  }
  for (int32_t at = 0; at < count; ++at) {
    const tKeyCase& test = kKeyCases[at];
    std::vector<std::pair<int32_t, bool>> members;
    for (std::size_t number = 1; number <= test.members.size(); ++number)
      members.emplace_back(1000 + at * 10 + static_cast<int32_t>(number), false);
    if (std::string(test.kind) == "K") {
      std::string list;
      for (const auto& [field, descending] : members) list += std::to_string(field) + "|";
      AddObject(tRef<tTableDescr>(model->NewEntityAlternatesDescr(101 + at)).Get(),
                {{"NAME", "IX_T" + std::to_string(at + 1)}, {"COL_LIST", list}});
      continue;
    }
    AddIndex(101 + at, 9001 + at, 0, "IX_T" + std::to_string(at + 1), test.kind, false, members);
    for (std::size_t number = 1; number <= test.members.size(); ++number)
      if (test.members[number - 1].prefix > 0)
        Prefix(9001 + at, static_cast<int32_t>(number), test.members[number - 1].prefix);
  }
  const std::string file = temp / "keys.sql";
  std::filesystem::remove(file);
  const ddl_script_run::tRunResult run =
      ddl_script_run::write_script(Engine(), model.Get(), file, IDS_DDL_CREATE);
  ASSERT_TRUE(run.ok) << run.failedSection << ": " << run.message;
  const std::string script = read_file(file);
  const std::vector<std::string> said = Messages();
  for (int32_t at = 0; at < count; ++at) {
    const std::string label = "T" + std::to_string(at + 1) + ".IX_T" + std::to_string(at + 1) + ": ";
    const bool named = std::any_of(said.begin(), said.end(),
                                   [&](const std::string& line) { return line.rfind(label, 0) == 0; });
    EXPECT_EQ(named, kKeyCases[at].announced) << label << "\n" << testing::PrintToString(said);
  }

  tMariaDbServer& server = tMariaDbServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << "MariaDB tests skipped: " << server.SkipReason();
  }
  const std::string database = "mysql5_key_limits";
  std::string output;
  ASSERT_TRUE(server.CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server.RunScript(database, file, output)) << output << "\n" << script;
  for (int32_t at = 0; at < count; ++at) {
    const tKeyCase& test = kKeyCases[at];
    const std::string table = "T" + std::to_string(at + 1);
    const std::string index = "IX_" + table;
    SCOPED_TRACE(index);
    // The index as the model states it, and as the server keeps it.
    std::string columns;
    std::vector<std::string> wanted;
    for (std::size_t number = 1; number <= test.members.size(); ++number) {
      const int32_t prefix = test.members[number - 1].prefix;
      const std::string column = "C" + std::to_string(number);
      columns += (columns.empty() ? "`" : ", `") + column + "`";
      if (prefix > 0) columns += "(" + std::to_string(prefix) + ")";
      wanted.push_back(column + "\t" + (prefix > 0 ? std::to_string(prefix) : "NULL") +
                       (std::string(test.kind) == "F" ? "\tFULLTEXT" : "\tBTREE"));
    }
    const std::string kept =
        "SELECT COLUMN_NAME, IFNULL(SUB_PART, 'NULL'), INDEX_TYPE FROM information_schema.STATISTICS"
        " WHERE TABLE_SCHEMA = '" +
        database + "' AND TABLE_NAME = '" + table + "' AND INDEX_NAME = '" + index +
        "' ORDER BY SEQ_IN_INDEX";
    if (!test.announced) {
      EXPECT_EQ(sync_test::query_lines(server, database, kept), wanted);
      continue;
    }
    EXPECT_TRUE(sync_test::query_lines(server, database, kept).empty());
    // Given to the server as the model states it, the index is refused or kept as something else.
    const std::string kind = test.kind;
    const std::string statement =
        kind == "K" ? "ALTER TABLE `" + table + "` ADD CONSTRAINT `" + index + "` UNIQUE (" + columns + ")"
                    : "CREATE " +
                          std::string(kind == "U"   ? "UNIQUE "
                                      : kind == "F" ? "FULLTEXT "
                                                    : "") +
                          "INDEX `" + index + "` ON `" + table + "` (" + columns + ")";
    if (!server.Query(database, statement, output)) continue;
    EXPECT_NE(sync_test::query_lines(server, database, kept), wanted) << statement;
  }
}

}  // namespace
