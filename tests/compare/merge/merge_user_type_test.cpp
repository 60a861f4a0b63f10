// The merge of user-defined types and their elements between two ORACLE models made the program's
// way: whole merges one way and the other that leave no difference, the element actions under
// the user's Ignore, the refusals that leave a type or element as it was, and the positions and
// index members the merge keeps in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_object.h"
#include "compare/merge/merge_driver.h"
#include "compare/merge/merge_lookup.h"
#include "compare/merge/merge_user_types.h"
#include "compare/model_compare.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "tests/compare/merge/merge_scenario_fixture.h"

namespace merge_user_type_test {

namespace {

// ORACLE base types of the program-wide table.
constexpr int32_t kVarchar2 = 90101;  // length chosen
constexpr int32_t kChar = 90102;      // length chosen
constexpr int32_t kInteger = 90107;   // length fixed at 38
constexpr int32_t kClob = 90112;      // not indexable

constexpr int32_t kPerson = 700;  // an entity with object-typed fields

using tValues = std::vector<std::pair<const char*, std::string>>;

// One side's types.
//   ADDRESS_T  object type: STREET VARCHAR2(40), CITY VARCHAR2(cityLength), ZIP CHAR(5) (zip),
//              COUNTRY VARCHAR2(2) (country, placed before CITY)
//   PERSON_T   object type (person): NAME VARCHAR2(40), HOME of ADDRESS_T, GREET a member procedure
//   PHONES_T   varray of VARCHAR2(20), phonesSize elements
//   PLACES_T   nested table of ADDRESS_T (places)
//   OLD_T      object type with one attribute X INTEGER (old), placed last
// firstType and firstElement, when not 0, start the side's identifiers there, so that the two
// models number the same objects apart.
struct tTypeSide {
  int32_t firstType = 0;
  int32_t firstElement = 0;
  int32_t cityLength = 30;
  bool zip = true;
  bool country = false;
  bool person = true;
  int32_t phonesSize = 5;
  bool places = true;
  bool old = false;
};

class tUserTypeMergeTest : public merge_scenario::tMergeScenarioTest {
 protected:
  const char* Dbms() const override { return "ORACLE"; }

 public:
  // The model the helpers work on (the compared one inside OnCompared).
  tDataModel* Model() { return model.Get(); }

  // A type as the types' dialog stores one: a new row (identifier, next number), then its values.
  int32_t AddType(const std::string& name, const char* category, tValues values = {}) {
    values.insert(values.begin(), {{"NAME", name}, {"OBJ_TYPE", category}});
    return AddObject(model->GetDataObjectsTypeDescr(), values);
  }
  int32_t AddCollection(const std::string& name, const char* category, int32_t elementType, bool ofObject,
                        int32_t length, int32_t size) {
    return AddType(name, category,
                   {{"I_TYPE", std::to_string(elementType)},
                    {"IS_OBJECT", ofObject ? "T" : "F"},
                    {"LEN", std::to_string(length)},
                    {"ARRAY_SIZE", std::to_string(size)}});
  }
  int32_t AddElement(int32_t type, tValues values) {
    tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(type));
    EXPECT_TRUE(elements);
    return elements ? AddObject(elements.Get(), values) : 0;
  }
  int32_t AddAttribute(int32_t type, const std::string& name, int32_t baseType, int32_t length) {
    return AddElement(type, {{"NAME", name},
                             {"ELEM_TYPE", "A"},
                             {"IS_OBJECT", "F"},
                             {"I_TYPE", std::to_string(baseType)},
                             {"LEN", std::to_string(length)}});
  }
  int32_t AddObjectAttribute(int32_t type, const std::string& name, int32_t objectType) {
    return AddElement(
        type,
        {{"NAME", name}, {"ELEM_TYPE", "A"}, {"IS_OBJECT", "T"}, {"I_TYPE", std::to_string(objectType)}});
  }
  int32_t AddMethod(int32_t type, const std::string& name, bool member) {
    return AddElement(type, {{"NAME", name},
                             {"ELEM_TYPE", "P"},
                             {"MEMBER", member ? "T" : "F"},
                             {"SPEC", "MEMBER PROCEDURE " + name}});
  }

