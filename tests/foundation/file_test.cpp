#include "foundation/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/os/file_ops.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace file_test {

namespace {

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

std::string from_hex(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 3)
    out.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

class FileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return temp_ / name; }
  // A file holding the given bytes, opened for reading.
  void OpenBytes(tFile& file, const std::string& bytes) {
    temp_.Write("bytes.bin", bytes);
    ASSERT_TRUE(file.OpenNamed(Path("bytes.bin").c_str(), tFile::kRead | tFile::kShareRead));
  }
  tTempFolder temp_;
};

// The typed encoding, byte for byte, one value of each kind.
TEST_F(FileTest, TypedEncodingFixture) {
  const std::string expected =
      "01 00 "                          // bool true
      "00 00 "                          // bool false
      "41 "                             // char 'A'
      "FE FF "                          // short -2
      "CD AB "                          // unsigned short 0xABCD
      "FF FF FF FF "                    // int -1
      "78 56 34 12 "                    // long 0x12345678
      "40 80 FF 00 "                    // unsigned long (a colour) 0x00FF8040
      "00 00 C0 3F "                    // float 1.5
      "03 00 61 62 63 00 "              // string "abc"
      "00 00 00 "                       // empty string
      "07 00 47 72 C3 B6 C3 9F 65 00";  // string "Größe" in UTF-8
  {
    tFile file(Path("typed.bin").c_str());
    ASSERT_TRUE(file.Create());
    EXPECT_TRUE(file.WriteBool(true));
    EXPECT_TRUE(file.WriteBool(false));
    EXPECT_TRUE(file.WriteChar('A'));
    EXPECT_TRUE(file.WriteShort(-2));
    EXPECT_TRUE(file.WriteUShort(0xABCD));
    EXPECT_TRUE(file.WriteInt(-1));
    EXPECT_TRUE(file.WriteLong(0x12345678));
    EXPECT_TRUE(file.WriteULong(0x00FF8040u));
    EXPECT_TRUE(file.WriteFloat(1.5f));
    EXPECT_TRUE(file.WriteString("abc"));
    EXPECT_TRUE(file.WriteString(""));
    EXPECT_TRUE(
        file.WriteString("Gr\xC3\xB6\xC3\x9F"
                         "e"));
    EXPECT_EQ(file.LastError(), 0u);
  }
  EXPECT_EQ(hex(read_file(Path("typed.bin"))), expected);

  // Reopen and read the same sequence back.
  tFile file(Path("typed.bin").c_str());
  ASSERT_TRUE(file.Open(tFile::kRead));
  bool b1 = false, b2 = true;
  char c = 0;
  int16_t s = 0;
  uint16_t us = 0;
  int32_t i = 0, l = 0;
  uint32_t ul = 0;
  float f = 0;
  tString t1, t2("x"), t3;
  EXPECT_TRUE(file.ReadBool(b1) && file.ReadBool(b2) && file.ReadChar(c) && file.ReadShort(s) &&
              file.ReadUShort(us) && file.ReadInt(i) && file.ReadLong(l) && file.ReadULong(ul) &&
              file.ReadFloat(f) && file.ReadString(t1) && file.ReadString(t2) && file.ReadString(t3));
  EXPECT_TRUE(b1);
  EXPECT_FALSE(b2);
  EXPECT_EQ(c, 'A');
  EXPECT_EQ(s, -2);
  EXPECT_EQ(us, 0xABCD);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(l, 0x12345678);
  EXPECT_EQ(ul, 0x00FF8040u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_STREQ(t1.Str(), "abc");
  EXPECT_STREQ(t2.Str(), "");
  EXPECT_STREQ(t3.Str(),
               "Gr\xC3\xB6\xC3\x9F"
               "e");
  // Everything was read: the position is after the last NUL.
  EXPECT_EQ(file.Seek(0, tFile::kCurrent), file.GetSize());
  EXPECT_FALSE(file.ReadInt(i));
  EXPECT_EQ(file.LastError(), tFile::kTypedError);
}

TEST_F(FileTest, ReadBoolLooksAtTheFirstByteOnly) {
  tFile file;
  OpenBytes(file, from_hex("00 01 02 00"));
  bool value = true;
  EXPECT_TRUE(file.ReadBool(value));
  EXPECT_FALSE(value);
  EXPECT_TRUE(file.ReadBool(value));
  EXPECT_TRUE(value);
}

TEST_F(FileTest, ShortReadsFailAndKeepTheValue) {
  struct tCase {
    const char* name;
    std::string bytes;
    std::function<bool(tFile&, std::string&)> read;  // reads, gives the value as hex
    std::string value;
  };
  const tCase cases[] = {
      {"int at end", "",
       [](tFile& f, std::string& v) {
         int32_t x = 7;
         bool ok = f.ReadInt(x);
         v = std::to_string(x);
         return ok;
       },
       "7"},
      {"int inside", from_hex("34 12"),
       [](tFile& f, std::string& v) {
         int32_t x = static_cast<int32_t>(0xAAAAAAAAu);
         bool ok = f.ReadInt(x);
         v = std::to_string(static_cast<uint32_t>(x));
         return ok;
       },
       std::to_string(0xAAAA1234u)},
      {"short inside", from_hex("05"),
       [](tFile& f, std::string& v) {
         int16_t x = -1;
         bool ok = f.ReadShort(x);
         v = std::to_string(x);
         return ok;
       },
       std::to_string(static_cast<int16_t>(0xFF05))},
      {"bool inside", from_hex("01"),
       [](tFile& f, std::string& v) {
         bool x = false;
         bool ok = f.ReadBool(x);
         v = x ? "true" : "false";
         return ok;
       },
       "false"},
      {"char at end", "",
       [](tFile& f, std::string& v) {
         char x = 'z';
         bool ok = f.ReadChar(x);
         v = std::string(1, x);
         return ok;
       },
       "z"},
      {"float at end", "",
       [](tFile& f, std::string& v) {
         float x = 2.5f;
         bool ok = f.ReadFloat(x);
         v = std::to_string(x);
         return ok;
       },
       std::to_string(2.5f)},
      {"ulong inside", from_hex("01 02 03"),
       [](tFile& f, std::string& v) {
         uint32_t x = 0xFFFFFFFFu;
         bool ok = f.ReadULong(x);
         v = std::to_string(x);
         return ok;
       },
       std::to_string(0xFF030201u)},
  };
  for (const tCase& c : cases) {
    tFile file;
    OpenBytes(file, c.bytes);
    std::string value;
    EXPECT_FALSE(c.read(file, value)) << c.name;
    EXPECT_EQ(file.LastError(), tFile::kTypedError) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

TEST_F(FileTest, DamagedStringsFailWithoutChangingTheString) {
  struct tCase {
    const char* name;
    std::string bytes;
  };
  const tCase cases[] = {
      {"no length", ""},
      {"half a length", from_hex("03")},
      {"length past the end", from_hex("FF FF 61 62 63")},
      {"text without its NUL", from_hex("03 00 61 62 63")},
      {"one byte short", from_hex("04 00 61 62 63 00")},
  };
  for (const tCase& c : cases) {
    tFile file;
    OpenBytes(file, c.bytes);
    tString text("kept");
    EXPECT_FALSE(file.ReadString(text)) << c.name;
    EXPECT_STREQ(text.Str(), "kept") << c.name;
    EXPECT_EQ(file.LastError(), tFile::kTypedError) << c.name;
    int16_t next = 0;
    EXPECT_FALSE(file.ReadShort(next)) << c.name;  // a reader that goes on keeps failing
  }
}

TEST_F(FileTest, StringsThatAreNotUtf8AreTakenAsWindows1252) {
  struct tCase {
    std::string bytes;
    const char* text;
  };
  const tCase cases[] = {
      {from_hex("04 00 47 72 F6 65 00"),
       "Gr\xC3\xB6"
       "e"},                                              // 0xF6 = "ö"
      {from_hex("03 00 80 20 41 00"), "\xE2\x82\xAC A"},  // 0x80 = "€"
      {from_hex("03 00 C3 B6 21 00"), "\xC3\xB6!"},       // valid UTF-8 stays
      {from_hex("03 00 61 00 62 00"), "a"},               // the text ends at a NUL
  };
  for (const tCase& c : cases) {
    tFile file;
    OpenBytes(file, c.bytes);
    tString text;
    EXPECT_TRUE(file.ReadString(text)) << hex(c.bytes);
    EXPECT_STREQ(text.Str(), c.text) << hex(c.bytes);
  }
}

TEST_F(FileTest, TextsLongerThanTheLengthFieldAreRefused) {
  tFile file(Path("long.bin").c_str());
  ASSERT_TRUE(file.Create());
  const std::string longest(65535, 'x');
  EXPECT_TRUE(file.WriteString(longest.c_str()));
  EXPECT_EQ(file.GetSize(), 2 + 65535 + 1);
  const std::string tooLong(65536, 'x');
  EXPECT_FALSE(file.WriteString(tooLong.c_str()));
  EXPECT_EQ(file.LastError(), tFile::kTypedError);
  EXPECT_EQ(file.GetSize(), 2 + 65535 + 1);  // nothing of it written
  file.Seek(0, tFile::kBegin);
  tString back;
  EXPECT_TRUE(file.ReadString(back));
  EXPECT_EQ(back.Length(), 65535);
}

TEST_F(FileTest, OpenCreateAndRawAccess) {
  tFile missing(Path("missing").c_str());
  EXPECT_FALSE(missing.Open(tFile::kRead));
  EXPECT_EQ(missing.LastError(), kErrorFileNotFound);
  EXPECT_FALSE(missing.IsOpen());

  temp_.Write("data", "old content");
  tFile file(Path("DATA").c_str());  // found case-insensitively
  ASSERT_TRUE(file.Create());
  EXPECT_EQ(file.GetSize(), 0);  // emptied
  EXPECT_TRUE(file.Write("hello", 5));
  EXPECT_EQ(file.Seek(1, tFile::kBegin), 1);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 4u);
  EXPECT_STREQ(buffer, "ello");
  EXPECT_EQ(file.Seek(-2, tFile::kEnd), 3);
  EXPECT_EQ(file.Seek(-10, tFile::kBegin), -1);
  EXPECT_NE(file.LastError(), 0u);
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(file.Close());  // closing a closed file succeeds
  EXPECT_EQ(read_file(Path("data")), "hello");

  EXPECT_EQ(file.Read(buffer, 1), 0u);
  EXPECT_FALSE(file.Write("x", 1));
  EXPECT_EQ(file.GetSize(), -1);

  // Open keeps the mode for later reopening; a folder is not a file.
  ASSERT_TRUE(file.Open(tFile::kRead | tFile::kWrite | tFile::kShareRead));
  EXPECT_EQ(file.Mode(), tFile::kRead | tFile::kWrite | tFile::kShareRead);
  temp_.MakeDir("folder");
  tFile folder(Path("folder").c_str());
  EXPECT_FALSE(folder.Open(tFile::kRead));
  EXPECT_FALSE(folder.Create());
  tFile unnamed;
  EXPECT_FALSE(unnamed.Open(tFile::kRead));
  EXPECT_FALSE(unnamed.Delete());
  EXPECT_FALSE(unnamed.Move("x"));
}

// A file opened only for reading hands out its bytes in order however the reads and seeks are
// cut: a few bytes at a time across the blocks it reads ahead, seeks from the current position
// (which counts only the bytes handed out), from the start and from the end, reads larger than a
// block, and reads at and past the end.
TEST_F(FileTest, ReadsAndSeeksOfAReadOnlyFileSeeTheBytesInOrder) {
  std::string bytes(40000, '\0');
  for (std::size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<char>(at * 7 + at / 251);
  const auto expect_at = [&](tFile& file, std::size_t at, uint32_t count, const char* step) {
    std::string got(count, '\0');
    const uint32_t read = file.Read(got.data(), count);
    const std::size_t available = at < bytes.size() ? bytes.size() - at : 0;
    ASSERT_EQ(read, std::min<std::size_t>(count, available)) << step;
    EXPECT_EQ(got.substr(0, read), bytes.substr(at, read)) << step;
  };
  tFile file;
  OpenBytes(file, bytes);
  std::size_t at = 0;
  for (uint32_t count : {1u, 2u, 4u, 3u}) {  // typed reads from the start
    expect_at(file, at, count, "small read");
    at += count;
  }
  EXPECT_EQ(file.Seek(0, tFile::kCurrent), static_cast<int64_t>(at));
  EXPECT_EQ(file.Seek(100, tFile::kCurrent), static_cast<int64_t>(at + 100));
  at += 100;
  expect_at(file, at, 5, "after a seek from the current position");
  at += 5;
  EXPECT_EQ(file.Seek(-50, tFile::kCurrent), static_cast<int64_t>(at - 50));
  at -= 50;
  expect_at(file, at, 8, "after a seek back");
  at += 8;
  // Small reads across the end of a block read ahead.
  at = tFile::kReadAheadBytes - 3;
  EXPECT_EQ(file.Seek(static_cast<int64_t>(at), tFile::kBegin), static_cast<int64_t>(at));
  for (int step = 0; step < 4; ++step, at += 2) expect_at(file, at, 2, "across a block end");
  expect_at(file, at, tFile::kReadAheadBytes + 10, "a read larger than a block");
  at += tFile::kReadAheadBytes + 10;
  EXPECT_EQ(file.GetSize(), static_cast<int64_t>(bytes.size()));
  expect_at(file, at, 1, "after a large read");
  EXPECT_EQ(file.Seek(-6, tFile::kEnd), static_cast<int64_t>(bytes.size() - 6));
  expect_at(file, bytes.size() - 6, 10, "a read past the end");
  expect_at(file, bytes.size(), 4, "a read at the end");
  // A reopen reads from the start again.
  ASSERT_TRUE(file.Open(tFile::kRead | tFile::kShareRead));
  expect_at(file, 0, 3, "after a reopen");
  file.Close();
  // A file opened for writing as well writes where the reads stopped.
  ASSERT_TRUE(file.Open(tFile::kRead | tFile::kWrite));
  expect_at(file, 0, 3, "a read before a write");
  ASSERT_TRUE(file.Write("xyz", 3));
  file.Close();
  EXPECT_EQ(read_file(Path("bytes.bin")).substr(0, 7), bytes.substr(0, 3) + "xyz" + bytes.substr(6, 1));
}

TEST_F(FileTest, MoveAndDelete) {
  temp_.Write("a", "1");
  temp_.Write("b", "2");
  tFile file(Path("a").c_str());
  ASSERT_TRUE(file.Open(tFile::kRead | tFile::kShareRead));
  EXPECT_FALSE(file.Move(Path("B").c_str()));
  EXPECT_STREQ(file.Name().Str(), Path("a").c_str());
  EXPECT_EQ(file.LastError(), kErrorAlreadyExists);
  EXPECT_TRUE(file.Move(Path("c").c_str()));  // while open
  EXPECT_STREQ(file.Name().Str(), Path("c").c_str());
  EXPECT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.Delete());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(path_exists(Path("c")));
  EXPECT_FALSE(file.Delete());
  EXPECT_EQ(file.LastError(), kErrorFileNotFound);
}

TEST_F(FileTest, OpenWithoutSharingKeepsOthersOut) {
  temp_.Write("semaphor", "");
  const std::string path = Path("semaphor");
  tFile holder(path.c_str());
  ASSERT_TRUE(holder.Open(0));  // read access, no sharing

  // Another open of this process, with or without sharing, and deletion or re-creation.
  tFile other(path.c_str());
  EXPECT_FALSE(other.Open(0));
  EXPECT_EQ(other.LastError(), kErrorSharingViolation);
  EXPECT_FALSE(other.Open(tFile::kRead | tFile::kShareRead | tFile::kShareWrite));
  EXPECT_FALSE(other.Delete());
  EXPECT_FALSE(other.Create());
  EXPECT_TRUE(path_exists(path));

  // Another process.
  pid_t pid = fork();
  if (pid == 0) {
    tFile child(path.c_str());
    _exit(!child.Open(0) && child.LastError() == kErrorSharingViolation ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  holder.Close();
  EXPECT_TRUE(other.Open(0));
}

// A file its user may not write (mode 0444; as root the children run as an unprivileged user, who
// could otherwise write anything) still keeps a second process out while one holds it.
TEST_F(FileTest, OpenWithoutSharingOfAReadOnlyFileKeepsAnotherProcessOut) {
  using other_user::tWho;
  const tWho who = other_user::can_switch_users() ? tWho::kUnprivileged : tWho::kSelf;
  ASSERT_TRUE(other_user::open_folder_to_all(temp_.Path()));
  temp_.Write("semaphor", "");
  const std::string path = Path("semaphor");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  tFile held(path.c_str());  // the holder child's copy opens it
  other_user::tHolder holder(who, [&] { return held.Open(0); });
  ASSERT_NE(holder.Answer(), 's') << "the holder could not switch users";
  ASSERT_TRUE(holder.Took());
  const auto probe = [&] {
    tFile second(path.c_str());
    if (second.Open(0)) return 1;
    if (second.LastError() != kErrorSharingViolation) return 2;
    if (second.Open(tFile::kRead | tFile::kShareRead | tFile::kShareWrite)) return 3;
    return 0;
  };
  EXPECT_EQ(other_user::run_as(who, probe), 0) << "1: opened; 2: failed otherwise; 3: opened sharing";
  holder.Release();
  EXPECT_EQ(other_user::run_as(who,
                               [&] {
                                 tFile second(path.c_str());
                                 return second.Open(0) ? 0 : 1;
                               }),
            0);
}

TEST_F(FileTest, CopiesKeepTimesAndAppend) {
  temp_.Write("src", "abc");
  const timespec times[2] = {{1100000000, 0}, {1100000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path("src").c_str(), times, 0), 0);
  temp_.Write("dst", "old");

  tFile source(Path("src").c_str());
  ASSERT_TRUE(source.Open(tFile::kRead | tFile::kShareRead));
  EXPECT_TRUE(source.CopyTo(Path("dst").c_str()));
  EXPECT_FALSE(source.IsOpen());
  EXPECT_EQ(read_file(Path("dst")), "abc");
  struct stat info {};
  stat(Path("dst").c_str(), &info);
  EXPECT_EQ(info.st_mtim.tv_sec, 1100000000);

  // Into an open file at its position; the source is reopened, the target closed.
  ASSERT_TRUE(source.Open(tFile::kRead | tFile::kShareRead));
  tFile target(Path("dst").c_str());
  ASSERT_TRUE(target.Open(tFile::kRead | tFile::kWrite));
  target.Seek(1, tFile::kBegin);
  EXPECT_TRUE(source.CopyData("", &target));
  EXPECT_TRUE(source.IsOpen());
  EXPECT_FALSE(target.IsOpen());
  EXPECT_EQ(read_file(Path("dst")), "aabc");

  EXPECT_TRUE(source.AppendTo(Path("dst").c_str()));
  EXPECT_EQ(read_file(Path("dst")), "aabcabc");
  EXPECT_TRUE(source.AppendTo(Path("new").c_str()));
  EXPECT_EQ(read_file(Path("new")), "abc");

  tFile missing(Path("none").c_str());
  EXPECT_FALSE(missing.CopyTo(Path("x").c_str()));
  EXPECT_EQ(missing.LastError(), kErrorFileNotFound);
  EXPECT_FALSE(missing.AppendTo(Path("x").c_str()));
}

TEST_F(FileTest, StampsAndAttributes) {
  temp_.Write("f", "x");
  std::tm local{};
  local.tm_year = 2003 - 1900;
  local.tm_mon = 6;
  local.tm_mday = 9;
  local.tm_hour = 8;
  local.tm_min = 30;
  local.tm_sec = 10;
  local.tm_isdst = -1;
  const timespec times[2] = {{mktime(&local), 250000000}, {mktime(&local), 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path("f").c_str(), times, 0), 0);

  tFile file(Path("F").c_str());
  uint16_t dosTime = 0, dosDate = 0;
  ASSERT_TRUE(file.GetDosDateTime(dosTime, dosDate));  // by name
  EXPECT_EQ(dosDate, ((2003 - 1980) << 9) | (7 << 5) | 9);
  EXPECT_EQ(dosTime, (8 << 11) | (30 << 5) | 5);
  ASSERT_TRUE(file.Open(tFile::kRead | tFile::kShareRead));
  dosTime = dosDate = 0;
  EXPECT_TRUE(file.GetDosDateTime(dosTime, dosDate));  // by handle
  EXPECT_EQ(dosDate, ((2003 - 1980) << 9) | (7 << 5) | 9);
  tSystemTime time;
  ASSERT_TRUE(file.GetWriteTime(time));
  EXPECT_EQ(time.year, 2003);
  EXPECT_EQ(time.month, 7);
  EXPECT_EQ(time.day, 9);
  EXPECT_EQ(time.dayOfWeek, 3);  // a Wednesday
  EXPECT_EQ(time.hour, 8);
  EXPECT_EQ(time.minute, 30);
  EXPECT_EQ(time.second, 10);
  EXPECT_EQ(time.milliseconds, 250);
  file.Close();

  EXPECT_EQ(file.GetAttributes(), kAttrArchive);
  EXPECT_TRUE(file.SetAttributes(kAttrReadOnly, true));
  EXPECT_EQ(file.GetAttributes(), kAttrArchive | kAttrReadOnly);
  EXPECT_FALSE(file.Delete());
  EXPECT_TRUE(file.SetAttributes(kAttrNormal, false));
  EXPECT_EQ(file.GetAttributes(), kAttrArchive);

  tFile missing(Path("none").c_str());
  EXPECT_FALSE(missing.GetDosDateTime(dosTime, dosDate));
  EXPECT_FALSE(missing.GetWriteTime(time));
  EXPECT_EQ(missing.GetAttributes(), 0xFFFFFFFFu);
  EXPECT_FALSE(missing.SetAttributes(kAttrReadOnly, true));
  tFile unnamed;
  EXPECT_FALSE(unnamed.GetDosDateTime(dosTime, dosDate));
}

TEST_F(FileTest, ReplaceMarkedBlock) {
  struct tCase {
    const char* name;
    std::string old;
    std::string block;
    const char* begin;
    const char* end;
    bool addLineBreak;
    std::string result;
  };
  const std::string longLine(20000, 'L');
  const tCase cases[] = {
      {"replaced", "a\r\nBEGIN\r\nx\r\nEND  \r\nb\r\n", "BEGIN\r\nnew\r\nEND\r\n", "BEGIN", "END", false,
       "a\r\nBEGIN\r\nnew\r\nEND\r\nb\r\n"},
      {"text after the end marker on its line stays", "a\r\nBEGIN\r\nx\r\nEND y\r\nb\r\n",
       "BEGIN\r\nnew\r\nEND\r\n", "BEGIN", "END", false, "a\r\nBEGIN\r\nnew\r\nEND\r\n y\r\nb\r\n"},
      {"text before the marker stays", "a -- BEGIN x\nEND\nb\n", "N\n", "BEGIN", "END", false, "a -- N\nb\n"},
      {"every occurrence", "1\nB\n2\nE\n3\nB\nE\n4\n", "<n>\n", "B", "E", false, "1\n<n>\n3\n<n>\n4\n"},
      {"end marker with its line break", "a\nB\nx\nE\r\nb\n", "N\n", "B", "E\r", false, "a\nN\nb\n"},
      {"appended after a line break", "a\r\nb", "N\r\n", "BEGIN", "END", true, "a\r\nb\r\nN\r\n"},
      {"appended, line break there", "a\r\nb\r\n", "N\r\n", "BEGIN", "END", true, "a\r\nb\r\nN\r\n"},
      {"appended without line break", "ab", "N", "BEGIN", "END", false, "abN"},
      {"one-byte file gets no line break", "a", "N", "BEGIN", "END", true, "aN"},
      {"lines longer than a block", longLine + "\nBEGIN\n" + longLine + "\nEND\n" + longLine, "N\n", "BEGIN",
       "END", false, longLine + "\nN\n" + longLine},
  };
  for (const tCase& c : cases) {
    temp_.Write("out.sql", c.old);
    temp_.Write("block.sql", c.block);
    tFile file(Path("out.sql").c_str());
    EXPECT_TRUE(file.ReplaceMarkedBlock(Path("block.sql").c_str(), c.begin, c.end, c.addLineBreak)) << c.name;
    EXPECT_EQ(read_file(Path("out.sql")), c.result) << c.name;
    EXPECT_EQ(read_file(Path("out.bak")), c.old) << c.name;
    EXPECT_FALSE(file.IsOpen()) << c.name;
    struct stat now = {};
    struct stat before = {};
    stat(Path("out.sql").c_str(), &now);
    stat(Path("out.bak").c_str(), &before);
    EXPECT_EQ(now.st_mode, before.st_mode) << c.name;  // permissions kept
  }
}

TEST_F(FileTest, ReplaceMarkedBlockFailuresLeaveFilesAlone) {
  temp_.Write("out.sql", "a\nBEGIN\nEND\n");
  temp_.Write("block.sql", "N\n");
  tFile file(Path("out.sql").c_str());
  struct tCase {
    const char* name;
    std::string other;
    const char* begin;
    const char* end;
  };
  const tCase cases[] = {
      {"blank end marker", Path("block.sql"), "BEGIN", " \t "},
      {"empty begin marker", Path("block.sql"), "", "END"},
      {"missing block file", Path("none.sql"), "BEGIN", "END"},
  };
  for (const tCase& c : cases) {
    EXPECT_FALSE(file.ReplaceMarkedBlock(c.other.c_str(), c.begin, c.end, true)) << c.name;
    EXPECT_EQ(read_file(Path("out.sql")), "a\nBEGIN\nEND\n") << c.name;
    EXPECT_EQ(read_file(Path("block.sql")), "N\n") << c.name;
    EXPECT_FALSE(path_exists(Path("out.bak"))) << c.name;
  }
  // A begin marker whose block never ends would take the rest of the file with it: refused,
  // the file kept whole.
  temp_.Write("lone.sql", "a\nBEGIN\nx\nEND OF NOTHING\ny\n");
  tFile lone(Path("lone.sql").c_str());
  EXPECT_FALSE(lone.ReplaceMarkedBlock(Path("block.sql").c_str(), "BEGIN", "FINISH", true));
  EXPECT_EQ(read_file(Path("lone.sql")), "a\nBEGIN\nx\nEND OF NOTHING\ny\n");
  EXPECT_FALSE(path_exists(Path("lone.bak")));
  tFile missing(Path("none.txt").c_str());
  EXPECT_FALSE(missing.ReplaceMarkedBlock(Path("block.sql").c_str(), "B", "E", false));
  EXPECT_FALSE(path_exists(Path("none.txt")));
}

TEST(FileClass, ClassId) {
  tFile file;
  EXPECT_EQ(file.ClassId(), 1000003);
}

}  // namespace

}  // namespace file_test
