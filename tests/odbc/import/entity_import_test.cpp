// The import of catalog tables into entities: option texts written by field name, storage
// references, IMPORTED marks and the relationships dropped as imported, the entity and its fields
// found or made, and the column types mapped to base types of the model, from catalog items the
// tests build and from the catalogs of real SQLite and MariaDB servers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "agents/model_importer_odbc.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/table_space_descr.h"
#include "odbc/import/import_common.h"
#include "odbc/import/import_entity.h"
#include "odbc/odbc_items.h"
#include "tests/odbc/odbc_test_support.h"

namespace entity_import_test {

namespace {

constexpr const char* kMysql = "MYSQL 5";
const std::string kSep(1, '\x16');

// A catalog column as a reader gives it.
struct tCol {
  tCol(std::string name_, std::string type_, long length_ = 0, long decimals_ = 0, bool key_ = false,
       bool nulls_ = true, std::string defaultText_ = "", std::string options_ = "")
      : name(std::move(name_)),
        type(std::move(type_)),
        length(length_),
        decimals(decimals_),
        key(key_),
        nulls(nulls_),
        defaultText(std::move(defaultText_)),
        options(std::move(options_)) {}
  std::string name;
  std::string type;
  long length;
  long decimals;
  bool key;
  bool nulls;
  std::string defaultText;
  std::string options;
};

class EntityImportTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUp() override { SetUpModel(kMysql, {}); }

  static tOdbcColList* Columns(const std::vector<tCol>& columns) {
    auto* list = new tOdbcColList;
    for (const tCol& col : columns) {
      auto* column = new tOdbcColumn;
      column->Name = col.name.c_str();
      column->TypeName = col.type.c_str();
      column->Length = col.length;
      column->Precision = col.length;
      column->Decimals = col.decimals;
      column->InKey = col.key;
      column->AllowNull = col.nulls && !col.key;
      column->Default = col.defaultText.c_str();
      column->Options = col.options.c_str();
      list->Add(column);
    }
    return list;
  }

  // The table imported with the columns in ordinary mode; the entity's identifier.
  int32_t Import(const std::string& table, const std::vector<tCol>& columns,
                 const std::string& options = "") {
    tRef<tOdbcTable> item(new tOdbcTable);
    item->Name = table.c_str();
    item->Options = options.c_str();
    tRef<tOdbcColList> list(Columns(columns));
    tEntityImportArgs args;
    args.importDbms = kMysql;
    return import_entity(model.Get(), table.c_str(), item.Get(), list.Get(), args);
  }

  tRef<tEntityDescr> Entity(int32_t id) {
    return tRef<tEntityDescr>(static_cast<tEntityDescr*>(model->GetEntityById(id)));
  }
  // The entity's fields in NUMBER order.
  std::vector<tRef<tFieldDescr>> Fields(int32_t entityId) {
    std::vector<tRef<tFieldDescr>> result;
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1))
      result.emplace_back(static_cast<tFieldDescr*>(fields->GetItem(record)));
    return result;
  }
  tRef<tFieldDescr> FieldNamed(int32_t entityId, const std::string& name) {
    for (tRef<tFieldDescr>& field : Fields(entityId))
      if (std::string(field->GetName().Str()) == name) return field;
    return tRef<tFieldDescr>();
  }
  std::string Text(tDescriptor* record, const char* name) { return field_text(record, name).Str(); }
  // The name of the field's base type (its I_DOMAIN) and its TYPE.
  std::string BaseTypeName(tFieldDescr* field) {
    return tBaseDomainsDescr::GetTypeName(field->GetDomainId()).Str();
  }
};

// ---- Option texts

TEST_F(EntityImportTest, OptionTextsWriteFieldsByNameWithTheirModes) {
  const int32_t id = Import("OPT", {{"A", "INT"}});
  struct tCase {
    const char* what;
    std::string before;  // PH_NAME before
    std::string options;
    std::string after;
  };
  const std::vector<tCase> cases = {
      {"plain pair", "OLD", "PH_NAME" + kSep + "X" + kSep, "X"},
      {"mode 1 on a filled field", "OLD", "^1PH_NAME" + kSep + "X" + kSep, "OLD"},
      {"mode 1 on a blank field", "  ", "^1PH_NAME" + kSep + "X" + kSep, "X"},
      {"mode 2 with an empty value", "OLD", "^2PH_NAME" + kSep + kSep, "OLD"},
      {"mode 2 with a value", "OLD", "^2PH_NAME" + kSep + "Y" + kSep, "Y"},
      {"last name without a value", "OLD", "TITLE" + kSep + "T1" + kSep + "PH_NAME" + kSep, ""},
      {"missing-value marker", "OLD", "PH_NAME" + kSep + tOdbcObj::kMissingValue + kSep, "OLD"},
      {"unknown name", "OLD", "NO_SUCH" + kSep + "Z" + kSep, "OLD"},
      {"other delimiter", "OLD", "PH_NAME;W;", "W"},
  };
  for (const tCase& c : cases) {
    tRef<tFieldDescr> field(FieldNamed(id, "A"));
    ASSERT_TRUE(field);
    put_field_text(field.Get(), "PH_NAME", c.before.c_str());
    apply_catalog_attributes(model.Get(), field.Get(), c.options.c_str());
    field->Flush();
    EXPECT_EQ(Text(FieldNamed(id, "A").Get(), "PH_NAME"), c.after) << c.what;
  }
}

