// Tags of an index file: key order, seeks, cursors, record-level edits and reindex.

#include "platform/xbase/index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>

#include "tests/platform/xbase/index_test_support.h"

namespace index_test {

using namespace xbindex_test;

namespace {

// An index file in a temporary folder with the given tags over test_fields().
struct tIndexFixture {
  tTempFolder folder;
  std::unique_ptr<tXbIndexFile> index;

  explicit tIndexFixture(const std::vector<tXbTagInfo>& tags) {
    int32_t error = 0;
    index = tXbIndexFile::Create(folder / "T.CDX", tags, test_fields(), false, error);
    EXPECT_EQ(error, kXbOk);
  }
  tXbTag& Tag(const char* name) { return *index->TagByName(name); }
  void Insert(uint32_t recordNumber, const tTestRecord& record) {
    ASSERT_EQ(index->InsertRecord(recordNumber, record), kXbOk);
  }
};

std::string number_key(double value) {
  std::string key(8, '\0');
  xb_encode_number_key(value, reinterpret_cast<uint8_t*>(key.data()));
  return key;
}

TEST(XbIndexKeys, NumberEncodingOrdersLikeNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> ascending = {-inf,   -1e300, -2.5, -1.0,  -1e-300, 0.0,
                                         1e-300, 1.0,    2.5,  1e300, inf};
  for (std::size_t index = 0; index < ascending.size(); ++index) {
    const std::string key = number_key(ascending[index]);
    EXPECT_EQ(xb_decode_number_key(reinterpret_cast<const uint8_t*>(key.data())), ascending[index]);
    if (index > 0) {
      EXPECT_LT(number_key(ascending[index - 1]), key) << ascending[index - 1] << " < " << ascending[index];
    }
  }
  EXPECT_EQ(number_key(-0.0), number_key(0.0));
  EXPECT_GT(number_key(std::nan("")), number_key(inf));
}

// The block store against a plain ordered set, through inserts, erases, splits and merges.
TEST(XbIndexKeys, StoreMatchesAnOrderedSet) {
  tXbKeyStore store(6);
  std::set<std::string> model;
  std::mt19937 random(7);
  const auto entry_of = [](uint32_t key, uint32_t record) {
    char text[16];
    std::snprintf(text, sizeof text, "%06u", key % 1000000);
    std::string entry(text, 6);
    entry.push_back(static_cast<char>(record >> 24));
    entry.push_back(static_cast<char>(record >> 16));
    entry.push_back(static_cast<char>(record >> 8));
    entry.push_back(static_cast<char>(record));
    return entry;
  };
  const auto bytes = [](const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); };
  for (int step = 0; step < 20000; ++step) {
    const std::string entry = entry_of(random() % 3000, random() % 5 + 1);
    // Insert-heavy first, erase-heavy later, so blocks both split and merge.
    if (random() % 100 < (step < 12000 ? 70u : 25u)) {
      ASSERT_EQ(store.Insert(bytes(entry)), model.insert(entry).second);
    } else {
      ASSERT_EQ(store.Erase(bytes(entry)), model.erase(entry) == 1);
    }
    if (step % 2500 == 0 || step == 19999) {
      ASSERT_EQ(store.Count(), model.size());
      uint64_t ordinal = 0;
      auto expected = model.begin();
      for (tXbKeyStore::tPos pos = store.Begin(); !store.IsEnd(pos);
           store.Advance(pos), ++expected, ++ordinal) {
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(store.EntryAt(pos)), 10), *expected);
        ASSERT_EQ(store.Ordinal(pos), ordinal);
        ASSERT_EQ(store.AtOrdinal(ordinal), pos);
      }
      ASSERT_EQ(expected, model.end());
    }
  }
  for (uint32_t key = 0; key < 3000; key += 37) {
    const std::string prefix = entry_of(key, 0).substr(0, 6);
    const auto it = model.lower_bound(prefix);
    const bool present = it != model.end() && it->compare(0, 6, prefix) == 0;
    EXPECT_EQ(store.ContainsKey(bytes(prefix)), present) << prefix;
  }
}

