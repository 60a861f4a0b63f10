// The program-wide tables as the build writes them: every table opens, every tag evaluates on
// every row, the meta dictionary describes the 30 dictionary tables, the database systems are
// complete and their base types consistent.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/builder/table_builder.h"
#include "foundation/code_base.h"
#include "foundation/table_descr.h"
#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/field.h"
#include "platform/xbase/index.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace {

const std::vector<std::string> kTableFiles = {"ddm",      "ddmidx",  "dddbms",  "dddefdom",
                                              "ddkeywrd", "catalog", "globids", "ddtrgelm",
                                              "ddtempl",  "ddl",     "ddprtmpl"};

const std::vector<std::string> kDictionaryTables = {
    "DDGLB", "DDENT", "DDFLD", "DDREL", "DDSUB", "DDIDX", "DDIBR", "DDVEW", "DDVEL", "DDPTH",
    "DDFK",  "DDDOM", "DDCOD", "DDCON", "DDOBJ", "DDCHK", "DDTRG", "DDPRC", "DDTSP", "DDAK",
    "DDCNT", "DDPDM", "DDPTQ", "DDPFL", "DDDBC", "DDOTP", "DDOTL", "DDDEF", "DDSEQ", "DDARC"};

const std::vector<std::string> kSystems = {"JET",
                                           "ORACLE",
                                           "CLIPPER",
                                           "DBASE",
                                           "FOXPRO",
                                           "SQL SERVER",
                                           "SQL SERVER 7",
                                           "SQL SERVER 2000",
                                           "SQL SERVER 2005",
                                           "SQL ANYWHERE",
                                           "DBASE III",
                                           "INTERBASE",
                                           "INTERBASE 6 DIALECT 1",
                                           "INTERBASE 6 DIALECT 3",
                                           "INTERBASE (DIALECT 3)",
                                           "FIREBIRD",
                                           "FIREBIRD (DIALECT 3)",
                                           "INFORMIX",
                                           "DB2",
                                           "VFP",
                                           "SYBASE",
                                           "MYSQL",
                                           "MYSQL 5",
                                           "AS400",
                                           "MAXDB"};

std::string trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string upper(std::string text) {
  for (char& character : text)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return text;
}

std::string table_path(const std::string& file) {
  return std::string(DALVO_TABLES_DIR) + "/" + file + ".dbf";
}

using tRow = std::map<std::string, std::string>;  // field name -> trimmed value

// Every record of a built table, in record order, its values trimmed.
std::vector<tRow> read_rows(const std::string& file) {
  std::vector<tRow> rows;
  tXbContext context;
  tXbTable* table = context.OpenTable(table_path(file));
  if (table == nullptr) {
    ADD_FAILURE() << file << " does not open";
    return rows;
  }
  for (int32_t record = 1; record <= table->RecordCount(); ++record) {
    table->Go(record);
    tRow row;
    for (int32_t number = 1; number <= table->FieldCount(); ++number) {
      tXbField* field = table->FieldByNumber(number);
      row[field->Name()] = trim(field->HasMemo() ? field->MemoText() : field->Text());
    }
    rows.push_back(row);
  }
  context.CloseTable(table);
  return rows;
}

// The layout of a table from the built meta dictionary (read back through the sources' rules).
struct tLayout {
  std::vector<tSourceField> fields;
  std::vector<tSourceTag> tags;
};

std::map<std::string, tLayout> dictionary_layouts() {
  tTableSource ddm;
  tTableSource ddmidx;
  tSourceError error;
  std::map<std::string, tLayout> layouts;
  if (!read_table_source_file(std::string(DALVO_TABLE_SOURCES_DIR) + "/ddm.tbl", ddm, error) ||
      !read_table_source_file(std::string(DALVO_TABLE_SOURCES_DIR) + "/ddmidx.tbl", ddmidx, error)) {
    ADD_FAILURE() << error.Text();
    return layouts;
  }
  for (const std::string& table : kDictionaryTables) {
    tLayout layout;
    if (!meta_layout_of(ddm, ddmidx, table, layout.fields, layout.tags, error)) ADD_FAILURE() << error.Text();
    layouts[table] = layout;
  }
  return layouts;
}

// A record for expressions: every field blank, or given a sample value.
class tSampleRecord : public tXbExprRecord {
 public:
  explicit tSampleRecord(const std::vector<tSourceField>& fields, bool filled) {
    for (const tSourceField& field : fields) {
      std::string bytes(field.type == 'M' ? 0 : static_cast<std::size_t>(field.length), ' ');
      if (filled) {
        if (field.type == 'N' || field.type == 'F') bytes.replace(bytes.size() - 1, 1, "7");
        if (field.type == 'C')
          bytes.replace(0, std::min<std::size_t>(bytes.size(), 3),
                        std::string("abc").substr(0, bytes.size()));
        if (field.type == 'L') bytes = "T";
        if (field.type == 'D') bytes = "20240131";
        if (field.type == 'M') bytes = "memo text";
      }
      values_.push_back(bytes);
    }
  }
  std::string_view FieldBytes(int32_t fieldIndex) const override {
    return values_.at(static_cast<std::size_t>(fieldIndex));
  }
  bool IsDeleted() const override { return false; }

 private:
  std::vector<std::string> values_;
};

std::vector<tXbExprField> expression_fields(const std::vector<tSourceField>& fields) {
  std::vector<tXbExprField> result;
  for (const tSourceField& field : fields)
    result.push_back({field.name, field.type, field.length, field.decimals});
  return result;
}

