#include "foundation/archive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace archive_test {

namespace {

namespace fs = std::filesystem;

struct tMember {
  std::string name;
  std::string data;
};

constexpr time_t kMemberTime = 1072373404;  // 2003-12-25 17:30:04 UTC (zip times have 2-second steps)

// Writes an archive of the given members, stored uncompressed so a test can find their bytes
// (or deflated, for an archive far smaller than what it unpacks to).
bool make_archive(const std::string& path, const std::vector<tMember>& members,
                  zip_int32_t compression = ZIP_CM_STORE) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (const tMember& member : members) {
    zip_source_t* source = zip_source_buffer(archive, member.data.data(), member.data.size(), 0);
    zip_int64_t index = source ? zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    // a name the library will not mark as UTF-8 goes in as a legacy (code page 437) name
    if (source && index < 0) index = zip_file_add(archive, member.name.c_str(), source, 0);
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), compression, 0);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kMemberTime, 0);
  }
  return zip_close(archive) == 0;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Bytes that do not compress.
std::string random_bytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
  return bytes;
}

class ArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    dir_ = temp_.Path();
    archive_ = (dir_ / "model.dva").string();
    target_ = dir_ / "models" / "m1";
  }

  tTempFolder temp_;
  fs::path dir_;
  std::string archive_;
  fs::path target_;
};

const std::vector<tMember> kModel = {
    {"DDGLB.DBF", "globals"}, {"DDENT.DBF", "entities"}, {"ddent.cdx", "index"}};

TEST_F(ArchiveTest, ContainsComparesNamesWithoutCase) {
  ASSERT_TRUE(make_archive(archive_, kModel));
  tZipper zipper(archive_.c_str());
  struct {
    const char* name;
    bool found;
  } cases[] = {{"ddglb.dbf", true}, {"DDGLB.DBF", true}, {"DDENT.CDX", true},
               {"DDGLB", false},    {"", false},         {"DDGLB.DBF ", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(zipper.Contains(c.name), c.found) << c.name;  // every call opens the archive afresh
    EXPECT_EQ(zipper.GetLastResult(), tZipper::kOk);
  }
  // the archive was closed again: it can be replaced and the next call reads the new one
  ASSERT_TRUE(make_archive(archive_, {{"OTHER.TXT", "x"}}));
  EXPECT_FALSE(zipper.Contains("ddglb.dbf"));
  EXPECT_TRUE(zipper.Contains("other.txt"));
}

TEST_F(ArchiveTest, UnreadableArchivesAreClearFailures) {
  ASSERT_TRUE(make_archive(archive_, kModel));
  std::string whole = read_file(archive_);
  const fs::path truncated = dir_ / "truncated.dva";
  const fs::path text = dir_ / "text.dva";
  write_file(truncated, whole.substr(0, whole.size() / 2));
  write_file(text, "this is not an archive, only text that is long enough to look like a file");
  for (const fs::path& path : {dir_ / "missing.dva", truncated, text, dir_}) {
    tZipper zipper(path.c_str());
    EXPECT_FALSE(zipper.Contains("DDGLB.DBF")) << path;
    EXPECT_GT(zipper.GetLastResult(), 0) << path;
    int32_t result = zipper.Extract((dir_ / "out").c_str(), 1, 0, 0, "", 0);
    EXPECT_GT(result, 0) << path;
    EXPECT_EQ(zipper.GetLastResult(), result);
    EXPECT_FALSE(fs::exists(dir_ / "out")) << path;
  }
  EXPECT_EQ(tZipper((dir_ / "missing.dva").c_str()).Contains("x"), false);
}

TEST_F(ArchiveTest, ExtractUnpacksEveryMemberIntoANewFolder) {
  ASSERT_TRUE(make_archive(archive_, kModel));
  tZipper zipper(archive_.c_str());
  ASSERT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), tZipper::kOk);
  EXPECT_EQ(names_in(target_), (std::vector<std::string>{"DDENT.DBF", "DDGLB.DBF", "ddent.cdx"}));
  for (const tMember& member : kModel) {
    EXPECT_EQ(read_file(target_ / member.name), member.data) << member.name;
    struct stat info {};
    ASSERT_EQ(stat((target_ / member.name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, kMemberTime) << member.name;
  }
  // again over the files now there: replaced
  ASSERT_TRUE(make_archive(archive_, {{"DDGLB.DBF", "new globals"}}));
  ASSERT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), tZipper::kOk);
  EXPECT_EQ(read_file(target_ / "DDGLB.DBF"), "new globals");
  EXPECT_EQ(read_file(target_ / "DDENT.DBF"), "entities");
}