// ---- seeks ----

struct tSeekCase {
  const char* text;
  bool descending;
  int32_t result;
  const char* name;  // name of the key positioned on (empty past the end)
};

TEST(XbIndexSeek, TextSeekIsSoftPrefixSeek) {
  const std::vector<tSeekCase> cases = {
      {"BETA", false, kXbOk, "BETA"},
      {"BET", false, kXbOk, "BETA"},
      {"BETAM", false, kXbOk, "BETAMAX"},
      {"BETB", false, kXbAfter, "GAMMA"},
      {"AAA", false, kXbAfter, "ALPHA"},
      {"A", false, kXbOk, "ALPHA"},
      {"", false, kXbOk, "ALPHA"},
      {"ZZ", false, kXbEof, ""},
      {"GAMMA     TOO LONG", false, kXbOk, "GAMMA"},  // cut to the key length
      {"GAMMA", false, kXbOk, "GAMMA"},
      {"BETB", true, kXbAfter, "BETAMAX"},  // descending: the next key in tag order is smaller
      {"BETA", true, kXbOk, "BETAMAX"},     // the first in tag order that begins with it
      {"ZZ", true, kXbAfter, "GAMMA"},
      {"AAA", true, kXbEof, ""},
      {"ALPHA", true, kXbOk, "ALPHA"},
  };
  tIndexFixture fixture({tag_info("NAME", "NAME"), tag_info("NAMEDESC", "NAME", "", 0, 10)});
  const std::vector<std::string> names = {"GAMMA", "BETA", "ALPHA", "BETAMAX"};
  for (std::size_t index = 0; index < names.size(); ++index)
    fixture.Insert(index + 1, tTestRecord(names[index], 0));
  for (const tSeekCase& test : cases) {
    tXbTagCursor cursor(fixture.Tag(test.descending ? "NAMEDESC" : "NAME"));
    EXPECT_EQ(cursor.SeekText(test.text), test.result) << test.text << (test.descending ? " desc" : "");
    std::string expected = test.name;
    if (!expected.empty()) expected.resize(10, ' ');
    EXPECT_EQ(std::string(cursor.Key()), expected) << test.text;
    EXPECT_EQ(cursor.IsEof(), expected.empty());
  }
}

TEST(XbIndexSeek, DuplicateKeysSeekToLowestRecordNumber) {
  tIndexFixture fixture({tag_info("NAME", "NAME")});
  fixture.Insert(5, tTestRecord("SAME", 0));
  fixture.Insert(2, tTestRecord("SAME", 0));
  fixture.Insert(9, tTestRecord("SAME", 0));
  tXbTagCursor cursor(fixture.Tag("NAME"));
  ASSERT_EQ(cursor.SeekText("SAME"), kXbOk);
  EXPECT_EQ(cursor.RecordNumber(), 2u);
  EXPECT_EQ(tag_order(fixture.Tag("NAME")), (std::vector<uint32_t>{2, 5, 9}));
}

