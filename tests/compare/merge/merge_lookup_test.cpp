// The merge's shared steps over the two shop models: property copies in both directions, renames
// that refuse a taken name, names fitted across database systems, references translated from
// one model's identifiers into the other's, and the kind tables the attribute titles come from.

#include "compare/merge/merge_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compare/compare_attribute_title.h"
#include "compare/compare_object.h"
#include "compare/model_compare.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "foundation/descriptor.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "tests/compare/compare_fixture.h"
#include "tests/compare/merge/recording_merge_log.h"

namespace merge_lookup_test {

namespace {

using compare_test::tCompareFixture;
using compare_test::tCrossSystemCompareFixture;
using compare_test::tShopSchema;

// The record of a name in a set, held.
tRef<tDescriptor> record_named(tTableDescr* set, const char* name) {
  auto* dalvo = dynamic_cast<tDalvoTableDescr*>(set);
  if (dalvo == nullptr) return tRef<tDescriptor>();
  const int32_t record = dalvo->FindName(name);
  if (record <= 0) return tRef<tDescriptor>();
  return tRef<tDescriptor>(set->GetItem(record));
}

// A compared object as the comparison hands it to the merge.
tRef<tModelCompareObject> compared_object(const char* kind, const char* name, int32_t action) {
  tRef<tModelCompareObject> object(new tModelCompareObject());
  object->kind = kind;
  object->name = name;
  object->status = kCompareModified;
  object->action = action;
  return object;
}

class MergeStepsTest : public tCompareFixture {
 protected:
  void SetUp() override {
    tCompareFixture::SetUp();
    if (HasFatalFailure()) return;
    tShopSchema compared;
    compared.moneyLength = 14;
    MakeModels({}, compared);
    if (HasFatalFailure()) return;
    compare = Build();
    steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
  }
  void TearDown() override {
    steps.reset();
    compare.Reset(nullptr);
    tCompareFixture::TearDown();
  }

  std::string ModifyLine(const char* kind, const char* name, const char* field, const char* modelName) {
    return std::string("Modify ") + kind + " " + name + "::" + compare_attribute_title(kind, field).Str() +
           " in Model: " + modelName + " ...";
  }

  // The first text field of the record (not a name, an identifier or a reference) that the
  // meta dictionary lets the comparison see (compared) or keeps out of it, other than `besides`.
  static std::string TextField(tDescriptor* record, bool compared, const std::string& besides) {
    for (int32_t handle = record->First(); handle > 0; handle = record->Skip(handle, 1)) {
      tRef<tDescriptor> item(record->GetItem(handle));
      auto* meta = dynamic_cast<tMetaRecordDescr*>(item.Get());
      if (meta == nullptr) continue;
      const std::string compareMark = tString(tString(meta->Column("COMPARE")).Trim()).Str();
      const std::string category = tString(tString(meta->Column("CATEGORY")).Trim()).Str();
      const std::string name = tString(tString(record->ItemText(handle)).Trim()).Str();
      const bool in =
          compareMark.rfind('F', 0) != 0 && (category.rfind('M', 0) == 0 || category.rfind('U', 0) == 0);
      if (in != compared || name == besides || name == "IDENTIFIER" || name == "D_NAME" || name == "NAME" ||
          name.rfind("I_", 0) == 0)
        continue;
      tString was;
      record->GetField(was, handle);
      const bool text = put_field_text(record, name.c_str(), "XQ") &&
                        std::string(field_text(record, name.c_str()).Str()) == "XQ";
      record->PutField(was, handle);
      if (text) return name;
    }
    return std::string();
  }