TEST_F(ArchiveTest, ExtractTakesTheSelectionAndWindowsShapedFolders) {
  ASSERT_TRUE(make_archive(archive_, kModel));
  fs::create_directories(dir_ / "Models");
  tZipper zipper(archive_.c_str());
  // "\" separators and another case find the existing folder "Models"
  std::string windowsFolder = "C:" + dir_.string() + "\\MODELS\\sel\\";
  ASSERT_EQ(zipper.Extract(windowsFolder.c_str(), 1, 0, 0, "*.dbf", 0), tZipper::kOk);
  EXPECT_EQ(names_in(dir_ / "Models" / "sel"), (std::vector<std::string>{"DDENT.DBF", "DDGLB.DBF"}));
  ASSERT_EQ(zipper.Extract(windowsFolder.c_str(), 1, 0, 0, "dd???.CDX", 0), tZipper::kOk);
  EXPECT_EQ(names_in(dir_ / "Models" / "sel"),
            (std::vector<std::string>{"DDENT.DBF", "DDGLB.DBF", "ddent.cdx"}));
  ASSERT_EQ(zipper.Extract(windowsFolder.c_str(), 1, 0, 0, "nothing.*", 0), tZipper::kOk);
}

TEST_F(ArchiveTest, HostileMemberNamesRefuseTheWholeArchive) {
  const std::vector<std::string> hostile = {"../evil.txt",
                                            "../../evil.txt",
                                            "/tmp/dalvo-evil.txt",
                                            "sub/evil.txt",
                                            "..\\evil.txt",
                                            "sub\\evil.txt",
                                            "C:evil.txt",
                                            "..",
                                            ".",
                                            "dir/",
                                            "evil\t.txt",
                                            "evil\n.txt"};
  for (const std::string& name : hostile) {
    // a good member first, so that a refusal after a write would show
    ASSERT_TRUE(make_archive(archive_, {{"DDGLB.DBF", "globals"}, {name, "payload"}})) << name;
    tZipper zipper(archive_.c_str());
    EXPECT_TRUE(zipper.Contains("DDGLB.DBF"));
    EXPECT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), tZipper::kUnsafeMember) << name;
    EXPECT_EQ(zipper.GetLastResult(), tZipper::kUnsafeMember);
    EXPECT_FALSE(fs::exists(target_)) << name;
    EXPECT_FALSE(fs::exists(dir_ / "models" / "evil.txt")) << name;
    EXPECT_FALSE(fs::exists(dir_ / "evil.txt")) << name;
    EXPECT_FALSE(fs::exists("/tmp/dalvo-evil.txt")) << name;
  }
  // a selection that leaves the hostile member out unpacks the rest
  ASSERT_TRUE(make_archive(archive_, {{"DDGLB.DBF", "globals"}, {"../evil.txt", "payload"}}));
  tZipper zipper(archive_.c_str());
  EXPECT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "*.DBF", 0), tZipper::kOk);
  EXPECT_EQ(names_in(target_), std::vector<std::string>{"DDGLB.DBF"});
}

