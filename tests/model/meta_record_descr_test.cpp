// The meta-dictionary descriptors: attribute rows by table and field number, the fixed column
// descriptions, name checks and mirroring of field attributes, user rows added and removed, and
// the help text of an attribute.

#include "model/meta_record_descr.h"

#include <string>
#include <vector>

#include "tests/model/meta_test_fixture.h"

namespace meta_record_descr_test {

namespace {

using meta_test::tMetaTest;

class tMetaRecordTest : public tMetaTest {
 protected:
  void SetUp() override {
    tMetaTest::SetUp();
    MakeMeta();
  }

  // NAME=NUMBER/CATEGORY of the rows of a table, in NUMBER order.
  static std::vector<std::string> Rows(const char* table) {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
    std::vector<std::string> out;
    for (int32_t record = rows->First(); record != -1; record = rows->Skip(record, 1)) {
      tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
      out.push_back(std::string(tString(tString(row->Column("NAME")).Trim()).Str()) + "=" +
                    tString(tString(row->Column("NUMBER")).Trim()).Str() + "/" +
                    tString(row->Column("CATEGORY")).Str());
    }
    return out;
  }

  static bool Rename(const char* table, const char* from, const char* to) {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
    tRef<tMetaRecordDescr> row(new tMetaRecordDescr(rows->FindName(from)));
    return row->PutField(to, row->FindText("NAME"));
  }
};

TEST_F(tMetaRecordTest, FindsTheRowOfAFieldAndPrefixesNameAndTitle) {
  tRef<tMetaRecordDescr> plain(new tMetaRecordDescr("DDENT", 2, ""));
  EXPECT_GT(plain->Record(), 0);
  tRef<tMetaRecordDescr> labelled(new tMetaRecordDescr("DDENT", 2, "Entity->"));
  tString name;
  ASSERT_TRUE(labelled->GetField(name, labelled->FindText("NAME")));
  EXPECT_STREQ(tString(name.TrimRight()).Str(), "Entity->NAME");
  tString type;
  ASSERT_TRUE(labelled->GetField(type, labelled->FindText("TYPE")));
  EXPECT_STREQ(type.Str(), "C");  // other columns have no prefix

  tRef<tMetaRecordDescr> missing(new tMetaRecordDescr("DDENT", 99, ""));
  EXPECT_EQ(missing->Record(), -1);
  // A row made from its record number adds no prefix.
  tRef<tMetaRecordDescr> byRecord(new tMetaRecordDescr(plain->Record()));
  ASSERT_TRUE(byRecord->GetField(name, byRecord->FindText("NAME")));
  EXPECT_STREQ(tString(name.TrimRight()).Str(), "NAME");
}

TEST_F(tMetaRecordTest, ColumnDescriptionsCoverTheirRowsOnly) {
  tRef<tMetaRecordDescr> row(new tMetaRecordDescr("DDENT", 1, "Entity->"));
  const struct {
    int32_t item;
    bool exists;
  } items[] = {{0, false}, {1, true}, {14, true}, {15, false}};
  for (const auto& test : items) {
    tRef<tDescriptor> column(row->GetItem(test.item));
    EXPECT_EQ(column.Get() != nullptr, test.exists) << test.item;
  }
  tRef<tDescriptor> category(row->GetItem(3));
  tString value;
  ASSERT_TRUE(category->GetField(value, category->FindText("VALUES")));
  EXPECT_STREQ(value.Str(), kMetaCategoryValues);
  tRef<tDescriptor> name(row->GetItem(4));
  ASSERT_TRUE(name->GetField(value, name->FindText("TITLE")));
  EXPECT_STREQ(value.Str(), "Entity->Name");
  EXPECT_EQ(name->FindText("title"), -1);  // property names compare exactly

  tRef<tMetaIdxRecordDescr> idx(new tMetaIdxRecordDescr(1));
  tRef<tDescriptor> none(idx->GetItem(0));
  tRef<tDescriptor> beyond(idx->GetItem(7));
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_EQ(beyond.Get(), nullptr);
  tRef<tDescriptor> key(idx->GetItem(6));
  ASSERT_TRUE(key->GetField(value, key->FindText("NAME")));
  EXPECT_STREQ(value.Str(), "INDEX_KEY");
}

TEST_F(tMetaRecordTest, RenamesAreCheckedForDuplicates) {
  const struct {
    const char* table;
    const char* from;
    const char* to;
    bool accepted;
  } cases[] = {
      {"DDENT", "NAME", "notes", false},     // another row of the table
      {"DDENT", "NAME", " name ", true},     // same name, other case and blanks: no change
      {"DDFLD", "OWNER", "DOMONLY", false},  // a DDDOM attribute, though no DDFLD row has it
      {"DDVEL", "OWNER", "DV_FLD", false},   // a DDFLD attribute
      {"DDENT", "REMARK", "COMMENT", true},
  };
  for (const auto& test : cases) {
    const std::size_t before = boxes_.Shown().size();
    EXPECT_EQ(Rename(test.table, test.from, test.to), test.accepted) << test.table << " " << test.to;
    ASSERT_EQ(boxes_.Shown().size(), before + (test.accepted ? 0u : 1u));
    if (!test.accepted) {
      EXPECT_EQ(boxes_.Shown().back().text, "Duplicate Attribute Name");
      EXPECT_EQ(boxes_.Shown().back().icon, MB_ICONWARNING);
    }
  }
  tRef<tMetaIdxTableDescr> tags(new tMetaIdxTableDescr("DDENT"));
  tRef<tMetaIdxRecordDescr> tag(new tMetaIdxRecordDescr(tags->FindName("ddentid")));
  EXPECT_FALSE(tag->PutField("DDENTNAM", tag->FindText("NAME")));
  ASSERT_FALSE(boxes_.Shown().empty());
  EXPECT_EQ(boxes_.Shown().back().text, "Duplicate Index Name");
}

TEST_F(tMetaRecordTest, FieldAttributesAreMirroredIntoDomainsAndViewFields) {
  ASSERT_TRUE(Rename("DDFLD", "OWNER", "CREATOR"));
  for (const char* table : {"DDFLD", "DDDOM", "DDVEL"}) {
    tRef<tMetaTableDescr> rows(new tMetaTableDescr(table));
    EXPECT_GT(rows->FindName("CREATOR"), 0) << table;
    EXPECT_EQ(rows->FindName("OWNER"), -1) << table;
  }
  // Other tables do not mirror.
  ASSERT_TRUE(Rename("DDDOM", "CREATOR", "DOMOWNER"));
  tRef<tMetaTableDescr> fields(new tMetaTableDescr("DDFLD"));
  EXPECT_GT(fields->FindName("CREATOR"), 0);
}

TEST_F(tMetaRecordTest, UserAttributesAreAddedBeforeTrailingRowsAndRemovedEverywhere) {
  tRef<tMetaTableDescr> fields(new tMetaTableDescr("DDFLD"));
  const int32_t record = fields->Append();
  ASSERT_GT(record, 0);
  tRef<tMetaRecordDescr> row(new tMetaRecordDescr(record));
  EXPECT_STREQ(row->Column("TYPE").Str(), "C");
  EXPECT_STREQ(tString(tString(row->Column("LENGTH")).Trim()).Str(), "10");
  ASSERT_TRUE(row->PutField("SIZE", row->FindText("NAME")));
  dict_->Renumber();
  // The new DDFLD row has no NUMBER yet, so renumbering puts it first; its mirrors were placed
  // before the trailing rows when they were added.
  EXPECT_EQ(Rows("DDFLD"),
            (std::vector<std::string>{"SIZE=1/U", "IDENTIFIER=2/M", "OWNER=3/U", "DV_FLD=4/X"}));
  EXPECT_EQ(Rows("DDDOM"), (std::vector<std::string>{"IDENTIFIER=1/M", "OWNER=2/U", "DOMONLY=3/U", "SIZE=4/U",
                                                     "DV_DOM=5/X"}));
  EXPECT_EQ(Rows("DDVEL"), (std::vector<std::string>{"IDENTIFIER=1/M", "OWNER=2/U", "SIZE=3/U"}));

  EXPECT_FALSE(fields->DeleteAt(fields->FindName("IDENTIFIER")));  // not a user row
  EXPECT_TRUE(fields->DeleteAt(fields->FindName("OWNER")));
  EXPECT_EQ(Rows("DDDOM"),
            (std::vector<std::string>{"IDENTIFIER=1/M", "DOMONLY=2/U", "SIZE=3/U", "DV_DOM=4/X"}));
  EXPECT_EQ(Rows("DDVEL"), (std::vector<std::string>{"IDENTIFIER=1/M", "SIZE=2/U"}));
  EXPECT_EQ(fields->FindName("OWNER"), -1);

  tRef<tMetaIdxTableDescr> tags(new tMetaIdxTableDescr("DDENT"));
  EXPECT_FALSE(tags->DeleteAt(tags->FindName("DDENTID")));
  const int32_t tag = tags->Append();
  ASSERT_GT(tag, 0);
  EXPECT_TRUE(tags->DeleteAt(tag));
}

class tRecordedAttributes : public tMetaAttributeSource {
 public:
  tTmpStr AttributeDefault(const tStr&, const tStr&) override { return tString(defaultValue.c_str()); }
  tTmpStr AttributeValues(const tStr&, const tStr&) override { return tString(values.c_str()); }
  std::string defaultValue;
  std::string values;
};

TEST_F(tMetaRecordTest, DescribesAnAttribute) {
  // A numeric attribute of DDFLD with a model default, read through a composite's label.
  tRef<tMetaTableDescr> fields(new tMetaTableDescr("DDFLD"));
  tRef<tMetaRecordDescr> owner(new tMetaRecordDescr(fields->FindName("OWNER")));
  ASSERT_TRUE(owner->PutField("N", owner->FindText("TYPE")));
  ASSERT_TRUE(owner->PutFieldLong(2, owner->FindText("DEC")));
  tRecordedAttributes model;
  model.defaultValue = " 42 ";
  tRef<tMetaRecordDescr> labelled(new tMetaRecordDescr("DDFLD", 2, "Field->"));
  EXPECT_STREQ(describe_meta_attribute(labelled.Get(), &model).Str(),
               "\r\n\r\nPROPERTIES IN DATA DICTIONARY\r\n\r\nName\t: DDFLD.OWNER \r\nType\t: Numeric : 10.2 "
               "\r\nCategory\t: User \r\nValues\t:  \r\nDefault\t: 42 \r\nInheritance\t: Same");

  tRef<tMetaRecordDescr> name(new tMetaRecordDescr("DDENT", 5, ""));
  EXPECT_STREQ(describe_meta_attribute(name.Get(), nullptr).Str(),
               "\r\n\r\nPROPERTIES IN DATA DICTIONARY\r\n\r\nName\t: DDENT.REMARK \r\nType\t: Text : 30 "
               "\r\nCategory\t: Mandatory \r\nValues\t:  \r\nDefault\t:  ");
}

}  // namespace

}  // namespace meta_record_descr_test
