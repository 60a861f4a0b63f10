// The generic comparisons of the compare engine over two models made the program's way: the
// properties a pair of records yields (by the meta dictionary's marks and value types, across two
// database systems), references compared by the names they point to, one simple table paired by
// name or identifier with its one-sided objects, and data types that the two systems' mapping
// makes one.

#include "compare/compare_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_dump.h"
#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "model/meta_record_descr.h"
#include "tests/codegen/template_fixture.h"
#include "tests/compare/compare_fixture.h"

namespace compare_records_test {

namespace {

using template_test::tFieldRow;

constexpr const char* kMysql = "MYSQL 5";
constexpr const char* kFirebird = "FIREBIRD (DIALECT 3)";

// Base types of the installed tables.
constexpr int32_t kMysqlVarchar = 92201;
constexpr int32_t kFirebirdVarchar = 91601;

// The selection dialog answered with nothing chosen but the box "Check Objects not found in";
// the engine derives its options from it.
class tStoredChoiceHost : public tCompareSelectHost {
 public:
  explicit tStoredChoiceHost(bool checkNotFound) : checkNotFound_(checkNotFound) {}
  bool AskSelection(tModelCompare&, tDataModel*, tErd*, tCompareSelection& selection) override {
    selection.checkObjectsNotFound = checkNotFound_;
    return true;
  }

 private:
  bool checkNotFound_;
};

// The properties of a result object as "NAME current|compared" joined by "; "; "" for none.
std::string properties_of(const tRef<tModelCompareObject>& object) {
  std::string text;
  if (!object) return text;
  for (int32_t position = 1; position <= object->properties->Count(); ++position) {
    const tModelCompareProperty* property = object->properties->At(position);
    if (!text.empty()) text += "; ";
    text +=
        std::string(property->name.Str()) + " " + property->current.Str() + "|" + property->compared.Str();
  }
  return text;
}

// The two models of the systems the fixture names (both MYSQL 5 unless a case names others).
class CompareRecordsTest : public compare_test::tTwoModelFixture {
 protected:
  const char* Dbms() const override { return kMysql; }
  const char* ComparedDbms() const override { return kMysql; }

  tDataModel* ModelOf(bool compared) { return compared ? other.Get() : model.Get(); }

  // A row appended to the set as its browser appends one, then the user's values; the record.
  static int32_t AddObject(tTableDescr* set, const std::vector<std::pair<const char*, std::string>>& values) {
    const int32_t record = set->Append();
    EXPECT_GT(record, 0);
    if (record <= 0) return record;
    tRef<tDescriptor> row(set->GetItem(record));
    for (const auto& [name, value] : values)
      EXPECT_TRUE(row->PutField(value.c_str(), row->FindText(name))) << name << " = " << value;
    row->Flush();
    return record;
  }
  static int32_t IdOf(tTableDescr* set, int32_t record) {
    tRef<tDescriptor> row(set->GetItem(record));
    int32_t id = 0;
    row->GetFieldLong(id, row->FindText("IDENTIFIER"));
    return id;
  }
  // A default (kind "D") or rule (kind "C") of the model; its identifier.
  int32_t AddCheck(bool compared, bool rule, const std::string& name, const std::string& code = "") {
    tDataModel* target = ModelOf(compared);
    tTableDescr* set = rule ? target->GetRulesDescr() : target->GetDefaultsDescr();
    const int32_t record = AddObject(set, {{"NAME", name}, {"CODE", code}});
    return IdOf(set, record);
  }

  // One entity with one VARCHAR field in the model; the field's record descriptor.
  tRef<tDescriptor> AddEntityWithField(bool compared, int32_t entityId, const std::string& entity,
                                       const tFieldRow& field) {
    tRef<tDescriptor> row;
    const auto add = [&] {
      AddEntity(entityId, entity);
      const int32_t fieldRecord = AddField(entityId, 1, field);
      tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
      row.Reset(fields->GetItem(fieldRecord));
    };
    if (compared) {
      OnCompared(add);
    } else {
      add();
    }
    return row;
  }

