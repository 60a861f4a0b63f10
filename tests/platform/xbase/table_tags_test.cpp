// Tables through their tags: seeks, order, deleted records, unique tags, upkeep and reindex.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "tests/platform/xbase/table_test_support.h"

namespace xbtable_test {
namespace table_tags_test {
namespace {

class tTagTest : public tTableTest {
 protected:
  void SetUp() override {
    table = Make({{"Miller", 30}, {"adams", 10}, {"Baker", 20}, {"Millner", 40}, {"\xC3\x84rger", 5}});
    ASSERT_NE(table, nullptr);
    nameTag = table->TagByName("NAME");
    idTag = table->TagByName("id");  // names are looked up without regard to case
    ASSERT_NE(nameTag, nullptr);
    ASSERT_NE(idTag, nullptr);
  }

  tXbTable* table = nullptr;
  tXbTag* nameTag = nullptr;
  tXbTag* idTag = nullptr;
};

// Behaviour 1: a soft prefix seek.
TEST_F(tTagTest, TextSeekIsASoftPrefixSeek) {
  table->SelectTag(nameTag);
  struct tCase {
    std::string key;
    int32_t answer;
    std::string name;  // the record it stands on ("" past the end)
  };
  const std::vector<tCase> cases = {
      {"MILLER", kXbOk, "Miller"},  // exact
      {"MIL", kXbOk, "Miller"},     // prefix: the first key beginning with it
      {"MILLN", kXbOk, "Millner"},
      {"BAKERY", kXbAfter, "Miller"},  // longer than any key that begins like it
      {"C", kXbAfter, "Miller"},       // between two keys: the next greater one
      {"A", kXbOk, "adams"},
      {"", kXbOk, "adams"},
      {"ZZ", kXbAfter, "\xC3\x84rger"},  // bytes above 0x7F sort after ASCII
      {"\xC3\x85", kXbEof, ""},
  };
  for (const tCase& testCase : cases) {
    EXPECT_EQ(table->SeekText(testCase.key), testCase.answer) << testCase.key;
    EXPECT_EQ(Name(table), testCase.name) << testCase.key;
  }
  EXPECT_TRUE(table->IsEof());
}

// Behaviours 2 and 3: character and numeric tags; keys in unsigned byte order.
TEST_F(tTagTest, OrderAndNumericSeeks) {
  table->SelectTag(nameTag);
  EXPECT_EQ(Walk(table), (std::vector<std::string>{"adams", "Baker", "Miller", "Millner", "\xC3\x84rger"}));
  table->SelectTag(idTag);
  EXPECT_EQ(Walk(table), (std::vector<std::string>{"\xC3\x84rger", "adams", "Baker", "Miller", "Millner"}));
  EXPECT_EQ(idTag->KeyType(), tXbKeyType::kNumeric);

  struct tCase {
    double key;
    int32_t answer;
    std::string name;
  };
  const std::vector<tCase> cases = {
      {20, kXbOk, "Baker"}, {21, kXbAfter, "Miller"}, {-1, kXbAfter, "\xC3\x84rger"}, {41, kXbEof, ""}};
  for (const tCase& testCase : cases) {
    EXPECT_EQ(table->SeekNumber(testCase.key), testCase.answer) << testCase.key;
    EXPECT_EQ(Name(table), testCase.name) << testCase.key;
  }
  // A text seek on a numeric tag seeks the number the text gives.
  EXPECT_EQ(table->SeekText("30"), kXbOk);
  EXPECT_EQ(Name(table), "Miller");
  table->SelectTag(nullptr);
  EXPECT_EQ(table->SeekText("A"), kXbNoTag);
}

TEST_F(tTagTest, SkipAndBottomInTagOrder) {
  table->SelectTag(nameTag);
  ASSERT_EQ(table->Bottom(), kXbOk);
  EXPECT_EQ(Name(table), "\xC3\x84rger");
  EXPECT_EQ(table->Skip(-2), kXbOk);
  EXPECT_EQ(Name(table), "Miller");
  EXPECT_EQ(table->Skip(-10), kXbBof);
  EXPECT_EQ(Name(table), "adams");
  EXPECT_EQ(table->Skip(10), kXbEof);
  EXPECT_EQ(table->Skip(-1), kXbOk);
  EXPECT_EQ(Name(table), "\xC3\x84rger");
  // Position fractions in tag order.
  ASSERT_EQ(table->Top(), kXbOk);
  EXPECT_DOUBLE_EQ(table->Position(), 0.0);
  ASSERT_EQ(table->SetPosition(0.5), kXbOk);
  EXPECT_EQ(Name(table), "Miller");
  EXPECT_DOUBLE_EQ(table->Position(), 0.5);
}

// Behaviour 10: one current tag per table, switched between moves.
TEST_F(tTagTest, SwitchingTagsBetweenMovesKeepsTheRecord) {
  table->SelectTag(nameTag);
  ASSERT_EQ(table->SeekText("BAKER"), kXbOk);
  table->SelectTag(idTag);
  ASSERT_EQ(table->Skip(1), kXbOk);  // from Baker (20) in ID order
  EXPECT_EQ(Name(table), "Miller");
  table->SelectTag(nameTag);
  ASSERT_EQ(table->Skip(1), kXbOk);  // from Miller in NAME order
  EXPECT_EQ(Name(table), "Millner");
  table->SelectTag(nullptr);
  ASSERT_EQ(table->Skip(1), kXbOk);  // record order
  EXPECT_EQ(table->RecordNumber(), 5);
  EXPECT_EQ(table->NextTag(nullptr), nameTag);
  EXPECT_EQ(table->NextTag(nameTag), idTag);
  EXPECT_EQ(table->NextTag(idTag), nullptr);
}

// Behaviour 4: deleted records stay in tags and in the count.
TEST_F(tTagTest, DeletedRecordsStayInTagsAndCount) {
  table->SelectTag(nameTag);
  ASSERT_EQ(table->SeekText("BAKER"), kXbOk);
  ASSERT_EQ(table->MarkDeleted(), kXbOk);
  ASSERT_EQ(table->Top(), kXbOk);
  EXPECT_EQ(table->RecordCount(), 5);
  EXPECT_EQ(table->SeekText("BAKER"), kXbOk);
  EXPECT_TRUE(table->IsDeleted());
  EXPECT_EQ(Walk(table).size(), 5u);
  ASSERT_EQ(table->SeekText("BAKER"), kXbOk);
  ASSERT_EQ(table->Recall(), kXbOk);
  ASSERT_EQ(table->Top(), kXbOk);
  ASSERT_EQ(table->SeekText("BAKER"), kXbOk);
  EXPECT_FALSE(table->IsDeleted());
}

// Behaviour 5: keys follow every completed write before the next positioning.
TEST_F(tTagTest, KeysFollowWritesBeforeTheNextMove) {
  table->SelectTag(nameTag);
  ASSERT_EQ(table->SeekText("BAKER"), kXbOk);
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Zander"), kXbOk);
  std::string key;
  ASSERT_EQ(table->TagKey(*nameTag, key), kXbOk);
  EXPECT_EQ(key, "ZANDER    ");
  // The seek itself writes the changed record first.
  EXPECT_EQ(table->SeekText("BAKER"), kXbAfter);
  EXPECT_EQ(table->SeekText("ZANDER"), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 3);
  // A skip from a record whose key was just changed moves from its new place.
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Aaron"), kXbOk);
  ASSERT_EQ(table->Skip(1), kXbOk);
  EXPECT_EQ(Name(table), "adams");
  // Appended records are in every tag at once.
  ASSERT_EQ(table->StartAppend(), kXbOk);
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Cole"), kXbOk);
  ASSERT_EQ(table->FieldByName("ID")->AssignLong(25), kXbOk);
  ASSERT_EQ(table->Append(), kXbOk);
  EXPECT_EQ(table->SeekText("COLE"), kXbOk);
  table->SelectTag(idTag);
  EXPECT_EQ(table->SeekNumber(25), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 6);
}

// Behaviour 13: a duplicate key in a unique tag is refused with 20, nothing written.
TEST_F(tTableTest, UniqueTagRefusesDuplicates) {
  std::vector<tXbTagInfo> tags = people_tags();
  tags[1].unique = kXbUniqueContinue;
  tXbTable* table = Make({{"A", 1}, {"B", 2}}, tags);
  ASSERT_NE(table, nullptr);
  tXbTag* idTag = table->TagByName("ID");
  ASSERT_TRUE(idTag->IsUnique());

  // Append of a duplicate adds nothing.
  ASSERT_EQ(table->StartAppend(), kXbOk);
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("C"), kXbOk);
  ASSERT_EQ(table->FieldByName("ID")->AssignLong(2), kXbOk);
  EXPECT_EQ(table->Append(), kXbUnique);
  EXPECT_EQ(table->RecordCount(), 2);
  EXPECT_EQ(context.ErrorCode(), 0);