TEST_F(EntityImportTest, OptionTextsNeverWriteTheIdentifierOrReferences) {
  const int32_t id = Import("REFS", {{"A", "INT"}});
  tRef<tFieldDescr> field(FieldNamed(id, "A"));
  ASSERT_TRUE(field);
  const std::string identifier = Text(field.Get(), "IDENTIFIER");
  const std::string domain = Text(field.Get(), "I_DOMAIN");
  const std::string entity = Text(field.Get(), "I_ENTITY");
  apply_catalog_attributes(model.Get(), field.Get(),
                           ("IDENTIFIER" + kSep + "1" + kSep + "I_DOMAIN" + kSep + "7" + kSep + "^0I_ENTITY" +
                            kSep + "9" + kSep + "i_rule" + kSep + "3" + kSep + "TITLE" + kSep + "kept" + kSep)
                               .c_str());
  field->Flush();
  tRef<tFieldDescr> again(FieldNamed(id, "A"));
  ASSERT_TRUE(again);
  EXPECT_EQ(Text(again.Get(), "IDENTIFIER"), identifier);
  EXPECT_EQ(Text(again.Get(), "I_DOMAIN"), domain);
  EXPECT_EQ(Text(again.Get(), "I_ENTITY"), entity);
  EXPECT_EQ(Text(again.Get(), "I_RULE"), "0");
  EXPECT_EQ(Text(again.Get(), "TITLE"), "kept");
}

TEST_F(EntityImportTest, SeparatorInsideAReadValueIsDropped) {
  tString options;
  append_option_pair(options, "PH_NAME",
                     "a\x16"
                     "b");
  append_option_pair(options, "TITLE", "t");
  EXPECT_EQ(tStrStr(options).Count(), 4);
  const int32_t id = Import("SEP", {{"A", "INT", 0, 0, false, true, "", options.Str()}});
  tRef<tFieldDescr> field(FieldNamed(id, "A"));
  ASSERT_TRUE(field);
  EXPECT_EQ(Text(field.Get(), "PH_NAME"), "ab");
  EXPECT_EQ(Text(field.Get(), "TITLE"), "t");
}

TEST_F(EntityImportTest, EnumTypeIsMergedWithTheDisplayTexts) {
  const int32_t id = Import("ENUMS", {{"E", "INT"}});
  tRef<tFieldDescr> field(FieldNamed(id, "E"));
  ASSERT_TRUE(field);
  put_field_text(field.Get(), "ENUMTYPE", "1|One|2|Two|");
  apply_catalog_attributes(model.Get(), field.Get(), ("ENUMTYPE" + kSep + "1,3," + kSep).c_str());
  field->Flush();
  EXPECT_EQ(Text(FieldNamed(id, "E").Get(), "ENUMTYPE"), "1|One|3|3|");
}

// ---- Storage references

TEST_F(EntityImportTest, StorageReferencesFollowTheEntryNames) {
  tRef<tTspsDescr> spaces(new tTspsDescr(model.Get(), "P"));
  const int32_t record = spaces->Append();
  ASSERT_GT(record, 0);
  tRef<tDescriptor> space(spaces->GetItem(record));
  ASSERT_TRUE(put_field_text(space.Get(), "NAME", "USERS"));
  const int32_t spaceId = field_long(space.Get(), "IDENTIFIER");
  space->Flush();
  ASSERT_GT(spaceId, 0);
  const int32_t id = Import("STORED", {{"A", "INT"}});
  tRef<tEntityDescr> entity(Entity(id));
  set_storage_reference(model.Get(), entity.Get(), "users", "P");
  EXPECT_EQ(field_long(entity.Get(), "I_TSPACE"), spaceId);
  for (const char* name : {"", "NOWHERE"}) {
    set_storage_reference(model.Get(), entity.Get(), name, "P");
    EXPECT_EQ(field_long(entity.Get(), "I_TSPACE"), spaceId) << "'" << name << "'";
  }
  set_storage_reference(model.Get(), entity.Get(), "USERS", "G");  // no storage entry of the name
  EXPECT_EQ(field_long(entity.Get(), "I_STORAGE"), 0);
}