  // ORDERS with its field NOTE (VARCHAR(*) 20 of the given base type) in both models; the
  // current and the compared field's records.
  std::pair<tRef<tDescriptor>, tRef<tDescriptor>> AddNoteInBoth(int32_t varcharType) {
    tFieldRow field{1301, "NOTE", "VARCHAR(*)", 20};
    field.baseType = varcharType;
    tRef<tDescriptor> current = AddEntityWithField(false, 101, "ORDERS", field);
    return {current, AddEntityWithField(true, 101, "ORDERS", field)};
  }

  tRef<tModelCompare> NewEngine(bool archive = false) {
    return tRef<tModelCompare>(new tModelCompare(model.Get(), other.Get(), nullptr, archive));
  }
  // An engine whose options come from a build through the selection dialog, as in the program.
  tRef<tModelCompare> BuiltEngine(bool archive, bool checkNotFound) {
    hosts.emplace_back(new tStoredChoiceHost(checkNotFound));
    tRef<tModelCompare> compare(
        new tModelCompare(model.Get(), other.Get(), nullptr, archive, hosts.back().get()));
    EXPECT_TRUE(compare->Build(true));
    return compare;
  }

  std::vector<std::unique_ptr<tStoredChoiceHost>> hosts;
};

// The current model on FIREBIRD (DIALECT 3), the compared one on MYSQL 5.
class CompareRecordsAcrossSystemsTest : public CompareRecordsTest {
 protected:
  const char* Dbms() const override { return kFirebird; }
  const char* ComparedDbms() const override { return kMysql; }
};

// Both models on FIREBIRD (DIALECT 3).
class CompareRecordsFirebirdTest : public CompareRecordsTest {
 protected:
  const char* Dbms() const override { return kFirebird; }
  const char* ComparedDbms() const override { return kFirebird; }
};

TEST(CompareRecordsValues, JudgedByTheMetaType) {
  struct tCase {
    char type;
    const char* current;
    const char* compared;
    bool differ;
  };
  const std::vector<tCase> cases = {
      // Memo texts read as SQL: layout and back-quotes do not count, quoted blanks do, case does.
      {'M', "CHECK (VALUE > 0)", "CHECK\r\n    (VALUE\t> 0)", false},
      {'M', "SELECT `A` FROM T", "SELECT A FROM T", false},
      {'M', "VALUE = 'a b'", "VALUE = 'ab'", true},
      {'M', "value > 0", "VALUE > 0", true},
      // Numbers by value: the leading number, 0 without one.
      {'N', "5", "5.00", false},
      {'N', " 5", "5 kg", false},
      {'N', "", "0", false},
      {'N', "abc", "0", false},
      {'N', "-2.5", "-2.50", false},
      {'N', "5", "6", true},
      {'N', "0.5", ".5", false},
      {'F', "1.25", "1.2500", false},
      {'F', "1.25", "1.26", true},
      // Anything else exactly, trimmed.
      {'C', "Orders", "ORDERS", true},
      {'C', "  Orders ", "Orders", false},
      // Logicals by their letter: one never set is false.
      {'L', "T", "F", true},
      {'L', "", "F", false},
      {'L', "T", "", true},
      {' ', "x", "x", false},
  };
  for (const tCase& test : cases) {
    EXPECT_EQ(compare_values_differ(test.type, test.current, test.compared), test.differ)
        << test.type << " '" << test.current << "' vs '" << test.compared << "'";
  }
}

// Rules of both models compared field by field: only the shipped and user attributes that the
// meta dictionary marks for comparison, each judged by its type.
TEST_F(CompareRecordsTest, RulePairsYieldTheirDifferingAttributes) {
  struct tCase {
    const char* what;
    std::vector<std::pair<const char*, std::string>> current;
    std::vector<std::pair<const char*, std::string>> compared;
    const char* expected;
  };
  const std::vector<tCase> cases = {
      {"equal",
       {{"NAME", "Positive"}, {"CODE", "VALUE > 0"}},
       {{"NAME", "Positive"}, {"CODE", "VALUE > 0"}},
       ""},
      {"code laid out otherwise",
       {{"NAME", "Positive"}, {"CODE", "VALUE > 0 AND\r\n  VALUE < 9"}},
       {{"NAME", "Positive"}, {"CODE", "VALUE>0 AND VALUE<9"}},
       ""},
      {"code changed",
       {{"NAME", "Positive"}, {"CODE", "VALUE > 0"}},
       {{"NAME", "Positive"}, {"CODE", "VALUE >= 0"}},
       "CODE VALUE > 0|VALUE >= 0"},
      {"name in other case, owner and title changed",
       {{"NAME", "Positive"}, {"OWNER", "SHOP"}, {"TITLE", "Above zero"}},
       {{"NAME", "POSITIVE"}, {"OWNER", "shop"}, {"TITLE", "Above 0"}},
       "NAME Positive|POSITIVE; TITLE Above zero|Above 0; OWNER SHOP|shop"},
      {"blanks around a value",
       {{"NAME", "Positive"}, {"PH_NAME", "POS  "}},
       {{"NAME", "Positive"}, {"PH_NAME", "POS"}},
       ""},
  };
  tRef<tModelCompare> compare = NewEngine();
  // The compared model numbers its rules apart: identifiers never count.
  AddCheck(true, true, "Spare");
  for (const tCase& test : cases) {
    tTableDescr* currentRules = model->GetRulesDescr();
    tTableDescr* comparedRules = other->GetRulesDescr();
    tRef<tDescriptor> current(currentRules->GetItem(AddObject(currentRules, test.current)));
    tRef<tDescriptor> compared(comparedRules->GetItem(AddObject(comparedRules, test.compared)));
    tRef<tModelCompareObject> holder;
    const bool differs = compare->CompareRecords(holder, current.Get(), compared.Get());
    EXPECT_EQ(properties_of(holder), test.expected) << test.what;
    EXPECT_EQ(differs, *test.expected != '\0') << test.what;
    // The first difference makes a plain object, Modified; without one the holder stays empty.
    EXPECT_EQ(static_cast<bool>(holder), differs) << test.what;
    if (holder) {
      EXPECT_EQ(holder->status, kCompareModified) << test.what;
      EXPECT_FALSE(holder->composite) << test.what;
    }
  }
}

// The meta dictionary's marks are read afresh by every build: an attribute taken out of the
// comparison in between is no longer compared by the rebuild.
TEST_F(CompareRecordsTest, RebuildReadsTheMetaDictionaryAfresh) {
  tTableDescr* currentRules = model->GetRulesDescr();
  tTableDescr* comparedRules = other->GetRulesDescr();
  tRef<tDescriptor> current(
      currentRules->GetItem(AddObject(currentRules, {{"NAME", "R"}, {"TITLE", "One"}})));
  tRef<tDescriptor> compared(
      comparedRules->GetItem(AddObject(comparedRules, {{"NAME", "R"}, {"TITLE", "Two"}})));
  tRef<tModelCompare> compare = BuiltEngine(false, true);
  tRef<tModelCompareObject> before;
  compare->CompareRecords(before, current.Get(), compared.Get());
  EXPECT_EQ(properties_of(before), "TITLE One|Two");

  tRef<tMetaTableDescr> rows(new tMetaTableDescr("DDCHK"));
  const int32_t titleRow = rows->FindName("TITLE");
  ASSERT_GT(titleRow, 0);
  tRef<tMetaRecordDescr> title(new tMetaRecordDescr(titleRow));
  ASSERT_TRUE(title->PutField("F", title->FindText("COMPARE")));
  title->Flush();
  ASSERT_TRUE(compare->Build(false));
  tRef<tModelCompareObject> after;
  EXPECT_FALSE(compare->CompareRecords(after, current.Get(), compared.Get()));
  EXPECT_EQ(properties_of(after), "");
}

// An object already in the holder (an entity being built) collects the properties; none is made.
TEST_F(CompareRecordsTest, HolderWithAnObjectKeepsIt) {
  tTableDescr* currentRules = model->GetRulesDescr();
  tTableDescr* comparedRules = other->GetRulesDescr();
  tRef<tDescriptor> current(
      currentRules->GetItem(AddObject(currentRules, {{"NAME", "R"}, {"TITLE", "One"}})));
  tRef<tDescriptor> compared(
      comparedRules->GetItem(AddObject(comparedRules, {{"NAME", "R"}, {"TITLE", "Two"}})));
  tRef<tModelCompare> compare = NewEngine();
  tRef<tModelCompareEntity> entity(new tModelCompareEntity);
  entity->status = kCompareBuilding;
  tRef<tModelCompareObject> holder(entity.Get());
  EXPECT_TRUE(compare->CompareRecords(holder, current.Get(), compared.Get()));
  EXPECT_EQ(holder.Get(), entity.Get());
  EXPECT_EQ(properties_of(holder), "TITLE One|Two");
  EXPECT_EQ(entity->status, kCompareModified);
}

// Field pairs of one system and of two: the support column of either system hides an attribute
// that system lacks, the owner entity's joined attributes are never compared, and neither are
// identifiers that number the two models' objects apart (base type, domain, default); the length
// is the field comparison's own (marked not to be compared here).
TEST_F(CompareRecordsAcrossSystemsTest, FieldAttributesAcrossSystems) {
  const int32_t currentDefault = AddCheck(false, false, "Zero", "0");
  AddCheck(true, false, "Spare", "1");
  const int32_t comparedDefault = AddCheck(true, false, "Zero", "0");
  ASSERT_NE(currentDefault, comparedDefault);
  tFieldRow currentField{1301, "NOTE", "VARCHAR(*)", 20};
  currentField.baseType = kFirebirdVarchar;
  tFieldRow comparedField{1402, "NOTE", "VARCHAR(*)", 30};
  comparedField.baseType = kMysqlVarchar;
  tRef<tDescriptor> current = AddEntityWithField(false, 101, "ORDERS", currentField);
  tRef<tDescriptor> compared = AddEntityWithField(true, 202, "ORDERS_2", comparedField);
  ASSERT_TRUE(current && compared);
  // A generator exists for FIREBIRD, not for MYSQL 5.
  ASSERT_TRUE(current->PutField("T", current->FindText("GENERATOR")));
  ASSERT_TRUE(compared->PutField("Remark", compared->FindText("TITLE")));
  ASSERT_TRUE(current->PutFieldLong(currentDefault, current->FindText("I_DEFAULT")));
  ASSERT_TRUE(compared->PutFieldLong(comparedDefault, compared->FindText("I_DEFAULT")));
  current->Flush();
  compared->Flush();

  tRef<tModelCompare> compare = NewEngine();
  tRef<tModelCompareObject> holder;
  EXPECT_TRUE(compare->CompareRecords(holder, current.Get(), compared.Get()));
  EXPECT_EQ(properties_of(holder), "TITLE NOTE|Remark");
}

TEST_F(CompareRecordsFirebirdTest, AttributeOfBothSystemsIsCompared) {
  const auto [current, compared] = AddNoteInBoth(kFirebirdVarchar);
  ASSERT_TRUE(current && compared);
  ASSERT_TRUE(current->PutField("T", current->FindText("GENERATOR")));
  current->Flush();
  tRef<tModelCompare> compare = NewEngine();
  tRef<tModelCompareObject> holder;
  EXPECT_TRUE(compare->CompareRecords(holder, current.Get(), compared.Get()));
  EXPECT_EQ(properties_of(holder), "GENERATOR T|");
}

// An index record carries its entity's attributes after its own ("->" labels): those belong to
// the entity and are never compared with the index, here the entity's other owner.
TEST_F(CompareRecordsTest, JoinedAttributesOfTheOwnerAreNotCompared) {
  AddNoteInBoth(kMysqlVarchar);
  tRef<tEntityDescr> comparedEntity(new_entity_by_id(other.Get(), 101));
  ASSERT_TRUE(comparedEntity && comparedEntity->PutField("SALES", comparedEntity->FindText("OWNER")));
  comparedEntity->Flush();
  const int32_t currentIndex = AddIndex(101, 1501, 1, "IX_NOTE", "R", false, {{1301, false}});
  int32_t comparedIndex = 0;
  OnCompared([&] { comparedIndex = AddIndex(101, 1501, 1, "IX_NOTE", "R", false, {{1301, false}}); });
  tRef<tIndexDescr> current(new_index_by_id(model.Get(), currentIndex));
  tRef<tIndexDescr> compared(new_index_by_id(other.Get(), comparedIndex));
  ASSERT_TRUE(current && compared);
  ASSERT_GT(compared->FindText(tString(compared->GetComponentLabel(1)).Concat("OWNER")), 0);
  tRef<tModelCompare> compare = NewEngine();
  tRef<tModelCompareObject> holder;
  EXPECT_FALSE(compare->CompareRecords(holder, current.Get(), compared.Get()));
  EXPECT_EQ(properties_of(holder), "");
}

// A field's default compared by the names of the defaults it points to in each model.
TEST_F(CompareRecordsTest, ReferencesCompareByTargetNames) {
  const auto [current, compared] = AddNoteInBoth(kMysqlVarchar);
  ASSERT_TRUE(current && compared);
  // The compared model numbers its defaults apart from the current one.
  AddCheck(true, false, "Spare");
  const int32_t currentZero = AddCheck(false, false, "Zero");
  const int32_t comparedZero = AddCheck(true, false, "Zero");
  const int32_t comparedUpperZero = AddCheck(true, false, "ZERO");
  const int32_t comparedOne = AddCheck(true, false, "One");
  // A default that went: its identifier points to nothing.
  const int32_t gone = AddCheck(false, false, "Gone");
  tChecksDescr* defaults = model->GetDefaultsDescr();
  ASSERT_TRUE(defaults->DeleteAt(defaults->FindName("Gone")));
  ASSERT_NE(currentZero, comparedZero);

  struct tCase {
    const char* what;
    int32_t current;
    int32_t compared;
    const char* expected;
  };
  const std::vector<tCase> cases = {
      {"same name, other identifiers", currentZero, comparedZero, ""},
      {"names differing in case", currentZero, comparedUpperZero, ""},
      {"other names", currentZero, comparedOne, "I_DEFAULT Zero|One"},
      {"none in the current model", 0, comparedZero, "I_DEFAULT |Zero"},
      {"none in the compared model", currentZero, 0, "I_DEFAULT Zero|"},
      {"none in either", 0, 0, ""},
      {"a target that went reads as none", gone, 0, ""},
  };
  tRef<tModelCompare> compare = NewEngine();
  for (const tCase& test : cases) {
    ASSERT_TRUE(current->PutFieldLong(test.current, current->FindText("I_DEFAULT")));
    ASSERT_TRUE(compared->PutFieldLong(test.compared, compared->FindText("I_DEFAULT")));
    tRef<tModelCompareObject> holder;
    const bool differs = compare->CompareReference(holder, "I_DEFAULT", current.Get(), compared.Get(),
                                                   model->GetDefaultsDescr(), other->GetDefaultsDescr());
    EXPECT_EQ(properties_of(holder), test.expected) << test.what;
    EXPECT_EQ(differs, *test.expected != '\0') << test.what;
    // The record comparison leaves the reference to the comparison by name.
    tRef<tModelCompareObject> records;
    compare->CompareRecords(records, current.Get(), compared.Get());
    EXPECT_EQ(properties_of(records), "") << test.what;
  }
}

// A view's connection compared by the connections' names, which they keep in CON_NAME.
TEST_F(CompareRecordsTest, ConnectionReferencesCompareByConnectionName) {
  const auto connection = [](tDataModel* target, const char* name) {
    tTableDescr* set = target->GetConnectionsDescr();
    return IdOf(set, AddObject(set, {{"CON_NAME", name}}));
  };
  const auto view = [](tDataModel* target, int32_t connectionId) {
    tTableDescr* set = target->GetLogViewsDescr();
    tRef<tDescriptor> row(set->GetItem(AddObject(set, {{"NAME", "V_ORDERS"}, {"REMOTE", "T"}})));
    EXPECT_TRUE(row->PutFieldLong(connectionId, row->FindText("I_CONNECT")));
    row->Flush();
    return row;
  };
  connection(other.Get(), "Spare");
  tRef<tDescriptor> current = view(model.Get(), connection(model.Get(), "Sales"));
  tRef<tDescriptor> sameName = view(other.Get(), connection(other.Get(), "SALES"));
  tRef<tDescriptor> otherName = view(other.Get(), connection(other.Get(), "Stock"));
  tRef<tModelCompare> compare = NewEngine();
  tRef<tModelCompareObject> holder;
  EXPECT_FALSE(compare->CompareReference(holder, "I_CONNECT", current.Get(), sameName.Get(),
                                         model->GetConnectionsDescr(), other->GetConnectionsDescr()));
  EXPECT_TRUE(compare->CompareReference(holder, "I_CONNECT", current.Get(), otherName.Get(),
                                        model->GetConnectionsDescr(), other->GetConnectionsDescr()));
  EXPECT_EQ(properties_of(holder), "I_CONNECT Sales|Stock");
}

// An archived copy keeps the identifiers: equal ones are taken as the same target unread, while
// two models of their own compare the names even then.
TEST_F(CompareRecordsTest, ArchiveTakesEqualReferencesUnread) {
  const auto [current, compared] = AddNoteInBoth(kMysqlVarchar);
  const int32_t currentRule = AddCheck(false, true, "Positive");
  const int32_t comparedRule = AddCheck(true, true, "Negative");
  ASSERT_EQ(currentRule, comparedRule);
  ASSERT_TRUE(current->PutFieldLong(currentRule, current->FindText("I_RULE")));
  ASSERT_TRUE(compared->PutFieldLong(comparedRule, compared->FindText("I_RULE")));
  for (const bool archive : {false, true}) {
    tRef<tModelCompare> compare = BuiltEngine(archive, false);
    ASSERT_EQ(compare->MatchById(), archive);
    tRef<tModelCompareObject> holder;
    compare->CompareReference(holder, "I_RULE", current.Get(), compared.Get(), model->GetRulesDescr(),
                              other->GetRulesDescr());
    EXPECT_EQ(properties_of(holder), archive ? "" : "I_RULE Positive|Negative") << archive;
  }
}

// Sequences of both models paired by name (and in archive mode first by identifier), with the
// objects of one side listed as the options say.
TEST_F(CompareRecordsTest, TablePairsAndListsOneSidedObjects) {
  const auto add = [this](bool compared, int32_t id, const char* name, const char* physical) {
    const auto work = [&] {
      NextIdentifier(ID_SEQ, id);
      AddObject(model->GetSequencesDescr(), {{"NAME", name}, {"PH_NAME", physical}});
    };
    if (compared) {
      OnCompared(work);
    } else {
      work();
    }
  };
  add(false, 3001, "Orders_Seq", "ORD");
  add(false, 3002, "Lines_Seq", "L1");
  add(false, 3003, "Gone_Seq", "G");
  add(false, 3005, "Only_Seq", "O");
  add(true, 3002, "Lines_Seq", "L2");
  add(true, 3003, "New_Seq", "G");
  add(true, 3011, "ORDERS_SEQ", "ORD");

  struct tCase {
    const char* what;
    bool archive;
    bool checkNotFound;
    const char* expected;
  };
  const std::vector<tCase> cases = {
      {"two models, compared-only listed", false, true,
       "Sequence \"Orders_Seq\": Modified, Modify Compared, ids 3001/3011\n"
       "  . NAME \"Orders_Seq\" | \"ORDERS_SEQ\", apply\n"
       "Sequence \"Lines_Seq\": Modified, Modify Compared, ids 3002/3002\n"
       "  . PH_NAME \"L1\" | \"L2\", apply\n"
       "Sequence \"Gone_Seq\": Added, Add to Compared, ids 3003/0\n"
       "Sequence \"Only_Seq\": Added, Add to Compared, ids 3005/0\n"
       "Sequence \"New_Seq\": Deleted, Ignore, ids 0/3003\n"},
      {"two models, compared-only not listed", false, false,
       "Sequence \"Orders_Seq\": Modified, Modify Compared, ids 3001/3011\n"
       "  . NAME \"Orders_Seq\" | \"ORDERS_SEQ\", apply\n"
       "Sequence \"Lines_Seq\": Modified, Modify Compared, ids 3002/3002\n"
       "  . PH_NAME \"L1\" | \"L2\", apply\n"
       "Sequence \"Gone_Seq\": Added, Add to Compared, ids 3003/0\n"
       "Sequence \"Only_Seq\": Added, Add to Compared, ids 3005/0\n"},
      {"archive: paired by identifier first, current-only not listed", true, false,
       "Sequence \"Orders_Seq\": Modified, Modify Current, ids 3001/3011\n"
       "  . NAME \"Orders_Seq\" | \"ORDERS_SEQ\", apply\n"
       "Sequence \"Lines_Seq\": Modified, Modify Current, ids 3002/3002\n"
       "  . PH_NAME \"L1\" | \"L2\", apply\n"
       "Sequence \"Gone_Seq\": Modified, Modify Current, ids 3003/3003\n"
       "  . NAME \"Gone_Seq\" | \"New_Seq\", apply\n"},
      {"archive, current-only listed", true, true,
       "Sequence \"Orders_Seq\": Modified, Modify Current, ids 3001/3011\n"
       "  . NAME \"Orders_Seq\" | \"ORDERS_SEQ\", apply\n"
       "Sequence \"Lines_Seq\": Modified, Modify Current, ids 3002/3002\n"
       "  . PH_NAME \"L1\" | \"L2\", apply\n"
       "Sequence \"Gone_Seq\": Modified, Modify Current, ids 3003/3003\n"
       "  . NAME \"Gone_Seq\" | \"New_Seq\", apply\n"
       "Sequence \"Only_Seq\": Added, Ignore, ids 3005/0\n"},
  };
  const tString caption = compare_kind_caption(tCompareKind::Sequence);
  for (const tCase& test : cases) {
    tRef<tModelCompare> compare = BuiltEngine(test.archive, test.checkNotFound);
    tRef<pModelCompareObject_tCollect> results(new pModelCompareObject_tCollect);
    const double before = compare->ProgressCount();
    compare->CompareTable(model->GetSequencesDescr(), other->GetSequencesDescr(), "NAME", caption,
                          results.Get());
    EXPECT_EQ(std::string(compare_dump(results.Get()).Str()), test.expected) << test.what;
    // One progress step per object of the current model.
    EXPECT_EQ(compare->ProgressCount() - before, 4) << test.what;
  }
}

// Two equal storages give nothing; one that only the compared model has is listed by default
// (the engine's own options before any build); with no compared table every current one is Added.
TEST_F(CompareRecordsTest, TableWithEqualObjectsListsNothing) {
  AddObject(model->GetStoragesDescr(), {{"NAME", "Main"}, {"PH_NAME", "MAIN"}});
  OnCompared([this] {
    AddObject(model->GetStoragesDescr(), {{"NAME", "Spare"}});
    AddObject(model->GetStoragesDescr(), {{"NAME", "Main"}, {"PH_NAME", "MAIN"}});
  });
  tRef<tModelCompare> compare = NewEngine();
  tCompareDumpOptions presence;
  presence.identifierPresence = true;
  tRef<pModelCompareObject_tCollect> results(new pModelCompareObject_tCollect);
  compare->CompareTable(model->GetStoragesDescr(), other->GetStoragesDescr(), "NAME", "Storage",
                        results.Get());
  EXPECT_EQ(std::string(compare_dump(results.Get(), presence).Str()),
            "Storage \"Spare\": Deleted, Ignore, ids 0/+\n");

  results.Reset(new pModelCompareObject_tCollect);
  compare->CompareTable(model->GetStoragesDescr(), nullptr, "NAME", "Storage", results.Get());
  EXPECT_EQ(std::string(compare_dump(results.Get(), presence).Str()),
            "Storage \"Main\": Added, Add to Compared, ids +/0\n");
}

// Types of two systems that the mapping makes one compare equal; others keep their names.
TEST_F(CompareRecordsTest, TypesMatchThroughTheMapping) {
  struct tCase {
    const char* currentDbms;
    const char* currentType;
    const char* currentGen;
    const char* comparedDbms;
    const char* comparedType;
    const char* comparedGen;
    const char* expectedCurrent;
    const char* expectedCompared;
  };
  const std::vector<tCase> cases = {
      // The compared type mapped into the current system is the current type.
      {kMysql, "INT", "INTEGER", kFirebird, "INTEGER", "INTEGER", "INT", "INT"},
      {kMysql, "DECIMAL(,)", "NUMERIC", kFirebird, "NUMERIC(,)", "NUMERIC", "DECIMAL(,)", "DECIMAL(,)"},
      {kMysql, "LONGTEXT", "LONGTEXT", kFirebird, "BLOB SUB_TYPE 1", "LONGTEXT", "LONGTEXT", "LONGTEXT"},
      {kFirebird, "TIMESTAMP", "DATETIME", kMysql, "DATETIME", "DATETIME", "TIMESTAMP", "TIMESTAMP"},
      {kMysql, "int", "INTEGER", kFirebird, "integer", "INTEGER", "int", "INT"},
      // Only the current type mapped into the compared system is the compared type.
      {kMysql, "TIMESTAMP", "DATETIME", kFirebird, "TIMESTAMP", "DATETIME", "TIMESTAMP", "TIMESTAMP"},
      // Different types stay different.
      {kMysql, "VARCHAR(*)", "VARCHAR", kFirebird, "CHAR(*)", "CHAR", "VARCHAR(*)", "CHAR(*)"},
      {kMysql, "BIGINT", "BIGINT", kFirebird, "INTEGER", "INTEGER", "BIGINT", "INTEGER"},
      // A type that maps to nothing changes nothing, not even against an empty name.
      {kMysql, "", "", kFirebird, "SOMETYPE", "", "", "SOMETYPE"},
      {kMysql, "SOMETYPE", "", kFirebird, "", "", "SOMETYPE", ""},
  };
  for (const tCase& test : cases) {
    tString currentType(test.currentType);
    tString comparedType(test.comparedType);
    compare_match_types(model.Get(), test.currentDbms, currentType, test.currentGen, test.comparedDbms,
                        comparedType, test.comparedGen);
    EXPECT_EQ(std::string(currentType.Str()), test.expectedCurrent)
        << test.currentType << " / " << test.comparedType;
    EXPECT_EQ(std::string(comparedType.Str()), test.expectedCompared)
        << test.currentType << " / " << test.comparedType;
  }
}

}  // namespace

}  // namespace compare_records_test
