// Table descriptor: opening, walks, seeks, filters, clones, changed flags, locks.

#include "foundation/table_descr.h"

#include <filesystem>
#include <functional>

#include "platform/os/path.h"
#include "tests/foundation/table_test_fixture.h"

namespace table_descr_test {

namespace {

using table_test::tPerson;
using Strings = std::vector<std::string>;

class TableDescrTest : public table_test::tTableTest {
 protected:
  // Dora, Anna, Carl, Bert in record order.
  tRef<tTableDescr> MakeFour() {
    return MakePeople({{"Dora", 40, 1, ""}, {"Anna", 10, 1, ""}, {"Carl", 30, 2, ""}, {"Bert", 20, 2, ""}});
  }
};

TEST_F(TableDescrTest, WalksInTagOrderAndHidesDeletedRecords) {
  tRef<tTableDescr> table(MakeFour());
  EXPECT_EQ(Walk(*table), (Strings{"Dora", "Anna", "Carl", "Bert"}));
  ASSERT_TRUE(table->SelectTag("NAME"));
  EXPECT_EQ(Walk(*table), (Strings{"Anna", "Bert", "Carl", "Dora"}));

  const int32_t first = table->First();
  ASSERT_TRUE(table->DeleteAt(first));
  EXPECT_EQ(Text(*table, table->First(), "NAME"), "Bert");
  EXPECT_EQ(table->Count(), 4);  // deleted records still count
  EXPECT_EQ(Walk(*table), (Strings{"Bert", "Carl", "Dora"}));
  table->HideDeleted(false);
  EXPECT_EQ(Walk(*table), (Strings{"Anna", "Bert", "Carl", "Dora"}));
  table->HideDeleted(true);
  EXPECT_EQ(Text(*table, table->Last(), "NAME"), "Dora");

  // Backwards, and the ends of a walk.
  const int32_t last = table->Last();
  EXPECT_EQ(Text(*table, table->SkipBack(last, 1), "NAME"), "Carl");
  EXPECT_EQ(table->Skip(last, 0), last);
  EXPECT_EQ(table->Skip(last, 1), -1);
  EXPECT_EQ(table->Skip(table->First(), -1), -1);  // the deleted Anna is not reached
  EXPECT_EQ(last_error().Code(), 0);
}

TEST_F(TableDescrTest, EmptyTableHasNoFirstOrLastAndNoError) {
  tRef<tTableDescr> table(MakePeople({}));
  EXPECT_EQ(table->First(), -1);
  EXPECT_EQ(table->Last(), -1);
  EXPECT_EQ(table->Count(), 0);
  EXPECT_EQ(last_error().Code(), 0);
}

TEST_F(TableDescrTest, SeeksExactAndNearest) {
  tRef<tTableDescr> table(MakeFour());
  ASSERT_TRUE(table->SelectTag("NAME"));
  struct tCase {
    const char* key;
    bool found;
    const char* name;  // nullptr: -1
  } cases[] = {
      {"CARL", true, "Carl"}, {"C", true, "Carl"},     {"BZ", false, "Carl"},
      {"A", true, "Anna"},    {"ZED", false, nullptr},
  };
  for (const tCase& c : cases) {
    bool found = !c.found;
    const int32_t record = table->SeekTextEx(c.key, found);
    if (c.name == nullptr) {
      EXPECT_EQ(record, -1) << c.key;
      continue;
    }
    EXPECT_EQ(Text(*table, record, "NAME"), c.name) << c.key;
    EXPECT_EQ(found, c.found) << c.key;
    EXPECT_EQ(table->SeekText(c.key) != -1, c.found) << c.key;
  }
  EXPECT_EQ(table->FindText("DORA"), table->SeekText("DORA"));

  ASSERT_TRUE(table->SelectTag("ID"));
  EXPECT_EQ(Text(*table, table->SeekNumber(30), "NAME"), "Carl");
  EXPECT_EQ(table->SeekNumber(25), -1);
  bool found = true;
  EXPECT_EQ(Text(*table, table->SeekNumberEx(25, found), "NAME"), "Carl");
  EXPECT_FALSE(found);
  EXPECT_EQ(last_error().Code(), 0);
}

TEST_F(TableDescrTest, SeekSkipsDeletedRecordsOfTheKey) {
  tRef<tTableDescr> table(MakePeople({{"Anna", 1, 1, ""}, {"Anna", 2, 1, ""}}));
  ASSERT_TRUE(table->SelectTag("ID"));
  ASSERT_TRUE(table->DeleteAt(table->SeekNumber(1)));
  ASSERT_TRUE(table->SelectTag("NAME"));
  EXPECT_EQ(Text(*table, table->SeekText("ANNA"), "ID"), "2");
}

TEST_F(TableDescrTest, SelectTagOfUnknownNameKeepsTheCurrentTag) {
  tRef<tTableDescr> table(MakeFour());
  ASSERT_TRUE(table->SelectTag("NAME"));
  EXPECT_FALSE(table->SelectTag("NOSUCH"));
  EXPECT_EQ(last_error().Take(), kDbErrTagName);
  EXPECT_STREQ(table->TagName().Str(), "NAME");
  EXPECT_EQ(Walk(*table).front(), "Anna");
  ASSERT_TRUE(table->SelectTag(""));
  EXPECT_STREQ(table->TagName().Str(), "");
  EXPECT_EQ(Walk(*table).front(), "Dora");
}

TEST_F(TableDescrTest, OpensWithoutTheProductionIndexWhenItIsMissing) {
  { tRef<tTableDescr> made(MakeFour()); }
  ASSERT_TRUE(std::filesystem::remove(Path("PEOPLE.CDX")));
  tTableDescr table(Path("people").c_str(), true, true);
  ASSERT_TRUE(table.IsOpen());
  EXPECT_EQ(table.Count(), 4);
  EXPECT_FALSE(table.SelectTag("NAME"));
}

// A table's files are named in capitals and its folders keep their spelling, so that finding
// its files lists no folder above the table's own: a table six folders deep is opened, named and
// checked with as many listings as one a folder deep.
TEST_F(TableDescrTest, FindingATablesFilesListsNoFolderAboveItsOwn) {
  const auto listings_to_use = [&](const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string name = folder + "/people";
    {
      tRef<tFieldsDescr> fields(PeopleFields());
      tRef<tIndexesDescr> tags(PeopleTags());
      tRef<tTableDescr> made(new tTableDescr(name.c_str(), fields.Get(), tags.Get()));
      EXPECT_TRUE(made->IsOpen());
      AddPerson(*made.Get(), {"Anna", 10, 1, "notes"});
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/PEOPLE.DBF"));
    const uint64_t before = folder_listings_made();
    tTableDescr table(name.c_str(), true, true);
    EXPECT_TRUE(table.IsOpen());
    EXPECT_EQ(std::string(table.DbfName().Str()), folder + "/PEOPLE.DBF");
    tStringList files;
    EXPECT_TRUE(table.GetFileNames(files, false));
    EXPECT_TRUE(table.VerifyFiles());
    EXPECT_TRUE(table.Close());
    EXPECT_TRUE(table.Open(true));
    EXPECT_EQ(table.Count(), 1);
    return folder_listings_made() - before;
  };
  const uint64_t shallow = listings_to_use(Path("Models"));
  const uint64_t deep = listings_to_use(Path("Models/Mixed Case/one/Two/three/Four"));
  EXPECT_EQ(deep, shallow);
}

TEST_F(TableDescrTest, DataPersistsAcrossCloseAndReopen) {
  {
    tRef<tTableDescr> made(MakeFour());
    ASSERT_TRUE(made->Flush());
  }
  tTableDescr table(Path("people").c_str(), true, true);
  ASSERT_TRUE(table.SelectTag("ID"));
  EXPECT_EQ(Walk(table), (Strings{"Anna", "Bert", "Carl", "Dora"}));
  EXPECT_FALSE(table.IsChanged());
}

TEST_F(TableDescrTest, ClonesKeepTheirOwnTagAndPosition) {
  tRef<tTableDescr> root(MakeFour());
  tRef<tTableDescr> byName(new tTableDescr(root.Get()));
  tRef<tTableDescr> byId(new tTableDescr(root.Get()));
  ASSERT_TRUE(byName->SelectTag("NAME"));
  ASSERT_TRUE(byId->SelectTag("ID"));

  // Interleaved walks: by NAME Anna Bert Carl Dora, by ID (descending ids given) the same order
  // here, so compare with a third order: the root in record order.
  Strings names;
  Strings ids;
  Strings records;
  int32_t a = byName->First();
  int32_t b = byId->Last();
  int32_t c = root->First();
  while (a != -1 || b != -1 || c != -1) {
    if (a != -1) {
      names.push_back(Text(*byName, a, "NAME"));
      a = byName->Skip(a, 1);
    }
    if (b != -1) {
      ids.push_back(Text(*byId, b, "NAME"));
      b = byId->Skip(b, -1);
    }
    if (c != -1) {
      records.push_back(Text(*root, c, "NAME"));
      c = root->Skip(c, 1);
    }
  }
  EXPECT_EQ(names, (Strings{"Anna", "Bert", "Carl", "Dora"}));
  EXPECT_EQ(ids, (Strings{"Dora", "Carl", "Bert", "Anna"}));
  EXPECT_EQ(records, (Strings{"Dora", "Anna", "Carl", "Bert"}));

  // A clone counts as open with its root and keeps its tag when the root reopens.
  ASSERT_TRUE(byName->Close());
  EXPECT_FALSE(root->IsOpen());
  ASSERT_TRUE(root->Open(true));
  EXPECT_STREQ(byName->TagName().Str(), "NAME");
  EXPECT_EQ(Walk(*byName).front(), "Anna");
  EXPECT_EQ(Walk(*root).front(), "Dora");
}

TEST_F(TableDescrTest, ChangedFlagsFollowWritesUpTheCloneChain) {
  {
    tRef<tTableDescr> made(MakeFour());
    EXPECT_TRUE(made->IsChanged());
  }
  tRef<tTableDescr> root(new tTableDescr(Path("people").c_str(), true, true));
  tRef<tTableDescr> clone(new tTableDescr(root.Get()));
  EXPECT_FALSE(root->IsChanged());
  EXPECT_FALSE(clone->IsChanged());
  ASSERT_TRUE(clone->DeleteAt(clone->First()));
  EXPECT_TRUE(clone->IsChanged());
  EXPECT_TRUE(root->IsChanged());
  ASSERT_TRUE(root->Open(true));  // a reopen clears the flag
  EXPECT_FALSE(root->IsChanged());
}

TEST_F(TableDescrTest, RatiosMapPositionsAndTheVisibleSpan) {
  tRef<tTableDescr> table(MakeFour());
  ASSERT_TRUE(table->SelectTag("NAME"));
  const float atFirst = table->RatioFromPos(table->First());
  const float atLast = table->RatioFromPos(table->Last());
  EXPECT_FLOAT_EQ(atFirst, 0.0f);
  EXPECT_FLOAT_EQ(atLast, 1.0f);
  EXPECT_EQ(table->PosFromRatio(0.0f), table->First());
  EXPECT_EQ(table->PosFromRatio(1.0f), table->Last());
  EXPECT_EQ(table->RatioFromPos(-1), -1.0f);

  // One visible record: the span is empty and the ratio is the middle.
  ASSERT_TRUE(table->SelectTag("ID"));
  for (const int32_t id : {10, 20, 40}) ASSERT_TRUE(table->DeleteAt(table->SeekNumber(id)));
  EXPECT_FLOAT_EQ(table->RatioFromPos(table->SeekNumber(30)), 0.5f);
}

TEST_F(TableDescrTest, GetLastFieldValueRestoresTagAndSwitch) {
  tRef<tTableDescr> table(MakeFour());
  ASSERT_TRUE(table->SelectTag("NAME"));
  ASSERT_TRUE(table->DeleteAt(table->Last()));  // Dora
  EXPECT_STREQ(tString(table->GetLastFieldValue("ID", "NAME", true).TrimRight()).Str(), "Carl");
  EXPECT_STREQ(tString(table->GetLastFieldValue("ID", "NAME", false).TrimRight()).Str(), "Dora");
  EXPECT_STREQ(table->TagName().Str(), "NAME");
  EXPECT_TRUE(table->HidesDeleted());
  tRef<tTableDescr> empty(MakePeople({}, "empty"));
  EXPECT_STREQ(empty->GetLastFieldValue("ID", "NAME", true).Str(), "");
}

TEST_F(TableDescrTest, PackRemovesDeletedRecordsAndReindexKeepsOrder) {
  tRef<tTableDescr> table(MakeFour());
  ASSERT_TRUE(table->DeleteAt(table->First()));
  ASSERT_TRUE(table->Pack());
  EXPECT_EQ(table->Count(), 3);
  ASSERT_TRUE(table->SelectTag("NAME"));
  ASSERT_TRUE(table->Reindex());
  EXPECT_EQ(Walk(*table), (Strings{"Anna", "Bert", "Carl"}));
}

TEST_F(TableDescrTest, OperationsOnAClosedTableFailWithNotOpen) {
  tRef<tTableDescr> made(MakeFour());
  tTableDescr table(Path("people").c_str(), false, false);
  bool found = false;
  const std::vector<std::pair<const char*, std::function<bool()>>> failures = {
      {"Count", [&] { return table.Count() == -1; }},
      {"First", [&] { return table.First() == -1; }},
      {"Last", [&] { return table.Last() == -1; }},
      {"Skip", [&] { return table.Skip(1, 1) == -1; }},
      {"DeleteAt", [&] { return !table.DeleteAt(1); }},
      {"Append", [&] { return table.Append() == -1; }},
      {"SelectTag", [&] { return !table.SelectTag("NAME"); }},
      {"SeekTextEx", [&] { return table.SeekTextEx("A", found) == -1; }},
      {"FieldCount", [&] { return table.FieldCount() == -1; }},
      {"FieldName", [&] { return table.FieldName(1).IsEmpty(); }},
      {"Lock", [&] { return !table.Lock(); }},
      {"GetFieldsDescr", [&] { return table.GetFieldsDescr() == nullptr; }},
      {"RecordGet",
       [&] {
         tRef<tDescriptor> record(table.GetItem(1));
         tString text;
         return !record->GetField(text, 1);
       }},
  };
  for (const auto& [name, fails] : failures) {
    last_error().Take();
    EXPECT_TRUE(fails()) << name;
    EXPECT_EQ(last_error().Take(), kDbErrBof) << name;
  }
  EXPECT_TRUE(table.Flush());  // nothing to write
  EXPECT_FALSE(table.IsChanged());
}

TEST_F(TableDescrTest, FailuresStoreTheirCodes) {
  tRef<tTableDescr> table(MakeFour());
  EXPECT_FALSE(table->DeleteAt(-5));
  EXPECT_EQ(last_error().Take(), kDbErrParameter);
  EXPECT_EQ(table->Skip(99, 1), -1);  // no record 99
  EXPECT_EQ(last_error().Take(), kDbErrEntry);
  EXPECT_EQ(table->FieldType(9), ' ');
  EXPECT_EQ(last_error().Take(), kDbErrFieldName);
  table_test::clear_errors();

  tTableDescr missing(Path("nothere").c_str(), true, true);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(last_error().Take(), kDbErrOpen);
}

TEST_F(TableDescrTest, FieldFactsByNumber) {
  tRef<tTableDescr> table(MakeFour());
  EXPECT_EQ(table->FieldCount(), 4);
  EXPECT_EQ(table->FieldNumber("PARENT"), 3);
  EXPECT_EQ(table->FieldNumber("NOSUCH"), -1);
  EXPECT_STREQ(table->FieldName(2).Str(), "ID");
  EXPECT_EQ(table->FieldType(4), 'M');
  EXPECT_EQ(table->FieldLen(1), 10);
}

TEST_F(TableDescrTest, LockWaitGivesUpWhileAnotherOpenHoldsTheLock) {
  tRef<tTableDescr> holder(MakeFour());
  tTableDescr other(Path("people").c_str(), true, true);
  ASSERT_TRUE(other.IsOpen());
  ASSERT_TRUE(holder->Lock());
  EXPECT_FALSE(other.LockWait(0.01f, 3));
  EXPECT_EQ(last_error().Take(), kDbErrLocked);
  ASSERT_TRUE(holder->Unlock());
  EXPECT_TRUE(other.LockWait(0.01f, 3));
  EXPECT_TRUE(other.Unlock());
}

}  // namespace

}  // namespace table_descr_test
