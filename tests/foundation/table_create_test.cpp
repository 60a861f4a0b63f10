// Table creation, indexes, restructure with data kept, copy and delete of all files.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/text/code_page.h"
#include "tests/foundation/table_test_fixture.h"
#include "tests/support/swap_kill.h"

namespace table_create_test {

namespace {

using table_test::tPerson;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

class TableCreateTest : public table_test::tTableTest {
 protected:
  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      files[entry.path().filename().string()] =
          entry.is_regular_file() ? read_file(entry.path().string()) : "<folder>";
    }
    return files;
  }
  // Anna (deleted before the restructure), Bert, Carl with memos.
  tRef<tTableDescr> MakeThree() {
    tRef<tTableDescr> table(
        MakePeople({{"Anna", 1, 1, "memo of Anna"}, {"Bert", 2, 1, "memo of Bert"}, {"Carl", 3, 2, ""}}));
    EXPECT_TRUE(table->DeleteAt(1));
    EXPECT_TRUE(table->Close());
    return table;
  }
};

TEST_F(TableCreateTest, CreateMakesDataMemoAndIndexFiles) {
  { tRef<tTableDescr> table(MakePeople({})); }
  EXPECT_EQ(Files(folder_), (Strings{"PEOPLE.CDX", "PEOPLE.DBF", "PEOPLE.FPT"}));

  // No tags: no production index.
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  fields->AddField("CODE", 'C', 4, 0);
  tRef<tIndexesDescr> none(new tIndexesDescr);
  tRef<tTableDescr> plain(new tTableDescr(Path("plain").c_str(), fields.Get(), none.Get()));
  ASSERT_TRUE(plain->IsOpen());
  EXPECT_FALSE(fs::exists(Path("PLAIN.CDX")));
  EXPECT_TRUE(fs::exists(Path("PLAIN.DBF")));
}

TEST_F(TableCreateTest, CreateFailuresLeaveTheTableClosedWithACode) {
  struct tCase {
    const char* what;
    const char* field;
    char type;
    const char* tagExpression;
  } cases[] = {
      {"bad type", "CODE", 'X', nullptr},
      {"empty name", "", 'C', nullptr},
      {"bad key expression", "CODE", 'C', "NOSUCH+"},
  };
  for (const tCase& c : cases) {
    table_test::clear_errors();
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    fields->AddField(c.field, c.type, 4, 0);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    if (c.tagExpression) tags->AddTag("T", c.tagExpression, "", false, false);
    tRef<tTableDescr> table(new tTableDescr(Path("bad").c_str(), fields.Get(), tags.Get()));
    EXPECT_FALSE(table->IsOpen()) << c.what;
    EXPECT_NE(last_error().Take(), 0) << c.what;
  }
}

TEST_F(TableCreateTest, CreateIndexAddTagAndIndexFiles) {
  { tRef<tTableDescr> made(MakePeople({{"Bert", 2, 1, ""}, {"Anna", 1, 1, ""}})); }
  tTableDescr table(Path("people").c_str(), false, false);
  tRef<tIndexesDescr> more(new tIndexesDescr);
  more->AddTag("BYID", "ID", "", false, true);
  ASSERT_TRUE(table.CreateIndex(more.Get(), "EXTRA"));
  EXPECT_TRUE(fs::exists(Path("EXTRA.CDX")));
  EXPECT_TRUE(table.CreateIndex(nullptr, ""));  // nothing to do
  ASSERT_TRUE(table.OpenIndex("EXTRA"));
  ASSERT_TRUE(table.SelectTag("BYID"));
  EXPECT_EQ(Walk(table), (Strings{"Bert", "Anna"}));  // descending

  tIndexInfoDescr tag("BYNAME2", "NAME", "", false, false);
  EXPECT_FALSE(table.AddTag(&tag, "EXTRA"));  // already open: nothing changes
  EXPECT_EQ(table.FindIndex("EXTRA") != nullptr, true);
  ASSERT_TRUE(table.AddTag(&tag, "SECOND"));
  ASSERT_TRUE(table.SelectTag("BYNAME2"));
  EXPECT_EQ(Walk(table), (Strings{"Anna", "Bert"}));

  tStringList names;
  ASSERT_TRUE(table.GetFileNames(names, false));
  EXPECT_EQ(names.Count(), 5);  // data, memo, production, extra, second
  ASSERT_TRUE(table.CloseIndex("SECOND"));
  EXPECT_EQ(table.FindIndex("SECOND"), nullptr);
  EXPECT_TRUE(table.CloseIndex("SECOND"));  // not open: true
  EXPECT_TRUE(table.SelectTag("NAME"));
  EXPECT_FALSE(table.OpenIndex("nosuch"));
  EXPECT_EQ(last_error().Take(), kDbErrOpen);
}

