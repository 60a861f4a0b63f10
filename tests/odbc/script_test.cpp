// The script runner on real servers: statements cut by the separator rule whatever the read
// blocks, the echo window and SQL.LOG, the question after a failing statement, the stop flag,
// and the statement runner's separators on SQLite.

#include <fstream>
#include <sstream>
#include <string>

#include "tests/odbc/odbc_test_support.h"

namespace script_test {

namespace {

using odbc_test::tRecordingWindow;

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OdbcScriptTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUpFor(const std::string& dbms) { SetUpModel(dbms, {}); }
  void SetUp() override {}

  std::string WriteScript(const std::string& text) {
    const std::string name = temp.Path() + "/script.sql";
    std::ofstream(name, std::ios::binary) << text;
    return name;
  }
  std::string Log() { return read_file(odbc->GetLogFileName().Str()); }
};

// A schema script as the MYSQL 5 templates write it: ";" on a line of its own, a trigger body
// whose inner ";" follow text on their lines.
const char* kMariaSchema =
    "CREATE TABLE customer (id INT PRIMARY KEY, name VARCHAR(40))\r\n"
    ";\r\n"
    "CREATE TABLE orders (id INT PRIMARY KEY, customer_id INT,\r\n"
    "  CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customer (id))\r\n"
    ";\r\n"
    "CREATE TRIGGER trg_orders BEFORE INSERT ON orders FOR EACH ROW\r\n"
    "BEGIN\r\n"
    "  SET NEW.customer_id = COALESCE(NEW.customer_id, 1);\r\n"
    "  SET @touched = 1;\r\n"
    "END\r\n"
    ";\r\n"
    "CREATE FUNCTION order_count() RETURNS INT READS SQL DATA RETURN (SELECT COUNT(*) FROM orders)\r\n"
    ";\r\n"
    "INSERT INTO customer VALUES (1, 'first')\r\n"
    ";\r\n"
    "INSERT INTO orders (id) VALUES (10)\r\n";

TEST_F(OdbcScriptTest, AMariaDbSchemaScriptRunsStatementByStatement) {
  SetUpFor("MYSQL 5");
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "maria")) << odbc->LastError.Str();
  Exec("maria",
       "DROP TABLE IF EXISTS orders\r\n;\r\nDROP TABLE IF EXISTS customer\r\n;\r\nDROP FUNCTION IF EXISTS "
       "order_count");
  tRecordingWindow window;
  bool errorFound = false;
  host.messages.clear();
  EXPECT_TRUE(odbc->RunScriptFile("maria", WriteScript(kMariaSchema).c_str(), 1, errorFound, &window, ""));
  EXPECT_FALSE(errorFound) << window.text;
  EXPECT_EQ(host.messages, "6 statements run, 0 refused\r\n");
  EXPECT_EQ(host.messagesShown, 1);  // the line is shown, not only written
  EXPECT_EQ(window.clears, 6);
  EXPECT_EQ(Query("maria", "SELECT order_count()"), "1");
  EXPECT_EQ(Query("maria", "SELECT customer_id FROM orders"), "1");  // the trigger ran whole
  ASSERT_EQ(window.buttons.size(), 1u);
  EXPECT_EQ(window.buttons[0].first, "Cancel");
  // The log holds each statement with its outcome line.
  const std::string log = Log();
  EXPECT_EQ(log.rfind("CREATE TABLE customer (id INT PRIMARY KEY, name VARCHAR(40))\r\n\r\n\r\n"
                      "-- Statement Successfully Executed\r\n",
                      0),
            0u)
      << log;
  EXPECT_NE(log.find("INSERT INTO orders (id) VALUES (10)\r\n\r\n\r\n-- Statement Successfully Executed\r\n"),
            std::string::npos);
  EXPECT_TRUE(host.questions.empty());
}

