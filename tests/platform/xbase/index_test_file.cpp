// Index files on disk: creation, persistence, and files that cannot be used.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xbase/index.h"
#include "platform/xbase/index_format.h"
#include "tests/platform/xbase/index_test_support.h"
#include "tests/support/file_size_limit.h"

using namespace xbindex_test;

namespace {

void put32(std::string& bytes, std::size_t offset, uint32_t value) {
  for (int index = 0; index < 4; ++index) bytes[offset + index] = static_cast<char>(value >> (8 * index));
}

// Sets the trailing checksum so that only the structure checks can refuse the image.
std::string with_crc(std::string bytes) {
  put32(bytes, bytes.size() - 4, xb_crc32(std::string_view(bytes).substr(0, bytes.size() - 4)));
  return bytes;
}

const std::vector<tXbTagInfo> kTags = {tag_info("NAME", "UPPER(NAME)", ".NOT. DELETED()"),
                                       tag_info("ID", "ID", "", kXbUniqueContinue, 10),
                                       tag_info("BORN", "BORN")};

// Writes an index file of kTags holding records 1 .. 3 and returns its image.
std::string make_index_file(const std::string& path) {
  int32_t error = 0;
  std::unique_ptr<tXbIndexFile> index = tXbIndexFile::Create(path, kTags, test_fields(), true, error);
  EXPECT_EQ(error, kXbOk);
  EXPECT_EQ(index->InsertRecord(1, tTestRecord("carol", 30, "19800101")), kXbOk);
  EXPECT_EQ(index->InsertRecord(2, tTestRecord("alice", 10, "19700101")), kXbOk);
  EXPECT_EQ(index->InsertRecord(3, tTestRecord("bob", 20, "19900101", "   ", true)), kXbOk);
  EXPECT_EQ(index->Flush(), kXbOk);
  return read_file(path);
}

TEST(XbIndexPersist, WriteCloseReopen) {
  tTempFolder folder;
  const std::string path = folder / "PEOPLE.CDX";
  make_index_file(path);
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));

  int32_t error = 0;
  std::unique_ptr<tXbIndexFile> index = tXbIndexFile::Open(path, test_fields(), error);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(error, kXbOk);
  ASSERT_EQ(index->TagCount(), 3);
  for (int32_t tagIndex = 0; tagIndex < 3; ++tagIndex) {
    const tXbTagInfo& info = index->TagAt(tagIndex)->Info();
    EXPECT_EQ(info.name, kTags[tagIndex].name);
    EXPECT_EQ(info.expression, kTags[tagIndex].expression);
    EXPECT_EQ(info.filter, kTags[tagIndex].filter);
    EXPECT_EQ(info.unique, kTags[tagIndex].unique);
    EXPECT_EQ(info.descending, kTags[tagIndex].descending);
  }
  EXPECT_EQ(tag_order(*index->TagByName("NAME")), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(tag_order(*index->TagByName("ID")), (std::vector<uint32_t>{1, 3, 2}));
  EXPECT_EQ(tag_order(*index->TagByName("BORN")), (std::vector<uint32_t>{2, 1, 3}));
  EXPECT_FALSE(index->Dirty());
  // The reopened tags still refuse duplicates and take new keys.
  EXPECT_EQ(index->InsertRecord(4, tTestRecord("dave", 20)), kXbUnique);
  EXPECT_EQ(index->InsertRecord(4, tTestRecord("dave", 40)), kXbOk);
  EXPECT_TRUE(index->Dirty());
  index.reset();  // closing writes the change

  index = tXbIndexFile::Open(path, test_fields(), error);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(tag_order(*index->TagByName("ID")), (std::vector<uint32_t>{4, 1, 3, 2}));
}

// The file on disk is always a whole image: a save that cannot finish leaves the previous one.
TEST(XbIndexPersist, FailedFlushKeepsThePreviousFile) {
  tTempFolder folder;
  const std::string path = folder / "T.CDX";
  const std::string before = make_index_file(path);
  int32_t error = 0;
  std::unique_ptr<tXbIndexFile> index = tXbIndexFile::Open(path, test_fields(), error);
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->InsertRecord(9, tTestRecord("zed", 90)), kXbOk);
  // The disk is full: the file written beside cannot take the new image.
  {
    tFileSizeLimit full(64);
    EXPECT_EQ(index->Flush(), kXbErrWrite);
  }
  EXPECT_TRUE(index->Dirty());
  EXPECT_EQ(read_file(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  // Once there is room again, the next flush writes the change.
  EXPECT_EQ(index->Flush(), kXbOk);
  EXPECT_FALSE(index->Dirty());
  index = tXbIndexFile::Open(path, test_fields(), error);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->TagByName("ID")->KeyCount(), 4u);
}