TEST_F(TableCreateTest, RestructureKeepsRecordsMemosAndConvertsTypes) {
  tRef<tTableDescr> table(MakeThree());
  ASSERT_TRUE(table->Open(true));
  tRef<tDescriptor> bert(table->GetItem(2));
  ASSERT_TRUE(bert->PutField("Yes", 3));  // PARENT is C(5): Yes, true, No into a logical field
  tRef<tDescriptor> carl(table->GetItem(3));
  ASSERT_TRUE(carl->PutField("No", 3));
  ASSERT_TRUE(table->Close());

  tRef<tFieldsDescr> fields(new tFieldsDescr);
  fields->AddField("NAME", 'C', 12, 0);
  fields->AddField("ID", 'C', 6, 0);      // numeric into text
  fields->AddField("PARENT", 'L', 1, 0);  // text into logical
  fields->AddField("NOTES", 'M', 10, 0);
  fields->AddField("EXTRA", 'N', 4, 0);  // new: empty
  tRef<tIndexesDescr> tags(new tIndexesDescr);
  tags->AddTag("BYNAME", "UPPER(NAME)", "", false, true);
  ASSERT_TRUE(table->Restructure(fields.Get(), tags.Get())) << last_error().Code();
  EXPECT_FALSE(table->IsOpen());
  EXPECT_EQ(Files(folder_), (Strings{"PEOPLE.CDX", "PEOPLE.DBF", "PEOPLE.FPT"}));

  ASSERT_TRUE(table->Open(true));
  EXPECT_EQ(table->Count(), 2);  // the deleted Anna is gone
  EXPECT_EQ(Walk(*table), (Strings{"Bert", "Carl"}));
  EXPECT_EQ(Text(*table, 1, "ID"), "2");
  EXPECT_EQ(Text(*table, 1, "PARENT"), "T");
  EXPECT_EQ(Text(*table, 2, "PARENT"), "F");
  EXPECT_EQ(Text(*table, 1, "NOTES"), "memo of Bert");
  EXPECT_EQ(Text(*table, 1, "EXTRA"), "");
  EXPECT_EQ(table->FieldLen(1), 12);
  ASSERT_TRUE(table->SelectTag("BYNAME"));
  EXPECT_EQ(Walk(*table), (Strings{"Carl", "Bert"}));
  EXPECT_FALSE(table->SelectTag("NAME"));
}

TEST_F(TableCreateTest, RestructureOfTextsIntoALogicalField) {
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  fields->AddField("FLAG", 'C', 5, 0);
  tRef<tTableDescr> table(new tTableDescr(Path("flags").c_str(), fields.Get(), nullptr));
  const Strings inputs = {"Yes", "true", "No", "1", "y", "0", ""};
  for (const std::string& input : inputs) {
    tRef<tDescriptor> record(table->GetItem(table->Append()));
    ASSERT_TRUE(record->PutField(input.c_str(), 1));
  }
  tRef<tFieldsDescr> logical(new tFieldsDescr);
  logical->AddField("FLAG", 'L', 1, 0);
  ASSERT_TRUE(table->Restructure(logical.Get(), nullptr));
  ASSERT_TRUE(table->Open(false));
  Strings flags;
  for (int32_t record = table->First(); record != -1; record = table->Skip(record, 1)) {
    flags.push_back(Text(*table, record, "FLAG"));
  }
  EXPECT_EQ(flags, (Strings{"T", "T", "F", "T", "T", "F", "F"}));
}