  tRef<tModelCompare> compare;
  tRecordingMergeLog log;
  std::unique_ptr<tMergeSteps> steps;
};

// A property is copied in the object's direction; an ignored property, a name and an unknown
// field are neither written nor logged.
TEST_F(MergeStepsTest, ComparedPropertiesFollowTheAction) {
  struct tCase {
    int32_t action;
    const char* expectCurrent;
    const char* expectCompared;
    const char* targetModel;
  };
  const tCase cases[] = {
      {kCompareApplyToCompared, "A", "A", "Branch"},
      {kCompareApplyToCurrent, "B", "B", "Shop"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.action);
    tRef<tDescriptor> current = record_named(model->GetDomainsDescr(), "D_MONEY");
    tRef<tDescriptor> other_side = record_named(other->GetDomainsDescr(), "D_MONEY");
    ASSERT_TRUE(current && other_side);
    const std::string copied = TextField(current.Get(), true, "");
    const std::string ignored = TextField(current.Get(), true, copied);
    ASSERT_FALSE(copied.empty() || ignored.empty()) << "the domain table has no compared text fields";
    for (const std::string& field : {copied, ignored}) {
      ASSERT_TRUE(put_field_text(current.Get(), field.c_str(), "A"));
      ASSERT_TRUE(put_field_text(other_side.Get(), field.c_str(), "B"));
    }
    tRef<tModelCompareObject> object = compared_object("Domain", "D_MONEY", c.action);
    object->AddProperty(copied.c_str(), "A", "B");
    object->AddProperty(ignored.c_str(), "A", "B", kCompareIgnore);
    object->AddProperty("D_NAME", "D_MONEY", "D_CASH");
    object->AddProperty("NO_SUCH_FIELD", "a", "b");
    log.lines.clear();
    steps->CopyComparedProperties(object.Get(), current.Get(), other_side.Get());
    EXPECT_EQ(field_text(current.Get(), copied.c_str()).Str(), std::string(c.expectCurrent)) << copied;
    EXPECT_EQ(field_text(other_side.Get(), copied.c_str()).Str(), std::string(c.expectCompared)) << copied;
    EXPECT_EQ(field_text(current.Get(), ignored.c_str()).Str(), std::string("A")) << ignored;
    EXPECT_EQ(field_text(other_side.Get(), ignored.c_str()).Str(), std::string("B")) << ignored;
    EXPECT_EQ(field_text(current.Get(), "D_NAME").Str(), std::string("D_MONEY"));
    EXPECT_EQ(field_text(other_side.Get(), "D_NAME").Str(), std::string("D_MONEY"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], ModifyLine("Domain", "D_MONEY", copied.c_str(), c.targetModel));
  }
}

// A property the kind writes by steps of its own is neither written nor logged by the copy, and
// keeps the action the user chose for it (the kind's own step reads that action afterwards).
TEST_F(MergeStepsTest, LeftOutPropertyKeepsItsValueAndAction) {
  tRef<tDescriptor> current = record_named(model->GetDomainsDescr(), "D_MONEY");
  tRef<tDescriptor> other_side = record_named(other->GetDomainsDescr(), "D_MONEY");
  ASSERT_TRUE(current && other_side);
  const std::string left = TextField(current.Get(), true, "");
  ASSERT_FALSE(left.empty()) << "the domain table has no compared text fields";
  ASSERT_TRUE(put_field_text(current.Get(), left.c_str(), "A"));
  ASSERT_TRUE(put_field_text(other_side.Get(), left.c_str(), "B"));
  tRef<tModelCompareObject> object = compared_object("Domain", "D_MONEY", kCompareApplyToCurrent);
  object->AddProperty(left.c_str(), "A", "B", kCompareApplyToCompared);
  log.lines.clear();
  steps->CopyComparedProperties(object.Get(), current.Get(), other_side.Get(), {left.c_str()});
  EXPECT_EQ(field_text(current.Get(), left.c_str()).Str(), std::string("A"));
  EXPECT_EQ(field_text(other_side.Get(), left.c_str()).Str(), std::string("B"));
  EXPECT_TRUE(log.lines.empty());
  ASSERT_EQ(object->properties->Count(), 1);
  EXPECT_EQ(object->properties->At(1)->action, kCompareApplyToCompared);
}

// Every status and action: an object of one model only is added to the other or deleted from
// its own, an object of both is modified, and an ignored one (or one of no known status or
// action) changes nothing.
TEST(MergeChangeTest, StatusAndActionGiveTheChange) {
  struct tCase {
    int32_t status;
    int32_t action;
    tMergeChange change;
  };
  const tCase cases[] = {
      {kCompareAdded, kCompareApplyToCurrent, tMergeChange::kDeleteFromCurrent},
      {kCompareAdded, kCompareApplyToCompared, tMergeChange::kAddToCompared},
      {kCompareAdded, kCompareIgnore, tMergeChange::kNone},
      {kCompareDeleted, kCompareApplyToCurrent, tMergeChange::kAddToCurrent},
      {kCompareDeleted, kCompareApplyToCompared, tMergeChange::kDeleteFromCompared},
      {kCompareDeleted, kCompareIgnore, tMergeChange::kNone},
      {kCompareModified, kCompareApplyToCurrent, tMergeChange::kModify},
      {kCompareModified, kCompareApplyToCompared, tMergeChange::kModify},
      {kCompareModified, kCompareIgnore, tMergeChange::kNone},
      {kCompareBuilding, kCompareApplyToCurrent, tMergeChange::kNone},
      {kCompareAdded, 7, tMergeChange::kNone},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " action " << c.action);
    EXPECT_EQ(merge_change(c.status, c.action), c.change);
    tRef<tModelCompareObject> object(new tModelCompareObject());
    object->status = c.status;
    object->action = c.action;
    EXPECT_EQ(merge_change(object.Get()), c.change);
  }
  EXPECT_EQ(merge_change(nullptr), tMergeChange::kNone);
}

// A field the meta dictionary keeps out of comparisons (COMPARE 'F', or a category other than
// 'M' and 'U') is left by the property copy but copied when asked for by name.
TEST_F(MergeStepsTest, FieldOutsideTheComparisonOnlyCopiedByName) {
  tRef<tDescriptor> current = record_named(model->GetDomainsDescr(), "D_MONEY");
  tRef<tDescriptor> other_side = record_named(other->GetDomainsDescr(), "D_MONEY");
  ASSERT_TRUE(current && other_side);
  const std::string excluded = TextField(current.Get(), false, "");
  ASSERT_FALSE(excluded.empty()) << "the domain table has no excluded text field";
  ASSERT_TRUE(put_field_text(current.Get(), excluded.c_str(), "X"));
  ASSERT_TRUE(put_field_text(other_side.Get(), excluded.c_str(), "Y"));

  tRef<tModelCompareObject> object = compared_object("Domain", "D_MONEY", kCompareApplyToCompared);
  object->AddProperty(excluded.c_str(), "X", "Y");
  steps->CopyComparedProperties(object.Get(), current.Get(), other_side.Get());
  EXPECT_EQ(field_text(other_side.Get(), excluded.c_str()).Str(), std::string("Y")) << excluded;
  EXPECT_TRUE(log.lines.empty());

  steps->CopyProperty(object.Get(), excluded.c_str(), current.Get(), other_side.Get());
  EXPECT_EQ(field_text(other_side.Get(), excluded.c_str()).Str(), std::string("X")) << excluded;
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], ModifyLine("Domain", "D_MONEY", excluded.c_str(), "Branch"));

  // A property the object lacks, or has only ignored, changes nothing.
  log.lines.clear();
  object->AddProperty("LEN", "12", "14", kCompareIgnore);
  steps->CopyProperty(object.Get(), "LEN", current.Get(), other_side.Get());
  steps->CopyProperty(object.Get(), "NOTE", current.Get(), other_side.Get());
  EXPECT_EQ(field_text(other_side.Get(), "LEN").Str(), std::string("14"));
  EXPECT_TRUE(log.lines.empty());
}

