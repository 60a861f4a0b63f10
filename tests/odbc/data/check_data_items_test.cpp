// The reader of the data check's problem file: fields ended by "~^", the blanks and line breaks
// after a separator skipped, a field, a separator or the skipped blanks running across the
// chunks the file is read in, a file ending inside a problem, an empty or missing file, and the
// relationship field read as a number.

#include "odbc/data/check_data_items.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace check_data_items_test {

namespace {

// The thirteen fields of a problem, each followed by the separator.
std::string record(const std::vector<std::string>& fields, const std::string& after = "") {
  std::string text;
  for (const std::string& field : fields) text += field + "~^" + after;
  return text;
}

std::vector<std::string> full(const std::string& entity, const std::string& relationship = "0") {
  return {
      entity,  entity + " title", "Primary Key", "ID",         "Id",      "2",      "SELECT * FROM " + entity,
      "Dupes", "Two rows",        "ID,NAME",     relationship, "SET x=1", "SET x=0"};
}

// Every field of a problem as text, the relationship as its number.
std::vector<std::string> fields_of(const tCheckDataItem& item) {
  return {item.entityName.Str(),
          item.entityTitle.Str(),
          item.constraint.Str(),
          item.objectName.Str(),
          item.objectTitle.Str(),
          item.count.Str(),
          item.statement.Str(),
          item.caption.Str(),
          item.description.Str(),
          item.markedColumns.Str(),
          std::to_string(item.relationship),
          item.statementBefore.Str(),
          item.statementAfter.Str()};
}

tCheckDataItems parse(const std::string& text, std::size_t chunk = kCheckDataChunk) {
  std::istringstream in(text);
  return read_check_data_items(in, chunk);
}

struct tCase {
  const char* name;
  std::string text;
  std::vector<std::vector<std::string>> problems;  // all thirteen fields of each, in file order
};

std::vector<tCase> cases() {
  std::vector<std::string> cut = {"ORDERS", "Orders", "Foreign Key"};
  cut.resize(13);
  cut[10] = "0";
  std::vector<std::string> oneField(13);
  oneField[0] = "ORDERS";
  oneField[10] = "0";
  std::vector<std::string> breaks = full("ITEM");
  breaks[8] = "line one\r\nline two";  // a break inside a field stays
  std::vector<std::string> tilde = full("A~B");
  tilde[6] = "SELECT '~' FROM A~B";
  tilde[7] = "ends with ~";
  std::vector<std::string> empties = full("X");
  empties[1] = empties[4] = empties[11] = empties[12] = "";
  std::vector<std::string> padded = full("PAD");
  padded[8] = "text  ";  // blanks before a separator are the field's
  return {
      {"empty file", "", {}},
      {"blanks and line breaks only", " \r\n\t\n", {}},
      {"one problem, no line break", record(full("CUSTOMER")), {full("CUSTOMER")}},
      {"CR LF after the last separator", record(full("CUSTOMER")) + "\r\n", {full("CUSTOMER")}},
      {"two problems, one a line",
       record(full("CUSTOMER")) + "\r\n" + record(full("ORDERS", "12")) + "\n",
       {full("CUSTOMER"), full("ORDERS", "12")}},
      {"blanks after every separator", record(full("CUSTOMER"), " \t\r\n "), {full("CUSTOMER")}},
      {"a break inside a field", record(breaks), {breaks}},
      {"tildes that end no field", record(tilde), {tilde}},
      {"empty fields", record(empties), {empties}},
      {"blanks before a separator kept", record(padded), {padded}},
      {"ends inside a problem",
       record(full("CUSTOMER")) + "ORDERS~^Orders~^Foreign Key~^\r\n",
       {full("CUSTOMER"), cut}},
      {"ends inside a field", "ORDERS", {oneField}},
      {"ends after a lone tilde", "ORDERS~", {[] {
         std::vector<std::string> f(13);
         f[0] = "ORDERS~";
         f[10] = "0";
         return f;
       }()}},
  };
}

// Every case read whole, and again in chunks so small that each separator, field and run of
// skipped blanks crosses a chunk boundary somewhere: the answer never depends on the chunks.
TEST(CheckDataItemsTest, TheReaderCutsProblemsAtTheSeparatorsWhateverTheChunks) {
  for (const tCase& one : cases()) {
    for (const std::size_t chunk :
         {kCheckDataChunk, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
      const tCheckDataItems items = parse(one.text, chunk);
      ASSERT_EQ(items.size(), one.problems.size()) << one.name << ", chunk " << chunk;
      for (size_t index = 0; index < items.size(); ++index)
        EXPECT_EQ(fields_of(items[index]), one.problems[index])
            << one.name << ", problem " << index + 1 << ", chunk " << chunk;
    }
  }
}

TEST(CheckDataItemsTest, TheRelationshipIsReadAsANumber) {
  const struct {
    const char* text;
    int32_t number;
  } numbers[] = {{"0", 0}, {"12", 12}, {" 7", 7}, {"-3", -3}, {"", 0}, {"abc", 0}, {"42x", 42}};
  for (const auto& number : numbers) {
    std::vector<std::string> fields = full("E");
    fields[10] = number.text;
    const tCheckDataItems items = parse(record(fields));
    ASSERT_EQ(items.size(), 1u) << number.text;
    EXPECT_EQ(items[0].relationship, number.number) << "'" << number.text << "'";
  }
}

// A file on disk larger than one chunk, whose long description runs across the first chunk's
// end and whose next separator straddles the second's; then a missing file.
TEST(CheckDataItemsTest, AFileIsReadAcrossItsChunksAndAMissingFileHasNoProblem) {
  tTempFolder folder("dalvo-check-items");
  ASSERT_FALSE(folder.Path().empty());
  std::vector<std::string> first = full("CUSTOMER");
  const std::string head = record(std::vector<std::string>(first.begin(), first.begin() + 8));
  first[8] = std::string(2 * kCheckDataChunk - head.size() - 1, 'd');  // "~" ends chunk 2, "^" begins chunk 3
  const std::vector<std::string> second = full("ORDERS", "5");
  const std::string text = record(first) + "\r\n" + record(second) + "\r\n";
  ASSERT_EQ(text[2 * kCheckDataChunk - 1], '~');
  ASSERT_EQ(text[2 * kCheckDataChunk], '^');
  const std::string file = folder.Path() + "/DATA_CHK.TXT";
  std::ofstream(file, std::ios::binary) << text;

  const tCheckDataItems items = read_check_data_file(file.c_str());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(fields_of(items[0]), first);
  EXPECT_EQ(fields_of(items[1]), second);

  EXPECT_TRUE(read_check_data_file((folder.Path() + "/MISSING.TXT").c_str()).empty());
  EXPECT_TRUE(read_check_data_file("").empty());
  EXPECT_TRUE(read_check_data_file(folder.Path().c_str()).empty());  // a folder is no file
}

}  // namespace

}  // namespace check_data_items_test