TEST_F(OdbcScriptTest, AFailingStatementAsksAndTheAnswerDecides) {
  SetUpFor("MYSQL 5");
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "maria")) << odbc->LastError.Str();
  const std::string script = WriteScript(
      "DROP TABLE IF EXISTS runs\r\n;\r\nCREATE TABLE runs (n INT)\r\n;\r\nINSERT INTO missing VALUES "
      "(1)\r\n;\r\n"
      "INSERT INTO runs VALUES (1)\r\n;\r\nINSERT INTO missing2 VALUES (2)\r\n;\r\nINSERT INTO runs VALUES "
      "(2)\r\n");
  struct tCase {
    int32_t errorMode;
    std::deque<std::pair<int32_t, bool>> answers;  // button, check box
    size_t questions;
    const char* rows;
    bool result;
    const char* outcome;  // the messages window's line at the end
  };
  const tCase cases[] = {
      {1, {{1, false}}, 1, "0", false, "2 statements run, 1 refused\r\n"},  // Yes ends the run
      {1, {{2, true}}, 1, "2", true, "4 statements run, 2 refused\r\n"},    // No with the box ticked: no more
                                                                            // questions
      {1, {{2, false}, {2, false}}, 2, "2", true, "4 statements run, 2 refused\r\n"},  // No each time
      {0, {}, 0, "0", false, "2 statements run, 1 refused\r\n"},  // stops at the first failure
      {2, {}, 0, "2", true, "4 statements run, 2 refused\r\n"},   // goes on
  };
  for (const tCase& one : cases) {
    host.questions.clear();
    host.messages.clear();
    host.textCheckAnswers = one.answers;
    tRecordingWindow window;
    bool errorFound = false;
    EXPECT_EQ(odbc->RunScriptFile("maria", script.c_str(), one.errorMode, errorFound, &window, ""),
              one.result)
        << one.errorMode;
    EXPECT_TRUE(errorFound);
    EXPECT_EQ(host.questions.size(), one.questions) << one.errorMode;
    EXPECT_EQ(host.messages, one.outcome) << one.errorMode;
    if (!host.questions.empty()) {
      // The server's whole refusal, then the question whose Yes aborts the run.
      const std::string& asked = host.questions[0];
      const std::string question =
          "\n\nAn error occurred while executing a script statement,\nabort execution of remaining "
          "statements ?";
      EXPECT_EQ(asked.rfind("STATE: ", 0), 0u) << asked;
      EXPECT_NE(asked.find("missing' doesn't exist"), std::string::npos) << asked;
      ASSERT_GT(asked.size(), question.size());
      EXPECT_EQ(asked.substr(asked.size() - question.size()), question) << asked;
      EXPECT_EQ(host.checkTexts[0], "Dont Stop on errors any more");
    }
    EXPECT_EQ(Query("maria", "SELECT COUNT(*) FROM runs"), one.rows) << one.errorMode;
    const std::string log = Log();
    EXPECT_NE(log.find("INSERT INTO missing VALUES (1)\r\n\r\n\r\n-- Error Found ! \r\nSTATE: "),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(maria.password), std::string::npos);
  }
}

TEST_F(OdbcScriptTest, TheStopFlagEndsTheRunWhenTheUserConfirms) {
  SetUpFor("MYSQL 5");
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "maria")) << odbc->LastError.Str();
  const std::string script = WriteScript(
      "DROP TABLE IF EXISTS stops\r\n;\r\nCREATE TABLE stops (n INT)\r\n;\r\nINSERT INTO stops VALUES "
      "(1)\r\n;\r\n"
      "INSERT INTO stops VALUES (2)\r\n;\r\n");
  for (const bool confirm : {false, true}) {
    Exec("maria", "DROP TABLE IF EXISTS stops");
    host.questions.clear();
    host.breakPolls = 0;
    host.breakAtPoll = 5;  // one poll before the first read, then one before each statement
    host.yesNoAnswer = confirm;
    tRecordingWindow window;
    bool errorFound = false;
    EXPECT_TRUE(odbc->RunScriptFile("maria", script.c_str(), 1, errorFound, &window, ""));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], "Stop Script Execution ?");
    EXPECT_EQ(Query("maria", "SELECT COUNT(*) FROM stops"), confirm ? "1" : "2") << confirm;
  }
  // The window's Cancel button sets the flag that the next poll finds.
  host.breakAtPoll = 0;
  host.questions.clear();
  tRecordingWindow window;
  bool errorFound = false;
  host.textCheckAnswers.clear();
  window.buttons.clear();
  EXPECT_TRUE(
      odbc->RunScriptFile("maria", WriteScript("SELECT 1\r\n;\r\n").c_str(), 1, errorFound, &window, ""));
  ASSERT_EQ(window.buttons.size(), 1u);
  window.buttons[0].second();
  EXPECT_TRUE(host.stop);
}