  // The side's types made in the model the helpers work on.
  void MakeTypes(const tTypeSide& side) {
    if (side.firstType != 0) NextIdentifier(ID_DOTYP, side.firstType);
    if (side.firstElement != 0) NextIdentifier(ID_DOTYL, side.firstElement);
    const int32_t address = AddType("ADDRESS_T", "O");
    AddAttribute(address, "STREET", kVarchar2, 40);
    if (side.country) AddAttribute(address, "COUNTRY", kVarchar2, 2);
    AddAttribute(address, "CITY", kVarchar2, side.cityLength);
    if (side.zip) AddAttribute(address, "ZIP", kChar, 5);
    if (side.person) {
      const int32_t person = AddType("PERSON_T", "O");
      AddAttribute(person, "NAME", kVarchar2, 40);
      AddObjectAttribute(person, "HOME", address);
      AddMethod(person, "GREET", true);
    }
    AddCollection("PHONES_T", "A", kVarchar2, false, 20, side.phonesSize);
    if (side.places) AddCollection("PLACES_T", "T", address, true, 0, 0);
    if (side.old) {
      const int32_t old = AddType("OLD_T", "O");
      AddAttribute(old, "X", kInteger, 38);
    }
  }

  // A comparison of the user types only, as the selection dialog gives it with "User Types".
  tRef<tModelCompare> BuildTypes() {
    tRef<tModelCompare> compare(new tModelCompare(model.Get(), other.Get(), nullptr, false, nullptr));
    tCompareSelection selection;
    selection.checkObjectsNotFound = true;
    selection.rulesOrUserTypes = true;
    selection.domains = false;
    selection.views = false;
    selection.procedures = false;
    compare->TakeSelection(selection);
    EXPECT_TRUE(compare->Build(false));
    return compare;
  }
  std::string RemainingTypes() { return Dump(*BuildTypes()); }

  // The merge as the driver runs it, with the user-type merge as its only kind (the whole
  // merge would also act on the entities these comparisons list).
  tMergeOutcome MergeTypes(tModelCompare& compare) {
    window.lines.clear();
    window.questions.clear();
    window.polls = 0;
    tMergeDriver driver(&compare, &window, tMergeRoutines());
    tMergeSteps steps(&compare, driver.Log());
    tUserTypeMerge types(&compare, &steps, driver.Log());
    tMergeRoutines routines;
    types.Install(routines);
    driver.SetRoutines(std::move(routines));
    return driver.Run();
  }

  // The model's types by NUMBER: "NUMBER:NAME" in NUMBER order.
  static std::vector<std::string> TypeOrder(tDataModel* of) {
    std::vector<std::string> order;
    tRef<tDataObjectsTypeDescr> types(new tDataObjectsTypeDescr(of, true));
    for (int32_t record = types->First(); record > 0; record = types->Skip(record, 1)) {
      tRef<tDescriptor> type(types->GetItem(record));
      order.push_back(std::to_string(object_long(type.Get(), "NUMBER")) + ":" +
                      object_text(type.Get(), "NAME").Str());
    }
    return order;
  }
  static int32_t TypeId(tDataModel* of, const std::string& name) {
    tDataObjectsTypeDescr* types = of->GetDataObjectsTypeDescr();
    const int32_t record = types->FindName(name.c_str());
    if (record <= 0) return 0;
    tRef<tDescriptor> type(types->GetItem(record));
    return object_long(type.Get(), "IDENTIFIER");
  }
  static std::string TypeText(tDataModel* of, const std::string& name, const char* column) {
    tRef<tDescriptor> type(of->GetDataObjectTypeById(TypeId(of, name)));
    return type ? std::string(object_text(type.Get(), column).Str()) : "<none>";
  }
  // The type's elements in NUMBER order: "NUMBER:NAME".
  static std::vector<std::string> ElementOrder(tDataModel* of, const std::string& type) {
    std::vector<std::string> order;
    tRef<tDataObjectsTypeElDescr> elements(of->NewObjectTypeElsDescr(TypeId(of, type)));
    for (int32_t record = elements->First(); record > 0; record = elements->NextElement(record)) {
      tRef<tDescriptor> element(elements->GetItem(record));
      order.push_back(std::to_string(object_long(element.Get(), "NUMBER")) + ":" +
                      object_text(element.Get(), "NAME").Str());
    }
    return order;
  }
  static std::string ElementText(tDataModel* of, const std::string& type, const std::string& name,
                                 const char* column) {
    tRef<tDataObjectsTypeElDescr> elements(of->NewObjectTypeElsDescr(TypeId(of, type)));
    const int32_t record = elements->FindName(name.c_str());
    if (record <= 0) return "<none>";
    tRef<tDescriptor> element(elements->GetItem(record));
    return object_text(element.Get(), column).Str();
  }