TEST(XbIndexPersist, LargeTagSurvivesTheRoundTrip) {
  tTempFolder folder;
  const std::string path = folder / "BIG.CDX";
  int32_t error = 0;
  std::unique_ptr<tXbIndexFile> index = tXbIndexFile::Create(
      path, {tag_info("NAME", "NAME"), tag_info("ID", "ID")}, test_fields(), false, error);
  ASSERT_NE(index, nullptr);
  tTestSource source;
  for (uint32_t record = 1; record <= 5000; ++record) {
    source.records.emplace_back("K" + std::to_string((record * 7919u) % 5000u),
                                static_cast<double>(record % 97));
  }
  ASSERT_EQ(index->Reindex(source), kXbOk);
  const std::vector<uint32_t> byName = tag_order(*index->TagByName("NAME"));
  const std::vector<uint32_t> byId = tag_order(*index->TagByName("ID"));
  ASSERT_EQ(index->Flush(), kXbOk);
  index = tXbIndexFile::Open(path, test_fields(), error);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(tag_order(*index->TagByName("NAME")), byName);
  EXPECT_EQ(tag_order(*index->TagByName("ID")), byId);
}

TEST(XbIndexPersist, CreateRefusals) {
  tTempFolder folder;
  const std::string path = folder / "T.CDX";
  struct tCase {
    const char* what;
    std::vector<tXbTagInfo> tags;
    int32_t error;
  };
  const std::vector<tCase> cases = {
      {"no tags", {}, kXbErrParameter},
      {"empty name", {tag_info("", "NAME")}, kXbErrParameter},
      {"same name twice", {tag_info("A", "NAME"), tag_info("a", "ID")}, kXbErrParameter},
      {"empty expression", {tag_info("A", "")}, kXbErrExprSyntax},
      {"unknown field", {tag_info("A", "NOSUCH")}, kXbErrExprField},
      {"filter not logical", {tag_info("A", "NAME", "ID")}, kXbErrExprType},
      {"filter syntax", {tag_info("A", "NAME", "ID >")}, kXbErrExprSyntax},
      {"key too long", {tag_info("A", "PADR(NAME,2000)")}, kXbErrIndexFile},
      {"key of no length", {tag_info("A", "LEFT(NAME,0)")}, kXbErrIndexFile},
  };
  for (const tCase& test : cases) {
    int32_t error = 0;
    EXPECT_EQ(tXbIndexFile::Create(path, test.tags, test_fields(), true, error), nullptr) << test.what;
    EXPECT_EQ(error, test.error) << test.what;
    EXPECT_FALSE(std::filesystem::exists(path)) << test.what;
  }

  // An existing file is replaced only when asked to.
  const std::string before = make_index_file(path);
  int32_t error = 0;
  EXPECT_EQ(tXbIndexFile::Create(path, {tag_info("OTHER", "NAME")}, test_fields(), false, error), nullptr);
  EXPECT_EQ(error, kXbNoCreate);
  EXPECT_EQ(read_file(path), before);
  std::unique_ptr<tXbIndexFile> index =
      tXbIndexFile::Create(path, {tag_info("OTHER", "NAME")}, test_fields(), true, error);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->TagCount(), 1);
  EXPECT_EQ(index->TagByName("OTHER")->KeyCount(), 0u);

  // A folder that is not there: the creation fails, with no stray file.
  EXPECT_EQ(tXbIndexFile::Create(folder / "none/T.CDX", kTags, test_fields(), true, error), nullptr);
  EXPECT_EQ(error, kXbErrCreate);
}