TEST(XbIndexSeek, NumericAndDateTags) {
  tIndexFixture fixture({tag_info("ID", "ID"), tag_info("IDDESC", "ID", "", 0, 10), tag_info("BORN", "BORN"),
                         tag_info("NAME", "NAME")});
  const std::vector<double> ids = {10, -5, 100, 3, 0};
  const std::vector<std::string> dates = {"20010101", "19991231", "20000229", "        ", "19000101"};
  for (std::size_t index = 0; index < ids.size(); ++index) {
    fixture.Insert(index + 1, tTestRecord("N", ids[index], dates[index]));
  }
  EXPECT_EQ(fixture.Tag("ID").KeyType(), tXbKeyType::kNumeric);
  EXPECT_EQ(fixture.Tag("ID").KeyLength(), 8u);
  EXPECT_EQ(fixture.Tag("BORN").KeyType(), tXbKeyType::kDate);
  EXPECT_EQ(tag_order(fixture.Tag("ID")), (std::vector<uint32_t>{2, 5, 4, 1, 3}));
  EXPECT_EQ(tag_order(fixture.Tag("IDDESC")), (std::vector<uint32_t>{3, 1, 4, 5, 2}));
  // The blank date first, then by date.
  EXPECT_EQ(tag_order(fixture.Tag("BORN")), (std::vector<uint32_t>{4, 5, 2, 3, 1}));

  struct tNumberCase {
    const char* tag;
    double value;
    int32_t result;
    uint32_t record;  // 0: past the end
  };
  const std::vector<tNumberCase> cases = {
      {"ID", 3, kXbOk, 4},  {"ID", 4, kXbAfter, 1},     {"ID", -100, kXbAfter, 2}, {"ID", 101, kXbEof, 0},
      {"ID", -5, kXbOk, 2}, {"IDDESC", 4, kXbAfter, 4}, {"IDDESC", 100, kXbOk, 3}, {"IDDESC", -6, kXbEof, 0},
  };
  for (const tNumberCase& test : cases) {
    tXbTagCursor cursor(fixture.Tag(test.tag));
    EXPECT_EQ(cursor.SeekNumber(test.value), test.result) << test.tag << " " << test.value;
    EXPECT_EQ(cursor.RecordNumber(), test.record) << test.tag << " " << test.value;
  }
  tXbTagCursor byName(fixture.Tag("NAME"));
  EXPECT_EQ(byName.SeekNumber(3), kXbErrParameter);
}

TEST(XbIndexSeek, KeysOrderByUnsignedBytes) {
  tIndexFixture fixture({tag_info("NAME", "NAME")});
  // Each name is one byte: 0xE9, 0x80, 'a', 0x7F, 'A', '0'.
  const std::vector<std::string> names = {"\xE9", "\x80", "a", "\x7F", "A", "0"};
  for (std::size_t index = 0; index < names.size(); ++index)
    fixture.Insert(index + 1, tTestRecord(names[index], 0));
  EXPECT_EQ(tag_order(fixture.Tag("NAME")), (std::vector<uint32_t>{6, 5, 3, 4, 2, 1}));
  tXbTagCursor cursor(fixture.Tag("NAME"));
  EXPECT_EQ(cursor.SeekText("\x81"), kXbAfter);
  EXPECT_EQ(cursor.RecordNumber(), 1u);
}

// ---- cursors ----

TEST(XbIndexCursor, MovesAndFractions) {
  tIndexFixture fixture({tag_info("ID", "ID")});
  tXbTagCursor cursor(fixture.Tag("ID"));
  EXPECT_EQ(cursor.First(), kXbEof);
  EXPECT_EQ(cursor.Last(), kXbEof);
  EXPECT_EQ(cursor.Position(), -1.0);
  EXPECT_EQ(cursor.SetPosition(0.5), kXbEof);
  for (uint32_t record = 1; record <= 5; ++record) fixture.Insert(record, tTestRecord("N", record * 10.0));

  EXPECT_EQ(cursor.Last(), kXbOk);
  EXPECT_EQ(cursor.RecordNumber(), 5u);
  EXPECT_EQ(cursor.Next(), kXbEof);
  EXPECT_TRUE(cursor.IsEof());
  EXPECT_EQ(cursor.Position(), 1.0);
  EXPECT_EQ(cursor.Prev(), kXbOk);  // from past the end to the last
  EXPECT_EQ(cursor.RecordNumber(), 5u);
  EXPECT_EQ(cursor.First(), kXbOk);
  EXPECT_EQ(cursor.Prev(), kXbBof);
  EXPECT_TRUE(cursor.IsBof());
  EXPECT_EQ(cursor.RecordNumber(), 0u);
  EXPECT_EQ(cursor.Next(), kXbOk);  // from before the first to the first
  EXPECT_EQ(cursor.RecordNumber(), 1u);

  struct tSkipCase {
    int64_t count;
    int32_t result;
    uint32_t record;
  };
  const std::vector<tSkipCase> skips = {{3, kXbOk, 4},  {0, kXbOk, 4},   {-2, kXbOk, 2}, {5, kXbEof, 0},
                                        {-1, kXbOk, 5}, {-9, kXbBof, 0}, {2, kXbOk, 2}};
  cursor.First();
  for (const tSkipCase& skip : skips) {
    EXPECT_EQ(cursor.Skip(skip.count), skip.result) << skip.count;
    EXPECT_EQ(cursor.RecordNumber(), skip.record) << skip.count;
  }

  const std::vector<std::pair<double, uint32_t>> fractions = {{0.0, 1}, {0.25, 2}, {0.5, 3}, {0.8, 4},
                                                              {1.0, 5}, {-3.0, 1}, {7.0, 5}};
  for (const auto& [fraction, record] : fractions) {
    EXPECT_EQ(cursor.SetPosition(fraction), kXbOk);
    EXPECT_EQ(cursor.RecordNumber(), record) << fraction;
    EXPECT_DOUBLE_EQ(cursor.Position(), (record - 1) / 4.0);
  }
}

