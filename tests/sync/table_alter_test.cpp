// The alteration of one table in a synchronisation script, over a host that records every section
// with the template context it ran in: the order of removals and creations, the ALTER_BEGIN and
// ALTER_END frame, foreign keys queued and triggers deferred instead of written, foreign keys kept
// when their parent is copied, keys declared again after a section that asks for it, and what a
// failing section stops.

#include "sync/script/table_alter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/data_model.h"
#include "sync/script/script_writer.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/model/model_test_support.h"
#include "tests/sync/recording_templates.h"
#include "tests/sync/sync_compare_fixture.h"

namespace table_alter_test {

namespace {

constexpr int32_t kInt = 92208;  // MYSQL 5's INT
constexpr int32_t kParent = 42001;
constexpr int32_t kChild = 42002;
constexpr int32_t kParentA = 43001;
constexpr int32_t kChildId = 43002;
constexpr int32_t kChildA = 43003;
constexpr int32_t kRelation = 44001;
constexpr int32_t kTrigger = 45001;
constexpr int32_t kIndex = 46001;

// Section codes keyed by (object, type, property); a missing row is empty code.
class tCodeTemplates : public tSyncTemplates {
 public:
  bool Exists(const tStr& object, const tStr& type, const tStr& property) override {
    return codes.count(Key(object, type, property)) > 0;
  }
  int32_t Action(const tStr&, const tStr&, const tStr&) override { return 0; }
  tTmpStr Code(const tStr& object, const tStr& type, const tStr& property) override {
    auto found = codes.find(Key(object, type, property));
    return found == codes.end() ? tTmpStr() : tTmpStr(tString(found->second.c_str()));
  }
  std::map<std::tuple<std::string, std::string, std::string>, std::string> codes;

 private:
  static std::tuple<std::string, std::string, std::string> Key(const tStr& object, const tStr& type,
                                                               const tStr& property) {
    return {object.Str(), type.Str(), property.Str()};
  }
};

// The writer's side, recorded: each section as OBJ/TYPE/PROP with the current object, its name,
// owner and parent name (and the current trigger for trigger sections); relationships queued.
class tRecordingHost : public tTableAlterHost {
 public:
  tRecordingHost(tDataModel* model, tSyncSession* session) : model_(model), session_(session) {}
  tDataModel* Model() override { return model_; }
  tSyncSession* Session() override { return session_; }
  bool RunSection(const tStr& object, const tStr& type, const tStr& property) override {
    const std::string section = std::string(object.Str()) + "/" + type.Str() + "/" + property.Str();
    std::string line = section + " id=" + std::to_string(model_->CurrentObject) +
                       " name=" + model_->CurrentObjectName.Str() +
                       " owner=" + model_->CurrentObjectOwner.Str() +
                       " parent=" + model_->CurrentObjectParentName.Str();
    if (std::string(object.Str()) == "TRIGGER") line += " trigger=" + std::to_string(model_->CurrentTrigger);
    const bool fails = failing.count(section) > 0;
    transcript.push_back(line + (fails ? " FAILS" : ""));
    return !fails;
  }
  bool EvalSectionCode(const tStr& code, const tStr& object, const tStr& type) override {
    transcript.push_back("eval " + std::string(object.Str()) + "/" + type.Str() +
                         " id=" + std::to_string(model_->CurrentObject) + ": " + code.Str());
    return true;
  }
  void QueueTableRelations(int32_t entityId, bool withIncoming) override {
    transcript.push_back("queue relations of " + std::to_string(entityId) +
                         (withIncoming ? " with incoming" : ""));
  }
  bool BuildsForeignKeys(const tStr& object, const tStr& type, const tStr& property) override {
    return buildFk.count(std::string(object.Str()) + "/" + type.Str() + "/" + property.Str()) > 0;
  }

  std::vector<std::string> transcript;
  std::set<std::string> failing;  // OBJ/TYPE/PROP of sections that fail
  std::set<std::string> buildFk;  // OBJ/TYPE/PROP of rows whose BUILD_FK is "T"

