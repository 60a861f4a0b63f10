// Data object types and their elements: type references, the uses of a type and of its
// attributes, the retyping of the users before a deletion, and attribute id paths.

#include <gtest/gtest.h>

#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "tests/dictionary/objects/dict_object_fixture.h"

namespace dict_object_test {
namespace data_object_type_test {
namespace {

class tDataObjectTypeTest : public tDictObjectTest {
 protected:
  void TearDown() override {
    set_alternate_type_chooser(nullptr);
    tDictObjectTest::TearDown();
  }
  int32_t AddType(const std::string& name, std::vector<std::pair<const char*, std::string>> more = {}) {
    const int32_t id = model->NewId(ID_DOTYP);
    more.push_back({"IDENTIFIER", std::to_string(id)});
    more.push_back({"NAME", name});
    more.push_back({"NUMBER", std::to_string(id)});
    AddRow(kOtp, more);
    return id;
  }
  // An attribute of the type; typed with a data object type when objectType is above 0.
  int32_t AddAttribute(int32_t typeId, const std::string& name, int32_t objectType = 0,
                       int32_t baseType = 0) {
    const int32_t id = model->NewId(ID_DOTYL);
    AddRow(kOtl, {{"IDENTIFIER", std::to_string(id)},
                  {"I_OBJECT", std::to_string(typeId)},
                  {"NUMBER", std::to_string(id)},
                  {"NAME", name},
                  {"IS_OBJECT", objectType > 0 ? "T" : "F"},
                  {"I_TYPE", std::to_string(objectType > 0 ? objectType : baseType)}});
    return id;
  }
  tDataObjectTypeDescr* Type(int32_t id) {
    return static_cast<tDataObjectTypeDescr*>(model->GetDataObjectTypeById(id));
  }
  static std::vector<std::string> Paths(tDataObjectTypeDescr* type, bool indexableOnly) {
    tStringList paths;
    type->CollectAttrPaths(paths, indexableOnly, "");
    std::vector<std::string> out;
    for (int32_t n = 1; n <= paths.Count(); ++n) out.emplace_back(paths.At(n)->Str());
    return out;
  }
  static std::string Id(int32_t id) { return std::to_string(id) + "|"; }
};

TEST_F(tDataObjectTypeTest, TypeReferencesCarryTheOffset) {
  EXPECT_EQ(object_type_id_to_ref(3), 1048576 + 3);
  EXPECT_EQ(object_type_ref_to_id(1048579), 3);
  EXPECT_FALSE(is_object_type_ref(1048576));
  EXPECT_TRUE(is_object_type_ref(1048577));

  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  EXPECT_EQ(types->GetTypeRefList().Str(), std::string(""));
  const int32_t address = AddType("ADDRESS");
  const int32_t list = AddType("PHONES", {{"OBJ_TYPE", "A"}});
  EXPECT_EQ(types->GetTypeRefList().Str(), std::to_string(object_type_id_to_ref(address)) + "\tADDRESS\t" +
                                               std::to_string(object_type_id_to_ref(list)) + "\tPHONES\t");
  PutRow(kOtp, 1, "NAME", "BEHIND");
  EXPECT_NE(types->GetTypeRefList().Find("ADDRESS"), -1) << "kept until a change empties it";
  tRef<tDataObjectTypeDescr> type(Type(address));
  TakeNotices();
  ASSERT_TRUE(type->PutField("ADDR", type->FindText("NAME")));
  EXPECT_EQ(TakeNotices(),
            std::vector<std::string>{"DataObjectTypeChanged " + std::to_string(address) + " ADDR"});
  EXPECT_EQ(types->GetTypeRefList().Str(), std::to_string(object_type_id_to_ref(address)) + "\tADDR\t" +
                                               std::to_string(object_type_id_to_ref(list)) + "\tPHONES\t");
  EXPECT_EQ(types->GetBasicTypeRefList().Str(), std::to_string(object_type_id_to_ref(address)) + "\tADDR\t");
}

TEST_F(tDataObjectTypeTest, AppendNumbersTypesAndElementsWithinTheirType) {
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  const int32_t first = types->Append();
  const int32_t second = types->Append();
  EXPECT_EQ(RowText(kOtp, first, "NUMBER"), "1");
  EXPECT_EQ(RowText(kOtp, second, "NUMBER"), "2");
  const int32_t five = std::stoi(RowText(kOtp, first, "IDENTIFIER"));
  const int32_t six = std::stoi(RowText(kOtp, second, "IDENTIFIER"));
  AddRow(kOtl,
         {{"IDENTIFIER", "9000"}, {"I_OBJECT", std::to_string(six)}, {"NUMBER", "7"}, {"NAME", "CITY"}});
  tRef<tDataObjectsTypeElDescr> ofFive(model->NewObjectTypeElsDescr(five));
  const int32_t a = ofFive->Append();
  const int32_t b = ofFive->Append();
  EXPECT_EQ(RowText(kOtl, a, "NUMBER"), "1") << "other types' numbers do not count";
  EXPECT_EQ(RowText(kOtl, b, "NUMBER"), "2");
  PutRow(kOtl, b, "NAME", "CITY");
  EXPECT_EQ(ofFive->FindName("city"), b);
  tRef<tDataObjectsTypeElDescr> ofSix(model->NewObjectTypeElsDescr(six));
  EXPECT_NE(ofSix->FindName("CITY"), b);
  EXPECT_GT(ofSix->FindName("CITY"), 0);

  TakeNotices();
  ASSERT_TRUE(types->DeleteAt(first));
  EXPECT_EQ(RowText(kOtp, second, "NUMBER"), "1");
  EXPECT_TRUE(ColumnWhere(kOtl, "NAME", "I_OBJECT", five).empty()) << "its elements go with it";
  EXPECT_EQ(TakeNotices(), std::vector<std::string>{"DataObjectTypeDeleted " + std::to_string(five)});
}

// Element 12 in a path: as its last component, inside it, or only as a digit string of another
// element (112), in foreign-key links and in key attributes.
TEST_F(tDataObjectTypeTest, ElementUseTellsLastComponentsFromInnerOnes) {
  struct tCase {
    const char* linkPath;
    const char* keyPaths;
    bool lastComponent;
    int32_t expected;
  };
  const std::vector<tCase> cases = {
      {"5|12|", "", true, 2},  {"12|5|", "", true, 1},     {"5|12|", "", false, 1},
      {"5|112|", "", true, 0}, {"", "5|12|/", true, 4},    {"5|12|", "12|/", true, 6},
      {"", "12|5|/", true, 1}, {"", "6|/5|12|/", true, 4},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.linkPath) + " " + c.keyPaths);
    CreateModelFor("ORACLE");
    const int32_t entity = AddEntity("CUSTOMER");
    const int32_t field = AddField(entity, "ADDR", {{"P_KEY", "T"}, {"PK_O_ATTR", c.keyPaths}});
    AddRow(kFk, {{"I_FIELD", std::to_string(field)}, {"OBJ_ATTR", c.linkPath}});
    tNumList elements(true);
    elements.Push(12);
    EXPECT_EQ(model->GetDataObjectsTypeDescr()->FindElementUse(elements, true, c.lastComponent, 0),
              c.expected);
  }
}

TEST_F(tDataObjectTypeTest, AnAttributeUsedInsideAForeignKeyPathForbidsTheDeletion) {
  const int32_t address = AddType("ADDRESS");
  const int32_t city = AddAttribute(address, "CITY", 0, 90001);
  AddAttribute(address, "STREET", 0, 90001);
  AddRow(
      kOtl,
      {{"IDENTIFIER", "9100"}, {"I_OBJECT", std::to_string(address)}, {"NAME", "PRINT"}, {"ELEM_TYPE", "F"}});
  AddRow(kFk, {{"I_FIELD", "99999"}, {"OBJ_ATTR", Id(city) + "4|"}});
  tRef<tDataObjectTypeDescr> type(Type(address));
  tNumList elements(true);
  EXPECT_EQ(type->FindUseOfElements(elements), 1);
  EXPECT_EQ(elements.Count(), 2) << "attributes only";
}

TEST_F(tDataObjectTypeTest, IndexMembersOnTheElementsAreRemovedWholeItemsOnly) {
  const int32_t entity = AddEntity("CUSTOMER");
  const int32_t field = AddField(entity, "ADDR");
  AddRow(kIdx, {{"IDENTIFIER", "500"}, {"I_ENTITY", std::to_string(entity)}, {"NAME", "IX_ADDR"}});
  AddRow(kIbr,
         {{"I_INDEX", "500"}, {"I_FIELD", std::to_string(field)}, {"NUMBER", "1"}, {"OBJ_ATTR", "3|12|"}});
  AddRow(kIbr,
         {{"I_INDEX", "500"}, {"I_FIELD", std::to_string(field)}, {"NUMBER", "2"}, {"OBJ_ATTR", "3|112|"}});
  tNumList elements(true);
  elements.Push(12);
  model->GetDataObjectsTypeDescr()->RemoveElementsFromIndexes(elements, true, 0);
  EXPECT_EQ(ColumnWhere(kIbr, "OBJ_ATTR", "I_INDEX", 500), std::vector<std::string>{"3|112|"});
}

// A type used only by an array type of another type is used; the replacement offered holds the
// DBMS's base types, the domains and the other types, and a domain whose length is not
// editable leaves the array type's length at 0.
TEST_F(tDataObjectTypeTest, UsersOfADeletedTypeTakeTheChosenReplacement) {
  const int32_t address = AddType("ADDRESS");
  const int32_t list =
      AddType("ADDRESSES",
              {{"OBJ_TYPE", "A"}, {"IS_OBJECT", "T"}, {"I_TYPE", std::to_string(address)}, {"LEN", "0"}});
  AddType("OTHER");
  AddRow(kDom,
         {{"IDENTIFIER", "801"}, {"D_NAME", "D_CODE"}, {"LEN", "12"}, {"EDIT_LEN", "F"}, {"CATEGORY", "0"}});
  tRef<tDataObjectTypeDescr> type(Type(address));
  bool keyUse = false;
  EXPECT_TRUE(model->GetDataObjectsTypeDescr()->IsTypeUsed(address, keyUse));
  EXPECT_FALSE(keyUse);

  std::vector<std::string> offered;
  set_alternate_type_chooser([&](tStringList& names) {
    for (int32_t n = 1; n <= names.Count(); ++n) offered.emplace_back(names.At(n)->Str());
    for (std::size_t n = 0; n < offered.size(); ++n) {
      if (offered[n] == "D_CODE") return static_cast<int32_t>(n);
    }
    return -1;
  });
  EXPECT_EQ(type->ReassignUsers(), 801);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.back(), "OTHER");
  EXPECT_GT(offered.size(), 3u) << "the DBMS's base types come first";
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text.rfind("Before deleting an object", 0), 0u);

  bool changed = false;
  tRef<tDescriptor> listRow(model->GetDataObjectTypeById(list));
  type->RetypeFields(801, changed);
  EXPECT_FALSE(changed) << "no field used the type";
  tRef<tDataObjectTypeDescr> array(Type(list));
  EXPECT_EQ(array->GetTypeId(), 801);
  EXPECT_FALSE(array->IsObject());
  EXPECT_EQ(array->GetLen(), 0);

  set_alternate_type_chooser([](tStringList&) { return -1; });
  tRef<tDataObjectTypeDescr> other(Type(AddType("USED_BY_FIELD")));
  AddField(AddEntity("CUSTOMER"), "ADDR",
           {{"IS_OBJECT", "T"}, {"I_DOMAIN", std::to_string(other->GetIdentifier())}});
  EXPECT_EQ(other->ReassignUsers(), -1) << "a cancelled choice stops the deletion";
}