TEST(XbIndexCursor, GoFindsAnEntryOrTheNextOne) {
  tIndexFixture fixture({tag_info("NAME", "NAME")});
  fixture.Insert(1, tTestRecord("B", 0));
  fixture.Insert(2, tTestRecord("B", 0));
  fixture.Insert(3, tTestRecord("C", 0));
  tXbTagCursor cursor(fixture.Tag("NAME"));
  EXPECT_EQ(cursor.Go("B         ", 2), kXbOk);
  EXPECT_EQ(cursor.RecordNumber(), 2u);
  EXPECT_EQ(cursor.Go("B         ", 7), kXbEntry);
  EXPECT_EQ(cursor.RecordNumber(), 3u);
  EXPECT_EQ(cursor.Go("D         ", 1), kXbEof);
  EXPECT_EQ(cursor.Go("B", 1), kXbErrParameter);
}

// ---- keys follow the records ----

TEST(XbIndexWrites, KeysReflectEveryWrite) {
  tIndexFixture fixture({tag_info("NAME", "NAME"), tag_info("ID", "ID")});
  fixture.Insert(1, tTestRecord("ADAMS", 1));
  fixture.Insert(2, tTestRecord("BAKER", 2));
  fixture.Insert(3, tTestRecord("CLARK", 3));
  tXbTagCursor cursor(fixture.Tag("NAME"));
  ASSERT_EQ(cursor.SeekText("BAKER"), kXbOk);

  // The record the cursor is on changes its key: the cursor follows its old place.
  ASSERT_EQ(fixture.index->UpdateRecord(2, tTestRecord("BAKER", 2), tTestRecord("ZOLA", 2)), kXbOk);
  EXPECT_EQ(cursor.Next(), kXbOk);
  EXPECT_EQ(cursor.RecordNumber(), 3u);
  EXPECT_EQ(cursor.SeekText("BAKER"), kXbAfter);
  EXPECT_EQ(cursor.SeekText("ZOLA"), kXbOk);
  EXPECT_EQ(cursor.RecordNumber(), 2u);
  EXPECT_EQ(tag_order(fixture.Tag("NAME")), (std::vector<uint32_t>{1, 3, 2}));
  // A change that leaves this tag's key alone still reaches the other tag.
  ASSERT_EQ(fixture.index->UpdateRecord(1, tTestRecord("ADAMS", 1), tTestRecord("ADAMS", 9)), kXbOk);
  EXPECT_EQ(tag_order(fixture.Tag("ID")), (std::vector<uint32_t>{2, 3, 1}));

  // Removing the current entry: Next goes on to the following one, Prev back to the one before.
  ASSERT_EQ(cursor.SeekText("CLARK"), kXbOk);
  ASSERT_EQ(fixture.index->RemoveRecord(3, tTestRecord("CLARK", 3)), kXbOk);
  EXPECT_FALSE(cursor.IsOnEntry());
  EXPECT_EQ(cursor.Next(), kXbOk);
  EXPECT_EQ(cursor.RecordNumber(), 2u);
  ASSERT_EQ(fixture.index->RemoveRecord(2, tTestRecord("ZOLA", 2)), kXbOk);
  EXPECT_EQ(cursor.Prev(), kXbOk);
  EXPECT_EQ(cursor.RecordNumber(), 1u);
  EXPECT_EQ(fixture.Tag("ID").KeyCount(), 1u);
}

