// A model holding a field of an impossible length or decimals (as a model written by an older
// copy of the program, or by another tool, may hold it) made through the field descriptors: the
// generator writes every other table, names the entity it could not write and the reason in the
// messages window, and the run ends with warnings instead of a script without that table and
// without a word.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text/message_lines.h"
#include "tests/codegen/ddl_generator_fixture.h"

namespace impossible_size_script_test {

namespace {

class ImpossibleSizeScriptTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    previousLines = set_message_lines(&received);
    AddEntity(101, "CUSTOMER");
    AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddEntity(102, "ORDERS");
    AddField(102, 1, {402, "ORDER_NO", "INT", 11, 0, true, false, false, "", 92208});
    AddField(102, 2, {403, "NOTE", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddField(102, 3, {404, "AMOUNT", "DECIMAL(,)", 10, 2, false, true, false, "", 92210});
  }
  void TearDown() override {
    set_message_lines(previousLines);
    tGeneratorTest::TearDown();
  }

  struct tLines : tMessageLines {
    void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
    std::vector<std::string> lines;
  } received;
  tMessageLines* previousLines = nullptr;
};

TEST_F(ImpossibleSizeScriptTest, AnEntityTheTemplatesCannotWriteIsNamedAndTheRunWarns) {
  const struct {
    int32_t field;
    const char* column;
    const char* value;
  } cases[] = {
      {403, "LEN", "-5"},
      {404, "DEC", "-2"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::string(test.column) + " " + test.value);
    ChangeField(102, test.field, {{test.column, test.value}});
    WantAll(kCrDBCreate);
    received.lines.clear();
    scriptHost.asked.clear();
    const std::size_t shown = boxes.Shown().size();
    const std::string script = read_file(Run("create.sql"));
    EXPECT_NE(script.find("CREATE TABLE `CUSTOMER`"), std::string::npos) << script;
    EXPECT_EQ(script.find("CREATE TABLE `ORDERS`"), std::string::npos) << script;
    ASSERT_EQ(received.lines.size(), 1u) << testing::PrintToString(received.lines);
    EXPECT_EQ(received.lines[0].rfind("ORDERS: ", 0), 0u) << received.lines[0];
    EXPECT_NE(received.lines[0].find("ORDERS."), std::string::npos) << received.lines[0];
    EXPECT_EQ(scriptHost.asked,
              (std::vector<std::string>{"Script Generated with Warnings ! &View|&Submit|Cancel|"}));
    EXPECT_EQ(boxes.Shown().size(), shown) << "the messages window names it; no box";
    ChangeField(102, 403, {{"LEN", "40"}});
    ChangeField(102, 404, {{"DEC", "2"}});
  }
}

}  // namespace

}  // namespace impossible_size_script_test