  // What holds the types together, beyond the integrity check: every element belongs to a type
  // of its model, every object-typed element or collection names a type of its model, and NUMBER
  // runs 1, 2, 3 ... over the types and within each type.
  static std::vector<std::string> TypeStructureFaults(tDataModel* of) {
    std::vector<std::string> faults;
    std::vector<int32_t> typeIds;
    int32_t expected = 1;
    tRef<tDataObjectsTypeDescr> types(new tDataObjectsTypeDescr(of, true));
    for (int32_t record = types->First(); record > 0; record = types->Skip(record, 1), ++expected) {
      tRef<tDescriptor> type(types->GetItem(record));
      const std::string name = object_text(type.Get(), "NAME").Str();
      typeIds.push_back(object_long(type.Get(), "IDENTIFIER"));
      if (object_long(type.Get(), "NUMBER") != expected)
        faults.push_back(name + " is not number " + std::to_string(expected));
    }
    const auto known = [&](int32_t id) {
      return std::find(typeIds.begin(), typeIds.end(), id) != typeIds.end();
    };
    for (int32_t record = types->First(); record > 0; record = types->Skip(record, 1)) {
      tRef<tDescriptor> type(types->GetItem(record));
      const std::string name = object_text(type.Get(), "NAME").Str();
      if (object_flag(type.Get(), "IS_OBJECT") && !known(object_long(type.Get(), "I_TYPE")))
        faults.push_back(name + " is of a type its model lacks");
      tRef<tDataObjectsTypeElDescr> elements(
          of->NewObjectTypeElsDescr(object_long(type.Get(), "IDENTIFIER")));
      int32_t place = 1;
      for (int32_t el = elements->First(); el > 0; el = elements->NextElement(el), ++place) {
        tRef<tDescriptor> element(elements->GetItem(el));
        const std::string elementName = name + "." + object_text(element.Get(), "NAME").Str();
        if (object_long(element.Get(), "NUMBER") != place)
          faults.push_back(elementName + " is not number " + std::to_string(place));
        if (object_flag(element.Get(), "IS_OBJECT") && !known(object_long(element.Get(), "I_TYPE")))
          faults.push_back(elementName + " is of a type its model lacks");
      }
    }
    tRef<tDataObjectsTypeElDescr> all(of->NewObjectTypeElsDescr(0));
    for (int32_t el = all->First(); el > 0; el = all->Skip(el, 1)) {
      tRef<tDescriptor> element(all->GetItem(el));
      if (!known(object_long(element.Get(), "I_OBJECT")))
        faults.push_back(std::string(object_text(element.Get(), "NAME").Str()) + " belongs to no type");
    }
    return faults;
  }
  void ExpectTypesSound() {
    ExpectIntegrityClean();
    EXPECT_EQ(TypeStructureFaults(model.Get()), std::vector<std::string>{}) << "in the current model";
    EXPECT_EQ(TypeStructureFaults(other.Get()), std::vector<std::string>{}) << "in the compared model";
  }

  // A field of the entity typed with the data object type, as the fields browser makes one; a
  // key field with the key attribute paths.
  int32_t AddObjectField(int32_t entity, const std::string& name, int32_t type, const std::string& keyPaths) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entity));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    put_field_text(field.Get(), "NAME", name.c_str());
    put_field_text(field.Get(), "IS_OBJECT", "T");
    field->ResetToUdt();
    put_field_long(field.Get(), "I_DOMAIN", type);
    field->Flush();
    if (!keyPaths.empty()) {
      put_field_text(field.Get(), "P_KEY", "T");
      put_field_text(field.Get(), "PK_O_ATTR", keyPaths.c_str());
      field->Flush();
    }
    return field->GetId();
  }
  // An index of the entity with one member on the field's attribute path; its identifier.
  int32_t AddAttributeIndex(int32_t entity, const std::string& name, int32_t field, const std::string& path) {
    tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entity));
    const int32_t record = indexes->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tIndexDescr> index(new tIndexDescr(model.Get(), record));
    put_field_long(index->GetComponent(0), "I_ENTITY", entity);
    put_field_text(index->GetComponent(0), "NAME", name.c_str());
    tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
    const int32_t memberRecord = members->AddMember(field);
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model.Get(), memberRecord));
    EXPECT_TRUE(member->WriteText("OBJ_ATTR", path.c_str()));
    member->Flush();
    index->RebuildMembers();
    index->Flush();
    return index->GetId();
  }
  // The number of members the index has.
  int32_t MemberCount(tDataModel* of, int32_t indexId) {
    tRef<tDescriptor> record(of->GetIndexById(indexId));
    auto* index = dynamic_cast<tIndexDescr*>(record.Get());
    if (index == nullptr) return -1;
    tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
    int32_t count = 0;
    for (int32_t member = members->First(); member > 0; member = members->Skip(member, 1)) ++count;
    return count;
  }
  static int32_t ElementId(tDataModel* of, const std::string& type, const std::string& name) {
    return std::atoi(ElementText(of, type, name, "IDENTIFIER").c_str());
  }
};

// ---- Whole merges.

struct tWay {
  const char* what;
  int32_t action;
};
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.what;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

const tWay kWays[] = {{"into_current", kCompareApplyToCurrent}, {"into_compared", kCompareApplyToCompared}};

class UserTypeMergeBothWays : public tUserTypeMergeTest, public ::testing::WithParamInterface<tWay> {};