TEST(InstalledTables, EveryTagHoldsEveryRowAndEvaluatesOnIt) {
  for (const std::string& file : kTableFiles) {
    SCOPED_TRACE(file);
    tXbContext context;
    tXbTable* table = context.OpenTable(table_path(file));
    ASSERT_NE(table, nullptr);
    for (tXbTag* tag = table->NextTag(nullptr); tag != nullptr; tag = table->NextTag(tag)) {
      SCOPED_TRACE(tag->Name());
      EXPECT_EQ(static_cast<int32_t>(tag->KeyCount()), table->RecordCount());
      for (int32_t record = 1; record <= table->RecordCount(); ++record) {
        ASSERT_EQ(table->Go(record), kXbOk);
        std::string key;
        EXPECT_EQ(table->TagKey(*tag, key), kXbOk) << "record " << record;
      }
      table->SelectTag(tag);
      int32_t walked = 0;
      for (int32_t answer = table->Top(); answer == kXbOk && !table->IsEof(); answer = table->Skip(1))
        ++walked;
      EXPECT_EQ(walked, table->RecordCount());
    }
    context.CloseTable(table);
  }
}

TEST(InstalledTables, OpenThroughTheTableLayer) {
  tCodeBase::Instance()->Init();
  for (const std::string& file : kTableFiles) {
    SCOPED_TRACE(file);
    tXbContext context;
    tXbTable* engineTable = context.OpenTable(table_path(file));
    ASSERT_NE(engineTable, nullptr);
    std::vector<std::string> tagNames;
    for (tXbTag* tag = engineTable->NextTag(nullptr); tag != nullptr; tag = engineTable->NextTag(tag)) {
      tagNames.push_back(tag->Name());
    }
    const int32_t records = engineTable->RecordCount();
    context.CloseTable(engineTable);

    const std::string path = table_path(file);
    tTableDescr table(tStr(path.c_str()), true, true);
    ASSERT_TRUE(table.IsOpen());
    for (const std::string& tag : tagNames) {
      EXPECT_TRUE(table.SelectTag(tStr(tag.c_str()))) << tag;
      EXPECT_EQ(table.Count(), records) << tag;
    }
  }
}

TEST(MetaDictionary, DescribesTheThirtyTablesWithTheFieldsInUse) {
  std::map<std::string, std::set<std::string>> described;
  std::map<std::string, std::vector<std::pair<int32_t, std::string>>> categories;
  for (const tRow& row : read_rows("ddm")) {
    const std::string table = row.at("D_NAME");
    EXPECT_TRUE(described[table].insert(upper(row.at("NAME"))).second)
        << table << " " << row.at("NAME") << " twice";
    EXPECT_LE(row.at("NAME").size(), 10u);
    categories[table].emplace_back(std::stoi(row.at("NUMBER")), row.at("CATEGORY"));
  }
  std::set<std::string> expected(kDictionaryTables.begin(), kDictionaryTables.end());
  expected.insert("DDDUM");
  std::set<std::string> found;
  for (const auto& [table, names] : described) found.insert(table);
  EXPECT_EQ(found, expected);

  // Positions run 1, 2, 3 ... and the program's own ("X") rows come last, as the start-up
  // renumbering would put them, so that the renumbering changes nothing.
  for (auto& [table, rows] : categories) {
    std::sort(rows.begin(), rows.end());
    bool seenX = false;
    for (std::size_t index = 0; index < rows.size(); ++index) {
      EXPECT_EQ(rows[index].first, static_cast<int32_t>(index + 1)) << table;
      if (rows[index].second == "X") seenX = true;
      EXPECT_FALSE(seenX && rows[index].second != "X") << table << " has a row after its X rows";
      EXPECT_NE(std::string("IMUX").find(rows[index].second), std::string::npos) << table;
    }
  }

  // The field names the code uses.
  std::ifstream list(std::string(DALVO_DATA_TEST_DIR) + "/used_fields.txt");
  ASSERT_TRUE(list) << "used_fields.txt";
  std::set<std::string> programWide(kTableFiles.begin(), kTableFiles.end());
  std::string line;
  int32_t tablesListed = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(':');
    ASSERT_NE(colon, std::string::npos) << line;
    const std::string table = line.substr(0, colon);
    std::istringstream names(line.substr(colon + 1));
    std::set<std::string> fields;
    if (described.count(table) != 0) {
      fields = described.at(table);
    } else {
      std::string lower = table;
      for (char& character : lower)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
      ASSERT_TRUE(programWide.count(lower) != 0) << table << " is no table of ours";
      tXbContext context;
      tXbTable* built = context.OpenTable(table_path(lower));
      ASSERT_NE(built, nullptr) << table;
      for (int32_t number = 1; number <= built->FieldCount(); ++number)
        fields.insert(built->FieldByNumber(number)->Name());
      context.CloseTable(built);
    }
    std::string name;
    while (names >> name) EXPECT_TRUE(fields.count(name) != 0) << table << " lacks " << name;
    ++tablesListed;
  }
  EXPECT_GE(tablesListed, 30);
}

TEST(MetaDictionary, TagsOfEveryDictionaryTableCompileAndEvaluate) {
  std::map<std::string, std::set<std::string>> tagNames;
  for (const tRow& row : read_rows("ddmidx")) {
    EXPECT_LE(row.at("NAME").size(), 8u);
    EXPECT_LE(row.at("INDEX_KEY").size(), 100u);
    EXPECT_TRUE(tagNames[row.at("D_NAME")].insert(upper(row.at("NAME"))).second)
        << row.at("NAME") << " twice";
  }
  const std::map<std::string, tLayout> layouts = dictionary_layouts();
  ASSERT_EQ(layouts.size(), kDictionaryTables.size());
  for (const auto& [table, layout] : layouts) {
    SCOPED_TRACE(table);
    const std::vector<tXbExprField> fields = expression_fields(layout.fields);
    for (const tSourceTag& tag : layout.tags) {
      int32_t error = 0;
      const std::unique_ptr<tXbExpr> key = tXbExpr::Compile(tag.expression, fields, error);
      ASSERT_NE(key, nullptr) << tag.name << ": " << error;
      EXPECT_LE(key->ResultLength(), static_cast<int32_t>(kXbMaxKeyLength)) << tag.name;
      for (bool filled : {false, true}) {
        tXbValue value;
        EXPECT_TRUE(key->Evaluate(tSampleRecord(layout.fields, filled), value, error))
            << tag.name << ": " << error;
      }
    }
  }
}

