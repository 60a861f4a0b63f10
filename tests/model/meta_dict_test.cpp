// The meta dictionary: opening and indexing DDM and DDMIDX, layouts, renumbering, and the layout
// check with its index rebuilds and restructures of model tables.

#include "model/meta_dict.h"

#include <filesystem>
#include <fstream>

#include "foundation/file_name.h"
#include "foundation/one_to_many_descr.h"
#include "platform/xbase/table.h"
#include "tests/model/meta_test_fixture.h"

namespace meta_dict_test {

namespace {

using meta_test::tAttrRow;
using meta_test::tMetaTest;

struct tField {
  const char* name;
  char type;
  int length;
};

struct tTag {
  const char* name;
  const char* expression;
};

// The layout of DDENT that the default fixture rows give.
const std::vector<tField> kEntityLayout = {{"IDENTIFIER", 'N', 10},
                                           {"NAME", 'C', 20},
                                           {"NOTES", 'M', 10},
                                           {"REMARK", 'C', 30},
                                           {"DV_FLAGS", 'C', 4}};
const std::vector<tTag> kEntityTags = {{"DDENTID", "IDENTIFIER"}, {"DDENTNAM", "UPPER(NAME)"}};

class tMetaDictTest : public tMetaTest {
 protected:
  std::string WorkPath(const std::string& name) const { return work_.Path() + "/" + name; }
  std::string ModelFolder() const { return model_.Path() + "/"; }

  // The model table DDENT in the work folder with the fields and tags, holding two entities.
  tRef<tTableDescr> MakeEntityTable(const std::vector<tField>& fields, const std::vector<tTag>& tags,
                                    const std::string& folder = "") {
    tRef<tFieldsDescr> fieldList(new tFieldsDescr);
    for (const tField& field : fields) fieldList->AddField(field.name, field.type, field.length, 0);
    tRef<tIndexesDescr> tagList(new tIndexesDescr);
    for (const tTag& tag : tags) tagList->AddTag(tag.name, tag.expression, "", false, false);
    const std::string path = (folder.empty() ? work_.Path() : folder) + "/ddent";
    tRef<tTableDescr> table(new tTableDescr(path.c_str(), fieldList.Get(), tagList.Get()));
    EXPECT_TRUE(table->IsOpen()) << last_error().Code();
    for (const char* name : {"Customer", "Order"}) {
      const int32_t record = table->Append();
      Put(*table, record, "IDENTIFIER", name[0] == 'C' ? "1" : "2");
      Put(*table, record, "NAME", name);
    }
    table->Flush();
    return table;
  }

  static std::vector<std::string> FieldsOf(tTableDescr& table) {
    std::vector<std::string> fields;
    tRef<tFieldsDescr> list(table.GetFieldsDescr());
    for (int32_t at = 1; list && at <= list->Count(); ++at) {
      const tFieldDef& def = *list->At(at);
      fields.push_back(std::string(def.name.Str()) + " " + def.type + std::to_string(def.length));
    }
    return fields;
  }
  static std::vector<std::string> Expected(const std::vector<tField>& layout) {
    std::vector<std::string> fields;
    for (const tField& field : layout)
      fields.push_back(std::string(field.name) + " " + field.type + std::to_string(field.length));
    return fields;
  }
  static std::vector<std::string> TagsOf(tTableDescr& table) {
    std::vector<std::string> tags;
    tRef<tIndexesDescr> list(table.GetIndexesDescr());
    for (int32_t at = 1; list && at <= list->Count(); ++at) {
      tags.push_back(std::string(list->At(at)->name.Str()) + "=" + list->At(at)->expression.Str());
    }
    return tags;
  }
  static std::vector<std::string> NamesOf(tTableDescr& table) {
    std::vector<std::string> names;
    tRef<tTableDescr> walk(new tTableDescr(&table));
    walk->SelectTag("");
    for (int32_t record = walk->First(); record != -1; record = walk->Skip(record, 1)) {
      names.push_back(Text(*walk, record, "NAME"));
    }
    return names;
  }