// A generated script whose statements and separators straddle the 2048-byte read blocks. The
// DBMS's separator "/" also begins the comment lines "/* ... */", which are no separators.
TEST_F(OdbcScriptTest, TheSplitDoesNotDependOnWhereTheReadBlocksEnd) {
  SetUpFor("ORACLE");
  const odbc_servers::tServer& pg = Servers().Postgres();
  ODBC_REQUIRE_SERVER(pg);
  ASSERT_TRUE(ConnectTo(pg, "pg")) << odbc->LastError.Str();
  Exec("pg", "DROP TABLE IF EXISTS blocks; CREATE TABLE blocks (n INT, filler TEXT)", "");
  // Pads the script so that the next text starts at the given byte.
  std::string script;
  int rows = 0;
  std::size_t fillers = 3000;
  auto statement_to = [&](std::size_t border, const std::string& tail) {
    const std::string head = "INSERT INTO blocks VALUES (" + std::to_string(++rows) + ", '";
    const std::string close = "')\r\n";
    const std::size_t pad = border - script.size() - head.size() - close.size();
    script += head + std::string(pad, 'x') + close + tail;
    fillers += pad;
  };
  statement_to(2047, "/* comment line whose slash ends block one */\r\n/\r\n");  // "/" is byte 2047
  statement_to(4095, "/\r\n");                                                   // a separator there
  statement_to(6142, "\r\n/\r\n");  // its line end in the next block
  script += "INSERT INTO blocks VALUES (4, '" + std::string(3000, 'y') +
            "')\r\n/\r\n/\r\n";  // a long one, then a blank
  ASSERT_EQ(script[2047], '/');
  ASSERT_EQ(script[4095], '/');
  tRecordingWindow window;
  bool errorFound = false;
  EXPECT_TRUE(odbc->RunScriptFile("pg", WriteScript(script).c_str(), 1, errorFound, &window, ""));
  EXPECT_FALSE(errorFound) << window.text;
  EXPECT_EQ(window.clears, 5);  // four statements and the blank one
  EXPECT_EQ(Query("pg", "SELECT COUNT(*) || ':' || SUM(LENGTH(filler)) FROM blocks"),
            "4:" + std::to_string(fillers))
      << window.text;
  EXPECT_NE(window.text.find("-- Statement Successfully Executed"), std::string::npos);
}

TEST_F(OdbcScriptTest, WithoutAWindowTheLogStaysEmpty) {
  SetUpFor("MYSQL 5");
  const odbc_servers::tServer& lite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(lite);
  ASSERT_TRUE(odbc->Connect("lite", false, false, "", "", "DSN=dalvo_sqlite", "", nullptr));
  std::ofstream(odbc->GetLogFileName().Str()) << "older log";
  bool errorFound = false;
  EXPECT_TRUE(odbc->RunScriptFile("lite", WriteScript("SELECT 1\r\n;\r\nSELECT 2\r\n").c_str(), 1, errorFound,
                                  nullptr, ""));
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(odbc->RunScriptFile("lite", "/no/such/script.sql", 1, errorFound, nullptr, ""));
}

