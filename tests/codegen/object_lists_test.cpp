// The object lists of script jobs: which kinds a database system offers, and what the running
// job's list answers to the "_obj_list" and "_obj_type" template commands in a real Tcl run.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/object_type_descr.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "tests/codegen/template_fixture.h"

namespace object_lists_test {

namespace {

class ObjectListsTest : public template_test::tTemplateTest {
 protected:
  // An object list appended the way the lists dialog appends one; its IDENTIFIER.
  int32_t AddList(const char* name, int32_t kind, const std::string& elements) {
    tTableDescr* lists = model->GetObjectsTypeDescr();
    EXPECT_NE(lists, nullptr);
    if (lists == nullptr) return 0;
    const int32_t record = lists->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tDescriptor> row(lists->GetItem(record));
    EXPECT_TRUE(put_field_text(row.Get(), "NAME", name));
    EXPECT_TRUE(put_field_long(row.Get(), "TYPE", kind));
    EXPECT_TRUE(put_field_text(row.Get(), "LIST", elements.c_str()));
    row->Flush();
    return field_long(row.Get(), "IDENTIFIER");
  }
  // A script job working on the list, made the running job; its IDENTIFIER.
  int32_t RunJobOn(int32_t listId) {
    tTableDescr* scripts = model->GetScriptsDescr();
    EXPECT_NE(scripts, nullptr);
    if (scripts == nullptr) return 0;
    const int32_t record = scripts->Append();
    EXPECT_GT(record, 0);
    tRef<tDescriptor> row(scripts->GetItem(record));
    EXPECT_TRUE(put_field_text(row.Get(), "TITLE", "Report"));
    EXPECT_TRUE(put_field_long(row.Get(), "OBJECTLIST", listId));
    row->Flush();
    model->CurrentJob = field_long(row.Get(), "IDENTIFIER");
    EXPECT_NE(model->CurrentJob, 0);
    return model->CurrentJob;
  }
  // Three entities, made out of identifier order of their names.
  void AddEntities() {
    entityRecords = {AddEntity(121, "ORDERS"), AddEntity(122, "CUSTOMER"), AddEntity(123, "ARTICLE")};
  }