// Types apart in every way a type can be: only on one side (an object type with a nested
// object-typed attribute and a method, a nested table of an object type, a plain object type),
// a varray's size, elements only on one side and a changed length. Merged one way or the other
// with every action the same, as the compare dialog's Update runs the whole merge, the models
// then compare equal in their types, and the types refer to the target's own identifiers.
TEST_P(UserTypeMergeBothWays, LeavesNoTypeDifference) {
  const bool intoCurrent = GetParam().action == kCompareApplyToCurrent;
  MakeTypes({});
  OnCompared([&] {
    MakeTypes({.firstType = 2430,
               .firstElement = 2550,
               .cityLength = 40,
               .zip = false,
               .country = true,
               .person = false,
               .phonesSize = 10,
               .places = false,
               .old = true});
  });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(TypeId(model.Get(), "ADDRESS_T"), TypeId(other.Get(), "ADDRESS_T"));
  tRef<tModelCompare> compare = BuildTypes();
  SetEveryAction(*compare, GetParam().action);
  EXPECT_EQ(Merge(*compare), tMergeOutcome::kCompleted);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{}) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(RemainingTypes(), "");

  tDataModel* target = intoCurrent ? model.Get() : other.Get();
  const std::string address = std::to_string(TypeId(target, "ADDRESS_T"));
  if (intoCurrent) {
    // OLD_T goes in at its number 3, the deletions then close the gaps.
    EXPECT_EQ(TypeOrder(target), (std::vector<std::string>{"1:ADDRESS_T", "2:OLD_T", "3:PHONES_T"}));
    EXPECT_EQ(ElementOrder(target, "OLD_T"), std::vector<std::string>{"1:X"});
    EXPECT_EQ(ElementOrder(target, "ADDRESS_T"),
              (std::vector<std::string>{"1:STREET", "2:COUNTRY", "3:CITY"}));
  } else {
    EXPECT_EQ(TypeOrder(target),
              (std::vector<std::string>{"1:ADDRESS_T", "2:PERSON_T", "3:PHONES_T", "4:PLACES_T"}));
    EXPECT_EQ(ElementOrder(target, "PERSON_T"), (std::vector<std::string>{"1:NAME", "2:HOME", "3:GREET"}));
    EXPECT_EQ(ElementText(target, "PERSON_T", "HOME", "I_TYPE"), address);
    EXPECT_EQ(ElementText(target, "PERSON_T", "HOME", "IS_OBJECT"), "T");
    EXPECT_EQ(ElementText(target, "PERSON_T", "GREET", "MEMBER"), "T");
    EXPECT_EQ(TypeText(target, "PLACES_T", "I_TYPE"), address);
    EXPECT_EQ(TypeText(target, "PLACES_T", "OBJ_TYPE"), "T");
    // ZIP goes in at its number 3, before CITY, while COUNTRY is still there; COUNTRY's deletion
    // comes later and closes the gap.
    EXPECT_EQ(ElementOrder(target, "ADDRESS_T"), (std::vector<std::string>{"1:STREET", "2:ZIP", "3:CITY"}));
  }
  const std::string to = intoCurrent ? "Shop" : "Branch";
  for (const std::string& line :
       std::vector<std::string>{"Modify User Type PHONES_T::Array Size in Model: " + to + " ...",
                                "Modify Element CITY::Length in Model: " + to + " ...",
                                (intoCurrent ? "Adding User Type OLD_T to Model: Shop ..."
                                             : "Adding User Type PERSON_T to Model: Branch ..."),
                                (intoCurrent ? "Removing User Type PERSON_T from Model: Shop ..."
                                             : "Removing User Type OLD_T from Model: Branch ..."),
                                (intoCurrent ? "Adding Element COUNTRY to Model: Shop ..."
                                             : "Adding Element ZIP to Model: Branch ..."),
                                (intoCurrent ? "Removing Element ZIP from Model: Shop ..."
                                             : "Removing Element COUNTRY from Model: Branch ...")})
    EXPECT_TRUE(window.Has(line)) << line << "\n" << ::testing::PrintToString(window.lines);
  ExpectTypesSound();
}
INSTANTIATE_TEST_SUITE_P(Ways, UserTypeMergeBothWays, ::testing::ValuesIn(kWays), case_name<tWay>);

// ---- The elements of a changed type under the user's Ignore.

struct tIgnoreCase {
  const char* what;
  int32_t typeAction;
  std::vector<std::string> ignored;  // elements of ADDRESS_T the user set to Ignore
  bool zipInTarget;
  bool countryInTarget;
  const char* cityLength;  // in the target
};

class UserTypeElementIgnore : public tUserTypeMergeTest, public ::testing::WithParamInterface<tIgnoreCase> {};