 private:
  tDataModel* model_;
  tSyncSession* session_;
};

// A member of the altered table: kind caption, name, status, identifier, implementation, the
// differing properties, database name and owner.
struct tMember {
  std::string kind;
  std::string name;
  int32_t status;
  int32_t objectId = 0;
  int32_t implementation = 0;
  std::vector<std::string> properties = {};
  std::string databaseName = "";
  std::string owner = "";
};

struct tAlterCase {
  const char* title;
  std::vector<std::string> tableProperties;  // of the child table C
  std::vector<tMember> members;
  int32_t parentAction;  // of the parent table P, a top-level node after C
  std::map<std::tuple<std::string, std::string, std::string>, std::string> codes;
  std::set<std::string> failing;
  std::set<std::string> buildFk;
  bool outcome;
  std::vector<std::string> transcript;
  std::vector<int32_t> foreignKeyQueue;
  std::vector<int32_t> deferredTriggers;
};

// Parent P keyed by A, child C keyed by ID with the migrated P_A; the relationship FK_C_P; a
// trigger and an index identifier that only the tree carries.
class TableAlterTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }
  void PrepareData() override {
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "MYSQL 5"},
                                                 {"OBJECT", "TABLE"},
                                                 {"TYPE", "MODIFY"},
                                                 {"PROPERTY", "ZZ_REBUILD"},
                                                 {"ACTION", "0"},
                                                 {"BUILD_FK", "T"},
                                                 {"CODE", "set x 1"}});
    model_test::append_row(dataFolder + "/ddl", {{"DBMS", "MYSQL 5"},
                                                 {"OBJECT", "TABLE"},
                                                 {"TYPE", "MODIFY"},
                                                 {"PROPERTY", "ZZ_PLAIN"},
                                                 {"ACTION", "0"},
                                                 {"BUILD_FK", "F"},
                                                 {"CODE", "set x 1"}});
  }

  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kParent, "P");
    AddField(kParent, 1, {kParentA, "A", "INT", 11, 0, true, false, false, "", kInt});
    AddEntity(kChild, "C");
    AddField(kChild, 1, {kChildId, "ID", "INT", 11, 0, true, false, false, "", kInt});
    AddField(kChild, 2, {kChildA, "P_A", "INT", 11, 0, false, false, false, "", kInt});
    AddRelation(kRelation, kParent, kChild, '1', {{kChildA, kParentA}}, RuleValues("FK_C_P", "RRRR"));
  }

  // The session's tree: C (altered, owner "shop", database name "c_db") with its members, then P.
  std::unique_ptr<tSyncSession> Session(const tAlterCase& test) {
    auto owned = std::make_unique<tCodeTemplates>();
    owned->codes = test.codes;
    auto session = std::make_unique<tSyncSession>(model.Get(), std::move(owned));
    tOdbcSync* tree = session->NewTree();
    tSyncEntity* table = tree->AddEntityNode("C", DiffersInDb, kChild, "", "", "", "c_db");
    table->owner = "shop";
    for (const std::string& property : test.tableProperties) {
      table->properties.emplace_back(property.c_str());
      table->modelValues.emplace_back("m");
      table->databaseValues.emplace_back("d");
    }
    for (const tMember& wanted : test.members) {
      tSyncObject* member = table->AddChild(wanted.kind.c_str(), wanted.name.c_str(), wanted.status,
                                            wanted.objectId, "", "", "", wanted.databaseName.c_str());
      member->implementation = wanted.implementation;
      member->owner = wanted.owner.c_str();
      for (const std::string& property : wanted.properties) {
        member->properties.emplace_back(property.c_str());
        member->modelValues.emplace_back("m");
        member->databaseValues.emplace_back("d");
      }
    }
    tSyncEntity* parent = tree->AddEntityNode("P", DiffersInDb, kParent, "", "", "", "");
    parent->owner = "shop";
    session->ResetActions();
    EXPECT_TRUE(session->SetAction(1, Alter));
    EXPECT_TRUE(session->SetAction(2, test.parentAction));
    return session;
  }

  static std::vector<int32_t> Values(const tNumList& list) {
    std::vector<int32_t> values;
    for (int32_t at = 0; at < list.Count(); ++at) values.push_back(static_cast<int32_t>(list.Get(at)));
    return values;
  }
};

const std::string kC = " id=" + std::to_string(kChild) + " name=c_db owner=shop";

// A member section's context line: the member's id, name and owner under parent C.
std::string member(const std::string& section, int32_t id, const std::string& name,
                   const std::string& owner = "shop") {
  return section + " id=" + std::to_string(id) + " name=" + name + " owner=" + owner + " parent=C";
}