TEST(XbIndexWrites, DeletedRecordsStayUnlessTheFilterSaysNo) {
  tIndexFixture fixture({tag_info("ALL", "NAME"), tag_info("LIVE", "NAME", ".NOT. DELETED()")});
  tTestSource source;
  source.records = {tTestRecord("A", 1), tTestRecord("B", 2, "        ", "   ", true), tTestRecord("C", 3)};
  ASSERT_EQ(fixture.index->Reindex(source), kXbOk);
  EXPECT_EQ(tag_order(fixture.Tag("ALL")), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(tag_order(fixture.Tag("LIVE")), (std::vector<uint32_t>{1, 3}));

  // Marking record 3 deleted leaves the unfiltered tag alone and takes it out of the other.
  tTestRecord deleted = source.records[2];
  deleted.deleted = true;
  ASSERT_EQ(fixture.index->UpdateRecord(3, source.records[2], deleted), kXbOk);
  EXPECT_EQ(tag_order(fixture.Tag("ALL")), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(tag_order(fixture.Tag("LIVE")), (std::vector<uint32_t>{1}));
  ASSERT_EQ(fixture.index->InsertRecord(4, tTestRecord("D", 4, "        ", "   ", true)), kXbOk);
  EXPECT_EQ(fixture.Tag("ALL").KeyCount(), 4u);
  EXPECT_EQ(fixture.Tag("LIVE").KeyCount(), 1u);
}

TEST(XbIndexWrites, UniqueTagRefusesDuplicatesAllOrNothing) {
  tIndexFixture fixture({tag_info("NAME", "NAME"), tag_info("ID", "ID", "", kXbUniqueContinue)});
  fixture.Insert(1, tTestRecord("A", 1));
  fixture.Insert(2, tTestRecord("B", 2));
  EXPECT_TRUE(fixture.Tag("ID").IsUnique());

  EXPECT_EQ(fixture.index->InsertRecord(3, tTestRecord("C", 2)), kXbUnique);
  EXPECT_EQ(fixture.Tag("NAME").KeyCount(), 2u);  // the other tag did not take the record either
  EXPECT_EQ(fixture.index->UpdateRecord(1, tTestRecord("A", 1), tTestRecord("Z", 2)), kXbUnique);
  EXPECT_EQ(tag_order(fixture.Tag("NAME")), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(tag_order(fixture.Tag("ID")), (std::vector<uint32_t>{1, 2}));
  // Keeping its own key is no duplicate.
  EXPECT_EQ(fixture.index->UpdateRecord(1, tTestRecord("A", 1), tTestRecord("Z", 1)), kXbOk);
  EXPECT_EQ(tag_order(fixture.Tag("NAME")), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(fixture.Tag("ID").InsertKey(number_key(2), 7), kXbUnique);

  // A rebuild over duplicates keeps the first record of each key.
  tTestSource source;
  source.records = {tTestRecord("A", 5), tTestRecord("B", 4), tTestRecord("C", 5), tTestRecord("D", 4)};
  ASSERT_EQ(fixture.index->Reindex(source), kXbOk);
  EXPECT_EQ(tag_order(fixture.Tag("ID")), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(fixture.Tag("NAME").KeyCount(), 4u);
}

TEST(XbIndexWrites, ReindexRebuildsEveryTag) {
  tIndexFixture fixture({tag_info("NAME", "UPPER(NAME)"), tag_info("GRP", "GROUP+NAME", "ID > 1")});
  fixture.Insert(1, tTestRecord("stale", 1));
  tTestSource source;
  source.records = {tTestRecord("delta", 1, "        ", "B"), tTestRecord("Alpha", 2, "        ", "B"),
                    tTestRecord("charlie", 3, "        ", "A"), tTestRecord("Bravo", 4, "        ", "B")};
  ASSERT_EQ(fixture.index->Reindex(source), kXbOk);
  EXPECT_EQ(tag_order(fixture.Tag("NAME")), (std::vector<uint32_t>{2, 4, 3, 1}));
  EXPECT_EQ(tag_order(fixture.Tag("GRP")), (std::vector<uint32_t>{3, 2, 4}));
  tXbTagCursor cursor(fixture.Tag("NAME"));
  ASSERT_EQ(cursor.SeekText("CHAR"), kXbOk);
  EXPECT_EQ(cursor.RecordNumber(), 3u);

  // A failing read leaves every tag as it was.
  source.records.emplace_back("echo", 5);
  source.failAt = 5;
  EXPECT_EQ(fixture.index->Reindex(source), kXbErrRead);
  EXPECT_EQ(tag_order(fixture.Tag("NAME")), (std::vector<uint32_t>{2, 4, 3, 1}));
  EXPECT_EQ(fixture.Tag("NAME").Build(source), kXbErrRead);
  EXPECT_EQ(fixture.Tag("NAME").KeyCount(), 4u);
}

TEST(XbIndexWrites, ComputeKeyPadsAndCutsCharacterKeys) {
  tIndexFixture fixture({tag_info("SHORT", "LEFT(NAME,3)"), tag_info("LONG", "NAME+GROUP")});
  std::string key;
  bool included = false;
  ASSERT_EQ(fixture.Tag("SHORT").ComputeKey(tTestRecord("ABCDEF", 0), key, included), kXbOk);
  EXPECT_EQ(key, "ABC");
  EXPECT_TRUE(included);
  ASSERT_EQ(fixture.Tag("LONG").ComputeKey(tTestRecord("AB", 0, "        ", "X"), key, included), kXbOk);
  EXPECT_EQ(key, "AB        X  ");
  EXPECT_EQ(fixture.Tag("LONG").KeyLength(), 13u);
}

// ---- the file's tags ----

TEST(XbIndexFile, TagsByNameAndInOrder) {
  tIndexFixture fixture(
      {tag_info("FIRST", "NAME", "", kXbUniqueContinue), tag_info("Second", "ID", "", 0, 10)});
  tXbIndexFile& index = *fixture.index;
  EXPECT_EQ(index.Name(), "T");
  EXPECT_EQ(index.TagByName("first"), index.TagAt(0));
  EXPECT_EQ(index.TagByName("SECOND"), index.TagAt(1));
  EXPECT_EQ(index.TagByName("THIRD"), nullptr);
  EXPECT_EQ(index.NextTag(nullptr), index.TagAt(0));
  EXPECT_EQ(index.NextTag(index.TagAt(0)), index.TagAt(1));
  EXPECT_EQ(index.NextTag(index.TagAt(1)), nullptr);
  EXPECT_EQ(index.TagAt(2), nullptr);
  EXPECT_EQ(index.TagAt(-1), nullptr);
  EXPECT_EQ(index.TagAt(0)->UniqueCode(), kXbUniqueContinue);
  EXPECT_FALSE(index.TagAt(0)->IsDescending());
  EXPECT_TRUE(index.TagAt(1)->IsDescending());
  EXPECT_EQ(index.TagAt(1)->KeyExpr()->Source(), "ID");
  EXPECT_EQ(&index.TagAt(1)->File(), &index);
}

}  // namespace

}  // namespace index_test