TEST_F(tDataObjectTypeTest, FieldsOfADeletedTypeAreRetypedAndTheirEntitiesQueued) {
  const int32_t address = AddType("ADDRESS");
  const int32_t target = AddType("LOCATION");
  const int32_t entity = AddEntity("CUSTOMER");
  const int32_t field = AddField(
      entity, "ADDR", {{"IS_OBJECT", "T"}, {"I_DOMAIN", std::to_string(address)}, {"PK_O_ATTR", "1|/"}});
  // A domain with the same identifier as the type: its users are no users of the type.
  const int32_t plain = AddField(entity, "CODE", {{"IS_OBJECT", "F"}, {"I_DOMAIN", std::to_string(address)}});
  tRef<tDataObjectTypeDescr> type(Type(address));
  bool changed = false;
  TakeNotices();
  type->RetypeFields(object_type_id_to_ref(target), changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(ColumnWhere(kFld, "I_DOMAIN", "IDENTIFIER", field),
            std::vector<std::string>{std::to_string(target)});
  EXPECT_EQ(ColumnWhere(kFld, "PK_O_ATTR", "IDENTIFIER", field), std::vector<std::string>{""});
  EXPECT_EQ(ColumnWhere(kFld, "IS_OBJECT", "IDENTIFIER", field), std::vector<std::string>{"T"});
  EXPECT_EQ(ColumnWhere(kFld, "I_DOMAIN", "IDENTIFIER", plain),
            std::vector<std::string>{std::to_string(address)});
  const std::vector<std::string> seen = TakeNotices();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "EntityChanged " + std::to_string(entity)), seen.end());
}