TEST_F(ArchiveTest, LegacyNamesReachTheDiskWithoutControlCharacters) {
  // code page 437 shows its control codes as symbols, so such a name arrives as UTF-8 text
  ASSERT_TRUE(make_archive(archive_, {{"evil\x01.txt", "payload"}}));
  tZipper zipper(archive_.c_str());
  ASSERT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), tZipper::kOk);
  EXPECT_EQ(names_in(target_), std::vector<std::string>{"evil\u263A.txt"});
}

TEST_F(ArchiveTest, ALinkInTheFolderIsReplacedNotWrittenThrough) {
  ASSERT_TRUE(make_archive(archive_, kModel));
  fs::create_directories(target_);
  const fs::path outside = dir_ / "outside.txt";
  write_file(outside, "keep me");
  fs::create_symlink(outside, target_ / "DDGLB.DBF");
  tZipper zipper(archive_.c_str());
  ASSERT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), tZipper::kOk);
  EXPECT_EQ(read_file(outside), "keep me");
  EXPECT_FALSE(fs::is_symlink(target_ / "DDGLB.DBF"));
  EXPECT_EQ(read_file(target_ / "DDGLB.DBF"), "globals");
}

TEST_F(ArchiveTest, ADamagedMemberLeavesNothingBehind) {
  const std::string damaged = "ENTITIES-DATA-TO-BE-DAMAGED";
  ASSERT_TRUE(make_archive(archive_, {{"DDGLB.DBF", "globals"}, {"DDENT.DBF", damaged}}));
  std::string bytes = read_file(archive_);
  std::size_t at = bytes.find(damaged);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 3] ^= 0x20;  // same length, wrong checksum
  write_file(archive_, bytes);
  tZipper zipper(archive_.c_str());
  EXPECT_TRUE(zipper.Contains("DDENT.DBF"));
  EXPECT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), ZIP_ER_CRC);
  EXPECT_EQ(names_in(target_), std::vector<std::string>{});  // no member, no temporary file
}

TEST_F(ArchiveTest, ATargetThatCannotBeAFolderFails) {
  ASSERT_TRUE(make_archive(archive_, kModel));
  write_file(dir_ / "plain", "a file");
  tZipper zipper(archive_.c_str());
  EXPECT_EQ(zipper.Extract((dir_ / "plain").c_str(), 1, 0, 0, "", 0), tZipper::kNoFolder);
  EXPECT_EQ(zipper.Extract((dir_ / "plain" / "below").c_str(), 1, 0, 0, "", 0), tZipper::kNoFolder);
  EXPECT_EQ(read_file(dir_ / "plain"), "a file");
}

TEST_F(ArchiveTest, TwoMembersOfOneNameRefuseTheWholeArchive) {
  // names differing only in case land on one file of the case-blind model folder
  ASSERT_TRUE(make_archive(archive_, {{"DDGLB.DBF", "first"}, {"ddglb.dbf", "second"}}));
  tZipper zipper(archive_.c_str());
  EXPECT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), tZipper::kDuplicateMember);
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(ArchiveTest, PackWritesPlainDeflatedMembersWithTheirTimes) {
  const fs::path source = dir_ / "source";
  fs::create_directories(source / "__dalvo_archive");
  const std::string table(4000, 'x');  // compressible, so deflating shows in the sizes
  write_file(source / "DDGLB.DBF", table);
  write_file(source / "DDENT.CDX", "index");
  write_file(source / "__dalvo_archive" / "old.dva", "not packed");
  const timespec times[2] = {{0, UTIME_OMIT}, {kMemberTime, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (source / "DDGLB.DBF").c_str(), times, 0), 0);
  tZipper zipper(archive_.c_str());
  ASSERT_EQ(zipper.Pack(source.c_str(), {"DDGLB.DBF", "DDENT.CDX"}), tZipper::kOk);

  // an outside reader sees the bare names
  const std::string listing = output_of("/usr/bin/python3 -m zipfile -l '" + archive_ + "'");
  EXPECT_NE(listing.find("DDGLB.DBF"), std::string::npos) << listing;
  EXPECT_NE(listing.find("DDENT.CDX"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("__dalvo_archive"), std::string::npos) << listing;
  EXPECT_EQ(listing.find('/'), std::string::npos) << listing;

  int error = 0;
  zip_t* archive = zip_open(archive_.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  zip_stat_t info;
  ASSERT_EQ(zip_stat(archive, "DDGLB.DBF", 0, &info), 0);
  EXPECT_EQ(info.comp_method, ZIP_CM_DEFLATE);
  EXPECT_LT(info.comp_size, info.size);
  EXPECT_EQ(info.mtime, kMemberTime);
  zip_discard(archive);

  // and unpacking gives the same files back
  ASSERT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), tZipper::kOk);
  EXPECT_EQ(names_in(target_), (std::vector<std::string>{"DDENT.CDX", "DDGLB.DBF"}));
  EXPECT_EQ(read_file(target_ / "DDGLB.DBF"), table);
}

