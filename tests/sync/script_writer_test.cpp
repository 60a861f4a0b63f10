// The synchronisation script writer over a recording template set: every section appends one line
// "OBJECT/TYPE/PROPERTY name=… owner=… parent=… drop=…" to the script file, so the file is a
// transcript of which sections ran, in which order, with which template context. Golden
// transcripts for creations, drops, copies with queued foreign keys, alterations of other kinds
// and of user types; the failures (a failing section fails the script, later sections still
// stop), the file name checks and the empty script.

#include "sync/script/script_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"
#include "sync/sync_run_host.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/sync/recording_templates.h"
#include "tests/sync/sync_compare_fixture.h"

namespace script_writer_test {

namespace {

constexpr int32_t kInt = 92208;  // MYSQL 5's INT

using sync_test::tRecordingTemplates;

// Parent P (key A) and child C (own key ID, migrated P_A) joined by relationship FK_C_P; a
// second child D of P with relationship FK_D_P.
class ScriptWriterTest : public sync_test::tSyncCompareTest {
 protected:
  static constexpr int32_t kParent = 40101;
  static constexpr int32_t kChild = 40102;
  static constexpr int32_t kOther = 40103;
  static constexpr int32_t kParentA = 40201;
  static constexpr int32_t kChildId = 40202;
  static constexpr int32_t kOtherId = 40204;
  static constexpr int32_t kRelation = 40301;
  static constexpr int32_t kOtherRelation = 40302;

  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }

  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kParent, "P");
    AddField(kParent, 1, {kParentA, "A", "INT", 11, 0, true, false, false, "", kInt});
    AddEntity(kChild, "C");
    AddField(kChild, 1, {kChildId, "ID", "INT", 11, 0, true, false, false, "", kInt});
    AddEntity(kOther, "D");
    AddField(kOther, 1, {kOtherId, "ID", "INT", 11, 0, true, false, false, "", kInt});
    AddRelation(kRelation, kParent, kChild, '1', {}, {{"TITLE", "FK_C_P"}});
    AddRelation(kOtherRelation, kParent, kOther, '1', {}, {{"TITLE", "FK_D_P"}});
    auto owned = std::make_unique<tRecordingTemplates>();
    recording = owned.get();
    session = std::make_unique<tSyncSession>(model.Get(), std::move(owned));
    session->params.model = model.Get();
    session->params.owner = "shop";
    session->NewTree();
    scriptName = std::filesystem::path(model->GetFolder().Str()) / "alter.sql";
  }
  void TearDown() override {
    session.reset();
    sync_test::tSyncCompareTest::TearDown();
  }

  tOdbcSync* Tree() { return session->Tree(); }
  tSyncEntity* Table(const char* name, int32_t status, int32_t id) {
    return Tree()->AddEntityNode(name, status, id, "", "", "", "");
  }
  tSyncParent* Node(const char* kind, const char* name, int32_t status, int32_t id) {
    return Tree()->AddParentNode(kind, name, status, id, "", "", "", "");
  }
  static tTmpStr Kind(uint32_t id) { return tResStr(id); }

  // Writes the script with the actions given per top-level node (in tree order).
  bool Write(const std::vector<int32_t>& actions, const std::string& name = "") {
    session->ResetActions();
    for (size_t at = 0; at < actions.size(); ++at)
      EXPECT_TRUE(session->SetAction(static_cast<int32_t>(at) + 1, actions[at]));
    tSyncScriptWriter writer(session.get(), &Engine());
    return writer.WriteScript(name.empty() ? scriptName.string().c_str() : name.c_str());
  }
  std::vector<std::string> Transcript() const {
    std::ifstream in(scriptName);
    std::vector<std::string> read;
    for (std::string line; std::getline(in, line);) read.push_back(line);
    return read;
  }

  tRecordingTemplates* recording = nullptr;
  std::unique_ptr<tSyncSession> session;
  std::filesystem::path scriptName;
};

std::string join(const std::vector<std::string>& lines) {
  std::ostringstream text;
  for (const std::string& line : lines) text << line << "\n";
  return text.str();
}