TEST_F(TableCreateTest, RestructureUsesTheFirstFreeWorkFolder) {
  tRef<tTableDescr> table(MakeThree());
  fs::create_directory(Path("tmp00"));
  std::ofstream(Path("tmp00/keep.txt")) << "mine";
  tRef<tFieldsDescr> fields(PeopleFields());
  ASSERT_TRUE(table->Restructure(fields.Get(), nullptr));
  EXPECT_EQ(read_file(Path("tmp00/keep.txt")), "mine");
  EXPECT_FALSE(fs::exists(Path("tmp01")));
  EXPECT_FALSE(fs::exists(Path("PEOPLE.CDX")));  // no tags asked for
}

TEST_F(TableCreateTest, FailedRestructureLeavesTheTableAsItWas) {
  tRef<tTableDescr> table(MakeThree());
  const auto before = Snapshot();
  struct tCase {
    const char* what;
    int16_t idLength;
    const char* tagExpression;
  } cases[] = {
      {"a value does not fit the new field", 1, nullptr},  // IDs 2 and 3 fit, then ...
      {"a bad tag expression", 6, "NOSUCH+"},
  };
  for (const tCase& c : cases) {
    table_test::clear_errors();
    tRef<tFieldsDescr> fields(new tFieldsDescr);
    fields->AddField("NAME", 'C', 10, 0);
    fields->AddField("ID", 'N', c.idLength, 0);
    fields->AddField("NOTES", 'M', 10, 0);
    tRef<tIndexesDescr> tags(new tIndexesDescr);
    if (c.tagExpression) tags->AddTag("BAD", c.tagExpression, "", false, false);
    if (c.idLength == 1) {
      // Make a value that cannot fit: 12 into N(1).
      ASSERT_TRUE(table->Open(true));
      tRef<tDescriptor> record(table->GetItem(3));
      ASSERT_TRUE(record->PutFieldLong(12, 2));
      ASSERT_TRUE(table->Close());
    }
    const auto start = Snapshot();
    EXPECT_FALSE(table->Restructure(fields.Get(), tags.Get())) << c.what;
    EXPECT_NE(last_error().Take(), 0) << c.what;
    EXPECT_FALSE(table->IsOpen());
    EXPECT_EQ(Snapshot(), start) << c.what;  // same files, same bytes, no work folder left
  }
  EXPECT_EQ(before.size(), Snapshot().size());
}

// Killed at each point of its swap, a restructure leaves the old table (before the journal) or
// a journal the next open completes: never a table without its data file.
TEST_F(TableCreateTest, KilledRestructureLeavesTheOldOrTheNewTable) {
  for (const swap_kill::tKillPoint& point : swap_kill::kill_points(3)) {
    const std::string label = point.Label();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    { tRef<tTableDescr> made(MakeThree()); }
    ASSERT_TRUE(swap_kill::killed_in_child(point, [this] {
      tTableDescr table(Path("people").c_str(), false, false);
      tRef<tFieldsDescr> fields(PeopleFields());
      fields->AddField("EXTRA", 'C', 4, 0);
      tRef<tIndexesDescr> tags(PeopleTags());
      table.Restructure(fields.Get(), tags.Get());
    })) << label;

    tTableDescr table(Path("people").c_str(), false, false);
    ASSERT_TRUE(table.Open(true)) << label << ": " << last_error().Code();
    EXPECT_EQ(table.FieldNumber("EXTRA") > 0, point.newFiles) << label;
    EXPECT_EQ(table.Count(), point.newFiles ? 2 : 3) << label;
    ASSERT_TRUE(table.SelectTag("NAME")) << label;
    EXPECT_EQ(Walk(table), (Strings{"Bert", "Carl"})) << label;
    EXPECT_EQ(Text(table, table.SeekText("BERT"), "NOTES"), "memo of Bert") << label;
    EXPECT_TRUE(table.Close());
    EXPECT_FALSE(fs::exists(Path("PEOPLE.DBF.jn~"))) << label;
  }
}