TEST(MetaDictionary, DictionaryTablesCanBeCreatedFromTheirLayouts) {
  const tTempFolder temp("dalvo-instdata");
  ASSERT_FALSE(temp.Path().empty());
  const std::string& folder = temp.Path();
  for (const auto& [table, layout] : dictionary_layouts()) {
    SCOPED_TRACE(table);
    tTableSource source;
    source.path = table;
    source.table = table;
    source.file = table;
    source.rows.push_back(tSourceRow{{}, 1});
    for (const tSourceField& field : layout.fields) {
      if (field.type == 'N') source.rows[0].values.push_back({field.name, "1", 1});
      if (field.type == 'C') source.rows[0].values.push_back({field.name, "x", 1});
    }
    tSourceError error;
    ASSERT_TRUE(build_table_files(source, layout.fields, layout.tags, folder, error)) << error.Text();
    tXbContext context;
    tXbTable* built = context.OpenTable(folder + "/" + table + ".dbf");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->RecordCount(), 1);
    context.CloseTable(built);
  }
}

TEST(MetaDictionary, SharedDomainsTakeTheDomainLayout) {
  const std::map<std::string, tLayout> layouts = dictionary_layouts();
  const tLayout& domains = layouts.at("DDDOM");
  tXbContext context;
  tXbTable* table = context.OpenTable(table_path("dddefdom"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->FieldCount(), static_cast<int32_t>(domains.fields.size()));
  for (std::size_t index = 0; index < domains.fields.size(); ++index) {
    const tXbField* field = table->FieldByNumber(static_cast<int32_t>(index + 1));
    EXPECT_EQ(field->Name(), domains.fields[index].name);
    EXPECT_EQ(field->Type(), domains.fields[index].type);
    EXPECT_EQ(field->Length(), domains.fields[index].length);
  }
  for (const tSourceTag& tag : domains.tags) EXPECT_NE(table->TagByName(tag.name), nullptr) << tag.name;
  context.CloseTable(table);
}

TEST(DatabaseSystems, OneCompleteRowPerSystem) {
  const std::vector<tRow> rows = read_rows("dddbms");
  ASSERT_EQ(rows.size(), kSystems.size());
  std::set<std::string> metaColumns;
  tXbContext context;
  tXbTable* ddm = context.OpenTable(table_path("ddm"));
  ASSERT_NE(ddm, nullptr);
  // Columns a row may leave empty: patterns and texts whose empty value has a meaning.
  const std::set<std::string> mayBeEmpty = {
      "PI_NAME",    "FI_NAME",  "FI",         "INDEX_EXT",  "INDEX_TYPE", "SUP_CHARS", "CMNT_MARK",
      "CMNT_BEGIN", "CMNT_END", "BROWSE_DIR", "T_TEMPL_DB", "P_TEMPL_DB", "BLOCK_SEP"};
  tXbTable* dbms = context.OpenTable(table_path("dddbms"));
  ASSERT_NE(dbms, nullptr);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const tRow& row = rows[index];
    SCOPED_TRACE(row.at("DB"));
    EXPECT_EQ(row.at("DB"), kSystems[index]);
    EXPECT_TRUE(row.at("DBMS_TYPE") == "SQL" || row.at("DBMS_TYPE") == "XBASE");
    EXPECT_GT(std::stoi(row.at("ENT_NAME")), 0);
    for (int32_t number = 1; number <= dbms->FieldCount(); ++number) {
      const tXbField* field = dbms->FieldByNumber(number);
      const std::string& value = row.at(field->Name());
      if (mayBeEmpty.count(field->Name()) == 0) {
        EXPECT_FALSE(value.empty()) << field->Name();
      }
      if (field->Type() == 'L') {
        EXPECT_TRUE(value == "T" || value == "F") << field->Name();
      }
    }
    const std::string& meta = row.at("META_FIELD");
    EXPECT_TRUE(metaColumns.insert(meta).second) << meta << " used twice";
    const tXbField* column = ddm->FieldByName(meta);
    ASSERT_NE(column, nullptr) << "DDM has no column " << meta;
    EXPECT_EQ(column->Type(), 'L');
  }
  context.CloseTable(dbms);
  context.CloseTable(ddm);
}

// The text a type mapping value stands for, and the length it fixes (-1: the source's).
std::string mapped_type_name(const std::string& value) {
  const std::size_t open = value.find_first_of("([");
  if (open == std::string::npos) return value;
  const std::string name = value.substr(0, open);
  if (value[open] == '[') return name;
  const std::string inside = value.substr(open + 1, value.find(')') - open - 1);
  if (inside.find(',') != std::string::npos) return name + "(,)";
  return name + "(*)";
}