// A table created anew gets its own foreign keys only (after the walk); a table dropped gets its
// drop data; SCRIPT frames everything.
TEST_F(ScriptWriterTest, CreateAndDropWriteTheirSectionsThenTheQueuedForeignKeys) {
  Table("C", NotInDb, kChild);
  tSyncObject* gone = Table("OLD", NotInModel, 0);
  gone->dropData = "OLD_SIG";
  gone->owner = "dbo";
  tScriptedMessageBoxes answered;
  ASSERT_TRUE(Write({Create, Drop}));
  EXPECT_EQ(join(Transcript()),
            "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
            "TABLE/CREATE/ name=C owner= parent= drop=\n"
            "TABLE/DROP/ name=OLD owner=dbo parent= drop=OLD_SIG\n"
            "FK/CREATE/ name=Relation_40301 owner=shop parent=C drop=\n"
            "SCRIPT_END/MODIFY/ name=Relation_40301 owner=shop parent=C drop=\n")
      << join(Transcript());
  EXPECT_TRUE(session->scriptGenerated);
  EXPECT_EQ(session->foreignKeyQueue.Count(), 1);
  EXPECT_EQ(session->foreignKeyQueue.Get(0), kRelation);
  EXPECT_TRUE(answered.Shown().empty());
}

// The walk over other arrangements of the tree: each case builds its nodes, gives the actions and
// expects the whole transcript.
TEST_F(ScriptWriterTest, WalkWritesTheSectionsOfEachActionInTreeOrder) {
  const tString domain = Kind(IDS_SYNC_KIND_DOMAIN);
  struct tCase {
    const char* what;
    std::function<void()> build;
    std::vector<int32_t> actions;
    std::string transcript;
  };
  const std::vector<tCase> cases = {
      {"a copied parent queues the relationship of a child in the tree; the child's creation "
       "queues it again; it is created once, and the absent child's relationship not at all",
       [&] {
         Table("P", DiffersInDb, kParent);
         Table("C", NotInDb, kChild);
       },
       {Copy, Create},
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "TABLE/COPY/ name=P owner= parent= drop=\n"
       "TABLE/CREATE/ name=C owner= parent= drop=\n"
       "FK/CREATE/ name=Relation_40301 owner=shop parent=C drop=\n"
       "SCRIPT_END/MODIFY/ name=Relation_40301 owner=shop parent=C drop=\n"},
      {"re-creation without a DROP_CREATE row drops, then creates",
       [&] { Node(domain.Str(), "DOM", DiffersInDb, 0); },
       {Create},
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "DOMAIN/DROP/ name=DOM owner= parent= drop=\n"
       "DOMAIN/CREATE/ name=DOM owner= parent= drop=\n"
       "SCRIPT_END/MODIFY/ name=DOM owner= parent= drop=\n"},
      {"re-creation with a DROP_CREATE row writes only that",
       [&] {
         recording->dropCreate.insert("DOMAIN");
         Node(domain.Str(), "DOM", DiffersInDb, 0);
       },
       {Create},
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "DOMAIN/DROP_CREATE/ name=DOM owner= parent= drop=\n"
       "SCRIPT_END/MODIFY/ name=DOM owner= parent= drop=\n"},
      {"an alteration of another kind is framed by ALTER_BEGIN and ALTER_END, one MODIFY a property",
       [&] {
         Node(domain.Str(), "DOM", DiffersInDb, 0);
         Tree()->FindOrAdd(domain, "DOM", DiffersInDb, 0, "DEFAULT", "1", "2", "");
         Tree()->FindOrAdd(domain, "DOM", DiffersInDb, 0, "CHECK", "a", "b", "");
       },
       {Alter},
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "DOMAIN/ALTER_BEGIN/ name=DOM owner= parent= drop=\n"
       "DOMAIN/MODIFY/DEFAULT name=DOM owner= parent= drop=\n"
       "DOMAIN/MODIFY/CHECK name=DOM owner= parent= drop=\n"
       "DOMAIN/ALTER_END/ name=DOM owner= parent= drop=\n"
       "SCRIPT_END/MODIFY/ name=DOM owner= parent= drop=\n"},
      {"a relationship not normalized is queued but never created",
       [&] {
         tRef<tDescriptor> relation(model->GetRelationById(kRelation));
         ASSERT_TRUE(put_field_text(relation.Get(), "NORMAL", "F"));
         Table("C", NotInDb, kChild);
       },
       {Create},
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "TABLE/CREATE/ name=C owner= parent= drop=\n"
       "SCRIPT_END/MODIFY/ name=Relation_40301 owner=shop parent=C drop=\n"},
      {"a catalog name with Tcl and SQL syntax reaches the template as data, never as code",
       [&] {
         tSyncObject* node = Table("x; DROP TABLE y [error boom] $z", NotInModel, 0);
         node->dropData = "{\"}";
       },
       {Drop},
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "TABLE/DROP/ name=x; DROP TABLE y [error boom] $z owner= parent= drop={\"}\n"
       "SCRIPT_END/MODIFY/ name=x; DROP TABLE y [error boom] $z owner= parent= drop={\"}\n"},
      {"ignored and imported nodes only: the file is emptied and no section runs",
       [&] {
         std::ofstream(scriptName) << "stale\n";
         Table("P", DiffersInDb, kParent);
         Table("X", NotInModel, 0);
       },
       {Ignore, Import},
       ""},
  };
  for (const tCase& one : cases) {
    recording->dropCreate.clear();
    model->CurrentObjectName = "";
    model->CurrentObjectOwner = "";
    model->CurrentObjectParentName = "";
    model->DropData = "";
    std::filesystem::remove(scriptName);
    session->NewTree();
    one.build();
    tScriptedMessageBoxes answered;
    EXPECT_TRUE(Write(one.actions)) << one.what;
    EXPECT_EQ(join(Transcript()), one.transcript) << one.what;
    EXPECT_TRUE(std::filesystem::exists(scriptName)) << one.what;
    EXPECT_TRUE(answered.Shown().empty()) << one.what;
  }
}

