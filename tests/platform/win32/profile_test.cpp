// Settings files: reading, listing, writing and deleting with the Windows semantics, from
// tables of cases on small files made in a temporary folder.

#include "platform/win32/base/profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace profile_test {

namespace {

using namespace std::string_literals;

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("win32_profile_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "settings.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void Write(const std::optional<std::string>& content) {
    std::filesystem::remove(path_);
    if (content) std::ofstream(path_, std::ios::binary) << *content;
  }
  std::string Read() const {
    std::ifstream input(path_, std::ios::binary);
    std::stringstream text;
    text << input.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(ProfileTest, ReadsValuesAndListsWithWindowsSemantics) {
  struct tCase {
    const char* label;
    std::optional<std::string> content;
    const char* section;
    const char* key;
    const char* defaultValue;
    DWORD size;
    DWORD expectedResult;
    std::string expectedBuffer;  // up to and with the terminating NULs
  };
  const std::string simple = "[Main]\nkey=value\n";
  const std::vector<tCase> cases = {
      {"value", simple, "Main", "key", "d", 64, 5, "value\0"s},
      {"names ignore case", simple, "MAIN", "KEY", "d", 64, 5, "value\0"s},
      {"missing key gives default", simple, "Main", "other", "dflt  ", 64, 4, "dflt\0"s},
      {"missing section", simple, "Else", "key", "d", 64, 1, "d\0"s},
      {"missing file", std::nullopt, "Main", "key", "d", 64, 1, "d\0"s},
      {"null default", simple, "Main", "other", nullptr, 64, 0, "\0"s},
      {"spaces and quotes", "[S]\n  k =  \"quoted value\"  \n", "S", "k", "", 64, 12, "quoted value\0"s},
      {"equals in value", "[S]\nk=a=b\n", "S", "k", "", 64, 3, "a=b\0"s},
      // Blanks around a key are no part of it, in the file or asked for.
      {"blanks around the key asked for", "[S]\n 7 = 1, 2\n", "S", " 7", "", 64, 4, "1, 2\0"s},
      {"value cut to size", simple, "Main", "key", "", 4, 3, "val\0"s},
      {"key of another section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", "no", 64, 2, "no\0"s},
      {"comment is no key", "[S]\n;k=1\n", "S", "k", "no", 64, 2, "no\0"s},
      {"crlf file", "[S]\r\nk=v\r\n", "S", "k", "", 64, 1, "v\0"s},
      {"key list", "[S]\na=1\n;c=3\nb=2\n[T]\nx=1\n", "S", nullptr, "", 64, 4, "a\0b\0\0"s},
      {"key list of missing section", simple, "None", nullptr, "", 64, 0, "\0\0"s},
      {"section list", "[A]\nx=1\n[B]\n", nullptr, nullptr, "", 64, 4, "A\0B\0\0"s},
      {"section list cut", "[Alpha]\n[B]\n", nullptr, nullptr, "", 4, 2, "Al\0\0"s},
      // The names so far fill the buffer to its last byte and a longer name follows.
      {"key list full before the next name", "[M]\nab=1\ncd=2\n", "M", nullptr, "", 4, 2, "ab\0\0"s},
      {"section list full before the next name", "[ab]\n[cd]\n", nullptr, nullptr, "", 4, 2, "ab\0\0"s},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    Write(test.content);
    std::vector<char> buffer(test.size + 4, '#');
    const DWORD result = GetPrivateProfileStringA(test.section, test.key, test.defaultValue, buffer.data(),
                                                  test.size, path_.c_str());
    EXPECT_EQ(result, test.expectedResult);
    EXPECT_EQ(std::string(buffer.data(), test.expectedBuffer.size()), test.expectedBuffer);
    EXPECT_EQ(buffer[test.size], '#');  // nothing written past the buffer
  }
  char none[1] = {'#'};
  EXPECT_EQ(GetPrivateProfileStringA("Main", "key", "", none, 0, path_.c_str()), 0u);
  EXPECT_EQ(none[0], '#');
}

TEST_F(ProfileTest, WritesReplaceAddAndDeleteKeepingTheRest) {
  struct tCase {
    const char* label;
    std::optional<std::string> content;
    const char* section;
    const char* key;
    const char* value;
    BOOL expectedResult;
    std::string expectedContent;
  };
  const std::vector<tCase> cases = {
      {"new file", std::nullopt, "S", "k", "v", TRUE, "[S]\nk=v\n"},
      {"replace keeps comments and order", "; note\n[S]\nk=old\nx=1\n", "S", "k", "new", TRUE,
       "; note\n[S]\nk=new\nx=1\n"},
      {"existing names keep their case", "[Sec]\nKey=1\n", "SEC", "KEY", "2", TRUE, "[Sec]\nKey=2\n"},
      {"new key ends its section", "[A]\na=1\n\n[B]\nb=1\n", "A", "c", "3", TRUE,
       "[A]\na=1\nc=3\n\n[B]\nb=1\n"},
      {"new section at the end", "[A]\na=1\n", "B", "b", "2", TRUE, "[A]\na=1\n\n[B]\nb=2\n"},
      {"null value deletes the key", "[S]\na=1\nb=2\n", "S", "A", nullptr, TRUE, "[S]\nb=2\n"},
      {"deleting a missing key", "[S]\na=1\n", "S", "zz", nullptr, TRUE, "[S]\na=1\n"},
      {"null key deletes the section", "[A]\na=1\n[B]\nb=2\n", "a", nullptr, nullptr, TRUE, "[B]\nb=2\n"},
      {"flush without writes writes nothing", "[A]\na=1\n", nullptr, nullptr, nullptr, TRUE, "[A]\na=1\n"},
      {"crlf stays crlf", "[S]\r\nk=1\r\n", "S", "k", "2", TRUE, "[S]\r\nk=2\r\n"},
      {"empty value", "[S]\nk=1\n", "S", "k", "", TRUE, "[S]\nk=\n"},
      {"blanks around a key are dropped", "[S]\n7=1\n", "S", " 7", " 2, 1", TRUE, "[S]\n7= 2, 1\n"},
      {"a new key without its blanks", "[S]\n", "S", " 8 ", "3", TRUE, "[S]\n8=3\n"},
      {"line break in value refused", "[S]\nk=1\n", "S", "k", "2\n[Evil]", FALSE, "[S]\nk=1\n"},
      {"bracket in section refused", "[S]\nk=1\n", "S]x", "k", "2", FALSE, "[S]\nk=1\n"},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.label);
    Write(test.content);
    EXPECT_EQ(WritePrivateProfileStringA(test.section, test.key, test.value, path_.c_str()),
              test.expectedResult);
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()));
    EXPECT_EQ(Read(), test.expectedContent);
  }
}