// Every way a file can be unusable: Open reports it missing and leaves the file as it was.
TEST(XbIndexPersist, UnusableFilesAreReportedMissing) {
  tTempFolder folder;
  const std::string path = folder / "T.CDX";
  const std::string good = make_index_file(path);
  ASSERT_GT(good.size(), 100u);
  // Offsets in the image of make_index_file: the header is 32 bytes, then the NAME tag section.
  const std::size_t firstTag = 32;
  const std::size_t nameKeyType =
      firstTag + 2 + 4 + 4 + 11 + 4 + 15 + 4;  // after name, expression, filter, codes
  const std::size_t firstEntries = nameKeyType + 8;
  struct tCase {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  std::string wrongVersion = good;
  put32(wrongVersion, 8, 2);
  std::string noTags = good;
  put32(noTags, 12, 0);
  std::string moreTags = good;
  put32(moreTags, 12, 4);
  std::string badKeyType = good;
  badKeyType[nameKeyType] = 'X';
  std::string badKeyLength = good;
  badKeyLength[nameKeyType + 2] = 0;
  badKeyLength[nameKeyType + 3] = 0;
  std::string hugeCount = good;
  put32(hugeCount, nameKeyType + 4, 0xFFFFFFFFu);
  // The two NAME entries ("ALICE", 2) and ("CAROL", 1), swapped.
  std::string unordered = good;
  std::swap_ranges(unordered.begin() + firstEntries, unordered.begin() + firstEntries + 14,
                   unordered.begin() + firstEntries + 14);
  std::string recordZero = good;
  put32(recordZero, firstEntries + 10, 0);
  // The third tag's name "BORN" becomes "name", the first tag's name in other letters.
  const std::size_t secondTag = firstEntries + 2 * 14;
  const std::size_t thirdTag = secondTag + 2 + 2 + 4 + 2 + 4 + 4 + 8 + 3 * 12;
  std::string duplicateTagName = good;
  ASSERT_EQ(duplicateTagName.substr(thirdTag + 2, 4), "BORN");
  duplicateTagName.replace(thirdTag + 2, 4, "name");
  const std::vector<tCase> cases = {
      {"empty file", ""},
      {"foreign format",
       std::string("\x00\x06\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00", 14) + std::string(1010, '\0')},
      {"text file", "This is not an index file.\n"},
      {"header only", good.substr(0, 32)},
      {"truncated in a tag", good.substr(0, good.size() / 2)},
      {"truncated by one byte", good.substr(0, good.size() - 1)},
      {"one byte more", good + '\0'},
      {"a flipped bit", flipped},
      {"wrong version", with_crc(wrongVersion)},
      {"no tags", with_crc(noTags)},
      {"more tags than sections", with_crc(moreTags)},
      {"bad key type", with_crc(badKeyType)},
      {"bad key length", with_crc(badKeyLength)},
      {"entry count past the end", with_crc(hugeCount)},
      {"entries out of order", with_crc(unordered)},
      {"record number 0", with_crc(recordZero)},
      {"two tags of one name", with_crc(duplicateTagName)},
  };
  for (const tCase& test : cases) {
    write_file(path, test.bytes);
    int32_t error = 0;
    EXPECT_EQ(tXbIndexFile::Open(path, test_fields(), error), nullptr) << test.what;
    EXPECT_EQ(error, kXbErrOpen) << test.what;
    EXPECT_EQ(read_file(path), test.bytes) << test.what;
  }

  int32_t error = 0;
  EXPECT_EQ(tXbIndexFile::Open(folder / "ABSENT.CDX", test_fields(), error), nullptr);
  EXPECT_EQ(error, kXbErrOpen);

  // Sound files that do not fit: a field the tags name is gone, or changed its width.
  write_file(path, good);
  std::vector<tXbExprField> withoutBorn = test_fields();
  withoutBorn.erase(withoutBorn.begin() + 2);
  EXPECT_EQ(tXbIndexFile::Open(path, withoutBorn, error), nullptr);
  EXPECT_EQ(error, kXbErrOpen);
  std::vector<tXbExprField> widerName = test_fields();
  widerName[0].width = 20;
  EXPECT_EQ(tXbIndexFile::Open(path, widerName, error), nullptr);
  EXPECT_EQ(error, kXbErrOpen);
  EXPECT_EQ(read_file(path), good);
  EXPECT_NE(tXbIndexFile::Open(path, test_fields(), error), nullptr);
}

// Inputs the fuzzer of the reader found: each is refused or read without fault.
TEST(XbIndexPersist, FuzzCorpusRegressions) {
  const std::filesystem::path corpus = std::filesystem::path(XBASE_FUZZ_DIR) / "corpus_index";
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  tTempFolder folder;
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(corpus)) {
    if (!item.is_regular_file()) continue;
    ++files;
    const std::string bytes = read_file(item.path().string());
    std::vector<tXbTagImage> tags;
    for (const bool checkCrc : {true, false}) {
      if (!xb_parse_index_image(bytes, tags, checkCrc)) continue;
      for (const tXbTagImage& tag : tags)
        EXPECT_EQ(tag.entries.size(), tag.entryCount * (tag.keyLength + 4u));
    }
    write_file(folder / "T.CDX", bytes);
    int32_t error = 0;
    std::unique_ptr<tXbIndexFile> index = tXbIndexFile::Open(folder / "T.CDX", test_fields(), error);
    EXPECT_EQ(index == nullptr, error == kXbErrOpen) << item.path();
    if (index) {
      for (int32_t tagIndex = 0; tagIndex < index->TagCount(); ++tagIndex) tag_order(*index->TagAt(tagIndex));
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace

// The index files' checksum is the standard CRC-32 (the one zip files carry), whatever the
// length and alignment of the bytes and however a sum is carried on across pieces.
TEST(XbIndexChecksum, IsTheStandardSumForEveryLengthAndPieceSplit) {
  EXPECT_EQ(xb_crc32(""), 0u);
  EXPECT_EQ(xb_crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(xb_crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
  const auto bitwise = [](std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
      crc ^= static_cast<uint8_t>(byte);
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
  };
  std::string bytes;
  uint32_t seed = 12345;
  for (int count = 0; count < 70; ++count) {
    seed = seed * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(seed >> 16));
  }
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t length = 0; start + length <= bytes.size(); ++length) {
      const std::string_view piece = std::string_view(bytes).substr(start, length);
      ASSERT_EQ(xb_crc32(piece), bitwise(piece)) << "start " << start << ", length " << length;
      const std::size_t split = length / 3;
      EXPECT_EQ(xb_crc32(piece.substr(split), xb_crc32(piece.substr(0, split))), bitwise(piece))
          << "start " << start << ", length " << length;
    }
  }
}
