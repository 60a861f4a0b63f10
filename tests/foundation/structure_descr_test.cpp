// Field and tag definition lists, their one-definition views, and structures read from tables.

#include "foundation/structure_descr.h"

#include "tests/foundation/table_test_fixture.h"

namespace structure_descr_test {

namespace {

TEST(FieldsDescrTest, GrowsInStepsOfEightAndKeepsDefinitions) {
  tFieldsDescr fields;
  for (int32_t n = 1; n <= 8; ++n) fields.AddField(format_string("F%d", n), 'C', n, 0);
  EXPECT_EQ(fields.Capacity(), 8);
  tRef<tDescriptor> third(fields.GetItem(3));  // a view taken before the growth
  fields.AddField("F9", 'N', 9, 2);
  EXPECT_EQ(fields.Capacity(), 16);
  EXPECT_EQ(fields.Count(), 9);
  for (int32_t n = 1; n <= 8; ++n) {
    EXPECT_STREQ(fields.ItemText(n).Str(), format_string("F%d", n).Str());
    EXPECT_EQ(fields.At(n)->length, n);
  }
  int32_t length = 0;
  ASSERT_TRUE(third->GetFieldLong(length, 3));
  EXPECT_EQ(length, 3);
  EXPECT_EQ(fields.GetItem(0), nullptr);
  EXPECT_EQ(fields.GetItem(10), nullptr);
  EXPECT_STREQ(fields.ItemText(10).Str(), "");
}

TEST(FieldsDescrTest, InfoViewReadsAndWritesTheDefinitionInItsList) {
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  fields->AddField("NAME", 'C', 10, 0);
  tRef<tDescriptor> info(fields->GetItem(1));
  struct tCase {
    int32_t handle;
    const char* put;
    const char* get;
  } cases[] = {{1, "TITLE", "TITLE"}, {2, "Numeric", "N"}, {3, "12", "12"}, {4, "3", "3"}};
  for (const tCase& c : cases) {
    ASSERT_TRUE(info->PutField(c.put, c.handle)) << c.handle;
    tString text;
    ASSERT_TRUE(info->GetField(text, c.handle));
    EXPECT_STREQ(text.Str(), c.get) << c.handle;
  }
  EXPECT_EQ(fields->At(1)->type, 'N');
  EXPECT_EQ(fields->At(1)->decimals, 3);
  int32_t number = -1;
  EXPECT_FALSE(info->GetFieldLong(number, 1));
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(info->PutFieldLong(7, 3));
  EXPECT_FALSE(info->PutFieldLong(7, 2));
  EXPECT_FALSE(info->PutField("x", 5));
  tString text;
  EXPECT_FALSE(info->GetField(text, 0));
  EXPECT_EQ(info->FindText("DEC"), 4);
}

TEST(IndexesDescrTest, InfoViewFlagsAndEmptyTexts) {
  tRef<tIndexesDescr> tags(new tIndexesDescr);
  tags->AddTag("BYNAME", "UPPER(NAME)", "ID>0", true, false);
  tRef<tDescriptor> info(tags->GetItem(1));
  tString text;
  ASSERT_TRUE(info->GetField(text, 3));
  EXPECT_STREQ(text.Str(), "ID>0");
  ASSERT_TRUE(info->PutField("", 3));  // removes the filter
  ASSERT_TRUE(info->GetField(text, 3));
  EXPECT_STREQ(text.Str(), "");

  struct tCase {
    const char* put;
    bool set;
  } flags[] = {{"T", true}, {"True", true}, {"t", false}, {"F", false}, {"", false}};
  for (const tCase& c : flags) {
    ASSERT_TRUE(info->PutField(c.put, 4));
    int32_t value = -1;
    ASSERT_TRUE(info->GetFieldLong(value, 4));
    EXPECT_EQ(value, c.set ? 1 : 0) << c.put;
    ASSERT_TRUE(info->GetField(text, 4));
    EXPECT_STREQ(text.Str(), c.set ? "T" : "F") << c.put;
  }
  ASSERT_TRUE(info->PutFieldLong(5, 5));
  EXPECT_TRUE(tags->At(1)->descending);
  EXPECT_FALSE(info->PutFieldLong(1, 2));
  EXPECT_STREQ(tags->ItemText(1).Str(), "BYNAME");
  EXPECT_EQ(tags->GetItem(2), nullptr);

  tIndexInfoDescr own("OWN", "ID", "", false, true);
  ASSERT_TRUE(own.GetField(text, 5));
  EXPECT_STREQ(text.Str(), "T");
  ASSERT_TRUE(own.GetField(text, 2));
  EXPECT_STREQ(text.Str(), "ID");
}

class StructureFromTableTest : public table_test::tTableTest {};

TEST_F(StructureFromTableTest, ReadsFieldsAndTagsOfAnOpenTable) {
  tRef<tTableDescr> table(MakePeople({}));
  tRef<tFieldsDescr> fields(table->GetFieldsDescr());
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->Count(), 4);
  EXPECT_STREQ(fields->ItemText(4).Str(), "NOTES");
  EXPECT_EQ(fields->At(2)->type, 'N');
  EXPECT_EQ(fields->At(2)->length, 6);

  tRef<tIndexesDescr> tags(table->GetIndexesDescr());
  ASSERT_TRUE(tags);
  ASSERT_EQ(tags->Count(), 3);
  EXPECT_STREQ(tags->ItemText(1).Str(), "NAME");
  EXPECT_STREQ(tags->ItemText(2).Str(), "ID");
  EXPECT_STREQ(tags->At(3)->expression.Str(), "PARENT+NAME");
  EXPECT_TRUE(tags->At(3)->filter.IsEmpty());

  // The lists serve to create a copy of the structure.
  tRef<tTableDescr> copy(new tTableDescr(Path("copy").c_str(), fields.Get(), tags.Get()));
  ASSERT_TRUE(copy->IsOpen());
  EXPECT_TRUE(copy->SelectTag("PARENT"));
  EXPECT_EQ(copy->FieldLen(1), 10);

  ASSERT_TRUE(table->Close());
  EXPECT_EQ(table->GetIndexesDescr(), nullptr);
  EXPECT_EQ(last_error().Take(), kDbErrBof);
}

TEST_F(StructureFromTableTest, TagFlagsComeBackFromTheEngine) {
  tRef<tFieldsDescr> fields(PeopleFields());
  tRef<tIndexesDescr> tags(new tIndexesDescr);
  tags->AddTag("UNIQ", "ID", "", true, false);
  tags->AddTag("DESC", "NAME", "ID>5", false, true);
  tRef<tTableDescr> table(new tTableDescr(Path("flags").c_str(), fields.Get(), tags.Get()));
  tRef<tIndexesDescr> read(table->GetIndexesDescr());
  ASSERT_EQ(read->Count(), 2);
  EXPECT_TRUE(read->At(1)->unique);
  EXPECT_FALSE(read->At(1)->descending);
  EXPECT_TRUE(read->At(2)->descending);
  EXPECT_STREQ(read->At(2)->filter.Str(), "ID>5");
}

}  // namespace

}  // namespace structure_descr_test