// ADDRESS_T differs in three elements: ZIP only in the current model, COUNTRY only in the
// compared one, CITY longer there. An addition or deletion the user ignored stays undone; a
// changed element follows its type's direction, ignored or not.
TEST_P(UserTypeElementIgnore, IgnoredAdditionsAndDeletionsStay) {
  const tIgnoreCase& c = GetParam();
  MakeTypes({});
  OnCompared([&] { MakeTypes({.cityLength = 40, .zip = false, .country = true}); });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = BuildTypes();
  tModelCompareObject* type = SetAction(*compare, "User Type", "ADDRESS_T", c.typeAction);
  ASSERT_NE(type, nullptr);
  for (const char* element : {"ZIP", "COUNTRY", "CITY"}) {
    const bool ignored = std::find(c.ignored.begin(), c.ignored.end(), element) != c.ignored.end();
    SetAction(*compare, "Element", element, ignored ? kCompareIgnore : c.typeAction, "ADDRESS_T");
  }
  EXPECT_EQ(MergeTypes(*compare), tMergeOutcome::kCompleted);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  tDataModel* target = c.typeAction == kCompareApplyToCurrent ? model.Get() : other.Get();
  EXPECT_EQ(ElementText(target, "ADDRESS_T", "ZIP", "NAME") != "<none>", c.zipInTarget);
  EXPECT_EQ(ElementText(target, "ADDRESS_T", "COUNTRY", "NAME") != "<none>", c.countryInTarget);
  EXPECT_EQ(ElementText(target, "ADDRESS_T", "CITY", "LEN"), c.cityLength);
  ExpectTypesSound();
}

const tIgnoreCase kIgnoreCases[] = {
    {"to_compared_nothing_ignored", kCompareApplyToCompared, {}, true, false, "30"},
    {"to_compared_addition_and_deletion_ignored",
     kCompareApplyToCompared,
     {"ZIP", "COUNTRY"},
     false,
     true,
     "30"},
    {"to_compared_changed_element_ignored", kCompareApplyToCompared, {"CITY"}, true, false, "30"},
    {"to_current_nothing_ignored", kCompareApplyToCurrent, {}, false, true, "40"},
    {"to_current_all_ignored", kCompareApplyToCurrent, {"ZIP", "COUNTRY", "CITY"}, true, false, "40"},
};
INSTANTIATE_TEST_SUITE_P(Cases, UserTypeElementIgnore, ::testing::ValuesIn(kIgnoreCases),
                         case_name<tIgnoreCase>);

// ---- Types an addition or a retype needs, merged into the compared model.

// A value the check expects; "<id:NAME>" stands for the IDENTIFIER of the compared model's type.
struct tValueCheck {
  const char* type;
  const char* element;  // "" for a column of the type itself
  const char* column;
  const char* value;  // "<none>" for a type or element that is not there
};

struct tNeedCase {
  const char* what;
  std::function<void(tUserTypeMergeTest&)> current;
  std::function<void(tUserTypeMergeTest&)> compared;
  std::vector<std::string> ignored;  // top-level types the user set to Ignore
  std::vector<std::string> redLines;
  std::vector<tValueCheck> checks;
};

class UserTypeNeeds : public tUserTypeMergeTest, public ::testing::WithParamInterface<tNeedCase> {};

// Everything merged into the compared model, whose identifiers start elsewhere: a type or element
// of an object type finds that type by name in the target, or is refused with a red line and
// leaves the target as it was.
TEST_P(UserTypeNeeds, AreFoundInTheTargetOrRefused) {
  const tNeedCase& c = GetParam();
  c.current(*this);
  OnCompared([&] {
    NextIdentifier(ID_DOTYP, 2430);
    NextIdentifier(ID_DOTYL, 2550);
    c.compared(*this);
  });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = BuildTypes();
  SetEveryAction(*compare, kCompareApplyToCompared);
  for (const std::string& name : c.ignored) SetAction(*compare, "User Type", name, kCompareIgnore);
  MergeTypes(*compare);
  EXPECT_EQ(window.RedLines(), c.redLines) << ::testing::PrintToString(window.lines);
  for (const tValueCheck& check : c.checks) {
    std::string expected = check.value;
    if (expected.rfind("<id:", 0) == 0)
      expected = std::to_string(TypeId(other.Get(), expected.substr(4, expected.size() - 5)));
    const std::string got = std::string(check.element).empty()
                                ? TypeText(other.Get(), check.type, check.column)
                                : ElementText(other.Get(), check.type, check.element, check.column);
    EXPECT_EQ(got, expected) << check.type << "." << check.element << " " << check.column;
  }
  EXPECT_EQ(TypeStructureFaults(other.Get()), std::vector<std::string>{});
}