TEST(DatabaseSystems, BaseTypesAreUniqueResolvableAndMapped) {
  const std::vector<tRow> types = read_rows("dddefdom");
  std::map<std::string, std::map<std::string, int32_t>> byName;  // system -> upper name -> id
  std::map<int32_t, std::string> systemOf;
  std::map<std::string, int32_t> defaults;
  for (const tRow& row : types) {
    const int32_t id = std::stoi(row.at("IDENTIFIER"));
    const std::string& system = row.at("DBMS");
    SCOPED_TRACE(system + " " + row.at("D_NAME"));
    EXPECT_GT(id, 89999);
    EXPECT_EQ(row.at("CATEGORY"), "0");
    EXPECT_TRUE(std::find(kSystems.begin(), kSystems.end(), system) != kSystems.end());
    EXPECT_TRUE(systemOf.emplace(id, system).second) << "identifier " << id << " twice";
    EXPECT_TRUE(byName[system].emplace(upper(row.at("D_NAME")), id).second) << "name twice";
    EXPECT_FALSE(row.at("TYPE").empty());
    EXPECT_FALSE(row.at("GEN_TYPE").empty());
    EXPECT_GT(std::stoi(row.at("GLOB_TYPE")), 0);
    if (row.at("DEFAULT_TY") == "T") ++defaults[system];
  }
  for (const std::string& system : kSystems) {
    EXPECT_FALSE(byName[system].empty()) << system << " has no base types";
    EXPECT_EQ(defaults[system], 1) << system << " needs one default type";
  }
  for (const tRow& row : types) {
    if (row.at("FK_TYPE").empty() || row.at("FK_TYPE") == "0") continue;
    const auto target = systemOf.find(std::stoi(row.at("FK_TYPE")));
    ASSERT_NE(target, systemOf.end()) << row.at("D_NAME");
    EXPECT_EQ(target->second, row.at("DBMS")) << row.at("D_NAME");
  }

  // Every identifier is found by the identifier tag; the category tag keeps each system's
  // types together, so that the type loader sees one set per system.
  tXbContext context;
  tXbTable* table = context.OpenTable(table_path("dddefdom"));
  ASSERT_NE(table, nullptr);
  table->SelectTag(table->TagByName("DDDOMID"));
  for (const auto& [id, system] : systemOf) {
    ASSERT_EQ(table->SeekNumber(id), kXbOk) << id;
    EXPECT_EQ(table->FieldByName("IDENTIFIER")->Long(), id);
  }
  table->SelectTag(table->TagByName("DDDOMCAT"));
  std::set<std::string> finished;
  std::string current;
  for (int32_t answer = table->Top(); answer == kXbOk && !table->IsEof(); answer = table->Skip(1)) {
    const std::string system = upper(trim(table->FieldByName("DBMS")->Text()));
    if (system != current) {
      EXPECT_TRUE(finished.insert(system).second) << system << " split in the category order";
      current = system;
    }
  }
  context.CloseTable(table);

  // The type mapping of every system resolves to one of the target system's base types.
  const std::vector<tRow> systems = read_rows("dddbms");
  tXbTable* dbms = context.OpenTable(table_path("dddbms"));
  ASSERT_NE(dbms, nullptr);
  std::vector<std::string> genericColumns;
  for (const tRow& row : types) {
    const std::string generic = row.at("GEN_TYPE");
    if (std::find(genericColumns.begin(), genericColumns.end(), generic) == genericColumns.end()) {
      ASSERT_NE(dbms->FieldByName(generic), nullptr) << "DDDBMS has no column for " << generic;
      genericColumns.push_back(generic);
    }
  }
  context.CloseTable(dbms);
  for (const tRow& row : systems) {
    for (const std::string& generic : genericColumns) {
      const std::string name = upper(mapped_type_name(row.at(generic)));
      EXPECT_TRUE(byName[row.at("DB")].count(name) != 0)
          << row.at("DB") << " maps " << generic << " to " << row.at(generic) << ", which is no base type";
    }
  }
}

// Lookups build their keys from padded texts (a system's name in 30, the DDL parts in 20) and
// the carry-over seeks with the fields as read: the widths must be these.
TEST(InstalledTables, KeyFieldWidthsMatchTheLookups) {
  struct tWidth {
    const char* file;
    const char* field;
    int32_t width;
  };
  const std::vector<tWidth> widths = {
      {"ddkeywrd", "DBMS", 30}, {"ddtrgelm", "DB", 30},       {"ddprtmpl", "DBMS", 30}, {"ddl", "DBMS", 30},
      {"ddl", "OBJECT", 20},    {"ddl", "TYPE", 20},          {"ddl", "PROPERTY", 20},  {"ddm", "D_NAME", 5},
      {"ddm", "NUMBER", 5},     {"ddmidx", "D_NAME", 5},      {"ddmidx", "NUMBER", 5},  {"ddm", "NAME", 10},
      {"ddmidx", "NAME", 8},    {"ddmidx", "INDEX_KEY", 100}, {"catalog", "NAME", 30},
  };
  for (const tWidth& expected : widths) {
    tXbContext context;
    tXbTable* table = context.OpenTable(table_path(expected.file));
    ASSERT_NE(table, nullptr) << expected.file;
    const tXbField* field = table->FieldByName(expected.field);
    ASSERT_NE(field, nullptr) << expected.file << "." << expected.field;
    EXPECT_EQ(field->Length(), expected.width) << expected.file << "." << expected.field;
    context.CloseTable(table);
  }
}