TEST_F(TableCreateTest, RestructureKeepsTheFileNamesAsTheyAreOnDisk) {
  { tRef<tTableDescr> made(MakeThree()); }
  for (const char* extension : {"DBF", "FPT", "CDX"}) {
    fs::rename(Path(std::string("PEOPLE.") + extension), Path(std::string("people.") + extension));
  }
  tTableDescr table(Path("people").c_str(), false, false);
  tRef<tFieldsDescr> fields(PeopleFields());
  tRef<tIndexesDescr> tags(PeopleTags());
  ASSERT_TRUE(table.Restructure(fields.Get(), tags.Get()));
  EXPECT_EQ(Files(folder_), (Strings{"people.CDX", "people.DBF", "people.FPT"}));
}

TEST_F(TableCreateTest, RestructureReplacesAnIndexFileTheEngineCannotRead) {
  { tRef<tTableDescr> made(MakeThree()); }
  std::ofstream(Path("PEOPLE.CDX"), std::ios::binary | std::ios::trunc) << "not an index";
  tTableDescr table(Path("people").c_str(), false, false);
  tRef<tFieldsDescr> fields(PeopleFields());
  tRef<tIndexesDescr> tags(PeopleTags());
  ASSERT_TRUE(table.Restructure(fields.Get(), tags.Get())) << last_error().Code();
  ASSERT_TRUE(table.Open(true));
  ASSERT_TRUE(table.SelectTag("NAME"));
  EXPECT_EQ(Walk(table), (Strings{"Bert", "Carl"}));
}

TEST_F(TableCreateTest, RestructureKeepsADeclaredCodePage) {
  { tRef<tTableDescr> made(MakeThree()); }
  DeclareCodePage(Path("PEOPLE.DBF"), 850);
  tTableDescr table(Path("people").c_str(), true, true);
  tRef<tDescriptor> record(table.GetItem(2));
  ASSERT_TRUE(record->PutField("Jörg", 1));
  ASSERT_TRUE(table.Close());
  tRef<tFieldsDescr> fields(PeopleFields());
  ASSERT_TRUE(table.Restructure(fields.Get(), nullptr));
  EXPECT_EQ(static_cast<uint8_t>(read_file(Path("PEOPLE.DBF"))[29]), dbf_mark_of_code_page(850));
  ASSERT_TRUE(table.Open(false));
  EXPECT_EQ(Text(table, 1, "NAME"), "Jörg");
}

TEST_F(TableCreateTest, CopyFilesKeepsTimesAndDeleteFilesRemovesThemAll) {
  { tRef<tTableDescr> made(MakeThree()); }
  // Older times, so that a copy that does not keep them is seen.
  for (const char* name : {"PEOPLE.DBF", "PEOPLE.FPT", "PEOPLE.CDX"}) {
    fs::last_write_time(Path(name), fs::last_write_time(Path(name)) - std::chrono::hours(30));
  }
  fs::create_directory(Path("all"));
  fs::create_directory(Path("data"));
  tTableDescr table(Path("people").c_str(), false, false);
  ASSERT_TRUE(table.CopyFiles(Path("all").c_str(), false));
  EXPECT_FALSE(table.IsOpen());
  ASSERT_TRUE(table.CopyFiles(Path("data").c_str(), true));
  EXPECT_EQ(Files(Path("all")), (Strings{"PEOPLE.CDX", "PEOPLE.DBF", "PEOPLE.FPT"}));
  EXPECT_EQ(Files(Path("data")), (Strings{"PEOPLE.DBF", "PEOPLE.FPT"}));
  for (const char* name : {"PEOPLE.DBF", "PEOPLE.FPT", "PEOPLE.CDX"}) {
    EXPECT_EQ(fs::last_write_time(Path(std::string("all/") + name)), fs::last_write_time(Path(name))) << name;
    EXPECT_EQ(read_file(Path(std::string("all/") + name)), read_file(Path(name)));
  }

  tTableDescr copy(Path("all/people").c_str(), true, true);
  EXPECT_EQ(copy.Count(), 3);
  ASSERT_TRUE(copy.DeleteFiles());
  EXPECT_TRUE(Files(Path("all")).empty());
  EXPECT_FALSE(copy.DeleteFiles());  // nothing left to open
  EXPECT_EQ(last_error().Take(), kDbErrOpen);
  EXPECT_FALSE(table.CopyFiles(Path("nosuchfolder").c_str(), false));
  EXPECT_NE(last_error().Take(), 0);
}

}  // namespace

}  // namespace table_create_test