TEST_F(OdbcScriptTest, TheStatementRunnerSplitsAtTheSeparatorAndSkipsBlankStatements) {
  SetUpFor("SQL SERVER");  // BLOCK_SEP GO
  const odbc_servers::tServer& lite = Servers().Sqlite();
  ODBC_REQUIRE_SERVER(lite);
  ASSERT_TRUE(odbc->Connect("lite", false, false, "", "", "DSN=dalvo_sqlite", "", nullptr));
  Exec("lite", "DROP TABLE IF EXISTS split", "");
  struct tCase {
    const char* text;
    bool ok;
    const char* rows;
  };
  const tCase cases[] = {
      {"CREATE TABLE split (n INT)\r\nGO\r\nINSERT INTO split VALUES (1)\r\nGO\r\n", true, "1"},
      {"INSERT INTO split VALUES (2)\r\nGO\r\nGO\r\n  \r\nINSERT INTO split VALUES (3)", true, "3"},
      {"INSERT INTO split VALUES (4) -- GO\r\n", true, "4"},  // GO after text is no separator
      {"INSERT INTO nowhere VALUES (1)\r\nGO\r\nINSERT INTO split VALUES (5)", false, "4"},
  };
  for (const tCase& one : cases) {
    const SQLRETURN code = odbc->Execute(one.text, nullptr, "lite", "", true, true);
    EXPECT_EQ(odbc_succeeded(code), one.ok) << one.text << odbc->LastError.Str();
    EXPECT_EQ(Query("lite", "SELECT COUNT(*) FROM split"), one.rows) << one.text;
  }
  EXPECT_NE(host.messages.find("INSERT INTO nowhere VALUES (1)\r\n\r\n\r\n-- Error Found ! \r\nSTATE: "),
            std::string::npos)
      << host.messages;
}

// A separator line inside a quoted literal or a comment belongs to the statement; the search
// steps over the literal or comment whole and finds the next real separator.
TEST(OdbcScriptSplit, QuotedLiteralsAndCommentsHideTheSeparator) {
  struct tCase {
    const char* text;
    const char* separator;
    bool complete;
    int32_t expected;
  };
  const tCase cases[] = {
      {"INSERT INTO t VALUES ('a\r\n;\r\nb')\r\n;\r\n", ";", true, 34},     // single quotes
      {"INSERT INTO t VALUES ('it''s\r\n;\r\n')\r\n;\r\n", ";", true, 37},  // a doubled quote
      {"SELECT \"odd\r\n;\r\nname\" FROM t\r\n;\r\n", ";", true, 30},       // double quotes
      {"SELECT `a``\r\n;\r\nb` FROM t\r\n;\r\n", ";", true, 27},            // back-quotes
      {"SELECT 1 -- it's\r\n;\r\n", ";", true, 18},                         // a quote in a comment
      {"SELECT 1 /* block\r\n;\r\n*/\r\n;\r\n", ";", true, 26},             // a block comment
      {"SELECT 1 /* a */ /* b\r\n;\r\n*/ + 2\r\n;", ";", true, 34},         // two of them
      {"-- head\r\n;\r\nSELECT 2", ";", true, 9},                           // after a comment line
      {"SELECT 'a--b'\r\n;\r\n", ";", true, 15},                            // "--" inside a literal
      {"SELECT '/*'\r\n;\r\nSELECT '*/'\r\n;\r\n", ";", true, 13},          // "/*" inside a literal
      {"SELECT 'open\r\n;\r\n", ";", true, -1},                             // never closed
      {"SELECT 1 /* open\r\n;\r\n", ";", true, -1},
      {"SELECT 'a\r\n;\r\n", ";", false, -1},             // closes in a later block
      {"SELECT 'a'\r\n/* x */\r\n/\r\n", "/", true, 21},  // "/" as the separator
      {"SELECT 'a'\r\n/", "/", false, -1},                // may be "/*" to come
  };
  for (const tCase& one : cases)
    EXPECT_EQ(tOdbcObj::FindSeparator(one.text, 0, one.separator, one.complete), one.expected) << one.text;
}