TEST(InstalledTables, KeywordsCatalogCountersAndTemplates) {
  std::set<std::pair<std::string, std::string>> words;
  std::set<std::string> systems;
  for (const tRow& row : read_rows("ddkeywrd")) {
    const std::string& word = row.at("KEYWORD");
    EXPECT_FALSE(word.empty());
    EXPECT_EQ(word,
              [&] {
                std::string lower = word;
                for (char& character : lower)
                  character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
                return lower;
              }())
        << "stored in capitals: " << word;
    EXPECT_TRUE(words.emplace(row.at("DBMS"), word).second) << row.at("DBMS") << " " << word << " twice";
    systems.insert(row.at("DBMS"));
  }
  std::set<std::string> expected(kSystems.begin(), kSystems.end());
  expected.insert("TCL");
  EXPECT_EQ(systems, expected);

  EXPECT_TRUE(read_rows("catalog").empty());
  EXPECT_TRUE(read_rows("ddprtmpl").empty());
  // The trigger elements and templates of every system that ships them. Each template carries its
  // element's identifier, belongs to an element, and holds no line of only its system's statement
  // separator (where the script runner splits statements). Each system's elements take one block
  // of a hundred identifiers of its own (IDENTIFIER = the block + T_ELEMENT), so no two sets
  // clash; an element's number is one a rule maps to (Delete Parent 3-10, Insert Child 14-19,
  // Update Parent 23-26, Update Child 34-40). Where a system has templates, every element's
  // current template is one of its own: declared rules too, since a relationship whose key is
  // not declared keeps its rules through triggers. A system without templates (VFP, whose
  // container code keeps the rules) has declared elements that name none (-1).
  std::map<std::string, std::string> separators;  // system -> BLOCK_SEP
  for (const tRow& row : read_rows("dddbms")) separators[row.at("DB")] = row.at("BLOCK_SEP");
  const std::vector<tRow> elementRows = read_rows("ddtrgelm");
  std::map<std::string, std::string> systemOfElement;  // element identifier -> DB
  for (const tRow& row : elementRows) systemOfElement[row.at("IDENTIFIER")] = row.at("DB");
  std::map<std::string, std::string> templates;  // identifier -> element
  std::set<std::string> withTemplates;           // systems
  for (const tRow& row : read_rows("ddtempl")) {
    EXPECT_EQ(row.at("IDENTIFIER"), row.at("I_ELEMENT")) << row.at("NAME");
    EXPECT_TRUE(templates.emplace(row.at("IDENTIFIER"), row.at("I_ELEMENT")).second)
        << "template " << row.at("IDENTIFIER") << " twice";
    const auto system = systemOfElement.find(row.at("I_ELEMENT"));
    if (system == systemOfElement.end()) {
      ADD_FAILURE() << "template " << row.at("IDENTIFIER") << " " << row.at("NAME") << " has no element";
      continue;
    }
    withTemplates.insert(system->second);
    std::string body = "\n" + row.at("TEMPLATE") + "\n";
    body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
    const std::string separator = separators[system->second].empty() ? ";" : separators[system->second];
    EXPECT_EQ(body.find("\n" + separator + "\n"), std::string::npos)
        << system->second << " " << row.at("NAME");
  }
  const std::set<std::string> ruleElements = {"3",  "4",  "5",  "6",  "7",  "8",  "9",
                                              "10", "14", "17", "19", "23", "24", "25",
                                              "26", "34", "35", "37", "38", "39", "40"};
  std::map<std::string, std::set<std::string>> numbers;  // per system
  std::map<std::string, std::set<std::string>> declared;
  std::map<std::string, std::set<int>> blocksOfSystem;
  std::map<int, std::set<std::string>> systemsOfBlock;
  std::set<std::string> identifiers;
  for (const tRow& row : elementRows) {
    const std::string& system = row.at("DB");
    const std::string& number = row.at("T_ELEMENT");
    const std::string what = system + " element " + number;
    EXPECT_TRUE(separators.count(system)) << what << ": no such system";
    EXPECT_TRUE(ruleElements.count(number)) << what << ": no rule maps to it";
    numbers[system].insert(number);
    EXPECT_TRUE(identifiers.insert(row.at("IDENTIFIER")).second) << row.at("IDENTIFIER") << " twice";
    const int identifier = std::stoi(row.at("IDENTIFIER"));
    EXPECT_EQ(std::to_string(identifier % 100), number) << what << " has identifier " << identifier;
    blocksOfSystem[system].insert(identifier / 100);
    systemsOfBlock[identifier / 100].insert(system);
    if (row.at("DECLARATIV") == "T") declared[system].insert(number);
    const std::string current = row.at("CUR_TEM_ID");
    if (withTemplates.count(system) == 0 && current == "-1") {
      EXPECT_EQ(row.at("DECLARATIV"), "T") << what << ": neither declared nor kept by a template";
      continue;
    }
    EXPECT_TRUE(templates.count(current)) << what << ": current template " << current << " is not shipped";
    if (templates.count(current)) {
      EXPECT_EQ(templates[current], row.at("IDENTIFIER")) << what;
    }
  }
  for (const auto& [system, blocks] : blocksOfSystem)
    EXPECT_EQ(blocks.size(), 1u) << system << "'s elements spread over " << blocks.size() << " blocks";
  for (const auto& [block, users] : systemsOfBlock) {
    std::string names;
    for (const std::string& user : users) names += " [" + user + "]";
    EXPECT_EQ(users.size(), 1u) << "the identifiers from " << block * 100 << " are shared by" << names;
  }
  // Per system, the elements it ships and those whose rule its server declares. The T-SQL
  // servers' trigger events have no timing: one head and foot per event (7/9, 17/19, 37/39), none
  // of the after-events (8, 10, 38, 40); before 2005 they declare no rule, since a declared key is
  // checked before any trigger could keep a rule it cannot declare. VFP's container code keeps the
  // delete rules, the insert rule and update cascade and restrict. JET, MYSQL and the other xBase
  // systems have no triggers and ship none.
  using tNumbers = std::set<std::string>;
  const tNumbers tsqlElements = {"3",  "4",  "5",  "6",  "7",  "9",  "14", "17", "19",
                                 "23", "24", "25", "26", "34", "35", "37", "39"};
  const tNumbers everyRule = {"3", "4", "5", "6", "14", "23", "24", "25", "26", "34"};
  const tNumbers deleteRules = {"3", "4", "5", "6", "14", "24", "34"};  // update restrict only
  const tNumbers noSetDefault = {"3", "4", "6", "14", "24", "34"};      // nor update cascade/set null
  struct tElementSet {
    const char* system;
    tNumbers numbers;
    tNumbers declared;
  };
  const std::vector<tElementSet> elementSets = {
      {"MYSQL 5", ruleElements, {"3", "4", "6", "14", "23", "24", "26", "34"}},
      {"FIREBIRD (DIALECT 3)", ruleElements, everyRule},
      {"INTERBASE 6 DIALECT 3", ruleElements, everyRule},
      {"INTERBASE (DIALECT 3)", ruleElements, everyRule},
      {"FIREBIRD", ruleElements, everyRule},
      {"INTERBASE", ruleElements, everyRule},
      {"INTERBASE 6 DIALECT 1", ruleElements, everyRule},
      {"ORACLE", ruleElements, noSetDefault},
      {"DB2", ruleElements, noSetDefault},
      {"SQL SERVER", tsqlElements, {}},
      {"SQL SERVER 7", tsqlElements, {}},
      {"SQL SERVER 2000", tsqlElements, {}},
      {"SQL SERVER 2005", tsqlElements, everyRule},
      {"SYBASE", tsqlElements, {}},
      {"SQL ANYWHERE", ruleElements, everyRule},
      {"INFORMIX", ruleElements, {"3", "4", "14", "24", "34"}},
      {"MAXDB", ruleElements, deleteRules},
      {"AS400", ruleElements, deleteRules},
      {"VFP", {"3", "4", "5", "6", "14", "23", "24"}, {"3", "4", "5", "6", "14", "23", "24"}},
  };
  std::set<std::string> listed;
  for (const tElementSet& set : elementSets) {
    listed.insert(set.system);
    EXPECT_EQ(numbers[set.system], set.numbers) << set.system;
    EXPECT_EQ(declared[set.system], set.declared) << set.system;
  }
  for (const auto& [system, shipped] : numbers)
    EXPECT_TRUE(listed.count(system)) << system << " ships elements";
  // The DDL table ships rows of the systems (and of the Delphi generator, and of VFP's version-3
  // containers): the connect statements, existence tests and catalog statements, and the
  // sections as plain code (ACTION 0; an empty number reads as 0) without target; a comparison
  // template names the property the program looks it up by, another row no property.
  const std::map<std::string, std::string> comparedProperty = {{"FIELD/COMPARE", "E_DEFAULT"},
                                                               {"TRIGGER/COMPARE_TEMPLATE", "CODE"},
                                                               {"TRIGGER/COMPARE_AUTO_GEN", "CODE"},
                                                               {"CONSTRAINT/COMPARE", "CODE"},
                                                               {"PROCEDURE/COMPARE", "CODE"},
                                                               {"PROCEDURE/COMPARE_TEMPLATE", "CODE"},
                                                               {"VIEW/COMPARE", "CODE"},
                                                               {"VIEW/COMPARE_AUTO_GEN", "CODE"}};
  // A change of a member's property (MODIFY) names the property and the way it is carried out (0
  // altered in place, 1 dropped and created): MYSQL 5 drops and creates a foreign key and an
  // alternate key and a trigger of another event; FIREBIRD (DIALECT 3) alters no alternate key either.
  const std::map<std::string, std::string> modifyAction = {
      {"FK/MODIFY/Key", "1"},          {"FK/MODIFY/NAME", "1"},     {"FK/MODIFY/E_DEL_RULE", "1"},
      {"FK/MODIFY/E_UPD_RULE", "1"},   {"INDEX/MODIFY/NAME", "1"},  {"INDEX/MODIFY/INDEX_KEY", "1"},
      {"INDEX/MODIFY/TYPE", "1"},      {"PK/MODIFY/Key", "1"},      {"CONSTRAINT/MODIFY/CODE", "1"},
      {"CONSTRAINT/MODIFY/NAME", "1"}, {"VIEW/MODIFY/CODE", "1"},   {"PROCEDURE/MODIFY/CODE", "1"},
      {"TRIGGER/MODIFY/CODE", "1"},    {"AK/MODIFY/NAME", "1"},     {"AK/MODIFY/COL_LIST", "1"},
      {"TRIGGER/MODIFY/EVENT", "1"},   {"VIEW/MODIFY/V_NAME", "1"}, {"PROCEDURE/MODIFY/NAME", "1"},
      {"TRIGGER/MODIFY/NAME", "1"}};
  std::set<std::string> ddlSystems = {"DELPHI", "VFP3"};
  for (const auto& [system, separator] : separators) ddlSystems.insert(system);
  std::map<std::string, std::set<std::string>> ddlKeys;
  for (const tRow& row : read_rows("ddl")) {
    EXPECT_TRUE(ddlSystems.count(row.at("DBMS"))) << row.at("DBMS") << ": no such system";
    const std::string action = row.at("ACTION").empty() ? "0" : row.at("ACTION");
    const bool pinned = row.at("DBMS") == "MYSQL 5" || row.at("DBMS") == "FIREBIRD (DIALECT 3)";
    const bool modify = row.at("TYPE") == "MODIFY";
    // Trigger code and events have comparison templates of their own.
    const bool byProperty = modify || row.at("OBJECT") + "/" + row.at("TYPE") == "TRIGGER/COMPARE";
    const std::string key =
        row.at("OBJECT") + "/" + row.at("TYPE") + (byProperty ? "/" + row.at("PROPERTY") : std::string());
    const auto compared = comparedProperty.find(key);
    if (!byProperty) {
      EXPECT_EQ(row.at("PROPERTY"), compared != comparedProperty.end() ? compared->second : "")
          << row.at("DBMS") << " " << key;
    }
    EXPECT_EQ(row.at("TO_DBMS"), "") << row.at("DBMS") << " " << key;
    EXPECT_FALSE(row.at("CODE").empty()) << row.at("DBMS") << " " << key;
    if (modify && pinned) {
      const auto way = modifyAction.find(key);
      EXPECT_EQ(action, way != modifyAction.end() ? way->second : "0") << row.at("DBMS") << " " << key;
    } else if (modify) {
      EXPECT_TRUE(action == "0" || action == "1") << row.at("DBMS") << " " << key << " ACTION " << action;
    } else if (row.at("TYPE") != "EXIST" && row.at("TYPE") != "GET" && row.at("OBJECT") != "DATABASE") {
      EXPECT_EQ(action, "0") << row.at("DBMS") << " " << key;
    }
    EXPECT_TRUE(ddlKeys[row.at("DBMS")].insert(key).second) << row.at("DBMS") << " " << key << " twice";
  }
  const std::set<std::string> mysql = {"DATABASE/DISCONNECT", "TABLE/EXIST",      "TRIGGER/EXIST",
                                       "PROCEDURE/EXIST",     "FUNCTION/EXIST",   "FK/EXIST",
                                       "VIEW/EXIST",          "CONSTRAINT/EXIST", "FIELD/EXIST",
                                       "INDEX/EXIST",         "AK/EXIST",         "SCRIPT/CREATE",
                                       "TABLE/CREATE",        "TABLE/DROP",       "TABLE/DROP_CREATE",
                                       "TRIGGER/GET",         "VIEW/GET",         "CONSTRAINT/GET",
                                       "FK/CREATE",           "TRIGGER/CREATE",   "TRIGGER/DROP",
                                       "CONSTRAINT/CREATE",   "VIEW/CREATE",      "VIEW/DROP",
                                       "PROCEDURE/CREATE",    "PROCEDURE/DROP",   "FUNCTION/DROP",
                                       "VIEW/BUILD",          "VIEW/VIEW",        "TABLE/B_COPY_DATA",
                                       "TABLE/A_COPY_DATA",   "FIELD/COMPARE"};
  // The trigger code and event in the form the server reports them.
  std::set<std::string> mysqlKeys = mysql;
  mysqlKeys.insert({"TRIGGER/COMPARE/CODE", "TRIGGER/COMPARE/EVENT", "TRIGGER/COMPARE_TEMPLATE",
                    "TRIGGER/COMPARE_AUTO_GEN"});
  // A check's condition in the form the server reports it.
  mysqlKeys.insert("CONSTRAINT/COMPARE");
  // Procedure and view texts in the form the server reports them.
  mysqlKeys.insert(
      {"PROCEDURE/COMPARE", "PROCEDURE/COMPARE_TEMPLATE", "VIEW/COMPARE", "VIEW/COMPARE_AUTO_GEN"});
  // Checks dropped and created when their condition or name differs.
  mysqlKeys.insert({"CONSTRAINT/MODIFY/CODE", "CONSTRAINT/MODIFY/NAME"});
  // Foreign keys dropped and created when they differ.
  mysqlKeys.insert({"FK/MODIFY/Key", "FK/MODIFY/NAME", "FK/MODIFY/E_DEL_RULE", "FK/MODIFY/E_UPD_RULE"});
  // Indexes and the primary key dropped and created when their name, key or uniqueness differs.
  mysqlKeys.insert({"INDEX/MODIFY/NAME", "INDEX/MODIFY/INDEX_KEY", "INDEX/MODIFY/TYPE", "PK/MODIFY/Key"});
  // The sequences (MariaDB's sequence tables) as a catalog reader lists them.
  mysqlKeys.insert("SEQUENCE/GET");
  // Columns changed in place (their rows kept) and tables renamed; views, procedures and
  // triggers whose code differs dropped and created.
  mysqlKeys.insert({"FIELD/ALTER_BEGIN", "FIELD/MODIFY/NAME", "FIELD/MODIFY/TYPE", "FIELD/MODIFY/LEN",
                    "FIELD/MODIFY/DEC", "FIELD/MODIFY/NULL", "FIELD/MODIFY/E_DEFAULT", "FIELD/MODIFY/COUNTER",
                    "TABLE/MODIFY/NAME", "VIEW/MODIFY/CODE", "PROCEDURE/MODIFY/CODE", "TRIGGER/MODIFY/CODE"});
  // Views, procedures and triggers renamed in the model, and triggers of another event, dropped and
  // created.
  mysqlKeys.insert(
      {"VIEW/MODIFY/V_NAME", "PROCEDURE/MODIFY/NAME", "TRIGGER/MODIFY/NAME", "TRIGGER/MODIFY/EVENT"});
  // Members an alteration adds to or removes from an existing table.
  mysqlKeys.insert(
      {"FIELD/CREATE", "FIELD/DROP", "INDEX/CREATE", "INDEX/DROP", "FK/DROP", "CONSTRAINT/DROP"});
  // Keys dropped and declared again when their columns or name differ.
  mysqlKeys.insert({"PK/CREATE", "PK/DROP", "AK/CREATE", "AK/DROP", "AK/MODIFY/NAME", "AK/MODIFY/COL_LIST"});
  // A primary key declared again in one statement, so that a refused rebuild keeps the old key.
  mysqlKeys.insert("PK/DROP_CREATE");
  const std::set<std::string> firebird = {"SCRIPT/CREATE",   "TABLE/CREATE",      "TABLE/DROP",
                                          "FK/CREATE",       "CONSTRAINT/CREATE", "VIEW/CREATE",
                                          "VIEW/DROP",       "PROCEDURE/CREATE",  "PROCEDURE/DROP",
                                          "FUNCTION/DROP",   "TRIGGER/CREATE",    "TRIGGER/DROP",
                                          "DOMAIN/CREATE",   "DOMAIN/DROP",       "DOMAIN/DROP_CREATE",
                                          "SEQUENCE/CREATE", "SEQUENCE/DROP",     "SEQUENCE/DROP_CREATE",
                                          "TABLE/EXIST",     "VIEW/EXIST",        "PROCEDURE/EXIST",
                                          "FUNCTION/EXIST",  "TRIGGER/EXIST",     "DOMAIN/EXIST",
                                          "SEQUENCE/EXIST",  "FIELD/EXIST",       "INDEX/EXIST",
                                          "AK/EXIST",        "CONSTRAINT/EXIST",  "FK/EXIST",
                                          "VIEW/BUILD",      "VIEW/VIEW"};
  // The generators as a catalog reader lists them.
  std::set<std::string> firebirdKeys = firebird;
  firebirdKeys.insert("SEQUENCE/GET");
  // Checks, triggers, views and procedures as the catalog readers list them; the work of a
  // connection committed before it closes; the foot of an alter script.
  firebirdKeys.insert({"CONSTRAINT/GET", "TRIGGER/GET", "VIEW/GET", "PROCEDURE/GET", "DATABASE/DISCONNECT",
                       "SCRIPT_END/MODIFY/"});
  // The domains as the catalog reader lists them.
  firebirdKeys.insert("DOMAIN/GET");
  // Members of an altered table: columns added, dropped and changed in place (TABLE/MODIFY/NAME and
  // FIELD/MODIFY/COUNTER refuse what the server cannot do without losing rows); indexes, keys and
  // checks created and dropped, and dropped and created when they differ, as views, procedures and
  // triggers are.
  firebirdKeys.insert({"FIELD/CREATE",
                       "FIELD/DROP",
                       "FIELD/ALTER_BEGIN",
                       "FIELD/MODIFY/NAME",
                       "FIELD/MODIFY/TYPE",
                       "FIELD/MODIFY/LEN",
                       "FIELD/MODIFY/DEC",
                       "FIELD/MODIFY/I_DOMAIN",
                       "FIELD/MODIFY/NULL",
                       "FIELD/MODIFY/E_DEFAULT",
                       "FIELD/MODIFY/COUNTER",
                       "TABLE/MODIFY/NAME",
                       "INDEX/CREATE",
                       "INDEX/DROP",
                       "PK/CREATE",
                       "PK/DROP",
                       "AK/CREATE",
                       "AK/DROP",
                       "CONSTRAINT/DROP",
                       "FK/DROP",
                       "PK/MODIFY/Key",
                       "AK/MODIFY/NAME",
                       "AK/MODIFY/COL_LIST",
                       "INDEX/MODIFY/NAME",
                       "INDEX/MODIFY/INDEX_KEY",
                       "INDEX/MODIFY/TYPE",
                       "FK/MODIFY/Key",
                       "FK/MODIFY/NAME",
                       "FK/MODIFY/E_DEL_RULE",
                       "FK/MODIFY/E_UPD_RULE",
                       "CONSTRAINT/MODIFY/CODE",
                       "CONSTRAINT/MODIFY/NAME",
                       "VIEW/MODIFY/CODE",
                       "PROCEDURE/MODIFY/CODE",
                       "TRIGGER/MODIFY/CODE",
                       "TRIGGER/MODIFY/EVENT",
                       "VIEW/MODIFY/V_NAME",
                       "PROCEDURE/MODIFY/NAME",
                       "TRIGGER/MODIFY/NAME",
                       "PROCEDURE/COMPARE",
                       "PROCEDURE/COMPARE_TEMPLATE"});
  // The Delphi generator's sections: per file type, the module's head and foot, the entries'
  // heads and feet and the fields of the parent files, the head alone of the child files.
  std::set<std::string> delphiKeys = {"MODULE_H/CREATE_C_PAS", "MODULE_H/CREATE_C_DFM"};
  for (const char* type : {"CREATE_PAS", "CREATE_DFM"})
    for (const char* object :
         {"MODULE_H", "MODULE_F", "TABLE_H", "TABLE_F", "QUERY_H", "QUERY_F", "FIELD", "VIEW_FIELD"})
      delphiKeys.insert(std::string(object) + "/" + type);
  // The finished sets are pinned whole; the sets of the other systems are proven by their own tests.
  const auto differences = [](const std::set<std::string>& shipped, const std::set<std::string>& pinnedKeys) {
    std::string text;
    for (const std::string& key : shipped)
      if (pinnedKeys.count(key) == 0) text += " +" + key;
    for (const std::string& key : pinnedKeys)
      if (shipped.count(key) == 0) text += " -" + key;
    return text;
  };
  const std::pair<const char*, const std::set<std::string>*> pinned[] = {
      {"MYSQL 5", &mysqlKeys}, {"FIREBIRD (DIALECT 3)", &firebirdKeys}, {"DELPHI", &delphiKeys}};
  for (const auto& [system, keys] : pinned)
    EXPECT_EQ(ddlKeys[system], *keys) << system << ":" << differences(ddlKeys[system], *keys);
  const std::vector<tRow> counters = read_rows("globids");
  ASSERT_EQ(counters.size(), 1u);
  EXPECT_EQ(counters[0].at("LAST_TRIG"), "0");
  EXPECT_EQ(counters[0].at("LAST_PROC"), "0");
}

}  // namespace