// One failing section fails the script: the properties after a failing MODIFY still run, but
// nothing after the step does, SCRIPT_END included, and the result is false.
TEST_F(ScriptWriterTest, AFailingSectionFailsTheScriptAndNamesTheSection) {
  const tString domain = Kind(IDS_SYNC_KIND_DOMAIN);
  struct tCase {
    const char* what;
    const char* failing;
    std::string transcript;
    const char* named;  // the section as the warning names it
  };
  const std::vector<tCase> cases = {
      {"the first of two properties", "DOMAIN/MODIFY/DEFAULT",
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "DOMAIN/ALTER_BEGIN/ name=DOM owner= parent= drop=\n"
       "DOMAIN/MODIFY/DEFAULT name=DOM owner= parent= drop=\n"
       "DOMAIN/MODIFY/CHECK name=DOM owner= parent= drop=\n"
       "DOMAIN/ALTER_END/ name=DOM owner= parent= drop=\n",
       "DOMAIN - MODIFY"},
      {"the foreign key pass", "FK/CREATE/",
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "DOMAIN/ALTER_BEGIN/ name=DOM owner= parent= drop=\n"
       "DOMAIN/MODIFY/DEFAULT name=DOM owner= parent= drop=\n"
       "DOMAIN/MODIFY/CHECK name=DOM owner= parent= drop=\n"
       "DOMAIN/ALTER_END/ name=DOM owner= parent= drop=\n"
       "TABLE/CREATE/ name=C owner= parent= drop=\n"
       "FK/CREATE/ name=Relation_40301 owner=shop parent=C drop=\n",
       "FK _ CREATE"},
      {"the frame", "SCRIPT/MODIFY/", "SCRIPT/MODIFY/ name= owner= parent= drop=\n", "SCRIPT - MODIFY"},
  };
  for (const tCase& one : cases) {
    recording->failing = {one.failing};
    model->CurrentObjectName = "";
    std::filesystem::remove(scriptName);
    session->NewTree();
    session->scriptGenerated = true;
    Node(domain.Str(), "DOM", DiffersInDb, 0);
    Tree()->FindOrAdd(domain, "DOM", DiffersInDb, 0, "DEFAULT", "1", "2", "");
    Tree()->FindOrAdd(domain, "DOM", DiffersInDb, 0, "CHECK", "a", "b", "");
    Table("C", NotInDb, kChild);
    tScriptedMessageBoxes answered;
    EXPECT_FALSE(Write({Alter, Create})) << one.what;
    // Also when the frame itself failed: the earlier generation's mark must not survive.
    EXPECT_FALSE(session->scriptGenerated) << one.what;
    EXPECT_EQ(join(Transcript()), one.transcript) << one.what;
    ASSERT_EQ(answered.Shown().size(), 1u) << one.what;
    EXPECT_NE(answered.Shown()[0].text.find(one.named), std::string::npos) << answered.Shown()[0].text;
    EXPECT_NE(answered.Shown()[0].text.find("no such column"), std::string::npos) << answered.Shown()[0].text;
  }
}