  // The data file as it lies on disk (the descriptor keeps its name upper-cased).
  static std::string DataFile(tTableDescr& table) {
    if (!table.IsOpen()) table.Open(true);
    return table.GetBaseHandle()->DataFileName();
  }

  tMetaTable* Entities() { return dict_->GetTable("DDENT"); }

  tTempFolder work_;
  tTempFolder model_;
};

TEST_F(tMetaDictTest, OpensMetaTablesAndMakesTheirMissingIndexes) {
  MakeMeta();
  ASSERT_TRUE(dict_->IsOpen());
  EXPECT_TRUE(dict_->GetDdmTable()->SelectTag("DDM"));
  EXPECT_TRUE(dict_->GetDdmTable()->SelectTag("DDMCAT"));
  EXPECT_TRUE(dict_->GetIdxTable()->SelectTag("DDMIDX"));
  EXPECT_TRUE(tFileName(DataPath("DDM.CDX").c_str()).FileExists());
  EXPECT_EQ(tMetaTable::GetDdmTable(), dict_->GetDdmTable());
  ASSERT_NE(dict_->GetTableAt(29), nullptr);
  EXPECT_STREQ(dict_->GetTableAt(10)->Name().Str(), "DDFK ");
  EXPECT_EQ(dict_->GetTable("ddfk"), dict_->GetTableAt(10));

  // A second start finds the indexes made by the first.
  OpenMeta();
  EXPECT_TRUE(dict_->IsOpen());
}

TEST_F(tMetaDictTest, MissingOrForeignMetaIndexIsRebuilt) {
  MakeMeta();
  dict_.Reset(nullptr);
  std::ofstream(DataPath("DDM.CDX"), std::ios::binary | std::ios::trunc) << "not an index file";
  OpenMeta();
  ASSERT_TRUE(dict_->IsOpen());
  tRef<tTableDescr> seeker(new tTableDescr(dict_->GetDdmTable()));
  ASSERT_TRUE(seeker->SelectTag("DDM"));
  EXPECT_GT(seeker->SeekText("DDENT    2"), 0);
}

TEST_F(tMetaDictTest, WithoutDdmIdxNeitherTableIsHeld) {
  MakeMeta();
  dict_.Reset(nullptr);
  std::filesystem::remove(DataPath("DDMIDX.DBF"));
  OpenMeta();
  EXPECT_FALSE(dict_->IsOpen());
  EXPECT_EQ(dict_->GetDdmTable(), nullptr);
  EXPECT_EQ(dict_->GetTableAt(0), nullptr);
  EXPECT_EQ(tMetaTable::GetDdmTable(), nullptr);
}

TEST_F(tMetaDictTest, LayoutLeavesOutLRowsAndMapsTextAndOneLineMemo) {
  MakeMeta();
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  tRef<tIndexesDescr> tags(new tIndexesDescr);
  ASSERT_TRUE(Entities()->BuildLayout(*fields, *tags));
  std::vector<std::string> built;
  for (int32_t at = 1; at <= fields->Count(); ++at) {
    built.push_back(std::string(fields->At(at)->name.Str()) + " " + fields->At(at)->type +
                    std::to_string(fields->At(at)->length));
  }
  EXPECT_EQ(built, Expected(kEntityLayout));
  ASSERT_EQ(tags->Count(), 2);
  EXPECT_STREQ(tags->At(2)->name.Str(), "DDENTNAM");
  EXPECT_STREQ(tags->At(2)->expression.Str(), "UPPER(NAME)");
  EXPECT_FALSE(tags->At(2)->unique);
}

TEST_F(tMetaDictTest, RenumberClosesGapsAndPutsXRowsLast) {
  MakeMeta({{"DDSUB", 1, "M", "A", "C", 1, 0, ""},
            {"DDSUB", 2, "X", "B", "C", 1, 0, ""},
            {"DDSUB", 5, "M", "C", "C", 1, 0, ""},
            {"DDSUB", 7, "U", "D", "C", 1, 0, ""},
            {"DDREL", 9, "M", "OTHER", "C", 1, 0, ""}});
  dict_->Renumber();
  tTableDescr& ddm = *dict_->GetDdmTable();
  std::vector<std::string> numbered;
  for (int32_t record = 1; record <= 5; ++record) {
    numbered.push_back(Text(ddm, record, "NAME") + "=" + Text(ddm, record, "NUMBER"));
  }
  EXPECT_EQ(numbered, (std::vector<std::string>{"A=1", "B=4", "C=2", "D=3", "OTHER=1"}));
}

struct tCheckCase {
  const char* title;
  std::vector<tField> fields;
  std::vector<tTag> tags;
  std::vector<std::string> lines;  // "" stands for a catalog line (no catalog in this test run)
  bool restructured;
};

class tCheckTableTest : public tMetaDictTest, public ::testing::WithParamInterface<tCheckCase> {};

TEST_P(tCheckTableTest, BringsTheTableToTheLayoutAndKeepsItsData) {
  const tCheckCase& test = GetParam();
  MakeMeta();
  tRef<tTableDescr> table = MakeEntityTable(test.fields, test.tags);
  const std::string dbf = DataFile(*table);
  const auto before = std::filesystem::last_write_time(dbf);
  report_.lines.clear();
  bool modified = false;
  EXPECT_TRUE(Entities()->CheckTable(table.Get(), modified, ModelFolder().c_str(), true));
  EXPECT_TRUE(modified);
  EXPECT_EQ(FieldsOf(*table), Expected(kEntityLayout));
  EXPECT_EQ(TagsOf(*table), (std::vector<std::string>{"DDENTID=IDENTIFIER", "DDENTNAM=UPPER(NAME)"}));
  EXPECT_EQ(NamesOf(*table), (std::vector<std::string>{"Customer", "Order"}));
  std::vector<std::string> lines = report_.lines;
  EXPECT_EQ(lines, test.lines);
  if (!test.restructured) {
    EXPECT_EQ(std::filesystem::last_write_time(dbf), before);
  }
  // The rebuilt tags serve seeks.
  tRef<tTableDescr> seeker(new tTableDescr(table.Get()));
  ASSERT_TRUE(seeker->SelectTag("DDENTNAM"));
  EXPECT_GT(seeker->SeekText("ORDER"), 0);
}

const std::vector<tField> kWithoutRemark = {
    {"IDENTIFIER", 'N', 10}, {"NAME", 'C', 20}, {"NOTES", 'M', 10}, {"DV_FLAGS", 'C', 4}};

INSTANTIATE_TEST_SUITE_P(
    Cases, tCheckTableTest,
    ::testing::Values(
        tCheckCase{"TagExpressionDiffers",
                   kEntityLayout,
                   {{"DDENTID", "IDENTIFIER"}, {"DDENTNAM", "NAME"}},
                   {"DDENT: Updating Index Expression DDENTNAM"},
                   false},
        tCheckCase{"TagMissing", kEntityLayout, {{"DDENTID", "IDENTIFIER"}}, {}, false},
        tCheckCase{"FieldWidened",
                   {{"IDENTIFIER", 'N', 10},
                    {"NAME", 'C', 10},
                    {"NOTES", 'M', 10},
                    {"REMARK", 'C', 30},
                    {"DV_FLAGS", 'C', 4}},
                   kEntityTags,
                   {""},
                   true},
        tCheckCase{"FieldNarrowed",  // the cut values are announced like a widening
                   {{"IDENTIFIER", 'N', 10},
                    {"NAME", 'C', 40},
                    {"NOTES", 'M', 10},
                    {"REMARK", 'C', 30},
                    {"DV_FLAGS", 'C', 4}},
                   kEntityTags,
                   {""},
                   true},
        tCheckCase{"NumberNarrowed",
                   {{"IDENTIFIER", 'N', 12},
                    {"NAME", 'C', 20},
                    {"NOTES", 'M', 10},
                    {"REMARK", 'C', 30},
                    {"DV_FLAGS", 'C', 4}},
                   kEntityTags,
                   {""},
                   true},
        tCheckCase{"FieldMoved",
                   {{"NAME", 'C', 20},
                    {"IDENTIFIER", 'N', 10},
                    {"NOTES", 'M', 10},
                    {"REMARK", 'C', 30},
                    {"DV_FLAGS", 'C', 4}},
                   kEntityTags,
                   {},
                   true},
        tCheckCase{"TypeChanged",
                   {{"IDENTIFIER", 'N', 10},
                    {"NAME", 'C', 20},
                    {"NOTES", 'C', 10},
                    {"REMARK", 'C', 30},
                    {"DV_FLAGS", 'C', 4}},
                   kEntityTags,
                   {""},
                   true},
        tCheckCase{"FieldMissing", kWithoutRemark, kEntityTags, {"DDENT: Adding missing Field REMARK"}, true},
        tCheckCase{"FieldRemovedAndTagsMissing",
                   {{"IDENTIFIER", 'N', 10},
                    {"NAME", 'C', 20},
                    {"OLDCOL", 'C', 5},
                    {"NOTES", 'M', 10},
                    {"REMARK", 'C', 30},
                    {"DV_FLAGS", 'C', 4}},
                   {},
                   {"DDENT: Removing Field OLDCOL"},
                   true}),
    [](const ::testing::TestParamInfo<tCheckCase>& param) { return std::string(param.param.title); });

TEST_F(tMetaDictTest, AddedFieldTakesItsDefaultInEveryRecord) {
  std::vector<tAttrRow> rows = meta_test::default_attributes();
  rows.push_back({"DDENT", 7, "M", "ACTIVE", "L", 1, 0, "T"});
  MakeMeta(rows);
  tRef<tTableDescr> table = MakeEntityTable(kEntityLayout, kEntityTags);
  bool modified = false;
  ASSERT_TRUE(Entities()->CheckTable(table.Get(), modified, ModelFolder().c_str(), true));
  EXPECT_EQ(report_.lines, (std::vector<std::string>{"DDENT: Adding missing Field ACTIVE"}));
  tRef<tTableDescr> walk(new tTableDescr(table.Get()));
  walk->SelectTag("");
  int32_t seen = 0;
  for (int32_t record = walk->First(); record != -1; record = walk->Skip(record, 1), ++seen) {
    EXPECT_EQ(Text(*walk, record, "ACTIVE"), "T");
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(tMetaDictTest, UpToDateTableIsNotCheckedUntilEnforced) {
  MakeMeta();
  // Fields that differ from the layout, so that a check would show.
  tRef<tTableDescr> table = MakeEntityTable(kWithoutRemark, kEntityTags);
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(DataPath("DDM.DBF"), now - std::chrono::hours(2));
  std::filesystem::last_write_time(DataPath("DDMIDX.DBF"), now - std::chrono::hours(2));
  std::filesystem::last_write_time(DataFile(*table), now - std::chrono::hours(1));
  EXPECT_FALSE(Entities()->NeedsCheck(table.Get(), ModelFolder().c_str()));
  bool modified = false;
  EXPECT_TRUE(Entities()->CheckTable(table.Get(), modified, ModelFolder().c_str(), false));
  EXPECT_FALSE(modified);
  EXPECT_TRUE(report_.lines.empty());

  for (const char* newer : {"DDM.DBF", "DDMIDX.DBF"}) {
    std::filesystem::last_write_time(DataPath(newer), now);
    EXPECT_TRUE(Entities()->NeedsCheck(table.Get(), ModelFolder().c_str())) << newer;
    std::filesystem::last_write_time(DataPath(newer), now - std::chrono::hours(2));
  }

  std::ofstream(ModelFolder() + "ENFORCE.UPD") << "";
  EXPECT_TRUE(Entities()->CheckTable(table.Get(), modified, ModelFolder().c_str(), false));
  EXPECT_TRUE(modified);
  EXPECT_EQ(FieldsOf(*table), Expected(kEntityLayout));
}

TEST_F(tMetaDictTest, ForeignIndexFileIsRebuiltFromTheMetaDictionary) {
  MakeMeta();
  tRef<tTableDescr> table = MakeEntityTable(kEntityLayout, kEntityTags);
  std::string index = DataFile(*table);
  index.replace(index.size() - 3, 3, "CDX");
  table->Close();
  std::ofstream(index, std::ios::binary | std::ios::trunc) << "garbage, not our index format";
  ASSERT_TRUE(table->Open(true));
  EXPECT_TRUE(TagsOf(*table).empty());  // the engine left the unreadable file closed
  bool modified = false;
  EXPECT_TRUE(Entities()->CheckTable(table.Get(), modified, ModelFolder().c_str(), false));
  EXPECT_EQ(TagsOf(*table), (std::vector<std::string>{"DDENTID=IDENTIFIER", "DDENTNAM=UPPER(NAME)"}));
  EXPECT_EQ(NamesOf(*table), (std::vector<std::string>{"Customer", "Order"}));
}

TEST_F(tMetaDictTest, MarkerSendsTheUpgradedTableToTheModelFolder) {
  MakeMeta();
  MakeEntityTable(kWithoutRemark, kEntityTags, model_.Path())->Close();
  std::ofstream(ModelFolder() + "_DDENT") << "";
  tRef<tTableDescr> table = MakeEntityTable(kWithoutRemark, kEntityTags);
  bool modified = false;
  ASSERT_TRUE(Entities()->CheckTable(table.Get(), modified, ModelFolder().c_str(), false));
  EXPECT_FALSE(modified);  // the model folder has the change now
  EXPECT_FALSE(std::filesystem::exists(ModelFolder() + "_DDENT"));
  tRef<tTableDescr> copy(new tTableDescr((ModelFolder() + "ddent").c_str(), true, true));
  ASSERT_TRUE(copy->IsOpen());
  EXPECT_EQ(FieldsOf(*copy), Expected(kEntityLayout));
  EXPECT_EQ(NamesOf(*copy), (std::vector<std::string>{"Customer", "Order"}));
  EXPECT_EQ(TagsOf(*copy).size(), 2u);
  // Nothing of the staging is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(model_.Path())) {
    EXPECT_FALSE(entry.is_directory()) << entry.path();
  }
}

TEST_F(tMetaDictTest, FailedRestructureLeavesTheModelFolderAlone) {
  std::vector<tAttrRow> rows = meta_test::default_attributes();
  rows.push_back({"DDENT", 7, "M", "BROKEN", "Z", 3, 0, ""});  // a type no table can have
  MakeMeta(rows);
  MakeEntityTable(kEntityLayout, kEntityTags, model_.Path())->Close();
  const std::string modelTable = read_file(ModelFolder() + "DDENT.DBF");
  std::ofstream(ModelFolder() + "_DDENT") << "";
  tRef<tTableDescr> table = MakeEntityTable(kEntityLayout, kEntityTags);
  bool modified = false;
  EXPECT_FALSE(Entities()->CheckTable(table.Get(), modified, ModelFolder().c_str(), false));
  EXPECT_EQ(read_file(ModelFolder() + "DDENT.DBF"), modelTable);
  EXPECT_TRUE(std::filesystem::exists(ModelFolder() + "_DDENT"));  // the next open tries again
  // The work copy is still the whole old table.
  ASSERT_TRUE(table->IsOpen() || table->Open(true));
  EXPECT_EQ(NamesOf(*table), (std::vector<std::string>{"Customer", "Order"}));
}

TEST_F(tMetaDictTest, IncompleteLayoutChangesNothing) {
  MakeMeta();
  tRef<tTableDescr> table = MakeEntityTable(kWithoutRemark, kEntityTags);
  dict_.Reset(nullptr);  // no meta dictionary: the layout cannot be read
  tMetaTable entities("DDENT");
  bool modified = false;
  EXPECT_FALSE(entities.CheckTable(table.Get(), modified, ModelFolder().c_str(), true));
  EXPECT_FALSE(modified);
  EXPECT_EQ(FieldsOf(*table), Expected(kWithoutRemark));
}

}  // namespace

}  // namespace meta_dict_test