// ---- Entities and fields

TEST_F(EntityImportTest, NewTableBecomesAnEntityWithItsFields) {
  const int32_t id = Import("SCOTT.EMP", {{"ID", "INT", 10, 0, true},
                                          {"NAME", "VARCHAR", 40},
                                          {"PAY", "DECIMAL", 9, 2, false, true, "0.00"},
                                          {"STATE", "CHAR", 1, 0, false, false, "^NO_SUCH_DEFAULT"}});
  ASSERT_GT(id, 0);
  tRef<tEntityDescr> entity(Entity(id));
  EXPECT_EQ(std::string(entity->GetName().Str()), "EMP");
  EXPECT_EQ(Text(entity.Get(), "SOURCETABL"), "SCOTT.EMP");
  EXPECT_EQ(Text(entity.Get(), "PH_NAME"), "EMP");
  EXPECT_EQ(Text(entity.Get(), "ATTACHED"), "F");
  const std::vector<tRef<tFieldDescr>> fields = Fields(id);
  ASSERT_EQ(fields.size(), 4u);
  struct tWant {
    const char* name;
    int32_t number;
    const char* key;
    const char* nulls;
    int32_t length;
    int32_t decimals;
    const char* defaultText;
  };
  const std::vector<tWant> wanted = {{"ID", 1, "T", "F", -1, -1, ""},
                                     {"NAME", 2, "F", "T", 40, -1, ""},
                                     // The MYSQL family's catalog writes the column's scale.
                                     {"PAY", 3, "F", "T", 9, 2, "0"},
                                     {"STATE", 4, "F", "F", 1, -1, ""}};
  for (size_t n = 0; n < wanted.size(); ++n) {
    tFieldDescr* field = fields[n].Get();
    const tWant& want = wanted[n];
    EXPECT_EQ(std::string(field->GetName().Str()), want.name);
    EXPECT_EQ(field->GetNumber(), want.number) << want.name;
    EXPECT_EQ(Text(field, "P_KEY"), want.key) << want.name;
    EXPECT_EQ(Text(field, "NULL"), want.nulls) << want.name;
    EXPECT_EQ(Text(field, "TITLE"), want.name);
    EXPECT_EQ(Text(field, "PH_NAME"), want.name);
    if (want.length >= 0) {
      EXPECT_EQ(field->GetLen(), want.length) << want.name;
    }
    if (want.decimals >= 0) {
      EXPECT_EQ(field->GetDec(), want.decimals) << want.name;
    }
    EXPECT_EQ(Text(field, "E_DEFAULT"), want.defaultText) << want.name;
    EXPECT_GT(field->GetDomainId(), BASE_TYPE_ID_LIMIT) << want.name;
    EXPECT_FALSE(Text(field, "TYPE").empty()) << want.name;
  }
  EXPECT_EQ(host.messages, "");
  // Every new field is a record of its own in this entity.
  std::vector<int32_t> ids;
  for (const tRef<tFieldDescr>& field : fields) {
    EXPECT_EQ(field->GetEntityId(), id);
    ids.push_back(field->GetId());
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST_F(EntityImportTest, ReimportMatchesByNameKeepsOrderAndDropsMissingColumns) {
  const int32_t id = Import("EMP", {{"ID", "INT", 10, 0, true}, {"OLD", "INT"}, {"NAME", "VARCHAR", 40}});
  tRef<tFieldDescr> name(FieldNamed(id, "NAME"));
  const int32_t nameId = name->GetId();
  name.Reset(nullptr);
  const int32_t again =
      Import("OTHER.emp", {{"NAME", "VARCHAR", 60}, {"ID", "INT", 10, 0, true}, {"NEW", "INT"}});
  EXPECT_EQ(again, id);
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  for (tRef<tFieldDescr>& field : Fields(id)) {
    names.emplace_back(field->GetName().Str());
    numbers.push_back(field->GetNumber());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ID", "NAME", "NEW"}));
  // The new column comes last; the dictionary closes the gap of the dropped one.
  EXPECT_TRUE(numbers[0] < numbers[1] && numbers[1] < numbers[2]) << numbers[0] << numbers[1] << numbers[2];
  EXPECT_EQ(FieldNamed(id, "NAME")->GetId(), nameId);
  EXPECT_EQ(FieldNamed(id, "NAME")->GetLen(), 60);
  EXPECT_EQ(Text(Entity(id).Get(), "SOURCETABL"), "OTHER.emp");
}

TEST_F(EntityImportTest, NameHeldByAnotherEntityGetsACounter) {
  const int32_t first = Import("EMP", {{"A", "INT"}});
  tRef<tOdbcTable> item(new tOdbcTable);
  tRef<tOdbcColList> list(Columns({{"A", "INT"}}));
  tEntityImportArgs args;
  args.importDbms = kMysql;
  args.attach = true;  // attach mode matches by source, so the name is taken
  args.connection = "DSN=x";
  const int32_t second = import_entity(model.Get(), "EMP", item.Get(), list.Get(), args);
  const int32_t third = import_entity(model.Get(), "S.EMP", item.Get(), list.Get(), args);
  ASSERT_GT(second, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(std::string(Entity(second)->GetName().Str()), "EMP0");
  EXPECT_EQ(std::string(Entity(third)->GetName().Str()), "EMP1");
  EXPECT_EQ(Text(Entity(second).Get(), "CONNECT2"), "DSN=x");
  EXPECT_EQ(Text(Entity(second).Get(), "ATTACHED"), "T");
  // The same source again is the same entity.
  EXPECT_EQ(import_entity(model.Get(), "emp", item.Get(), list.Get(), args), second);
}

TEST_F(EntityImportTest, ParentFieldNamesBecomeIdentifiers) {
  const int32_t id = Import("TREE", {{"ID", "INT", 10, 0, true}, {"CODE", "INT"}, {"UP", "INT"}},
                            "ID_PAR_FLD" + kSep + "ID,NOPE,CODE" + kSep);
  std::string wanted = std::string(id_key(FieldNamed(id, "ID")->GetId()).Str()) + "|" +
                       id_key(FieldNamed(id, "CODE")->GetId()).Str() + "|";
  wanted.erase(0, wanted.find_first_not_of(' '));  // the reader trims the stored text
  EXPECT_EQ(Text(Entity(id).Get(), "ID_PAR_FLD"), wanted);
}

TEST_F(EntityImportTest, NewFieldsAreMadeAsTheDictionaryMakesFields) {
  // Every field identifier handed out but the last one the dictionary's keys hold: one new field
  // fits, the next columns are refused with the dictionary's one warning, and a known column is
  // still matched.
  const int32_t id = Import("FULL", {{"ID", "INT", 10, 0, true}});
  while (model->PeekId(ID_FLD) < kIdentifierKeyLimit) model->NewId(ID_FLD);
  Import("FULL", {{"ID", "INT", 10, 0, true}, {"A", "INT"}, {"B", "INT"}, {"C", "INT"}});
  std::vector<std::string> names;
  for (tRef<tFieldDescr>& field : Fields(id)) {
    names.emplace_back(field->GetName().Str());
    EXPECT_LE(field->GetId(), kIdentifierKeyLimit) << field->GetName().Str();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ID", "A"}));
  ASSERT_EQ(boxes.Shown().size(), 1u) << "one warning, not one per column";
  EXPECT_NE(boxes.Shown()[0].text.find("dentifier"), std::string::npos) << boxes.Shown()[0].text;
}

TEST_F(EntityImportTest, NewFieldsTakeNumbersNoFieldHolds) {
  // A recursive relationship: a new key column migrates into its own entity while the import
  // runs, and the columns after it must not take the number of that migrated field.
  const int32_t id = Import("TREE", {{"ID", "INT", 10, 0, true}});
  tRef<tEntityDescr>(Entity(id))->RebuildPrimaryIndex();
  tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), id, id, '1'));
  ASSERT_TRUE(model->InsertObject(relation.Get()));
  relation->Flush();
  relation.Reset(nullptr);
  const size_t before = Fields(id).size();
  Import("TREE", {{"ID", "INT", 10, 0, true}, {"SUB", "INT", 10, 0, true}, {"NOTE", "VARCHAR", 20}});
  std::vector<int32_t> numbers;
  std::string listing;
  for (tRef<tFieldDescr>& field : Fields(id)) {
    numbers.push_back(field->GetNumber());
    listing += std::string(field->GetName().Str()) + "=" + std::to_string(field->GetNumber()) + " ";
  }
  EXPECT_GT(numbers.size(), before + 1) << listing;
  std::vector<int32_t> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << listing;
}

// ---- Relationships and marks

TEST_F(EntityImportTest, ImportedMarksAndRelationshipsDroppedAsImported) {
  const int32_t parent = Import("PARENT", {{"ID", "INT", 10, 0, true}});
  const int32_t child = Import("CHILD", {{"CID", "INT", 10, 0, true}});
  const int32_t loner = Import("LONER", {{"LID", "INT", 10, 0, true}});
  tRef<tEntityDescr>(Entity(parent))->RebuildPrimaryIndex();
  tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parent, child, '1'));
  ASSERT_TRUE(model->InsertObject(relation.Get()));
  const int32_t relationId = relation->GetId();
  relation->Flush();
  relation.Reset(nullptr);

  set_imported_marks(model.Get(), 'F', child);
  set_imported_marks(model.Get(), 'F', loner);
  EXPECT_EQ(Text(Entity(child).Get(), "IMPORTED"), "F");
  EXPECT_EQ(Text(Entity(loner).Get(), "IMPORTED"), "T");
  set_imported_marks(model.Get(), 'N', loner);
  EXPECT_EQ(Text(Entity(loner).Get(), "IMPORTED"), "F");
  set_imported_marks(model.Get(), 'X', loner);
  EXPECT_EQ(Text(Entity(loner).Get(), "IMPORTED"), "F");
  set_imported_marks(model.Get(), 'A', child);
  EXPECT_EQ(Text(Entity(child).Get(), "IMPORTED"), "T");
  for (tRef<tFieldDescr>& field : Fields(child)) {
    if (field->IsMigrated()) {
      EXPECT_EQ(Text(field.Get(), "IMPORTED"), "T") << field->GetName().Str();
    }
  }

  put_field_text(Entity(child).Get(), "IMPORTED", "F");
  drop_parent_relations(model.Get(), parent);
  EXPECT_FALSE(tRef<tDescriptor>(model->GetRelationById(relationId)));
  EXPECT_EQ(Text(Entity(child).Get(), "IMPORTED"), "F");
}