TEST_F(ArchiveTest, AFailedPackLeavesTheEarlierArchiveAndNoTemporaryFile) {
  const fs::path source = dir_ / "source";
  fs::create_directories(source / "sub");
  write_file(source / "DDGLB.DBF", "globals");
  write_file(archive_, "earlier archive");
  struct {
    std::vector<std::string> names;
    int32_t result;
  } cases[] = {
      {{"DDGLB.DBF", "../DDGLB.DBF"}, tZipper::kUnsafeMember},
      {{"DDGLB.DBF", "sub\\x.dbf"}, tZipper::kUnsafeMember},
      {{"/etc/passwd"}, tZipper::kUnsafeMember},
      {{"DDGLB.DBF", "ddglb.dbf"}, tZipper::kDuplicateMember},
      {{"DDGLB.DBF", "MISSING.DBF"}, tZipper::kReadFailed},
      {{"sub"}, tZipper::kReadFailed},
  };
  for (const auto& c : cases) {
    tZipper zipper(archive_.c_str());
    EXPECT_EQ(zipper.Pack(source.c_str(), c.names), c.result) << c.names.back();
    EXPECT_EQ(read_file(archive_), "earlier archive") << c.names.back();
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"model.dva", "source"})) << c.names.back();
  }
}

}  // namespace

TEST_F(ArchiveTest, AnUnpackBeyondItsBoundsIsRefusedBeforeAnythingIsWritten) {
  std::vector<tMember> many;
  for (int index = 0; index < 20000; ++index) many.push_back({"m" + std::to_string(index) + ".dbf", "x"});
  const std::string zeros(std::size_t{65} << 20, '\0');  // a few dozen kilobytes deflated
  tFullDisk disk((dir_ / "small").string(), 256 * 1024);
  const struct {
    const char* what;
    std::vector<tMember> members;
    fs::path target;
    int32_t expected;
  } cases[] = {
      {"more members than a model holds", many, target_, tZipper::kTooManyMembers},
      {"far more bytes than the archive's size",
       {{"DDGLB.DBF", "x"}, {"DDENT.DBF", zeros}},
       target_,
       tZipper::kTooLarge},
      {"more bytes than the disk has room for",
       {{"DDGLB.DBF", random_bytes(512 * 1024, 1)}},
       dir_ / "small" / "m1",
       tZipper::kDiskFull},
  };
  for (const auto& one : cases) {
    if (one.expected == tZipper::kDiskFull && !disk.Mounted()) {
      std::printf("skipped \"%s\": %s\n", one.what, disk.Why().c_str());
      continue;
    }
    ASSERT_TRUE(make_archive(archive_, one.members, ZIP_CM_DEFLATE)) << one.what;
    const auto started = std::chrono::steady_clock::now();
    tZipper zipper(archive_.c_str());
    EXPECT_EQ(zipper.Extract(one.target.c_str(), 1, 0, 0, "", 0), one.expected) << one.what;
    EXPECT_EQ(zipper.GetLastResult(), one.expected) << one.what;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << one.what;
    EXPECT_EQ(names_in(one.target), std::vector<std::string>{}) << one.what;
  }
}