// The same rule through the script runner on a server: the literal keeps its separator line.
TEST_F(OdbcScriptTest, ALiteralHoldingASeparatorLineReachesTheServerWhole) {
  SetUpFor("MYSQL 5");
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "maria")) << odbc->LastError.Str();
  Exec("maria", "DROP TABLE IF EXISTS notes", "");
  const std::string script =
      "CREATE TABLE notes (body TEXT)\r\n;\r\n"
      "INSERT INTO notes VALUES ('one\r\n;\r\ntwo') /* not\r\n;\r\nhere */\r\n;\r\n"
      "INSERT INTO `notes` VALUES (\"x\r\n;\r\n\") -- it's\r\n;\r\n";
  tRecordingWindow window;
  bool errorFound = false;
  EXPECT_TRUE(odbc->RunScriptFile("maria", WriteScript(script).c_str(), 1, errorFound, &window, ""));
  EXPECT_FALSE(errorFound) << window.text;
  EXPECT_EQ(window.clears, 3) << window.text;
  EXPECT_EQ(
      Query("maria",
            "SELECT GROUP_CONCAT(REPLACE(REPLACE(body, '\\r', ''), '\\n', '/') ORDER BY body) FROM notes"),
      "one/;/two,x/;/")
      << window.text;
}

}  // namespace

namespace {

// A script written for the mysql client: its trigger body wrapped in DELIMITER lines, the first of
// which crosses the end of the first read block. The runner takes the directives as separator
// changes, sends the body whole, and none of the directives reaches the server.
TEST_F(OdbcScriptTest, ClientDirectivesChangeTheSeparatorWhereverTheBlocksEnd) {
  SetUpFor("MYSQL 5");
  const odbc_servers::tServer& maria = Servers().Maria();
  ODBC_REQUIRE_SERVER(maria);
  ASSERT_TRUE(ConnectTo(maria, "maria")) << odbc->LastError.Str();
  Exec("maria", "DROP TABLE IF EXISTS counted", "");
  std::string script = "CREATE TABLE counted (n INT)\n;\n";
  const std::string head = "SELECT '";
  const std::string close = "'\n;\n";
  script += head + std::string(2044 - script.size() - head.size() - close.size(), 'x') + close;
  ASSERT_EQ(script.size(), 2044u);
  script +=
      "DELIMITER $$\nCREATE TRIGGER counted_bi BEFORE INSERT ON counted FOR EACH ROW\nBEGIN\n"
      "  SET NEW.n = NEW.n + 1;\n  SET NEW.n = NEW.n * 2;\nEND\n$$\nDELIMITER ;\n"
      "INSERT INTO counted VALUES (1)\n;\n";
  tRecordingWindow window;
  bool errorFound = false;
  EXPECT_TRUE(odbc->RunScriptFile("maria", WriteScript(script).c_str(), 1, errorFound, &window, ""));
  EXPECT_FALSE(errorFound) << window.text;
  EXPECT_EQ(window.clears, 4);  // the table, the padding, the trigger, the insert
  EXPECT_EQ(Query("maria", "SELECT n FROM counted"), "4") << window.text;
  EXPECT_EQ(window.text.find("DELIMITER"), std::string::npos) << window.text;
}

// The directive reader on its own: isql's SET TERM (the old terminator apart or glued), the mysql
// client's DELIMITER, any case, blank lines before; a line that is none; a line still to come.
TEST(OdbcScriptSplit, ClientDirectivesAreRead) {
  struct tCase {
    const char* text;
    bool complete;
    int32_t answer;
    const char* separator;  // after the call
  };
  const tCase cases[] = {
      {"SET TERM ^ ;\nX", true, 13, "^"}, {"\n  set term ; ^\n", true, 16, ";"},
      {"SET TERM ^;\n", true, 12, "^"},   {"DELIMITER $$\r\nX", true, 14, "$$"},
      {"delimiter ;", true, 11, ";"},     {"SELECT 1\n", true, -1, "?"},
      {"SET TERMINAL\n", true, -1, "?"},  {"DELIM", false, -2, "?"},
      {"SET TERM ^ ;", false, -2, "?"},   {"SELECT", false, -1, "?"},
  };
  for (const tCase& one : cases) {
    tString separator("?");
    EXPECT_EQ(tOdbcObj::TakeDirective(one.text, 0, separator, one.complete), one.answer) << one.text;
    EXPECT_STREQ(separator.Str(), one.separator) << one.text;
  }
}

}  // namespace

}  // namespace script_test