  std::vector<int32_t> entityRecords;
};

// The kinds a model offers follow its system's type (xBase or SQL), VFP and the system's flags.
TEST_F(ObjectListsTest, KindsOfferedFollowTheDatabaseSystem) {
  struct tCase {
    const char* dbms;
    std::set<int32_t> offered;  // of 1 to 15 and 100
  };
  const std::vector<tCase> cases = {
      // xBase: the whole-model kinds alone, and connections for VFP.
      {"VFP", {1, 2, 3, 4, 5, 9, 13, 100}},
      {"FOXPRO", {1, 2, 3, 4, 5, 9, 100}},
      // SQL without model checks: rules but no constraints.
      {"MYSQL 5", {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 100}},
      // Model checks without rules; storages and table spaces.
      {"ORACLE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15, 100}},
      // Model checks and rules; table spaces without storages.
      {"SQL SERVER 2000", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 100}},
  };
  for (const tCase& test : cases) {
    model->PutSetting("DBMS", test.dbms);
    ASSERT_EQ(std::string(model->GetSetting("DBMS").Str()), test.dbms);
    std::set<int32_t> offered;
    for (int32_t kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 100})
      if (object_list_kind_available(model.Get(), kind)) offered.insert(kind);
    EXPECT_EQ(offered, test.offered) << test.dbms;
  }
}

// The kinds' labels come from the meta dictionary's values of TYPE.
TEST_F(ObjectListsTest, KindLabelsComeFromTheMetaDictionary) {
  tRef<tObjectsTypeDescr> lists(model->NewObjectsTypeDescr(kObjKindEntities));
  ASSERT_TRUE(lists);
  EXPECT_EQ(std::string(lists->GetTypeLabel(kObjKindEntities).Str()), "Entities");
  EXPECT_EQ(std::string(lists->GetTypeLabel(kObjKindTableSpaces).Str()), "Table Spaces");
  EXPECT_EQ(std::string(lists->GetTypeLabel(kObjKindNone).Str()), "");
}

// What the running job's list answers, by list.
TEST_F(ObjectListsTest, ObjListAndObjTypeAnswerTheRunningJobsList) {
  AddEntities();
  const std::string orders = "121 " + std::to_string(entityRecords[0]);
  const std::string customer = "122 " + std::to_string(entityRecords[1]);
  const std::string article = "123 " + std::to_string(entityRecords[2]);
  struct tCase {
    const char* what;
    const char* name;
    int32_t kind;
    std::string elements;
    std::string list;  // the answer of _obj_list
    std::string type;  // the answer of _obj_type
  };
  const std::vector<tCase> cases = {
      // The ALL list is every entity, in identifier order, whatever LIST holds; by its NAME
      // trimmed and upper-cased.
      {"ALL", "ALL", kObjKindEntities, "122|", orders + " " + customer + " " + article, "1"},
      {"all, padded", " all ", kObjKindEntities, "", orders + " " + customer + " " + article, "1"},
      // The elements in the order LIST gives them; a gone object has record -1.
      {"two of three", "Some", kObjKindEntities, "123|121|", article + " " + orders, "1"},
      {"a gone object", "Gone", kObjKindEntities, "122|99|", customer + " 99 -1", "1"},
      // Another delimiter: LIST is split at its last character.
      {"own delimiter", "Semi", kObjKindEntities, "121;123;", orders + " " + article, "1"},
      {"empty LIST", "Empty", kObjKindEntities, "", "", "1"},
      // No objects: the kind's objects are sought nowhere.
      {"no objects", "None", kObjKindNone, "5|", "5 0", "100"},
      {"no objects, ALL", "ALL", kObjKindNone, "", "", "100"},
  };
  for (const tCase& test : cases) {
    RunJobOn(AddList(test.name, test.kind, test.elements));
    EXPECT_EQ(Answer("_obj_list"), test.list) << test.what;
    EXPECT_EQ(Answer("_obj_type"), test.type) << test.what;
  }
}

// No running job, a job without a list, or a list that is gone: nothing, not an error.
TEST_F(ObjectListsTest, WithoutAListTheCommandsAnswerNothing) {
  AddEntities();
  const int32_t listId = AddList("Some", kObjKindEntities, "121|");
  struct tCase {
    const char* what;
    int32_t job;   // -1: a job of the list below; 0: none runs
    int32_t list;  // the job's OBJECTLIST
  };
  const std::vector<tCase> cases = {
      {"no job runs", 0, 0},
      {"the job has no list", -1, 0},
      {"the job's list is gone", -1, listId + 100},
      {"the running job is gone", 999, 0},
  };
  for (const tCase& test : cases) {
    if (test.job == -1)
      RunJobOn(test.list);
    else
      model->CurrentJob = test.job;
    EXPECT_EQ(Answer("_obj_list"), "") << test.what;
    EXPECT_EQ(Answer("_obj_type"), "") << test.what;
  }
}

// Both take no argument: another count is the catalog's error and a failed command.
TEST_F(ObjectListsTest, ArgumentsAreRefused) {
  RunJobOn(AddList("ALL", kObjKindEntities, ""));
  for (const char* script : {"_obj_list 1", "_obj_type a b"}) {
    auto [ok, result] = Eval(script);
    EXPECT_FALSE(ok) << script;
    EXPECT_NE(result.find("Wrong number of arguments"), std::string::npos) << script << ": " << result;
  }
}

// A template of a job walks its list as a job's template does.
TEST_F(ObjectListsTest, ATemplateWalksTheListsEntities) {
  AddEntities();
  RunJobOn(AddList("Pair", kObjKindEntities, "122|123|"));
  EXPECT_EQ(Answer("set names {}\n"
                   "foreach {id record} [_obj_list] { lappend names [string trim [_get_attr DDENT $record "
                   "NAME {}]] }\n"
                   "join $names ,"),
            "CUSTOMER,ARTICLE");
}

}  // namespace

}  // namespace object_lists_test
