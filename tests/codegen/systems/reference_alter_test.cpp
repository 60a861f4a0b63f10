// The alter script of the reference model's changes (tests/codegen/reference/reference_alter.h)
// for MYSQL 5, whose statements are proven on a server elsewhere: a model that matches its
// snapshot alters nothing, and each change reaches the script once, on its table.

#include "tests/codegen/reference/reference_alter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reference_alter_test {

namespace {

using namespace server_model;

class ReferenceAlterTest : public tReferenceAlterTest {};

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

TEST_F(ReferenceAlterTest, EachChangeReachesTheScriptOnce) {
  tReferenceOptions options;
  options.objects = true;
  BuildReference("RefAlter", kMysql, options);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<tTableSnapshot> database = Snapshot();
  std::string error;
  // Unchanged, the model alters no table of its own: only the database's own table goes.
  const std::string same = AlterScript(database, "same.sql", error);
  ASSERT_EQ(error, "");
  for (const char* statement : {"\nALTER TABLE ", "\nCREATE TABLE ", "\nCREATE INDEX ", "\nDROP INDEX "})
    EXPECT_EQ(("\n" + same).find(statement), std::string::npos) << statement << "\n" << same;

  ChangeReference();
  ASSERT_FALSE(HasFatalFailure());
  const std::string script = AlterScript(database, "alter.sql", error);
  ASSERT_EQ(error, "");
  const char* const changes[] = {
      "ALTER TABLE `NOTE` ADD COLUMN `SUBJECT` VARCHAR(40)\n",
      "ALTER TABLE `Customer` CHANGE COLUMN `EMAIL` `EMAIL` VARCHAR(80)\n",
      "ALTER TABLE `ORDER_LINE` CHANGE COLUMN `QTY` `QTY` INT DEFAULT 2\n",
      "ALTER TABLE `ADDRESS` CHANGE COLUMN `CITY` `CITY` VARCHAR(30) NOT NULL\n",
      "ALTER TABLE `DEFAULTS` DROP COLUMN `D_BARE`\n",
      "CREATE INDEX `IX_NOTE_SUBJECT` ON `NOTE` (`SUBJECT`)\n",
      "DROP INDEX `IX_ORDER_STATUS` ON `ORDER`\n",
      "`CK_QTY` CHECK (QTY < 10000)\n",
      "ALTER TABLE `NOTE` DROP FOREIGN KEY `FK_NOTE_CUSTOMER`\n",
      "ALTER TABLE `NOTE` ADD CONSTRAINT `FK_NOTE_CUSTOMER` FOREIGN KEY (`CUSTOMER_ID`) REFERENCES "
      "`Customer` (`ID`) ON DELETE CASCADE ON UPDATE NO ACTION\n",
      "CREATE TABLE `TAG` (\n",
      "DROP TABLE IF EXISTS `OLD_LOG`\n",
  };
  for (const char* change : changes) EXPECT_EQ(count_of(script, change), 1u) << change << "\n" << script;
}

}  // namespace

}  // namespace reference_alter_test