// The script's name: an empty name or a missing folder is refused before the file is touched; a
// relative name lands in the model's folder.
TEST_F(ScriptWriterTest, ScriptNameIsCheckedAndRelativeNamesLandInTheModelFolder) {
  Table("C", NotInDb, kChild);
  {
    tScriptedMessageBoxes answered;
    EXPECT_FALSE(Write({Create}, " "));
    const std::string missing = (scriptName.parent_path() / "no_such_folder" / "x.sql").string();
    EXPECT_FALSE(Write({Create}, missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    ASSERT_EQ(answered.Shown().size(), 2u);
    EXPECT_EQ(answered.Shown()[0].text, "No script file is named: type its name under Script File");
    EXPECT_NE(answered.Shown()[1].text.find("is invalid"), std::string::npos) << answered.Shown()[1].text;
    // The message names the missing folder, not the file.
    EXPECT_NE(answered.Shown()[1].text.find("no_such_folder is invalid"), std::string::npos)
        << answered.Shown()[1].text;
    EXPECT_EQ(answered.Shown()[1].text.find("x.sql"), std::string::npos) << answered.Shown()[1].text;
  }
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::remove(scriptName);
  EXPECT_TRUE(Write({Create}, "alter.sql"));
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(Transcript().size(), 4u) << join(Transcript());
}

// A table alteration inside the walk: members removed first, then created, framed once by
// TABLE/ALTER_BEGIN and TABLE/ALTER_END; the foreign key to create is only queued there and
// written after the walk, after the creation of the next table.
TEST_F(ScriptWriterTest, AlteredTableQueuesItsForeignKeyForAfterTheWalk) {
  tSyncEntity* table = Table("C", DiffersInDb, kChild);
  table->AddChild(Kind(IDS_SYNC_KIND_FIELD), "X", NotInDb, 0, "", "", "", "");
  table->AddChild(Kind(IDS_SYNC_KIND_INDEX), "IX_OLD", NotInModel, 0, "", "", "", "");
  table->AddChild(Kind(IDS_SYNC_KIND_FK), "FK_C_P", NotInDb, kRelation, "", "", "", "");
  Table("D", NotInDb, kOther);
  tScriptedMessageBoxes answered;
  ASSERT_TRUE(Write({Alter, Create}));
  EXPECT_EQ(join(Transcript()),
            "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
            "TABLE/ALTER_BEGIN/ name=C owner= parent=C drop=\n"
            "INDEX/DROP/ name=IX_OLD owner= parent=C drop=\n"
            "FIELD/CREATE/ name=X owner= parent=C drop=\n"
            "TABLE/ALTER_END/ name=C owner= parent=C drop=\n"
            "TABLE/CREATE/ name=D owner= parent=C drop=\n"
            "FK/CREATE/ name=Relation_40301 owner=shop parent=C drop=\n"
            "FK/CREATE/ name=Relation_40302 owner=shop parent=D drop=\n"
            "SCRIPT_END/MODIFY/ name=Relation_40302 owner=shop parent=D drop=\n")
      << join(Transcript());
  EXPECT_TRUE(answered.Shown().empty());
  // The altered table's key first (queued in the walk), then the created table's own.
  ASSERT_EQ(session->foreignKeyQueue.Count(), 2);
  EXPECT_EQ(session->foreignKeyQueue.Get(0), kRelation);
  EXPECT_EQ(session->foreignKeyQueue.Get(1), kOtherRelation);
}

// A procedure re-created without a DROP_CREATE row: the DROP section, then by its ACTION the
// PROCEDURE/CREATE section ("C"), its own code ("T"), or nothing.
TEST_F(ScriptWriterTest, ProcedureCreationFollowsItsAction) {
  const tString kind = Kind(IDS_SYNC_KIND_PROCEDURE);
  struct tCase {
    const char* action;
    std::string transcript;
  };
  const std::vector<tCase> cases = {
      {"C",
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "PROCEDURE/DROP/ name=P_A owner= parent= drop=\n"
       "PROCEDURE/CREATE/ name=P_A owner= parent= drop=\n"
       "SCRIPT_END/MODIFY/ name=P_A owner= parent= drop=\n"},
      {"T",
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "PROCEDURE/DROP/ name=P_A owner= parent= drop=\n"
       "OWN P_A\n"
       "SCRIPT_END/MODIFY/ name=P_A owner= parent= drop=\n"},
      {"I",
       "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
       "PROCEDURE/DROP/ name=P_A owner= parent= drop=\n"
       "SCRIPT_END/MODIFY/ name=P_A owner= parent= drop=\n"},
  };
  for (const tCase& one : cases) {
    const int32_t id =
        AddObject(model->GetProceduresDescr(), {{"NAME", "P_A"},
                                                {"ACTION", one.action},
                                                {"TEMPLATE",
                                                 "set f [open [_cur_output_file] a]\nputs $f \"OWN "
                                                 "[get_current_object_name]\"\nclose $f\n"}});
    std::filesystem::remove(scriptName);
    model->CurrentObjectName = "";
    session->NewTree();
    Node(kind.Str(), "P_A", DiffersInDb, id);
    EXPECT_TRUE(Write({Create})) << one.action;
    EXPECT_EQ(join(Transcript()), one.transcript) << one.action;
  }
}

// A user type whose name differs and which gained an attribute, lost a method and changed one:
// its rename comes first, then the members with the type as parent, then its other properties
// with the type's context restored.
TEST_F(ScriptWriterTest, UserTypeAlterationRenamesFirstThenItsMembers) {
  const tString type = Kind(IDS_SYNC_KIND_USER_TYPE);
  tSyncParent* node = Node(type.Str(), "ADDR", DiffersInDb, 0);
  node->databaseName = "ADDR_OLD";
  node->owner = "shop";
  Tree()->FindOrAdd(type, "ADDR", DiffersInDb, 0, "NAME", "ADDR", "ADDR_OLD", "");
  Tree()->FindOrAdd(type, "ADDR", DiffersInDb, 0, "FINAL", "T", "F", "");
  node->AddChild(Kind(IDS_SYNC_KIND_UDT_ATTRIBUTE), "ZIP", NotInDb, 0, "", "", "", "");
  tSyncObject* gone = node->AddChild(Kind(IDS_SYNC_KIND_UDT_FUNCTION), "AGE", NotInModel, 0, "", "", "", "");
  gone->dropData = "AGE(INT)";
  node->AddChild(Kind(IDS_SYNC_KIND_UDT_ATTRIBUTE), "CITY", DiffersInDb, 0, "LENGTH", "40", "30", "");
  tScriptedMessageBoxes answered;
  ASSERT_TRUE(Write({Alter}));
  EXPECT_EQ(join(Transcript()),
            "SCRIPT/MODIFY/ name= owner= parent= drop=\n"
            "DataType/MODIFY/NAME name=ADDR_OLD owner=shop parent= drop=\n"
            "DataType_Attr/CREATE/ name=ZIP owner=shop parent=ADDR drop=\n"
            "DataType_Func/DROP/ name=AGE owner=shop parent=ADDR drop=AGE(INT)\n"
            "DataType_Attr/MODIFY/LENGTH name=CITY owner=shop parent=ADDR drop=AGE(INT)\n"
            "DataType/MODIFY/FINAL name=ADDR_OLD owner=shop parent=ADDR drop=AGE(INT)\n"
            "SCRIPT_END/MODIFY/ name=ADDR_OLD owner=shop parent=ADDR drop=AGE(INT)\n")
      << join(Transcript());
}

// Storages and table spaces the database lacks are created before the walk, each kind only when
// the system has it, and not at all for a script of drops only.
TEST_F(ScriptWriterTest, MissingSpacesAreCreatedUnlessOnlyDropsAreScripted) {
  const int32_t storage = AddObject(model->GetTspsDescr(), {{"NAME", "st1"}, {"TYPE", "G"}});
  const int32_t space = AddObject(model->GetTspsDescr(), {{"NAME", "ts1"}, {"TYPE", "P"}});
  ASSERT_GT(storage, 0);
  ASSERT_GT(space, 0);
  struct tCase {
    const char* what;
    bool hasStorage;
    bool hasTableSpaces;
    int32_t action;
    std::vector<std::string> sections;  // the first word of each line
  };
  const std::vector<tCase> cases = {
      {"both kinds",
       true,
       true,
       Create,
       {"SCRIPT/MODIFY/", "STORAGE/CREATE/", "TABLE", "TABLE/CREATE/", "FK/CREATE/", "SCRIPT_END/MODIFY/"}},
      {"table spaces only",
       false,
       true,
       Create,
       {"SCRIPT/MODIFY/", "TABLE", "TABLE/CREATE/", "FK/CREATE/", "SCRIPT_END/MODIFY/"}},
      {"drops only", true, true, Drop, {"SCRIPT/MODIFY/", "TABLE/DROP/", "SCRIPT_END/MODIFY/"}},
  };
  for (const tCase& one : cases) {
    std::filesystem::remove(scriptName);
    session->NewTree();
    session->params.hasStorage = one.hasStorage;
    session->params.hasTableSpaces = one.hasTableSpaces;
    Table("C", one.action == Drop ? NotInModel : NotInDb, kChild);
    EXPECT_TRUE(Write({one.action})) << one.what;
    std::vector<std::string> sections;
    for (const std::string& line : Transcript()) sections.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(sections, one.sections) << one.what << "\n" << join(Transcript());
  }
}

// The progress of the walk counts only the scripted objects, so it reaches 100 however many
// ignored ones come first; then the foreign-key pass steps by relationship.
TEST_F(ScriptWriterTest, ProgressCountsOnlyScriptedObjects) {
  struct tHost : tSyncRunHost {
    bool AskSelection(tDataModel*, tErd*, tSyncSelection&) override { return false; }
    void Review(tSyncSession&, tErd*) override {}
    void NoDiscrepancies() override {}
    void ShowMessages() override {}
    void StartProgress(const tStr& text) override { steps.push_back(std::string("start ") + text.Str()); }
    void StepProgress(const tStr& text, int32_t position) override {
      steps.push_back(std::string(text.Str()) + " " + std::to_string(position));
    }
    void EndProgress() override { steps.push_back("end"); }
    std::vector<std::string> steps;
  } progress;
  Table("P", DiffersInDb, kParent);
  Table("D", DiffersInDb, kOther);
  Table("C", NotInDb, kChild);
  Table("OLD", NotInModel, 0);
  session->ResetActions();
  for (const auto& [position, action] :
       std::vector<std::pair<int32_t, int32_t>>{{1, Ignore}, {2, Import}, {3, Create}, {4, Drop}})
    ASSERT_TRUE(session->SetAction(position, action));
  tSyncScriptWriter writer(session.get(), &Engine(), &progress);
  ASSERT_TRUE(writer.WriteScript(scriptName.string().c_str()));
  const std::string relationship = tResStr(IDS_REPAIR_LABEL_RELATIONSHIP).Str();
  const std::string triggers =
      std::string(tResStr(IDS_REPAIR_LABEL_ENTITIES).Str()) + "  " + tResStr(IDS_REPAIR_LABEL_TRIGGERS).Str();
  EXPECT_EQ(progress.steps,
            (std::vector<std::string>{"start Generating Script", "TABLE - C 50", "TABLE - OLD 100",
                                      relationship + " - FK_C_P 100", triggers + " 100", "end"}));
}

}  // namespace

namespace {

// A differing object whose property has no section (the system cannot alter it) is left as it is
// by a script that still succeeds: the messages window says so, one line per object, naming its
// kind, name, table and every property left; objects all of whose properties have sections give
// no line, and the sections that exist still run.
TEST_F(ScriptWriterTest, ADifferenceNoTemplateAltersIsNamedInTheMessagesWindow) {
  const tString dbms = model->GetSetting("DBMS");
  auto member = [&](const char* kind, const char* name, const char* properties) {
    tString text;
    format_res_string(text, 40483, kind, name, "C", properties, dbms.Str());
    return std::string(text.Str());
  };
  auto object = [&](const char* kind, const char* name, const char* properties) {
    tString text;
    format_res_string(text, 40484, kind, name, properties, dbms.Str());
    return std::string(text.Str());
  };
  struct tCase {
    const char* what;
    std::set<std::string> missing;
    std::vector<std::string> lines;
  };
  const std::vector<tCase> cases = {
      {"every property has a section", {}, {}},
      {"one property of a column", {"FIELD/MODIFY/E_DEFAULT"}, {member("Field", "ID", "E_DEFAULT")}},
      {"two properties of a column: one line naming both",
       {"FIELD/MODIFY/LEN", "FIELD/MODIFY/E_DEFAULT"},
       {member("Field", "ID", "LEN, E_DEFAULT")}},
      {"an index and the table's own property",
       {"INDEX/MODIFY/TYPE", "TABLE/MODIFY/ENGINE"},
       {object("Entity", "C", "ENGINE"), member("Index", "IX_C", "TYPE")}},
      {"a view's code", {"VIEW/MODIFY/CODE"}, {object("View", "V", "CODE")}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.what);
    recording->missing = test.missing;
    lines.received.clear();
    session->NewTree();
    tSyncEntity* table = Tree()->AddEntityNode("C", DiffersInDb, kChild, "ENGINE", "InnoDB", "MyISAM", "");
    tSyncObject* field =
        table->AddChild(Kind(IDS_SYNC_KIND_FIELD), "ID", DiffersInDb, kChildId, "LEN", "11", "10", "");
    field->properties.emplace_back("E_DEFAULT");
    field->modelValues.emplace_back("1");
    field->databaseValues.emplace_back("");
    table->AddChild(Kind(IDS_SYNC_KIND_INDEX), "IX_C", DiffersInDb, 0, "TYPE", "U", "", "");
    Node(Kind(IDS_SYNC_KIND_VIEW).Str(), "V", DiffersInDb, 0)->properties.emplace_back("CODE");
    ASSERT_TRUE(Write({Alter, Alter}));
    EXPECT_EQ(lines.received, test.lines);
    const std::string transcript = join(Transcript());
    for (const char* section : {"TABLE/MODIFY/ENGINE", "FIELD/MODIFY/LEN", "FIELD/MODIFY/E_DEFAULT",
                                "INDEX/MODIFY/TYPE", "VIEW/MODIFY/CODE"})
      EXPECT_EQ(transcript.find(section) != std::string::npos, test.missing.count(section) == 0)
          << section << "\n"
          << transcript;
  }
}

}  // namespace

}  // namespace script_writer_test