// GEO_T, an object type placed first, and ADDRESS_T with CITY VARCHAR2(30).
void geo_and_address(tUserTypeMergeTest& test, bool withGeo, bool locationOfGeo) {
  tUserTypeMergeTest& t = test;
  const int32_t geo = withGeo ? t.AddType("GEO_T", "O") : 0;
  if (withGeo) t.AddAttribute(geo, "LAT", kVarchar2, 12);
  const int32_t address = t.AddType("ADDRESS_T", "O");
  t.AddAttribute(address, "CITY", kVarchar2, 30);
  if (locationOfGeo) t.AddObjectAttribute(address, "LOCATION", geo);
}

const tNeedCase kNeedCases[] = {
    {"nested_table_of_a_type_the_target_lacks",
     [](tUserTypeMergeTest& t) {
       geo_and_address(t, true, false);
       t.AddCollection("PLACES_T", "T", t.TypeId(t.Model(), "GEO_T"), true, 0, 0);
     },
     [](tUserTypeMergeTest& t) { geo_and_address(t, false, false); },
     {"GEO_T"},
     {"red: Error: Cannot Add User Type PLACES_T in Model: Branch ,type not found"},
     {{"PLACES_T", "", "NAME", "<none>"}}},
    {"attribute of a type the target lacks",
     [](tUserTypeMergeTest& t) { geo_and_address(t, true, true); },
     [](tUserTypeMergeTest& t) { geo_and_address(t, false, false); },
     {"GEO_T"},
     {"red: Error: Cannot Add User Type Element LOCATION in Model: Branch ,User Type not found ,or not a "
      "valid type"},
     {{"ADDRESS_T", "LOCATION", "NAME", "<none>"}}},
    {"attribute of a type added earlier in the merge",
     [](tUserTypeMergeTest& t) { geo_and_address(t, true, true); },
     [](tUserTypeMergeTest& t) { geo_and_address(t, false, false); },
     {},
     {},
     {{"ADDRESS_T", "LOCATION", "I_TYPE", "<id:GEO_T>"}, {"ADDRESS_T", "LOCATION", "IS_OBJECT", "T"}}},
    {"type that only a deleted element uses goes with it",
     [](tUserTypeMergeTest& t) { geo_and_address(t, false, false); },
     [](tUserTypeMergeTest& t) { geo_and_address(t, true, true); },
     {},
     {},
     {{"GEO_T", "", "NAME", "<none>"}, {"ADDRESS_T", "LOCATION", "NAME", "<none>"}}},
    {"collection retyped to a type the target lacks keeps its type",
     [](tUserTypeMergeTest& t) {
       geo_and_address(t, true, false);
       tUserTypeMergeTest& n = t;
       n.AddCollection("PHONES_T", "T", n.TypeId(n.Model(), "GEO_T"), true, 0, 0);
     },
     [](tUserTypeMergeTest& t) {
       geo_and_address(t, false, false);
       t.AddCollection("PHONES_T", "T", kVarchar2, false, 20, 0);
     },
     {"GEO_T"},
     {"red: Error: Cannot Modify User Type PHONES_T::type GEO_T in Model: Branch"},
     {{"PHONES_T", "", "I_TYPE", "90101"},
      {"PHONES_T", "", "IS_OBJECT", "F"},
      {"PHONES_T", "", "LEN", "20"}}},
    {"attribute retyped to a type the target lacks keeps its type",
     [](tUserTypeMergeTest& t) {
       tUserTypeMergeTest& n = t;
       const int32_t geo = n.AddType("GEO_T", "O");
       n.AddAttribute(geo, "LAT", kVarchar2, 12);
       const int32_t address = n.AddType("ADDRESS_T", "O");
       n.AddObjectAttribute(address, "CITY", geo);
     },
     [](tUserTypeMergeTest& t) { geo_and_address(t, false, false); },
     {"GEO_T"},
     {"red: Error: Cannot modify User Type Element CITY::type in Model: Branch.User Type not found, or not a "
      "valid type"},
     {{"ADDRESS_T", "CITY", "I_TYPE", "90101"},
      {"ADDRESS_T", "CITY", "IS_OBJECT", "F"},
      {"ADDRESS_T", "CITY", "LEN", "30"}}},
    {"collection retyped to a base type of fixed length",
     [](tUserTypeMergeTest& t) { t.AddCollection("PHONES_T", "A", kInteger, false, 38, 5); },
     [](tUserTypeMergeTest& t) { t.AddCollection("PHONES_T", "A", kVarchar2, false, 20, 5); },
     {},
     {},
     {{"PHONES_T", "", "I_TYPE", "90107"}, {"PHONES_T", "", "LEN", "38"}}},
    {"varray added with the fixed length of its base type",
     [](tUserTypeMergeTest& t) { t.AddCollection("PHONES_T", "A", kInteger, false, 10, 7); },
     [](tUserTypeMergeTest&) {},
     {},
     {},
     {{"PHONES_T", "", "I_TYPE", "90107"},
      {"PHONES_T", "", "LEN", "38"},
      {"PHONES_T", "", "ARRAY_SIZE", "7"},
      {"PHONES_T", "", "OBJ_TYPE", "A"}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, UserTypeNeeds, ::testing::ValuesIn(kNeedCases), case_name<tNeedCase>);

// ---- Elements that fields and index members use, merged into the compared model.

struct tUseCase {
  const char* what;
  int32_t currentCity;  // CITY's type in the current model: a base type, or 0 for GEO_T
  bool country;         // COUNTRY only in the compared model, so that the merge deletes it
  const char* used;     // the attribute of ADDRESS_T the compared model's field and index use
  bool key;             // the field is a key field whose key path ends with that attribute
  std::vector<std::string> redLines;
  tValueCheck check;
  int32_t members;  // the members the index keeps
};

class UserTypeElementUse : public tUserTypeMergeTest, public ::testing::WithParamInterface<tUseCase> {};

// The compared model's entity PERSON has a field ADDR of ADDRESS_T, with an index on one of its
// attributes and, as a key, a key path that ends with that attribute. A deletion or retype that
// the key forbids is refused and touches no index member; one that goes ahead drops the index
// members on the element first.
TEST_P(UserTypeElementUse, KeyPathsForbidAndIndexMembersGo) {
  const tUseCase& c = GetParam();
  const auto types = [this](int32_t cityType, bool country) {
    const int32_t geo = AddType("GEO_T", "O");
    AddAttribute(geo, "LAT", kVarchar2, 12);
    const int32_t address = AddType("ADDRESS_T", "O");
    if (cityType == 0)
      AddObjectAttribute(address, "CITY", geo);
    else
      AddAttribute(address, "CITY", cityType, cityType == kVarchar2 ? 30 : 0);
    if (country) AddAttribute(address, "COUNTRY", kVarchar2, 2);
    return address;
  };
  types(c.currentCity, false);
  int32_t index = 0;
  OnCompared([&] {
    NextIdentifier(ID_DOTYP, 2430);
    NextIdentifier(ID_DOTYL, 2550);
    const int32_t address = types(kVarchar2, c.country);
    const std::string used = std::to_string(ElementId(model.Get(), "ADDRESS_T", c.used)) + "|";
    AddEntity(kPerson, "PERSON");
    const int32_t field = AddObjectField(kPerson, "ADDR", address, c.key ? used + "/" : "");
    index = AddAttributeIndex(kPerson, "PERSON_ADDR", field, used);
  });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(MemberCount(other.Get(), index), 1);
  tRef<tModelCompare> compare = BuildTypes();
  SetEveryAction(*compare, kCompareApplyToCompared);
  MergeTypes(*compare);
  EXPECT_EQ(window.RedLines(), c.redLines) << ::testing::PrintToString(window.lines);
  EXPECT_EQ(ElementText(other.Get(), "ADDRESS_T", c.check.element, c.check.column), c.check.value);
  EXPECT_EQ(MemberCount(other.Get(), index), c.members);
}

const char* const kRetypeRefused =
    "red: Error: Cannot modify User Type Element CITY::type in Model: Branch.User Type not found, or not a "
    "valid "
    "type";
const tUseCase kUseCases[] = {
    {"deletion_forbidden_by_a_key_path",
     kVarchar2,
     true,
     "COUNTRY",
     true,
     {"red: Error: Cannot Delete User Type Element COUNTRY in Model: Branch ,there are Pk fields using it"},
     {"ADDRESS_T", "COUNTRY", "NAME", "COUNTRY"},
     1},
    {"deletion_after_its_index_members",
     kVarchar2,
     true,
     "COUNTRY",
     false,
     {},
     {"ADDRESS_T", "COUNTRY", "NAME", "<none>"},
     0},
    {"retype_to_an_object_type_at_the_end_of_a_key_path",
     0,
     false,
     "CITY",
     true,
     {kRetypeRefused},
     {"ADDRESS_T", "CITY", "I_TYPE", "90101"},
     1},
    {"retype_to_a_base_type_that_cannot_be_indexed_at_the_end_of_a_key_path",
     kClob,
     false,
     "CITY",
     true,
     {kRetypeRefused},
     {"ADDRESS_T", "CITY", "I_TYPE", "90101"},
     1},
    {"retype_to_an_indexable_base_type_at_the_end_of_a_key_path",
     kChar,
     false,
     "CITY",
     true,
     {},
     {"ADDRESS_T", "CITY", "I_TYPE", "90102"},
     0},
    {"retype_of_an_attribute_only_an_index_uses",
     kChar,
     false,
     "CITY",
     false,
     {},
     {"ADDRESS_T", "CITY", "I_TYPE", "90102"},
     0},
};
INSTANTIATE_TEST_SUITE_P(Cases, UserTypeElementUse, ::testing::ValuesIn(kUseCases), case_name<tUseCase>);

// A type that a field or another type uses is not deleted; one that nothing uses goes with its
// elements and closes the gap in the numbering.
TEST_F(tUserTypeMergeTest, TypesInUseAreKept) {
  MakeTypes({});
  int32_t unused = 0;
  OnCompared([&] {
    NextIdentifier(ID_DOTYP, 2430);
    MakeTypes({});
    const int32_t byField = AddType("BY_FIELD_T", "O");
    AddAttribute(byField, "X", kInteger, 38);
    const int32_t byType = AddType("BY_TYPE_T", "O");
    AddAttribute(byType, "X", kInteger, 38);
    unused = AddType("UNUSED_T", "O");
    AddAttribute(unused, "X", kInteger, 38);
    AddEntity(kPerson, "PERSON");
    AddObjectField(kPerson, "F", byField, "");
    // ADDRESS_T, which both models have, uses BY_TYPE_T.
    AddObjectAttribute(TypeId(model.Get(), "ADDRESS_T"), "EXTRA", byType);
  });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = BuildTypes();
  SetEveryAction(*compare, kCompareIgnore);
  for (const char* name : {"BY_FIELD_T", "BY_TYPE_T", "UNUSED_T"})
    SetAction(*compare, "User Type", name, kCompareApplyToCompared);
  MergeTypes(*compare);
  EXPECT_EQ(
      window.RedLines(),
      (std::vector<std::string>{
          "red: Error: Cannot Delete User Type BY_FIELD_T in Model: Branch ,there are fields or other User "
          "Types using it",
          "red: Error: Cannot Delete User Type BY_TYPE_T in Model: Branch ,there are fields or other User "
          "Types using it"}));
  EXPECT_EQ(TypeOrder(other.Get()), (std::vector<std::string>{"1:ADDRESS_T", "2:PERSON_T", "3:PHONES_T",
                                                              "4:PLACES_T", "5:BY_FIELD_T", "6:BY_TYPE_T"}));
  tRef<tDataObjectsTypeElDescr> orphans(other->NewObjectTypeElsDescr(unused));
  EXPECT_LE(orphans->First(), 0) << "the deleted type's elements are gone with it";
  EXPECT_EQ(TypeStructureFaults(other.Get()), std::vector<std::string>{});
}

// An added type takes its number in the source, the others move up; a changed element whose
// number the comparison lists moves to the source's place within its type.
TEST_F(tUserTypeMergeTest, PositionsFollowTheSource) {
  for (const char* name : {"A_T", "NEW_T", "B_T"}) AddAttribute(AddType(name, "O"), "X", kInteger, 38);
  const int32_t address = AddType("ADDRESS_T", "O");
  for (const char* name : {"STREET", "CITY", "ZIP"}) AddAttribute(address, name, kVarchar2, 30);
  OnCompared([&] {
    for (const char* name : {"A_T", "B_T", "C_T"}) AddAttribute(AddType(name, "O"), "X", kInteger, 38);
    const int32_t other_address = AddType("ADDRESS_T", "O");
    for (const char* name : {"CITY", "STREET", "ZIP"})
      AddAttribute(other_address, name, kVarchar2, std::string(name) == "CITY" ? 40 : 30);
  });
  ASSERT_FALSE(HasFatalFailure());
  tRef<tModelCompare> compare = BuildTypes();
  SetEveryAction(*compare, kCompareIgnore);
  SetAction(*compare, "User Type", "NEW_T", kCompareApplyToCompared);
  SetAction(*compare, "User Type", "ADDRESS_T", kCompareApplyToCompared);
  tModelCompareObject* city = SetAction(*compare, "Element", "CITY", kCompareApplyToCompared, "ADDRESS_T");
  ASSERT_NE(city, nullptr);
  // The comparison leaves NUMBER out; a comparison that lists it hands the merge this property.
  city->AddProperty("NUMBER", "2", "1");
  MergeTypes(*compare);
  EXPECT_EQ(window.RedLines(), std::vector<std::string>{});
  EXPECT_EQ(TypeOrder(other.Get()),
            (std::vector<std::string>{"1:A_T", "2:NEW_T", "3:B_T", "4:C_T", "5:ADDRESS_T"}));
  EXPECT_EQ(ElementOrder(other.Get(), "ADDRESS_T"),
            (std::vector<std::string>{"1:STREET", "2:CITY", "3:ZIP"}));
  EXPECT_EQ(ElementText(other.Get(), "ADDRESS_T", "CITY", "LEN"), "30");
}

}  // namespace

}  // namespace merge_user_type_test