// Writes wait in memory, where reads find them, and reach the file in one write at the flush:
// the whole settings of an exit cost one write however many keys there are.
TEST_F(ProfileTest, WritesWaitInMemoryForOneFlush) {
  Write("; kept\n[Dalvo]\nold=1\n"s + std::string(1 << 20, ';') + "\n");
  const unsigned long before = profile_file_writes();
  for (int key = 0; key < 80; ++key) {
    const std::string name = "key" + std::to_string(key);
    ASSERT_TRUE(WritePrivateProfileStringA(key % 2 ? "Dalvo" : "Other", name.c_str(), "v", path_.c_str()));
  }
  EXPECT_EQ(profile_file_writes(), before) << "nothing written before the flush";
  EXPECT_EQ(Read().find("key1="), std::string::npos);
  char buffer[16];
  GetPrivateProfileStringA("dalvo", "KEY79", "", buffer, sizeof buffer, path_.c_str());
  EXPECT_STREQ(buffer, "v") << "a pending write is read back";
  ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()));
  EXPECT_EQ(profile_file_writes(), before + 1);
  EXPECT_NE(Read().find("key79=v"), std::string::npos);
  EXPECT_EQ(Read().rfind("; kept\n[Dalvo]\nold=1\n", 0), 0u);
  // A second flush has nothing to write; a file changed by another program afterwards is read
  // as it now is.
  ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()));
  EXPECT_EQ(profile_file_writes(), before + 1);
  Write("[Dalvo]\nkey79=outside\n");
  GetPrivateProfileStringA("Dalvo", "key79", "", buffer, sizeof buffer, path_.c_str());
  EXPECT_STREQ(buffer, "outside");
}

// A read-only settings file is never replaced: the flush fails, the file keeps its content and
// mode, and the writes stay pending. A link is written through and stays a link.
TEST_F(ProfileTest, ReadOnlyFilesStayAndLinksAreWrittenThrough) {
  Write("[S]\nk=old\n");
  std::filesystem::permissions(path_,
                               std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "new", path_.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()));
  EXPECT_EQ(Read(), "[S]\nk=old\n");
  EXPECT_EQ(std::filesystem::status(path_).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  char buffer[16];
  GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, path_.c_str());
  EXPECT_STREQ(buffer, "new") << "the writes are still pending";
  std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()));
  EXPECT_EQ(Read(), "[S]\nk=new\n");

  std::filesystem::create_directories(folder_ / "real");
  std::ofstream(folder_ / "real" / "shared.ini") << "[S]\nk=1\n";
  const std::string link = (folder_ / "link.ini").string();
  std::filesystem::create_symlink(folder_ / "real" / "shared.ini", link);
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", link.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, link.c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_file(folder_ / "real" / "shared.ini"), "[S]\nk=2\n");
}