  // A change to a duplicate is refused at the write and dropped.
  ASSERT_EQ(table->Go(1), kXbOk);
  ASSERT_EQ(table->FieldByName("ID")->AssignLong(2), kXbOk);
  EXPECT_EQ(table->Flush(), kXbUnique);
  EXPECT_EQ(table->FieldByName("ID")->Long(), 1);
  ASSERT_EQ(table->FieldByName("ID")->AssignLong(2), kXbOk);
  EXPECT_EQ(table->Go(2), kXbUnique);
  EXPECT_EQ(table->RecordNumber(), 1);  // the move did not take place
  EXPECT_EQ(table->Go(2), kXbOk);
  table->SelectTag(idTag);
  EXPECT_EQ(table->SeekNumber(1), kXbOk);
  EXPECT_EQ(table->RecordNumber(), 1);
  EXPECT_EQ(Walk(table), (std::vector<std::string>{"A", "B"}));
}

// Behaviour 15 (first half): reindex rebuilds every open tag; a stale index is rebuilt on open.
TEST_F(tTagTest, ReindexAndStaleIndexFiles) {
  ASSERT_EQ(table->Reindex(), kXbOk);
  table->SelectTag(idTag);
  EXPECT_EQ(Walk(table).front(), "\xC3\x84rger");
  EXPECT_EQ(nameTag->KeyCount(), 5u);
  ASSERT_EQ(context.CloseTable(table), kXbOk);

  // Records added while the index was not open: the index no longer matches the data.
  context.openProductionIndex = false;
  table = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->StartAppend(), kXbOk);
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Young"), kXbOk);
  ASSERT_EQ(table->Append(), kXbOk);
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  context.openProductionIndex = true;
  table = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(table, nullptr);
  table->SelectTag(table->TagByName("NAME"));
  EXPECT_EQ(table->SeekText("YOUNG"), kXbOk);
  EXPECT_EQ(table->TagByName("NAME")->KeyCount(), 6u);
}

// A flush rewrites the index file (a new file swapped in) only when a key changed since the last
// save; a write that leaves every key alone, and a flush with nothing pending, keep the file.
TEST_F(tTagTest, FlushRewritesTheIndexOnlyAfterKeyChanges) {
  ASSERT_EQ(table->Flush(), kXbOk);
  const auto inode = [this]() {
    struct stat info {};
    return ::stat((folder / "PEOPLE.CDX").c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  const ino_t saved = inode();
  ASSERT_NE(saved, ino_t{0});
  ASSERT_EQ(table->Go(2), kXbOk);
  ASSERT_EQ(table->FieldByName("BORN")->AssignText("19800101"), kXbOk);
  ASSERT_EQ(table->Flush(), kXbOk);
  ASSERT_EQ(table->Flush(), kXbOk);
  EXPECT_EQ(inode(), saved);
  ASSERT_EQ(table->FieldByName("NAME")->AssignText("Abbott"), kXbOk);
  ASSERT_EQ(table->Flush(), kXbOk);
  EXPECT_NE(inode(), saved);
}

TEST_F(tTagTest, IndexFilesByNameCreateOpenClose) {
  EXPECT_EQ(table->IndexFileByName(""), table->IndexFileAt(0));
  EXPECT_EQ(table->IndexFileByName("people"), table->IndexFileAt(0));
  tXbIndexFile* extra = table->CreateIndexFile("EXTRA", {{"BYID", "STR(ID,6)+NAME", "", 0, 10}});
  ASSERT_NE(extra, nullptr) << context.ErrorCode();
  EXPECT_EQ(table->IndexFileCount(), 2);
  tXbTag* byId = table->TagByName("BYID");
  ASSERT_NE(byId, nullptr);
  EXPECT_TRUE(byId->IsDescending());
  table->SelectTag(byId);
  EXPECT_EQ(Walk(table).front(), "Millner");
  ASSERT_EQ(table->CloseIndexFile(extra), kXbOk);
  EXPECT_EQ(table->SelectedTag(), nullptr);
  EXPECT_EQ(table->TagByName("BYID"), nullptr);
  ASSERT_NE(table->OpenIndexFile("EXTRA"), nullptr);
  EXPECT_NE(table->TagByName("BYID"), nullptr);
  context.ClearError();
  EXPECT_EQ(table->OpenIndexFile("NOPE"), nullptr);
  EXPECT_LT(context.ErrorCode(), 0);
  context.ClearError();
  EXPECT_EQ(table->CreateIndexFile("BAD", {{"T", "NOSUCHFIELD", "", 0, 0}}), nullptr);
  EXPECT_LE(context.ErrorCode(), kXbErrExprFirst);
  EXPECT_GE(context.ErrorCode(), kXbErrExprLast);
}

// An index file the engine cannot read is reported as missing; the table opens without it.
TEST_F(tTagTest, UnreadableIndexFileCountsAsMissing) {
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  const std::string data = read_file(folder / "PEOPLE.DBF");
  write_file(folder / "PEOPLE.CDX", "not an index file of ours");
  context.ClearError();
  table = context.OpenTable(folder / "PEOPLE");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(context.ErrorCode(), 0);
  EXPECT_EQ(table->IndexFileCount(), 0);
  EXPECT_EQ(table->RecordCount(), 5);
  ASSERT_EQ(context.CloseTable(table), kXbOk);
  EXPECT_EQ(read_file(folder / "PEOPLE.DBF"), data);
  EXPECT_EQ(read_file(folder / "PEOPLE.CDX"), "not an index file of ours");
}

TEST_F(tTagTest, TagFacts) {
  EXPECT_EQ(nameTag->Name(), "NAME");
  EXPECT_EQ(nameTag->Expression(), "UPPER(NAME)");
  EXPECT_EQ(nameTag->KeyExpr()->Source(), "UPPER(NAME)");
  EXPECT_FALSE(nameTag->IsUnique());
  EXPECT_FALSE(nameTag->IsDescending());
  EXPECT_EQ(&nameTag->File(), table->IndexFileByName(""));
}

// Other tools open a table's .CDX with it only when the data file's header says there is one:
// the mark is set with the production index and only then.
TEST_F(tTableTest, TheHeaderMarksAProductionIndex) {
  auto flags = [&](const std::string& name) {
    std::FILE* file = std::fopen(std::string(folder / (name + ".DBF")).c_str(), "rb");
    EXPECT_NE(file, nullptr) << name;
    if (file == nullptr) return -1;
    unsigned char header[32] = {};
    const std::size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return read == sizeof header ? static_cast<int>(header[28]) : -1;
  };
  tXbTable* tagged = Make({{"Miller", 30}}, people_tags(), "TAGGED");
  ASSERT_NE(tagged, nullptr);
  ASSERT_EQ(context.CloseTable(tagged), kXbOk);
  tXbTable* plain = Make({{"Miller", 30}}, {}, "PLAIN");
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(context.CloseTable(plain), kXbOk);
  EXPECT_EQ(flags("TAGGED") & 0x01, 0x01);
  EXPECT_EQ(flags("PLAIN") & 0x01, 0x00);
  EXPECT_EQ(flags("PLAIN") & 0x02, 0x02) << "the memo mark stays";
}

}  // namespace
}  // namespace table_tags_test
}  // namespace xbtable_test