TEST_F(EntityImportTest, KeysTheDatabaseLostStayWhileRelationshipsNeedThem) {
  const int32_t parent = Import("P", {{"ID", "INT", 10, 0, true}, {"NOTE", "VARCHAR", 10}});
  const int32_t child = Import("C", {{"CID", "INT", 10, 0, true}});
  tRef<tEntityDescr>(Entity(parent))->RebuildPrimaryIndex();
  tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parent, child, '1'));
  ASSERT_TRUE(model->InsertObject(relation.Get()));
  const int32_t relationId = relation->GetId();
  relation->Flush();
  relation.Reset(nullptr);
  std::string migrated;
  for (tRef<tFieldDescr>& field : Fields(child))
    if (field->IsMigrated()) migrated = field->GetName().Str();
  ASSERT_FALSE(migrated.empty());

  // The parent without its key column and its plain one; the child without the migrated field.
  Import("P", {{"OTHER", "INT"}});
  Import("C", {{"CID", "INT", 10, 0, true}});
  EXPECT_TRUE(FieldNamed(parent, "ID"));
  EXPECT_FALSE(FieldNamed(parent, "NOTE"));
  EXPECT_TRUE(FieldNamed(child, migrated));
  EXPECT_NE(host.messages.find("Field ID of entity P"), std::string::npos) << host.messages;
  EXPECT_NE(host.messages.find("Field " + migrated + " of entity C"), std::string::npos) << host.messages;
  EXPECT_TRUE(tRef<tDescriptor>(model->GetRelationById(relationId)));

  // A column that turned into a key drops the relationships of which the entity is the parent.
  Import("P", {{"ID", "INT", 10, 0, true}, {"OTHER", "INT", 10, 0, true}});
  EXPECT_FALSE(tRef<tDescriptor>(model->GetRelationById(relationId)));
}

