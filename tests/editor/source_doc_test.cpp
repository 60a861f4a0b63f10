// The source document: loading and saving (round trips, refusals, a failed or killed save),
// the text operations, their bounds, and the search.

#include "editor/source_doc.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/source_op.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace source_doc_test {

using editor_test::lines_of;
using editor_test::set_lines;

TEST(SourceDocTest, LoadAndSaveRoundTrips) {
  struct tCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::string saved;
  };
  const tCase cases[] = {
      {"empty file", "", {""}, ""},
      {"one line without a break", "A", {"A"}, "A"},
      {"a last break", "A\r\n", {"A", ""}, "A\r\n"},
      {"two lines", "A\r\nB", {"A", "B"}, "A\r\nB"},
      {"only breaks", "\r\n\r\n", {"", "", ""}, "\r\n\r\n"},
      {"lone CR", "A\rB", {"A", "B"}, "A\r\nB"},
      {"lone LF", "A\nB", {"A", "B"}, "A\r\nB"},
      {"LF CR is two breaks", "A\n\rB", {"A", "", "B"}, "A\r\n\r\nB"},
      {"one byte FF", "\xFF", {"\xFF"}, "\xFF"},
      {"bytes kept as they are",
       "caf\xC3\xA9\t\x01\r\nz",
       {"caf\xC3\xA9\t\x01", "z"},
       "caf\xC3\xA9\t\x01\r\nz"},
  };
  tTempFolder folder;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("in.txt", c.bytes);
    tSourceDoc doc;
    ASSERT_TRUE(doc.LoadFile((folder / "in.txt").c_str()));
    EXPECT_EQ(doc.GetError(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(lines_of(doc), c.lines);
    ASSERT_TRUE(doc.SaveFile((folder / "out.txt").c_str()));
    EXPECT_EQ(read_file(folder / "out.txt"), c.saved);
  }
}

TEST(SourceDocTest, RefusedLoadsLeaveTheDocumentAsItWas) {
  tTempFolder folder;
  folder.Write("utf16.txt", std::string("\xFF\xFE"
                                        "A\0B\0",
                                        6));
  tSourceDoc doc;
  set_lines(doc, {"kept"});
  EXPECT_FALSE(doc.LoadFile((folder / "utf16.txt").c_str()));
  EXPECT_EQ(doc.GetError(), CSourceDoc::kErrorUtf16);
  EXPECT_FALSE(doc.LoadFile((folder / "missing.txt").c_str()));
  EXPECT_EQ(doc.GetError(), CSourceDoc::kErrorOpen);
  EXPECT_EQ(lines_of(doc), std::vector<std::string>{"kept"});
}

TEST(SourceDocTest, AReadOnlyFileRefusesEveryEditUntilAWritableOneIsLoaded) {
  tTempFolder folder;
  folder.Write("ro.txt", "A");
  folder.Write("rw.txt", "B");
  ASSERT_EQ(::chmod((folder / "ro.txt").c_str(), 0444), 0);
  tSourceDoc doc;
  ASSERT_TRUE(doc.LoadFile((folder / "ro.txt").c_str()));
  EXPECT_TRUE(doc.IsReadOnly());
  EXPECT_FALSE(doc.Execute(new CInsertOp(0, 0, "x")));
  EXPECT_EQ(doc.GetError(), CSourceDoc::kErrorReadOnly);
  EXPECT_FALSE(doc.Execute(new CDeleteOp(0, 0, 1, 0)));
  EXPECT_EQ(lines_of(doc), std::vector<std::string>{"A"});
  ASSERT_TRUE(doc.LoadFile((folder / "rw.txt").c_str()));
  EXPECT_FALSE(doc.IsReadOnly());
  EXPECT_TRUE(doc.Execute(new CInsertOp(0, 0, "x")));
}