TEST_F(ProfileTest, WrittenValuesReadBackAfterReopen) {
  Write(std::nullopt);
  ASSERT_TRUE(WritePrivateProfileStringA("Paths", "data_directory", "/tmp/data dir", path_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("Paths", "temp_directory", "/tmp/t", path_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("Paths", "data_directory", "/srv/d", path_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str()));
  char buffer[64];
  GetPrivateProfileStringA("paths", "DATA_DIRECTORY", "", buffer, sizeof buffer, path_.c_str());
  EXPECT_STREQ(buffer, "/srv/d");
  EXPECT_EQ(Read(), "[Paths]\ndata_directory=/srv/d\ntemp_directory=/tmp/t\n");
  // No temporary files are left beside the settings file.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(ProfileTest, WriteFailsWhenTheFolderIsMissing) {
  const std::string missing = (folder_ / "no" / "such.ini").string();
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", missing.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, missing.c_str()));
  // Given up, so that the end of the program does not try again.
  WritePrivateProfileStringA("S", nullptr, nullptr, missing.c_str());
  std::filesystem::create_directories(folder_ / "no");
  EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, missing.c_str()));
}

TEST_F(ProfileTest, IntegersFromValues) {
  struct tCase {
    const char* value;  // null: no such key
    UINT expected;
  };
  const std::vector<tCase> cases = {{"42", 42},   {"  7 ", 7},   {"-3", static_cast<UINT>(-3)},
                                    {"0x1F", 31}, {"12abc", 12}, {"abc", 0},
                                    {"", 0},      {nullptr, 99}};
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.value ? test.value : "(missing)");
    Write(test.value ? "[S]\nn=" + std::string(test.value) + "\n" : std::string("[S]\n"));
    EXPECT_EQ(GetPrivateProfileIntA("S", "n", 99, path_.c_str()), test.expected);
  }
}

}  // namespace

namespace {

// Lists cut at every buffer size, in buffers of exactly that size (the sanitizer build sees any
// write past them): the result is the bytes written before the closing NULs.
TEST_F(ProfileTest, ListsStayInsideBuffersOfEverySize) {
  Write("[M]\nab=1\ncd=2\nlonger=3\n[N2]\n[third]\n");
  struct tCall {
    const char* label;
    std::string whole;  // the list with room to spare
    DWORD (*read)(LPSTR buffer, DWORD size, const char* path);
  };
  const std::vector<tCall> calls = {
      {"key list", "ab\0cd\0longer\0\0"s,
       [](LPSTR buffer, DWORD size, const char* path) {
         return GetPrivateProfileStringA("M", nullptr, "", buffer, size, path);
       }},
      {"section names", "M\0N2\0third\0\0"s,
       [](LPSTR buffer, DWORD size, const char* path) {
         return GetPrivateProfileSectionNamesA(buffer, size, path);
       }},
      {"section entries", "ab=1\0cd=2\0longer=3\0\0"s,
       [](LPSTR buffer, DWORD size, const char* path) {
         return GetPrivateProfileSectionA("M", buffer, size, path);
       }},
  };
  for (const tCall& call : calls) {
    for (DWORD size = 2; size <= call.whole.size() + 1; ++size) {
      SCOPED_TRACE(std::string(call.label) + " in " + std::to_string(size) + " bytes");
      std::unique_ptr<char[]> buffer(new char[size]);
      const DWORD result = call.read(buffer.get(), size, path_.c_str());
      if (size >= call.whole.size()) {
        EXPECT_EQ(result, call.whole.size() - 1);
        EXPECT_EQ(std::string(buffer.get(), call.whole.size()), call.whole);
      } else {
        ASSERT_EQ(result, size - 2);
        EXPECT_EQ(buffer[size - 2], '\0');
        EXPECT_EQ(buffer[size - 1], '\0');
        EXPECT_EQ(std::string(buffer.get(), size - 2), call.whole.substr(0, size - 2));
      }
    }
  }
}

}  // namespace

}  // namespace profile_test
