// The row copy's failures on real servers (SQLite source, MariaDB target): a table that cannot
// be copied, rows the target refuses (logged without their values) under each answer of the
// row-error prompt, and the user's Stop between batches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/odbc/data/copy_fixture.h"

namespace row_copy_failures_test {

namespace {

using copy_test::tCopyDataTest;
using copy_test::tSource;

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A table whose source is missing, or whose every field is left out, is logged and asked about;
// Skip goes on with the next table, Abort ends the copy without the cancel line.
TEST_F(tCopyDataTest, TableWithoutCopyableFieldsIsLoggedAndAsked) {
  struct tCase {
    const char* label;
    bool sourceMissing;  // else every field NO_COPY
    int32_t button;      // 1 Skip, 2 Abort
    size_t nextTableRows;
  };
  const std::vector<tCase> cases = {
      {"missing source, Skip", true, 1, 5},
      {"missing source, Abort", true, 2, 0},
      {"no field to copy, Skip", false, 1, 5},
  };
  for (const tCase& entry : cases) {
    SCOPED_TRACE(entry.label);
    NewModel("Copy" + std::to_string(&entry - cases.data()), server_model::kMysql);
    const std::vector<tItems> tables = CopiedTables({"EMPTY", "ITEMS"});
    if (!entry.sourceMissing)
      for (const int32_t field :
           {tables[0].id, tables[0].title, tables[0].note, tables[0].data, tables[0].qty})
        Put(field, "NO_COPY", "T");
    if (!MakeTarget("copy_no_fields")) GTEST_SKIP() << skipReason;
    if (!ConnectSource(tSource::kSqlite, entry.sourceMissing ? "no_fields_missing" : "no_fields_hidden"))
      GTEST_SKIP() << "SQLite ODBC driver not installed";
    if (!entry.sourceMissing) FillItems("EMPTY", 3);
    FillItems("ITEMS", 5);
    ask = copy_test::tScriptedAsk();
    ask.checks = {{entry.button, false}};

    const bool done = Copy({tables[0].entity, tables[1].entity});

    EXPECT_EQ(done, entry.button == 1);
    EXPECT_EQ(canceled, entry.button != 1);
    const std::string log = Log();
    EXPECT_NE(log.find("An Error Was Found When Copying Table EMPTY\r\nData cannot be copied from the source "
                       "table.\nThe table does not exist or there are no fields to copy."),
              std::string::npos)
        << log;
    ASSERT_EQ(ask.buttonLists.size(), 1u);
    EXPECT_EQ(ask.buttonLists[0], "&Skip|&Abort|");
    EXPECT_TRUE(errorsFound);
    EXPECT_EQ(log.find("Copy Data Was Canceled by the user"), std::string::npos) << log;
    EXPECT_EQ(MariaRows("SELECT COUNT(*) FROM EMPTY"), std::vector<std::string>{"0"});
    EXPECT_EQ(TargetItems("copy_no_fields").size(), entry.nextTableRows);
    // Nothing of the empty table was copied: none of its fields is marked.
    EXPECT_EQ(std::string(field_text(FieldRecord(tables[0].title).Get(), "COPY_FROM").Str()), "F");
  }
}

// Two rows the target refuses (duplicate keys at source rows 11 and 17, inside the second and
// third batch) under each answer: the other rows stay, the log names each failure by its row
// number and holds none of the row's values.
TEST_F(tCopyDataTest, RefusedRowsFollowTheAnswers) {
  struct tCase {
    const char* label;
    std::vector<std::pair<int32_t, bool>> answers;  // button (1 Skip Table, 2 Skip Row, 3 Abort), tick
    size_t questions;
    size_t itemsRows;
    int failuresLogged;
    bool done;
    size_t nextTableRows;
  };
  const std::vector<tCase> cases = {
      {"Skip Row", {{2, false}, {2, false}}, 2, 20, 2, true, 4},
      {"Skip Row, dont stop any more", {{2, true}}, 1, 20, 2, true, 4},
      {"Skip Table", {{1, false}}, 1, 10, 1, true, 4},
      {"Abort", {{3, false}}, 1, 10, 1, false, 0},
      {"closed", {{0, false}, {0, false}}, 2, 20, 2, true, 4},
  };
  copy_test::tItemRow first = copy_test::item_row(5);
  first.label = "secret label of the first duplicate";
  copy_test::tItemRow second = copy_test::item_row(7);
  second.note = "secret note of the second duplicate";
  // Rows go in as parameter arrays and one at a time: a failed array is undone and redone row
  // by row.
  struct tShape {
    const char* label;
    tRowCopyLimits limits;
  };
  const std::vector<tShape> shapes = {
      {"arrays", {8, 8u << 20, true}},
      {"single rows", {8, 8u << 20, false}},
  };
  for (const tShape& shape : shapes)
    for (const tCase& entry : cases) {
      SCOPED_TRACE(std::string(entry.label) + ", " + shape.label);
      NewModel("Copy" + std::to_string(&entry - cases.data()) + "_" + std::to_string(&shape - shapes.data()),
               server_model::kMysql);
      const std::vector<tItems> tables = CopiedTables({"ITEMS", "MORE"});
      if (!MakeTarget("copy_refused")) GTEST_SKIP() << skipReason;
      if (!ConnectSource(tSource::kSqlite, "refused")) GTEST_SKIP() << "SQLite ODBC driver not installed";
      FillItems("ITEMS", 20, false, {{10, first}, {15, second}});
      FillItems("MORE", 4);
      ask = copy_test::tScriptedAsk();
      ask.checks = {entry.answers.begin(), entry.answers.end()};

      const bool done = Copy({tables[0].entity, tables[1].entity}, shape.limits);

      EXPECT_EQ(done, entry.done);
      EXPECT_EQ(ask.questions.size(), entry.questions);
      for (const std::string& buttons : ask.buttonLists) EXPECT_EQ(buttons, "&Skip Table|&Skip Row|&Abort|");
      EXPECT_EQ(copy_test::first_difference(ExpectedItems(static_cast<long>(entry.itemsRows)),
                                            TargetItems("copy_refused")),
                "");
      EXPECT_EQ(TargetItems("copy_refused", "MORE").size(), entry.nextTableRows);
      const std::string log = Log();
      EXPECT_NE(log.find("An Error Was Found When Copying Row 11 of Table ITEMS\r\nINSERT INTO `ITEMS` "
                         "(`ID` , `TITLE` , `NOTE` , `DATA` , `QTY`) VALUES (? , ? , ? , ? , ?)\r\n"),
                std::string::npos)
          << log;
      EXPECT_EQ(count_of(log, "An Error Was Found When Copying Row"), entry.failuresLogged) << log;
      EXPECT_NE(log.find("Duplicate entry"), std::string::npos) << log;
      EXPECT_EQ(log.find("secret"), std::string::npos) << log;
      EXPECT_NE(log.find(std::to_string(entry.itemsRows) + " rows have been copied to table ITEMS"),
                std::string::npos)
          << log;
      EXPECT_NE(log.find(std::to_string(entry.failuresLogged) + " rows could not be copied to table ITEMS"),
                std::string::npos)
          << log;
      EXPECT_EQ(log.find("Copy Data Was Canceled by the user") != std::string::npos, !entry.done) << log;
      EXPECT_TRUE(errorsFound);
      // The section after the rows ran whatever the answer.
      EXPECT_EQ(MariaRows("SELECT @@FOREIGN_KEY_CHECKS, @@AUTOCOMMIT"), std::vector<std::string>{"1|1"});
    }
}

// The user's Stop is polled between batches: Yes to "Stop Copying Data ?" keeps the batches
// already committed, tells where the table stopped and ends the copy; No goes on.
TEST_F(tCopyDataTest, StopBetweenBatches) {
  struct tCase {
    const char* label;
    bool stop;
    size_t itemsRows;
    size_t nextTableRows;
  };
  const std::vector<tCase> cases = {
      {"Yes", true, 20, 0},
      {"No", false, 50, 3},
  };
  for (const tCase& entry : cases) {
    SCOPED_TRACE(entry.label);
    NewModel("Copy" + std::to_string(&entry - cases.data()), server_model::kMysql);
    const std::vector<tItems> tables = CopiedTables({"ITEMS", "MORE"});
    if (!MakeTarget("copy_stop")) GTEST_SKIP() << skipReason;
    if (!ConnectSource(tSource::kSqlite, "stop")) GTEST_SKIP() << "SQLite ODBC driver not installed";
    FillItems("ITEMS", 50);
    FillItems("MORE", 3);
    ask = copy_test::tScriptedAsk();
    ask.yesNo = {entry.stop};
    prompt = copy_test::tScriptedPrompt();
    prompt.stopAtPoll = 3;  // before the third batch

    const bool done = Copy({tables[0].entity, tables[1].entity}, {10, 64u << 20, true});

    EXPECT_EQ(done, !entry.stop);
    EXPECT_EQ(canceled, entry.stop);
    EXPECT_EQ(ask.questions, std::vector<std::string>{"Stop Copying Data ?"});
    EXPECT_EQ(copy_test::first_difference(ExpectedItems(static_cast<long>(entry.itemsRows)),
                                          TargetItems("copy_stop")),
              "");
    EXPECT_EQ(TargetItems("copy_stop", "MORE").size(), entry.nextTableRows);
    const std::string log = Log();
    const std::size_t stopped = log.find("The copy of table ITEMS was stopped by the user after 20 rows\r\n");
    const std::size_t canceledLine = log.find("Copy Data Was Canceled by the user");
    if (entry.stop) {
      EXPECT_NE(stopped, std::string::npos) << log;
      EXPECT_NE(canceledLine, std::string::npos) << log;
      EXPECT_LT(stopped, canceledLine) << log;
    } else {
      EXPECT_EQ(stopped, std::string::npos) << log;
      EXPECT_EQ(canceledLine, std::string::npos) << log;
    }
    EXPECT_EQ(prompt.titles, std::vector<std::string>{"Copying Data"});
    EXPECT_EQ(prompt.closes, 1);
    ASSERT_FALSE(prompt.texts.empty());
    EXPECT_EQ(prompt.texts[1], "Copying Row 20 in table ITEMS");
  }
}

}  // namespace

}  // namespace row_copy_failures_test