// ---- The program's importer

TEST_F(EntityImportTest, ProgramImporterTakesTablesAndMarks) {
  tModelImporter* previous = set_model_importer(nullptr);
  install_model_importer();
  tModelImporter* importer = model_importer();
  ASSERT_NE(importer, nullptr);
  install_model_importer();
  EXPECT_EQ(model_importer(), importer);  // installed once
  tRef<tOdbcTable> item(new tOdbcTable);
  tRef<tOdbcColList> list(Columns({{"ID", "INT", 10, 0, true}}));
  const int32_t id = importer->ImportTable(model.Get(), "dbo.ITEM", item.Get(), list.Get(), kMysql, nullptr,
                                           nullptr, "", "", false, "");
  ASSERT_GT(id, 0);
  EXPECT_EQ(std::string(Entity(id)->GetName().Str()), "ITEM");
  importer->MarkImported(model.Get(), 'A', id);
  EXPECT_EQ(Text(Entity(id).Get(), "IMPORTED"), "T");
  set_model_importer(previous);
}

// ---- Column types

TEST_F(EntityImportTest, UnknownTypesBecomeTheClosestBaseTypeWithAMessage) {
  struct tCase {
    tCol column;
    bool message;
  };
  const std::vector<tCase> cases = {
      {{"A", "INT"}, false},
      {{"B", "INT UNSIGNED"}, false},
      {{"C", "CHARACTER VARYING", 30}, true},
      {{"D", "TIMESTAMP WITH TIME ZONE"}, true},
      {{"E", "SOMETHING_ODD", 77, 3}, true},
      // Catalog texts go into the message as they are, never read as formats.
      {{"F%s", "ODD%D%S"}, true},
  };
  std::vector<tCol> columns;
  for (const tCase& c : cases) columns.push_back(c.column);
  const int32_t id = Import("ODD", columns);
  for (const tCase& c : cases) {
    tRef<tFieldDescr> field(FieldNamed(id, c.column.name));
    ASSERT_TRUE(field) << c.column.name;
    EXPECT_GT(field->GetDomainId(), BASE_TYPE_ID_LIMIT) << c.column.type;
    EXPECT_FALSE(Text(field.Get(), "TYPE").empty()) << c.column.type;
    const bool said = host.messages.find("the type " + c.column.type + " is") != std::string::npos;
    EXPECT_EQ(said, c.message) << c.column.type << " -> " << BaseTypeName(field.Get()) << "\n"
                               << host.messages;
  }
  EXPECT_NE(host.messages.find("Column F%s of table ODD: the type ODD%D%S is"), std::string::npos)
      << host.messages;
  EXPECT_EQ(BaseTypeName(FieldNamed(id, "B").Get()), "INT(*) UNSIGNED") << "a type of the system";
  // Nothing close: the system's default type with its own length and decimals.
  tRef<tFieldDescr> odd(FieldNamed(id, "E"));
  const int32_t fallback = tBaseDomainsDescr::GetDefaultTypeId(kMysql);
  EXPECT_EQ(odd->GetDomainId(), fallback);
  tRef<tDomainDescr> type(static_cast<tDomainDescr*>(model->GetDomainById(fallback)));
  EXPECT_EQ(odd->GetLen(), type->GetLen());
  EXPECT_EQ(odd->GetDec(), type->GetDec());
}