TEST_F(ArchiveTest, ADiskThatFillsWhileWritingIsSaidAsSuchAndLeavesNothing) {
  tFullDisk disk((dir_ / "small").string(), 1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  ASSERT_TRUE(make_archive(
      archive_, {{"DDENT.DBF", random_bytes(300 * 1024, 2)}, {"DDGLB.DBF", random_bytes(300 * 1024, 3)}}));
  const fs::path target = dir_ / "small" / "m1";
  // after the first member another writer takes the rest of the disk
  tZipper::tUnpackOptions options;
  int32_t steps = 0;
  options.step = [&](uint64_t, uint64_t) {
    if (++steps == 1) {
      FILE* filler = std::fopen((dir_ / "small" / "filler").c_str(), "wb");
      const std::string block(4096, 'f');
      while (filler != nullptr && std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
      }
      if (filler != nullptr) std::fclose(filler);
    }
    return true;
  };
  tZipper zipper(archive_.c_str());
  EXPECT_EQ(zipper.Unpack(target.c_str(), options), tZipper::kDiskFull);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(names_in(target), std::vector<std::string>{});
}

TEST_F(ArchiveTest, KeepLeavesMembersOutAndStepHearsTheBytesAndMayCancel) {
  ASSERT_TRUE(
      make_archive(archive_, {{"DDGLB.DBF", "settings"}, {"MODEL.OPN", ""}, {"DDENT.DBF", "entities"}}));
  std::vector<std::pair<uint64_t, uint64_t>> heard;
  tZipper::tUnpackOptions options;
  options.keep = [](std::string_view name) { return name != "MODEL.OPN"; };
  options.step = [&](uint64_t done, uint64_t total) {
    heard.emplace_back(done, total);
    return true;
  };
  tZipper zipper(archive_.c_str());
  ASSERT_EQ(zipper.Unpack(target_.c_str(), options), tZipper::kOk);
  EXPECT_EQ(names_in(target_), (std::vector<std::string>{"DDENT.DBF", "DDGLB.DBF"}));
  EXPECT_EQ(heard, (std::vector<std::pair<uint64_t, uint64_t>>{{8, 16}, {16, 16}}));

  // Cancel after the first member: nothing of this call stays
  const fs::path other = dir_ / "models" / "m2";
  options.step = [](uint64_t done, uint64_t) { return done == 0; };
  EXPECT_EQ(zipper.Unpack(other.c_str(), options), tZipper::kCancelled);
  EXPECT_EQ(names_in(other), std::vector<std::string>{});
}

TEST_F(ArchiveTest, PackMakesOnlyArchivesItsUnpackTakes) {
  // blank records deflate far beyond the unpack's bound: they are stored, and come back whole
  const fs::path source = dir_ / "source";
  fs::create_directories(source);
  const std::string blanks(std::size_t{65} << 20, ' ');
  write_file(source / "DDENT.DBF", blanks);
  write_file(source / "DDGLB.DBF", "settings");
  tZipper zipper(archive_.c_str());
  ASSERT_EQ(zipper.Pack(source.c_str(), {"DDENT.DBF", "DDGLB.DBF"}), tZipper::kOk);
  ASSERT_EQ(zipper.Extract(target_.c_str(), 1, 0, 0, "", 0), tZipper::kOk);
  EXPECT_EQ(fs::file_size(target_ / "DDENT.DBF"), blanks.size());
  EXPECT_TRUE(read_file(target_ / "DDENT.DBF") == blanks);

  // more files than an unpack takes: no archive, the earlier one kept
  std::vector<std::string> many;
  for (int64_t index = 0; index <= tZipper::kMaxMembers; ++index)
    many.push_back("m" + std::to_string(index) + ".dbf");
  EXPECT_EQ(zipper.Pack(source.c_str(), many), tZipper::kTooManyMembers);
  EXPECT_TRUE(zipper.Contains("DDENT.DBF"));
}

}  // namespace archive_test