TEST_F(TableAlterTest, WritesTheSectionsOfAnAlterationInOrderWithTheirContext) {
  const std::vector<tAlterCase> cases = {
      {"only the name differs: no ALTER_BEGIN, no ALTER_END",
       {"NAME"},
       {},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/MODIFY/NAME" + kC + " parent="},
       {},
       {}},
      {"a new field: created in the frame",
       {},
       {{"Field", "NOTE", NotInDb, 47001}},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("FIELD/CREATE/", 47001, "NOTE"),
        "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {}},
      {"a column dropped: the field's DROP in the second pass, after the other removals; "
       "database name and owner of its own",
       {},
       {{"Field", "OLD", NotInModel, 0, 0, {}, "old_col", "dbo"}, {"Index", "IX_GONE", NotInModel, 0}},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("INDEX/DROP/", 0, "IX_GONE"),
        member("FIELD/DROP/", 0, "old_col", "dbo"), "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {}},
      {"a new index before a dropped one in the tree: the DROP comes first",
       {},
       {{"Index", "IX_NEW", NotInDb, kIndex}, {"Index", "IX_OLD", NotInModel, 0}},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("INDEX/DROP/", 0, "IX_OLD"),
        member("INDEX/CREATE/", kIndex, "IX_NEW"), "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {}},
      {"an index listed before a dropped foreign key: the key is dropped first (the server keeps an "
       "index for it and refuses to drop that index while the key is there)",
       {},
       {{"Index", "FK_OLD", NotInModel, 0},
        {"Index", "IX_OLD", NotInModel, 0},
        {"FK", "FK_OLD", NotInModel, 0}},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("FK/DROP/", 0, "FK_OLD"),
        member("INDEX/DROP/", 0, "FK_OLD"), member("INDEX/DROP/", 0, "IX_OLD"),
        "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {}},
      {"a new foreign key: nothing written, queued for after the walk",
       {},
       {{"FK", "FK_C_P", NotInDb, kRelation}},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", "TABLE/ALTER_END/" + kC + " parent=C"},
       {kRelation},
       {}},
      {"a changed trigger to re-create without DROP_CREATE: dropped now, its code deferred",
       {},
       {{"Trigger", "TR", DiffersInDb, kTrigger, 1, {"CODE"}}},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C",
        member("TRIGGER/DROP/", kTrigger, "TR") + " trigger=" + std::to_string(kTrigger),
        "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {kTrigger}},
      {"a changed foreign key whose parent table is copied: no DROP, declared again",
       {},
       {{"FK", "FK_C_P", DiffersInDb, kRelation, 1, {"DEL_RULE"}}},
       Copy,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", "TABLE/ALTER_END/" + kC + " parent=C"},
       {kRelation},
       {}},
      {"a changed foreign key whose parent is only altered: dropped and declared again",
       {},
       {{"FK", "FK_C_P", DiffersInDb, kRelation, 1, {"DEL_RULE"}}},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("FK/DROP/", kRelation, "FK_C_P"),
        "TABLE/ALTER_END/" + kC + " parent=C"},
       {kRelation},
       {}},
      {"a re-created index with a DROP_CREATE row: its code in the second pass only",
       {},
       {{"Index", "IX", DiffersInDb, kIndex, 1, {"UNIQUE"}}},
       Alter,
       {{{"INDEX", "DROP_CREATE", ""}, "drop and create"}},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C",
        "eval INDEX/DROP_CREATE id=" + std::to_string(kIndex) + ": drop and create",
        "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {}},
      {"a changed column altered in place (its rows stay): ALTER_BEGIN, MODIFY per property, ALTER_END",
       {},
       {{"Field", "P_A", DiffersInDb, kChildA, 2, {"TYPE", "NULL"}}},
       Alter,
       {},
       {},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("FIELD/ALTER_BEGIN/", kChildA, "P_A"),
        member("FIELD/MODIFY/TYPE", kChildA, "P_A"), member("FIELD/MODIFY/NULL", kChildA, "P_A"),
        member("FIELD/ALTER_END/", kChildA, "P_A"), "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {}},
      {"renamed with a property whose row declares the keys again: queued once, after the first",
       {"NAME", "ZZ_REBUILD", "ZZ_PLAIN"},
       {{"Field", "P_A", DiffersInDb, kChildA, 2, {"TYPE"}}},
       Alter,
       {},
       {},
       {"TABLE/MODIFY/ZZ_REBUILD", "TABLE/MODIFY/ZZ_PLAIN", "FIELD/MODIFY/TYPE"},
       true,
       {"TABLE/MODIFY/NAME" + kC + " parent=", "TABLE/ALTER_BEGIN/" + kC + " parent=",
        "TABLE/MODIFY/ZZ_REBUILD" + kC + " parent=",
        "queue relations of " + std::to_string(kChild) + " with incoming",
        "TABLE/MODIFY/ZZ_PLAIN" + kC + " parent=", member("FIELD/ALTER_BEGIN/", kChildA, "P_A"),
        member("FIELD/MODIFY/TYPE", kChildA, "P_A"), member("FIELD/ALTER_END/", kChildA, "P_A"),
        "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {}},
      {"a failing FIELD/CREATE stops the second pass and suppresses ALTER_END",
       {},
       {{"Field", "N1", NotInDb, 47001}, {"Field", "N2", NotInDb, 47002}},
       Alter,
       {},
       {"FIELD/CREATE/"},
       {},
       false,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("FIELD/CREATE/", 47001, "N1") + " FAILS"},
       {},
       {}},
      {"a failing removal: the second pass does not start",
       {},
       {{"Index", "IX_OLD", NotInModel, 0}, {"Field", "N1", NotInDb, 47001}},
       Alter,
       {},
       {"INDEX/DROP/"},
       {},
       false,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("INDEX/DROP/", 0, "IX_OLD") + " FAILS"},
       {},
       {}},
      {"a failing ALTER_BEGIN of the table fails nothing",
       {},
       {{"Field", "N1", NotInDb, 47001}},
       Alter,
       {},
       {"TABLE/ALTER_BEGIN/"},
       {},
       true,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C FAILS", member("FIELD/CREATE/", 47001, "N1"),
        "TABLE/ALTER_END/" + kC + " parent=C"},
       {},
       {}},
      {"a failing MODIFY followed by one that succeeds still fails the alteration",
       {},
       {{"Field", "P_A", DiffersInDb, kChildA, 2, {"TYPE", "NULL"}}},
       Alter,
       {},
       {"FIELD/MODIFY/TYPE"},
       {},
       false,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=C", member("FIELD/ALTER_BEGIN/", kChildA, "P_A"),
        member("FIELD/MODIFY/TYPE", kChildA, "P_A") + " FAILS", member("FIELD/MODIFY/NULL", kChildA, "P_A"),
        member("FIELD/ALTER_END/", kChildA, "P_A")},
       {},
       {}},
      {"a failing table property followed by one that succeeds: every property runs, no member after",
       {"ZZ_REBUILD", "ZZ_PLAIN"},
       {{"Field", "N1", NotInDb, 47001}},
       Alter,
       {},
       {"TABLE/MODIFY/ZZ_REBUILD"},
       {},
       false,
       {"TABLE/ALTER_BEGIN/" + kC + " parent=", "TABLE/MODIFY/ZZ_REBUILD" + kC + " parent= FAILS",
        "TABLE/MODIFY/ZZ_PLAIN" + kC + " parent="},
       {},
       {}},
  };
  for (const tAlterCase& test : cases) {
    SCOPED_TRACE(test.title);
    model->CurrentObjectParentName = "";
    model->CurrentTrigger = 0;
    std::unique_ptr<tSyncSession> session = Session(test);
    tRecordingHost recorder(model.Get(), session.get());
    recorder.failing = test.failing;
    recorder.buildFk = test.buildFk;
    EXPECT_EQ(tTableAlter(recorder).WriteAlterTable(1), test.outcome);
    EXPECT_EQ(recorder.transcript, test.transcript);
    EXPECT_EQ(Values(session->foreignKeyQueue), test.foreignKeyQueue);
    EXPECT_EQ(Values(session->deferredTriggers), test.deferredTriggers);
    auto* table = static_cast<tSyncEntity*>(session->Tree()->Child(1));
    for (int32_t at = 1; at <= table->ChildCount(); ++at)
      EXPECT_EQ(table->Child(at)->passStatus, -1) << "every member's override is consumed when the pass ran";
  }
}

// Keys declared again belong to the table node for the rest of the session: a second alteration
// of the same node does not queue them again, and from then on a foreign key that points at that
// table is not dropped by its child (the re-declaration covers it).
TEST_F(TableAlterTest, DeclaresATablesKeysAgainOncePerSession) {
  tAlterCase test{"", {"ZZ_REBUILD"}, {}, Alter, {}, {}, {"TABLE/MODIFY/ZZ_REBUILD"}, true, {}, {}, {}};
  std::unique_ptr<tSyncSession> session = Session(test);
  tRecordingHost recorder(model.Get(), session.get());
  recorder.buildFk = test.buildFk;
  tTableAlter alter(recorder);
  EXPECT_TRUE(alter.WriteAlterTable(1));
  EXPECT_TRUE(alter.WriteAlterTable(1));
  int32_t queued = 0;
  for (const std::string& line : recorder.transcript) queued += line.rfind("queue relations", 0) == 0;
  EXPECT_EQ(queued, 1);

  // P's keys declared again: C's changed foreign key to P is not dropped, unless P is ignored.
  auto* parent = static_cast<tSyncEntity*>(session->Tree()->Child(2));
  parent->keysRebuilt = true;
  tSyncObject* key = static_cast<tSyncEntity*>(session->Tree()->Child(1))
                         ->AddChild("FK", "FK_C_P", DiffersInDb, kRelation, "DEL_RULE", "C", "R", "");
  EXPECT_FALSE(alter.MayDropForeignKey(key));
  ASSERT_TRUE(session->SetAction(2, Ignore));
  EXPECT_TRUE(alter.MayDropForeignKey(key));
  tSyncObject* index = static_cast<tSyncEntity*>(session->Tree()->Child(1))
                           ->AddChild("Index", "IX", NotInModel, 0, "", "", "", "");
  ASSERT_TRUE(session->SetAction(2, Copy));
  EXPECT_TRUE(alter.MayDropForeignKey(index)) << "only foreign keys are kept";
}

// The writer's answer comes from the model's DDL rows: their BUILD_FK flag, no row no rebuild.
TEST_F(TableAlterTest, ReadsWhetherARowDeclaresTheKeysAgainFromTheModelsDdlRows) {
  EXPECT_TRUE(ddl_row_builds_foreign_keys(model.Get(), "TABLE", "MODIFY", "ZZ_REBUILD"));
  EXPECT_FALSE(ddl_row_builds_foreign_keys(model.Get(), "TABLE", "MODIFY", "ZZ_PLAIN"));
  EXPECT_FALSE(ddl_row_builds_foreign_keys(model.Get(), "TABLE", "MODIFY", "NO_SUCH_PROPERTY"));
}

// The whole script of two altered tables: P's property whose row declares the keys again queues
// P's incoming key FK_C_P; C's changed FK_C_P is therefore not dropped (the parent's alteration
// declares it again) and is written once, after the walk; C's dropped column is dropped by its
// database name inside C's frame.
TEST_F(TableAlterTest, ScriptOfAnAlterationWithAKeyRebuildAndADroppedColumn) {
  auto session =
      std::make_unique<tSyncSession>(model.Get(), std::make_unique<sync_test::tRecordingTemplates>());
  session->params.model = model.Get();
  session->params.owner = "shop";
  tOdbcSync* tree = session->NewTree();
  tSyncEntity* parent = tree->AddEntityNode("P", DiffersInDb, kParent, "ZZ_REBUILD", "InnoDB", "MyISAM", "");
  parent->owner = "shop";
  tSyncEntity* child = tree->AddEntityNode("C", DiffersInDb, kChild, "", "", "", "");
  child->owner = "shop";
  child->AddChild("Field", "OLD", NotInModel, 0, "", "", "", "old_col");
  tSyncObject* key = child->AddChild("FK", "FK_C_P", DiffersInDb, kRelation, "DEL_RULE", "C", "R", "");
  key->implementation = 1;
  session->ResetActions();
  ASSERT_TRUE(session->SetAction(1, Alter));
  ASSERT_TRUE(session->SetAction(2, Alter));
  const std::filesystem::path script = std::filesystem::path(model->GetFolder().Str()) / "alter.sql";
  tSyncScriptWriter writer(session.get(), &Engine());
  ASSERT_TRUE(writer.WriteScript(script.string().c_str()));
  std::ifstream in(script);
  std::vector<std::string> written;
  for (std::string line; std::getline(in, line);) written.push_back(line);
  // After the walk: the one foreign key, in its own context (its name, its child table), then
  // the end of the script.
  const std::vector<std::string> expected = {
      "SCRIPT/MODIFY/ name= owner= parent= drop=",
      "TABLE/ALTER_BEGIN/ name=P owner=shop parent= drop=",
      "TABLE/MODIFY/ZZ_REBUILD name=P owner=shop parent= drop=",
      "TABLE/ALTER_END/ name=P owner=shop parent=P drop=",
      "TABLE/ALTER_BEGIN/ name=C owner=shop parent=C drop=",
      "FIELD/DROP/ name=old_col owner=shop parent=C drop=",
      "TABLE/ALTER_END/ name=C owner=shop parent=C drop=",
      "FK/CREATE/ name=FK_C_P owner=shop parent=C drop=",
      "SCRIPT_END/MODIFY/ name=FK_C_P owner=shop parent=C drop=",
  };
  EXPECT_EQ(written, expected);
  ASSERT_EQ(session->foreignKeyQueue.Count(), 1);
  EXPECT_EQ(session->foreignKeyQueue.Get(0), kRelation);
  EXPECT_TRUE(parent->keysRebuilt);
  EXPECT_FALSE(child->keysRebuilt);
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace

}  // namespace table_alter_test