TEST(SourceDocTest, AFailedSaveLeavesTheOldFileWholeAndTheDocumentModified) {
  tTempFolder folder;
  const std::string path = folder / "keep.sql";
  folder.Write("keep.sql", "old content");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  tSourceDoc doc;
  ASSERT_TRUE(doc.LoadFile(path.c_str()));
  std::string rows;
  for (int row = 0; row < 100; ++row) rows += std::string(50, 'x') + "\r\n";
  ASSERT_TRUE(doc.Execute(new CInsertOp(0, 0, rows.c_str())));
  ASSERT_TRUE(doc.IsModified());
  {
    const tFileSizeLimit limit(100);
    EXPECT_FALSE(doc.SaveFile(path.c_str()));
  }
  EXPECT_EQ(read_file(path), "old content");
  EXPECT_TRUE(doc.IsModified());
  // Once it can be written the save goes through and keeps the file's mode.
  set_lines(doc, {"new", "content"});
  ASSERT_TRUE(doc.SaveFile(path.c_str()));
  EXPECT_EQ(read_file(path), "new\r\ncontent");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(SourceDocTest, ASaveKilledHalfWayLeavesTheOldFileWhole) {
  tTempFolder folder;
  const std::string path = folder / "keep.sql";
  folder.Write("keep.sql", "old content");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The write grows past the limit and the default action of SIGXFSZ kills the child there.
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    tSourceDoc doc;
    doc.Clear();
    doc.AppendText(std::string(100000, 'y').c_str());
    doc.SaveFile(path.c_str());
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed by the write";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(read_file(path), "old content");
}

namespace {

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string link_text(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
}

}  // namespace

// A save through a symbolic link writes the file the link names and leaves the link a link; a
// file of several names is written in place, so every name shows the new text.
TEST(SourceDocTest, ASaveThroughLinksWritesTheFileTheyName) {
  struct tCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // symbolic links made: name, what it names
    std::vector<std::string> hardLinks;                      // further names of "real/doc.sql"
    const char* saved;                                       // the name the editor saves to
    std::vector<std::string> showingNew;                     // names that read the new text after
  };
  const tCase cases[] = {
      {"an absolute link", {{"doc.sql", "@/real/doc.sql"}}, {}, "doc.sql", {"real/doc.sql", "doc.sql"}},
      {"a relative link", {{"doc.sql", "real/doc.sql"}}, {}, "doc.sql", {"real/doc.sql"}},
      {"a chain of two links",
       {{"real/middle.sql", "doc.sql"}, {"doc.sql", "real/middle.sql"}},
       {},
       "doc.sql",
       {"real/doc.sql"}},
      {"a dangling link makes the file it names",
       {{"doc.sql", "real/new.sql"}},
       {},
       "doc.sql",
       {"real/new.sql", "doc.sql"}},
      {"a hard link", {}, {"other.sql"}, "other.sql", {"real/doc.sql", "other.sql"}},
      {"a hard link saved under its first name", {}, {"other.sql"}, "real/doc.sql", {"other.sql"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tTempFolder folder;
    ASSERT_EQ(::mkdir((folder / "real").c_str(), 0755), 0);
    folder.Write("real/doc.sql", "old text");
    ASSERT_EQ(::chmod((folder / "real/doc.sql").c_str(), 0640), 0);
    for (const auto& [name, names] : c.links) {
      const std::string target = names.front() == '@' ? folder / names.substr(2) : names;
      ASSERT_EQ(::symlink(target.c_str(), (folder / name).c_str()), 0) << name;
    }
    for (const std::string& name : c.hardLinks)
      ASSERT_EQ(::link((folder / "real/doc.sql").c_str(), (folder / name).c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat((folder / "real/doc.sql").c_str(), &before), 0);
    const std::vector<std::string> namesBefore = names_in(folder.Path());
    const std::vector<std::string> realBefore = names_in(folder / "real");

    tSourceDoc doc;
    set_lines(doc, {"new", "text"});
    ASSERT_TRUE(doc.SaveFile((folder / c.saved).c_str()));
    for (const std::string& name : c.showingNew) EXPECT_EQ(read_file(folder / name), "new\r\ntext") << name;
    for (const auto& [name, names] : c.links) {
      const std::string target = names.front() == '@' ? folder / names.substr(2) : names;
      EXPECT_EQ(link_text(folder / name), target) << name << " is still the same link";
    }
    struct stat after {};
    ASSERT_EQ(::stat((folder / "real/doc.sql").c_str(), &after), 0);
    if (!c.hardLinks.empty()) {
      EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
      EXPECT_EQ(after.st_nlink, before.st_nlink);
    }
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(names_in(folder.Path()), namesBefore) << "no backup or temporary file is left";
    std::vector<std::string> realAfter = realBefore;
    if (std::find(c.showingNew.begin(), c.showingNew.end(), "real/new.sql") != c.showingNew.end())
      realAfter = {"doc.sql", "new.sql"};
    EXPECT_EQ(names_in(folder / "real"), realAfter);
  }
}

// A file of several names that cannot take the new text keeps the old one under every name.
TEST(SourceDocTest, AFailedSaveOfAHardLinkedFileKeepsTheOldTextUnderEveryName) {
  tTempFolder folder;
  folder.Write("doc.sql", "old text");
  ASSERT_EQ(::link((folder / "doc.sql").c_str(), (folder / "other.sql").c_str()), 0);
  tSourceDoc doc;
  ASSERT_TRUE(doc.LoadFile((folder / "other.sql").c_str()));
  std::string rows;
  for (int row = 0; row < 100; ++row) rows += std::string(50, 'y') + "\r\n";
  ASSERT_TRUE(doc.Execute(new CInsertOp(0, 0, rows.c_str())));
  {
    const tFileSizeLimit limit(100);
    EXPECT_FALSE(doc.SaveFile((folder / "other.sql").c_str()));
  }
  EXPECT_EQ(read_file(folder / "doc.sql"), "old text");
  EXPECT_EQ(read_file(folder / "other.sql"), "old text");
  EXPECT_EQ(names_in(folder.Path()), (std::vector<std::string>{"doc.sql", "other.sql"}));
  EXPECT_TRUE(doc.IsModified());
}

TEST(SourceDocTest, LinksThatLeadInACircleRefuseTheSave) {
  tTempFolder folder;
  ASSERT_EQ(::symlink("b.sql", (folder / "a.sql").c_str()), 0);
  ASSERT_EQ(::symlink("a.sql", (folder / "b.sql").c_str()), 0);
  tSourceDoc doc;
  set_lines(doc, {"text"});
  EXPECT_FALSE(doc.SaveFile((folder / "a.sql").c_str()));
  EXPECT_EQ(names_in(folder.Path()), (std::vector<std::string>{"a.sql", "b.sql"}));
  EXPECT_EQ(link_text(folder / "a.sql"), "b.sql");
}

TEST(SourceDocTest, TextOperationsAndTheirBounds) {
  tSourceDoc doc;
  set_lines(doc, {"abc", "de", ""});
  // ClampPos: two lines past the end gives the end of the last line and adds none.
  EXPECT_EQ(doc.ClampPos({0, 5}), (CSourcePos{0, 2}));
  EXPECT_EQ(doc.ClampPos({9, 1}), (CSourcePos{2, 1}));
  EXPECT_EQ(doc.GetLineCount(), 3);
  struct tRange {
    CSourcePos start, end;
    std::string text;
  };
  const tRange ranges[] = {
      {{1, 0}, {1, 0}, ""},
      {{1, 0}, {2, 0}, "b"},
      {{1, 0}, {1, 1}, "bc\r\nd"},
      {{0, 0}, {9, 0}, "abc\r\n"},  // an end past the line's end adds the break
      {{2, 1}, {0, 2}, "\r\n"},
      {{0, 0}, {0, 9}, "abc\r\nde\r\n\r\n"},  // every line before the end line ends with one
  };
  for (const tRange& r : ranges) EXPECT_EQ(doc.GetText(r.start, r.end), r.text);
  // The copy is bounded by the caller's size: too small copies nothing.
  unsigned size = 0;
  ASSERT_TRUE(doc.GetText({0, 0}, {2, 1}, nullptr, &size, true));
  EXPECT_EQ(size, 8u);
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  unsigned small = 4;
  EXPECT_FALSE(doc.GetText({0, 0}, {2, 1}, buffer, &small, false));
  EXPECT_EQ(buffer[0], '#');
  EXPECT_TRUE(doc.GetText({0, 0}, {2, 1}, buffer, &size, false));
  EXPECT_STREQ(buffer, "abc\r\nde");
  // AppendText into a document with no lines makes the first.
  tSourceDoc bare;
  bare.AppendText("x\ny");
  EXPECT_EQ(lines_of(bare), (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(bare.IsModified());
  EXPECT_FALSE(bare.CanUndo());
}

TEST(SourceDocTest, LineLengthLimits) {
  tTempFolder folder;
  const std::string longLine(3000, 'L');
  folder.Write("long.txt", longLine + "\r\nshort");
  tSourceDoc doc;
  ASSERT_TRUE(doc.LoadFile((folder / "long.txt").c_str()));
  EXPECT_EQ(doc.GetLineLength(0), 3000);  // loaded whole
  // A loaded line over the maximum can be shortened piece by piece, never lengthened.
  EXPECT_TRUE(doc.Execute(new CDeleteOp(10, 0, 20, 0)));
  EXPECT_EQ(doc.GetLineLength(0), 2990);
  EXPECT_FALSE(doc.Execute(new CDeleteOp(2990, 0, 0, 1)));  // joining would make it longer
  EXPECT_EQ(doc.GetError(), CSourceDoc::kErrorLineTooLong);
  EXPECT_FALSE(doc.Execute(new CInsertOp(0, 0, "x")));
  EXPECT_EQ(doc.GetError(), CSourceDoc::kErrorLineTooLong);
  // Within the maximum: a line may reach 2048 bytes, not more.
  EXPECT_TRUE(doc.Execute(new CInsertOp(0, 1, std::string(2043, 's').c_str())));
  EXPECT_EQ(doc.GetLineLength(1), 2048);
  EXPECT_FALSE(doc.Execute(new CChInsertOp(0, 1, 'z', false)));
  EXPECT_TRUE(doc.Execute(new CChInsertOp(0, 1, 'z', true)));  // overwriting keeps the length
  EXPECT_FALSE(doc.Execute(new CInsertOp(2048, 2, "a")));      // a column at the maximum
}

TEST(SourceDocTest, FindText) {
  tSourceDoc doc;
  set_lines(doc, {"select a_b, b from t", "where B = _b and b", "b"});
  struct tCase {
    const char* name;
    const char* text;
    CSourcePos from;
    bool backward, matchCase, wholeWord;
    bool found;
    CSourcePos at;
  };
  const tCase cases[] = {
      {"forward from the start", "b", {0, 0}, false, false, false, true, {9, 0}},
      {"forward is at or after the start", "b", {9, 0}, false, false, false, true, {9, 0}},
      {"whole word forward", "b", {0, 0}, false, false, true, true, {12, 0}},
      {"match case skips B", "B", {0, 1}, false, true, false, true, {6, 1}},
      {"case ignored", "WHERE", {5, 0}, false, false, false, true, {0, 1}},
      {"on to later lines", "b", {20, 1}, false, false, false, true, {0, 2}},
      {"whole word backward rejects _b and goes on left", "b", {14, 1}, true, false, true, true, {6, 1}},
      {"backward from a later line starts at its end", "b", {0, 2}, true, false, true, true, {0, 2}},
      {"backward past the document's start", "where", {0, 0}, true, false, false, false, {}},
      {"nothing forward", "zz", {0, 0}, false, false, false, false, {}},
      {"an empty text finds nothing", "", {0, 0}, false, false, false, false, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    CSourceFind request;
    request.text = c.text;
    request.length = static_cast<int>(std::strlen(c.text));
    request.column = c.from.column;
    request.line = c.from.line;
    request.backward = c.backward;
    request.matchCase = c.matchCase;
    request.wholeWord = c.wholeWord;
    CSourcePos found{-1, -1};
    EXPECT_EQ(doc.FindText(request, &found), c.found);
    if (c.found) {
      EXPECT_EQ(found, c.at);
    }
  }
}

TEST(SourceDocTest, PositionsFollowInsertsAndDeletes) {
  struct tCase {
    bool insert;
    CSourcePos pos, start, end, expected;
  };
  const tCase cases[] = {
      {true, {1, 0}, {2, 0}, {5, 1}, {1, 0}},   // before the start: unchanged
      {true, {4, 0}, {2, 0}, {5, 1}, {7, 1}},   // on the start line: moves with the text
      {true, {4, 3}, {2, 0}, {5, 1}, {4, 4}},   // a later line: moves down
      {false, {3, 1}, {2, 0}, {5, 1}, {2, 0}},  // inside: collapses to the start
      {false, {7, 1}, {2, 0}, {5, 1}, {4, 0}},  // on the end line after the end
      {false, {1, 4}, {2, 0}, {5, 1}, {1, 3}},
  };
  for (const tCase& c : cases) {
    const CSourcePos moved = c.insert ? CSourceDoc::AdjustForInsert(c.pos, c.start, c.end)
                                      : CSourceDoc::AdjustForDelete(c.pos, c.start, c.end);
    EXPECT_EQ(moved, c.expected) << c.pos.column << "," << c.pos.line;
  }
}

}  // namespace source_doc_test