TEST_F(EntityImportTest, JetTypeNamesFollowTheSqlDataType) {
  struct tCase {
    long sqlType;
    long length;
    long decimals;
    const char* name;
  };
  const std::vector<tCase> cases = {
      {-7, 1, 0, "BIT"},      {-6, 3, 0, "SHORT"},        {5, 5, 0, "SHORT"},       {4, 10, 0, "LONG"},
      {2, 4, 0, "SHORT"},     {2, 8, 0, "LONG"},          {2, 12, 0, "DOUBLE"},     {3, 4, 2, "DOUBLE"},
      {7, 0, 0, "SINGLE"},    {6, 0, 0, "DOUBLE"},        {8, 0, 0, "DOUBLE"},      {9, 0, 0, "DATETIME"},
      {11, 0, 0, "DATETIME"}, {1, 255, 0, "TEXT"},        {12, 256, 0, "LONGTEXT"}, {-1, 0, 0, "LONGTEXT"},
      {-2, 10, 0, "TEXT"},    {-3, 300, 0, "LONGBINARY"}, {-4, 0, 0, "LONGBINARY"}, {10, 0, 0, "TEXT"},
      {-5, 0, 0, "TEXT"},     {0, 0, 0, "TEXT"},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(std::string(get_jet_type_name(c.sqlType, c.length, c.decimals).Str()), c.name)
        << c.sqlType << " " << c.length << "," << c.decimals;
}

// ---- Catalogs of real servers

// A column of a server table and what the import makes of it: the base type's name, the length
// and decimals (-1: not looked at), and whether the messages window hears of the type.
struct tServerCase {
  tServerCase(std::string column_, std::string baseType_, int32_t length_ = -1, int32_t decimals_ = -1,
              bool message_ = false)
      : column(std::move(column_)),
        baseType(std::move(baseType_)),
        length(length_),
        decimals(decimals_),
        message(message_) {}
  std::string column;  // name and type as the CREATE TABLE gives them
  std::string baseType;
  int32_t length;
  int32_t decimals;
  bool message;
};

class ServerEntityImportTest : public EntityImportTest {
 protected:
  // The table read through the catalog readers of the connection and imported; its entity.
  int32_t ImportRead(const std::string& connection, const std::string& dbms, const std::string& table,
                     const std::string& sourceDbms) {
    tRef<tOdbcColList> columns(odbc->GetColumns(table.c_str(), connection.c_str(), dbms.c_str(), ""));
    EXPECT_TRUE(columns) << odbc->LastError.Str();
    if (!columns) return 0;
    tRef<tOdbcTypeList> types(odbc->GetTypeInfo(connection.c_str()));
    tRef<tOdbcTable> item(new tOdbcTable);
    item->Name = table.c_str();
    tEntityImportArgs args;
    args.importDbms = kMysql;
    args.sourceDbms = sourceDbms.c_str();
    args.types = types.Get();
    return import_entity(model.Get(), table.c_str(), item.Get(), columns.Get(), args);
  }
  void Check(int32_t entityId, const std::vector<tServerCase>& cases) {
    for (const tServerCase& c : cases) {
      const std::string name = c.column.substr(0, c.column.find(' '));
      tRef<tFieldDescr> field(FieldNamed(entityId, name));
      ASSERT_TRUE(field) << name;
      EXPECT_EQ(BaseTypeName(field.Get()), c.baseType) << c.column;
      EXPECT_FALSE(Text(field.Get(), "TYPE").empty()) << c.column;
      if (c.length >= 0) {
        EXPECT_EQ(field->GetLen(), c.length) << c.column;
      }
      if (c.decimals >= 0) {
        EXPECT_EQ(field->GetDec(), c.decimals) << c.column;
      }
      const bool said = host.messages.find("Column " + name + " of") != std::string::npos;
      EXPECT_EQ(said, c.message) << c.column << "\n" << host.messages;
    }
  }
  static std::string CreateTable(const std::string& table, const std::vector<tServerCase>& cases) {
    std::string text = "CREATE TABLE " + table + " (";
    for (size_t n = 0; n < cases.size(); ++n) text += (n > 0 ? ", " : "") + cases[n].column;
    return text + ")";
  }
};

TEST_F(ServerEntityImportTest, EveryMariaDbColumnTypeBecomesABaseType) {
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  const std::vector<tServerCase> cases = {
      // An integer type keeps a display width of its own (the server's for the type is the plain
      // type), an UNSIGNED one is a type of its own.
      {"c_tinyint TINYINT", "TINYINT", 4},
      {"c_bool BOOL", "TINYINT(*)", 1},
      {"c_smallint SMALLINT", "SMALLINT", 6},
      {"c_mediumint MEDIUMINT", "MEDIUMINT", 9},
      {"c_int INT NOT NULL PRIMARY KEY", "INT", 11},
      {"c_unsigned INT UNSIGNED", "INT(*) UNSIGNED", 10},
      {"c_zerofill INT(6) UNSIGNED ZEROFILL", "INT(*) UNSIGNED", 6, -1, true},
      {"c_bigint BIGINT", "BIGINT", 20},
      {"c_width INT(5)", "INT(*)", 5},
      {"c_wide_small SMALLINT(3)", "SMALLINT(*)", 3},
      {"c_decimal DECIMAL(12,3)", "DECIMAL(,)", 12, 3},
      {"c_udecimal DECIMAL(5,1) UNSIGNED", "DECIMAL(,) UNSIGNED", 5, 1},
      {"c_float FLOAT", "FLOAT"},
      {"c_double DOUBLE", "DOUBLE"},
      {"c_bit BIT(5)", "BIT(*)", 5},
      {"c_date DATE", "DATE"},
      {"c_time TIME", "TIME"},
      {"c_datetime DATETIME", "DATETIME"},
      {"c_timestamp TIMESTAMP NULL", "TIMESTAMP"},
      // A fraction of a second declared is kept by the sized types.
      {"c_time3 TIME(3)", "TIME(*)", 3},
      {"c_datetime6 DATETIME(6)", "DATETIME(*)", 6},
      {"c_timestamp2 TIMESTAMP(2) NULL", "TIMESTAMP(*)", 2},
      {"c_year YEAR", "YEAR"},
      {"c_char CHAR(10)", "CHAR(*)", 10},
      {"c_varchar VARCHAR(50)", "VARCHAR(*)", 50},
      {"c_binary BINARY(8)", "BINARY(*)", 8},
      {"c_varbinary VARBINARY(16)", "VARBINARY(*)", 16},
      {"c_tinyblob TINYBLOB", "TINYBLOB"},
      {"c_blob BLOB", "BLOB"},
      {"c_mediumblob MEDIUMBLOB", "MEDIUMBLOB"},
      {"c_longblob LONGBLOB", "LONGBLOB"},
      {"c_tinytext TINYTEXT", "TINYTEXT"},
      {"c_text TEXT", "TEXT"},
      {"c_mediumtext MEDIUMTEXT", "MEDIUMTEXT"},
      {"c_longtext LONGTEXT", "LONGTEXT"},
      {"c_enum ENUM('a','bb')", "ENUM(*)", 2},
      {"c_set SET('x','y')", "SET(*)", 3},
  };
  ASSERT_TRUE(ConnectTo(maria, "setup")) << odbc->LastError.Str();
  Exec("setup", "DROP DATABASE IF EXISTS dalvo_types");
  Exec("setup", "CREATE DATABASE dalvo_types CHARACTER SET utf8mb4");
  odbc->Disconnect("setup", "");
  ASSERT_TRUE(ConnectTo(maria, "maria", kMysql, "dalvo_types")) << odbc->LastError.Str();
  Exec("maria", CreateTable("all_types", cases), "");
  const int32_t id = ImportRead("maria", kMysql, "all_types", "");
  ASSERT_GT(id, 0);
  EXPECT_EQ(Fields(id).size(), cases.size());
  Check(id, cases);
  EXPECT_EQ(Text(FieldNamed(id, "c_int").Get(), "P_KEY"), "T");
}

TEST_F(ServerEntityImportTest, SqliteColumnsBecomeBaseTypesOfTheModel) {
  const odbc_servers::tServer& sqlite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(sqlite);
  const std::string file = Servers().Folder() + "/import_types.db";
  std::remove(file.c_str());
  ASSERT_TRUE(ConnectTo(sqlite, "lite", "", file)) << odbc->LastError.Str();
  const std::vector<tServerCase> cases = {
      {"id INTEGER PRIMARY KEY", "INT", -1, -1, true},
      {"small SMALLINT", "SMALLINT"},
      {"big BIGINT", "BIGINT"},
      {"name VARCHAR(40)", "VARCHAR(*)", 40},
      {"code CHAR(3)", "CHAR(*)", 3},
      {"note TEXT", "LONGTEXT"},
      {"price DECIMAL(8,2)", "DECIMAL(,)", 8, 2},
      {"ratio REAL", "DOUBLE", -1, -1, true},
      {"weight DOUBLE", "DOUBLE"},
      {"born DATE", "DATE"},
      // Its texts hold any fraction of a second: MariaDB's finest.
      {"seen TIMESTAMP", "DATETIME(*)", 6},
      {"photo BLOB", "LONGBLOB"},
      {"flag BOOLEAN", "BIT(*)", -1, -1, true},
      {"odd WHATEVER", "VARCHAR(*)", -1, -1, true},
  };
  Exec("lite", CreateTable("typed", cases), "");
  const int32_t id = ImportRead("lite", "DB2", "typed", "");
  ASSERT_GT(id, 0);
  EXPECT_EQ(Fields(id).size(), cases.size());
  Check(id, cases);
}

TEST_F(ServerEntityImportTest, PostgreSqlColumnsBecomeBaseTypesOfTheModel) {
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  const std::vector<tServerCase> cases = {
      {"id INTEGER PRIMARY KEY", "INT", -1, -1, true},
      {"small SMALLINT", "SMALLINT", -1, -1, true},
      {"big BIGINT", "BIGINT", -1, -1, true},
      {"name VARCHAR(40)", "VARCHAR(*)", 40},
      {"code CHAR(3)", "CHAR(*)", 3, -1, true},
      {"note TEXT", "LONGTEXT"},
      {"price NUMERIC(8,2)", "DECIMAL(,)", 8, 2, true},
      {"ratio REAL", "FLOAT", -1, -1, true},
      {"weight DOUBLE PRECISION", "DOUBLE", -1, -1, true},
      {"born DATE", "DATE"},
      // The fraction of a second the column declares (6 when it declares none).
      {"seen TIMESTAMP", "DATETIME(*)", 6},
      {"zoned TIMESTAMPTZ", "DATETIME(*)", 6, -1, true},
      {"stamp3 TIMESTAMP(3)", "DATETIME(*)", 3},
      {"amount NUMERIC", "DECIMAL(,)", 65, 30, true},
      {"at TIME", "TIME(*)", 6},
      {"whole TIME(0)", "TIME"},
      {"photo BYTEA", "LONGBLOB", -1, -1, true},
      {"flag BOOLEAN", "BIT(*)", -1, -1, true},
  };
  Exec("pg", "DROP SCHEMA IF EXISTS imp CASCADE; CREATE SCHEMA imp; " + CreateTable("imp.typed", cases), ";");
  const int32_t id = ImportRead("pg", "DB2", "imp.typed", "");
  ASSERT_GT(id, 0);
  EXPECT_EQ(std::string(Entity(id)->GetName().Str()), "typed");
  EXPECT_EQ(Fields(id).size(), cases.size());
  Check(id, cases);
}

}  // namespace

}  // namespace entity_import_test