// A rename is written unless another record of the target has the new name; the object's own
// present name is no conflict.
TEST_F(MergeStepsTest, RenameRefusesATakenName) {
  struct tCase {
    const char* currentName;  // the name on the current side (what action 1 writes)
    const char* expectName;   // the compared record's name afterwards
    bool refused;
  };
  const tCase cases[] = {
      {"D_CASH", "D_CASH", false},
      {"D_COUNT", "D_MONEY", true},
      {"D_MONEY", "D_MONEY", false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.currentName);
    tRef<tDescriptor> current = record_named(model->GetDomainsDescr(), "D_MONEY");
    tRef<tDescriptor> other_side = record_named(other->GetDomainsDescr(), "D_MONEY");
    if (!other_side) other_side = record_named(other->GetDomainsDescr(), "D_CASH");
    ASSERT_TRUE(current && other_side);
    ASSERT_TRUE(put_field_text(other_side.Get(), "D_NAME", "D_MONEY"));
    other_side->Flush();
    tRef<tModelCompareObject> object = compared_object("Domain", "D_MONEY", kCompareApplyToCompared);
    object->AddProperty("D_NAME", c.currentName, "D_MONEY");
    log.lines.clear();
    steps->RenameObject(object.Get(), current.Get(), other_side.Get(), model->GetDomainsDescr(),
                        other->GetDomainsDescr(), "D_NAME");
    EXPECT_EQ(field_text(other_side.Get(), "D_NAME").Str(), std::string(c.expectName));
    ASSERT_EQ(log.lines.size(), 1u);
    if (c.refused) {
      EXPECT_EQ(log.lines[0], std::string("red: Error: Cannot Rename Domain D_MONEY to '") + c.currentName +
                                  "' in Model: Branch ,the object already exists");
    } else {
      EXPECT_EQ(log.lines[0], ModifyLine("Domain", "D_MONEY", "D_NAME", "Branch"));
    }
    other_side->Flush();
  }
  // An ignored object is not renamed.
  tRef<tDescriptor> other_side = record_named(other->GetDomainsDescr(), "D_MONEY");
  ASSERT_TRUE(other_side);
  tRef<tModelCompareObject> object = compared_object("Domain", "D_MONEY", kCompareIgnore);
  object->AddProperty("D_NAME", "D_OTHER", "D_MONEY");
  log.lines.clear();
  steps->RenameObject(object.Get(), nullptr, other_side.Get(), model->GetDomainsDescr(),
                      other->GetDomainsDescr(), "D_NAME");
  EXPECT_EQ(field_text(other_side.Get(), "D_NAME").Str(), std::string("D_MONEY"));
  EXPECT_TRUE(log.lines.empty());
}