TEST_F(tDataObjectTypeTest, AttributePathsGoDepthFirstOverLeavesOnly) {
  const int32_t person = AddType("PERSON");
  const int32_t address = AddType("ADDRESS");
  const int32_t name = AddAttribute(person, "NAME", 0, 90001);
  const int32_t home = AddAttribute(person, "HOME", address);
  const int32_t work = AddAttribute(person, "WORK", address);
  const int32_t self = AddAttribute(person, "PARENT", person);
  const int32_t city = AddAttribute(address, "CITY", 0, 90001);
  const int32_t zip = AddAttribute(address, "ZIP", 0, 801);
  (void)self;
  tRef<tDataObjectTypeDescr> type(Type(person));
  EXPECT_EQ(Paths(type.Get(), false),
            (std::vector<std::string>{Id(name), Id(home) + Id(city), Id(home) + Id(zip), Id(work) + Id(city),
                                      Id(work) + Id(zip)}));

  EXPECT_EQ(type->ResolveAttrPath("HOME.\"CITY\"").Str(), Id(home) + Id(city));
  EXPECT_EQ(type->ResolveAttrPath("NAME.CITY").Str(), Id(name)) << "a plain attribute ends the walk";
  EXPECT_EQ(type->ResolveAttrPath("HOME.NOWHERE").Str(), Id(home));
  EXPECT_TRUE(type->IsAttrPathValid((Id(home) + Id(city)).c_str()));
  EXPECT_TRUE(type->IsAttrPathValid(""));
  EXPECT_FALSE(type->IsAttrPathValid(Id(city).c_str())) << "CITY belongs to ADDRESS";
  EXPECT_FALSE(type->IsAttrPathValid((Id(name) + Id(city)).c_str()));

  tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(person));
  EXPECT_EQ(elements->GetAttrPathName((Id(work) + Id(zip)).c_str()).Str(), std::string("WORK.ZIP"));
  EXPECT_EQ(elements->GetAttrPathName(("99999|" + Id(zip)).c_str()).Str(), std::string(".ZIP"));
  EXPECT_EQ(elements->GetAttrPathName("").Str(), std::string(""));
}

}  // namespace
}  // namespace data_object_type_test
}  // namespace dict_object_test