// References translated into the target model: 0 stays 0, a match by identifier comes before
// the match by name, a missing object is an error that keeps the old reference.
TEST_F(MergeStepsTest, ReferenceTranslatedIntoTheTarget) {
  tRef<tDescriptor> moneyThere = record_named(other->GetDomainsDescr(), "D_MONEY");
  tRef<tDescriptor> countThere = record_named(other->GetDomainsDescr(), "D_COUNT");
  ASSERT_TRUE(moneyThere && countThere);
  const int32_t money = field_long(moneyThere.Get(), "IDENTIFIER");
  const int32_t count = field_long(countThere.Get(), "IDENTIFIER");
  ASSERT_NE(money, count);

  struct tCase {
    const char* what;
    int32_t sourceRef;
    const char* referencedName;
    bool matchById;
    int32_t expect;  // -1: the target keeps its reference
    bool error;
  };
  const tCase cases[] = {
      {"zero", 0, "", false, 0, false},
      {"by name", money, "D_COUNT", false, count, false},
      {"by identifier first", money, "D_COUNT", true, money, false},
      {"identifier unknown, then name", 99998, "D_COUNT", true, count, false},
      {"missing", 99998, "D_NOWHERE", true, -1, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tRef<tDescriptor> source(model->GetFieldById(compare_test::kOrderTotal));
    tRef<tDescriptor> target(other->GetFieldById(compare_test::kOrderTotal));
    ASSERT_TRUE(source && target);
    ASSERT_TRUE(put_field_long(source.Get(), "I_DOMAIN", c.sourceRef));
    ASSERT_TRUE(put_field_long(target.Get(), "I_DOMAIN", 4242));
    tRef<tModelCompareObject> object = compared_object("Field", "TOTAL", kCompareApplyToCompared);
    log.lines.clear();
    steps->MapReference("I_DOMAIN", c.referencedName, target.Get(), other->GetDomainsDescr(), object.Get(),
                        source.Get(), "Branch", c.matchById);
    EXPECT_EQ(field_long(target.Get(), "I_DOMAIN"), c.expect < 0 ? 4242 : c.expect);
    ASSERT_EQ(log.lines.size(), 1u);
    if (c.error)
      EXPECT_EQ(log.lines[0], std::string("red: Error: Cannot Modify Field TOTAL::") +
                                  compare_attribute_title("Field", "I_DOMAIN").Str() +
                                  " in Model: Branch ,object D_NOWHERE not found");
    else
      EXPECT_EQ(log.lines[0], ModifyLine("Field", "TOTAL", "I_DOMAIN", "Branch"));
  }
}

// A new record's reference: found through the source's referenced record and its name, or by
// identifier; 0 and a reference the target cannot match leave the new record's value.
TEST_F(MergeStepsTest, NewRecordReferenceSilent) {
  tRef<tDescriptor> moneyHere = record_named(model->GetDomainsDescr(), "D_MONEY");
  tRef<tDescriptor> countThere = record_named(other->GetDomainsDescr(), "D_COUNT");
  tRef<tDescriptor> moneyThere = record_named(other->GetDomainsDescr(), "D_MONEY");
  ASSERT_TRUE(moneyHere && countThere && moneyThere);
  const int32_t money = field_long(moneyHere.Get(), "IDENTIFIER");
  const int32_t countId = field_long(countThere.Get(), "IDENTIFIER");
  // The compared model's D_MONEY is called D_COUNT2 there, so only the identifier still pairs.
  ASSERT_TRUE(put_field_text(moneyThere.Get(), "D_NAME", "D_COUNT2"));
  moneyThere->Flush();

  struct tCase {
    const char* what;
    int32_t sourceRef;
    bool matchById;
    const char* sourceName;  // D_MONEY's name in the source model for this case
    int32_t expect;
  };
  const tCase cases[] = {
      {"zero", 0, true, "D_MONEY", 4242},
      {"by identifier", money, true, "D_MONEY", money},
      {"by the source record's name", money, false, "D_COUNT ", countId},
      {"no partner", money, false, "D_ELSEWHERE", 4242},
      {"no source record", 99998, true, "D_MONEY", 4242},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(put_field_text(moneyHere.Get(), "D_NAME", c.sourceName));
    moneyHere->Flush();
    tRef<tDescriptor> source(model->GetFieldById(compare_test::kOrderTotal));
    tRef<tDescriptor> target(other->GetFieldById(compare_test::kOrderTotal));
    ASSERT_TRUE(source && target);
    ASSERT_TRUE(put_field_long(source.Get(), "I_DOMAIN", c.sourceRef));
    ASSERT_TRUE(put_field_long(target.Get(), "I_DOMAIN", 4242));
    log.lines.clear();
    steps->MapNewReference("I_DOMAIN", source.Get(), model->GetDomainsDescr(), target.Get(),
                           other->GetDomainsDescr(), c.matchById);
    EXPECT_EQ(field_long(target.Get(), "I_DOMAIN"), c.expect);
    EXPECT_TRUE(log.lines.empty());
  }
}

// The kind tables: each caption names its table and gives a record that resolves field names;
// a caption without a table gives nothing and leaves the name.
TEST_F(MergeStepsTest, KindRecordOfEachCaption) {
  struct tCase {
    const char* caption;
    const char* table;  // null: no record
    const char* field;  // a field the record resolves
  };
  const tCase cases[] = {
      {"Entity", "DDENT", "NAME"},
      {"Field", "DDFLD", "NAME"},
      {"Index", "DDIDX", "NAME"},
      {"AK", "DDAK ", "NAME"},
      {"Relationship", "DDREL", "NAME"},
      {"Rule", "DDCHK", "NAME"},
      {"Default", "DDCHK", "NAME"},
      {"Domain", "DDDOM", "D_NAME"},
      {"View", "DDVEW", "V_NAME"},
      {"Procedure", "DDPRC", "NAME"},
      {"Model Attributes", "DDGLB", "DBMS"},
      {"Sequence", nullptr, nullptr},
      {"PK", nullptr, nullptr},
      {"Table", nullptr, nullptr},
      {"entity", nullptr, nullptr},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.caption);
    tString table("unchanged");
    tRef<tDescriptor> record(compare_kind_record(compare.Get(), c.caption, table));
    if (c.table == nullptr) {
      EXPECT_FALSE(record);
      EXPECT_EQ(std::string(table.Str()), "unchanged");
      continue;
    }
    ASSERT_TRUE(record);
    EXPECT_EQ(std::string(table.Str()), c.table);
    EXPECT_GE(record->FindText(c.field), 0);
  }
  // The model attributes are the model's own settings record, left alive after the release.
  tString table;
  {
    tRef<tDescriptor> record(compare_kind_record(compare.Get(), "Model Attributes", table));
    EXPECT_EQ(record.Get(), static_cast<tDescriptor*>(model->GetGlobalsDescr()));
  }
  ASSERT_NE(model->GetGlobalsDescr(), nullptr);
  EXPECT_FALSE(tString(model->GetGlobalsDescr()->GetDbms()).IsEmpty());
}

// Identifier and name look-ups of the sets the merge translates references through: each
// record is found by its IDENTIFIER and by its name in any case.
TEST_F(MergeStepsTest, SetsFindTheirRecordsByIdAndName) {
  struct tCase {
    const char* set;
    tTableDescr* table;
    const char* nameField;
  };
  AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "CONN_A"}});
  AddObject(model->GetSequencesDescr(), {{"NAME", "SEQ_A"}});
  AddObject(model->GetDbcsDescr(), {{"NAME", "DBC_A"}});
  AddObject(model->GetRulesDescr(), {{"NAME", "R_POSITIVE"}});
  AddObject(model->GetDefaultsDescr(), {{"NAME", "DF_ZERO"}});
  AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS_A"}});
  AddObject(model->GetDataObjectsTypeDescr(), {{"NAME", "T_ADDRESS"}});
  const tCase cases[] = {
      {"connections", model->GetConnectionsDescr(), "CON_NAME"},
      {"sequences", model->GetSequencesDescr(), "NAME"},
      {"containers", model->GetDbcsDescr(), "NAME"},
      {"rules", model->GetRulesDescr(), "NAME"},
      {"defaults", model->GetDefaultsDescr(), "NAME"},
      {"table spaces", model->GetTableSpacesDescr(), "NAME"},
      {"user types", model->GetDataObjectsTypeDescr(), "NAME"},
      {"entities", model->GetEntitiesDescr(), "NAME"},
      {"domains", model->GetDomainsDescr(), "D_NAME"},
      {"procedures", model->GetProceduresDescr(), "NAME"},
      {"views", model->GetLogViewsDescr(), "V_NAME"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.set);
    auto* set = dynamic_cast<tDalvoTableDescr*>(c.table);
    ASSERT_NE(set, nullptr);
    int32_t seen = 0;
    for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) {
      tRef<tDescriptor> row(set->GetItem(record));
      ASSERT_TRUE(row);
      const int32_t id = field_long(row.Get(), "IDENTIFIER");
      std::string name = field_text(row.Get(), c.nameField).Str();
      if (name.empty()) continue;
      ++seen;
      SCOPED_TRACE(name);
      EXPECT_EQ(set->FindId(id), record);
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(set->FindName(name.c_str()), record);
    }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(set->FindId(99998), -1);
    EXPECT_EQ(set->FindName("NO_SUCH_OBJECT"), -1);
  }
}

// New entity titles: unique among the target's titles by a counter (the answer after the last
// counter is the counted-name rule's, tested with it).
TEST_F(MergeStepsTest, EntityTitleMadeUnique) {
  tEntitiesDescr* entities = other->GetEntitiesDescr();
  ASSERT_NE(entities, nullptr);
  EXPECT_EQ(std::string(steps->FitEntityName("FRESH", entities).Str()), "FRESH");
  EXPECT_EQ(std::string(steps->FitEntityName("CUSTOMER", entities).Str()), "CUSTOMER0");
  // Within one system a new object keeps its name.
  EXPECT_EQ(std::string(steps->FitName("D_MONEY", other->GetDomainsDescr(), "MYSQL 5").Str()), "D_MONEY");
}

class MergeStepsCrossTest : public tCrossSystemCompareFixture {
 protected:
  void SetUp() override {
    tCrossSystemCompareFixture::SetUp();
    if (HasFatalFailure()) return;
    MakeModels({}, {});
    if (HasFatalFailure()) return;
    compare = Build();
    steps = std::make_unique<tMergeSteps>(compare.Get(), &log);
  }
  void TearDown() override {
    steps.reset();
    compare.Reset(nullptr);
    tCrossSystemCompareFixture::TearDown();
  }
  tRef<tModelCompare> compare;
  tRecordingMergeLog log;
  std::unique_ptr<tMergeSteps> steps;
};

// Across systems a new name is cut to the target's field-name length and its forbidden
// characters become '_'; a rename looks up and writes the fitted name.
TEST_F(MergeStepsCrossTest, NamesFittedToTheTargetSystem) {
  ASSERT_FALSE(compare->SameDbms());
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  ASSERT_NE(dbmses, nullptr);
  const std::string rule = tString(dbmses->GetNameRule(compare_test::kFirebird)).Str();
  const int32_t length = dbmses->GetFieldNameLen(compare_test::kFirebird);
  ASSERT_GT(length, 8);
  std::string forbidden;
  for (char ch : rule)
    if (ch != ' ' && ch != '_') {
      forbidden = std::string(1, ch);
      break;
    }
  ASSERT_FALSE(forbidden.empty()) << "the target system forbids no character";

  const std::string asked = "D" + forbidden + "X" + std::string(static_cast<size_t>(length), 'Y');
  std::string expected = "D_X" + std::string(static_cast<size_t>(length), 'Y');
  expected.resize(static_cast<size_t>(length));
  EXPECT_EQ(
      std::string(steps->FitName(asked.c_str(), other->GetDomainsDescr(), compare_test::kFirebird).Str()),
      expected);

  tRef<tDescriptor> current = record_named(model->GetDomainsDescr(), "D_MONEY");
  tRef<tDescriptor> other_side = record_named(other->GetDomainsDescr(), "D_MONEY");
  ASSERT_TRUE(current && other_side);
  tRef<tModelCompareObject> object = compared_object("Domain", "D_MONEY", kCompareApplyToCompared);
  object->AddProperty("D_NAME", ("D" + forbidden + "COUNT").c_str(), "D_MONEY");
  // A new entity's title loses the characters Visual FoxPro forbids, whatever the target system.
  const std::string vfpRule = tString(dbmses->GetNameRule("VFP")).Str();
  std::string vfpForbidden;
  for (char ch : vfpRule)
    if (ch != ' ' && ch != '_' && vfpForbidden.empty()) vfpForbidden = std::string(1, ch);
  ASSERT_FALSE(vfpForbidden.empty()) << "Visual FoxPro forbids no character";
  EXPECT_EQ(
      std::string(
          steps->FitEntityName(("NEW" + vfpForbidden + "ONE").c_str(), other->GetEntitiesDescr()).Str()),
      "NEW_ONE");

  // D_COUNT is taken in the target: the error names the fitted name.
  steps->RenameObject(object.Get(), current.Get(), other_side.Get(), model->GetDomainsDescr(),
                      other->GetDomainsDescr(), "D_NAME");
  EXPECT_EQ(field_text(other_side.Get(), "D_NAME").Str(), std::string("D_MONEY"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(
      log.lines[0],
      "red: Error: Cannot Rename Domain D_MONEY to 'D_COUNT' in Model: Branch ,the object already exists");
}

}  // namespace

}  // namespace merge_lookup_test
