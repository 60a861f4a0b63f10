// The diagram's clipboard paste between models as the target's agent runs it with the program's
// installed paste: the copied entities first, then the relationships among them over the numbers
// the entity pastes mapped. The foreign-key links of each pasted relationship pair the copies the
// entity pastes made of their own fields, even where two source names fit to one name in the
// target's system (told apart there by a counter); the target passes the integrity check and,
// where its server is at hand, its script runs there with the foreign key over both fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/model_paste_records.h"
#include "tests/odbc/paste/key_paste_fixture.h"

namespace clipboard_links_test {

namespace {

using key_paste::kFirebird;
using key_paste::kMysql;

class ClipboardLinksTest : public key_paste::tInstalledPasteTest {
 protected:
  // One paste of a clipboard into the target, as the diagram's paste hands it to the agent:
  // every entity, then every relationship. The new relationships, 0 where one was not copied.
  std::vector<int32_t> PasteClipboard(const std::vector<int32_t>& entities,
                                      const std::vector<int32_t>& relations) {
    tPasteNumbers operation;
    for (const int32_t entity : entities) {
      const int32_t made = targetAgent->PasteEntity(entity, source);
      EXPECT_GT(made, 0) << "entity " << entity;
      if (made == 0) continue;
      operation.sourceEntities.Push(entity);
      operation.newEntities.Push(made);
    }
    std::vector<int32_t> made;
    for (const int32_t relation : relations) {
      tPastedRelation parts;
      made.push_back(targetAgent->PasteRelation(relation, source, operation, parts));
    }
    return made;
  }
};

// A MYSQL 5 parent keyed by "A B" and "A_B" (Firebird fits both to "A_B"; the second gets the
// counter) with a child, pasted twice into a new target of each system: every paste's links pair
// the copies of their own fields, the second paste's those of its own new entities. The parent's
// name is longer than Firebird takes: cut to 31 bytes, its primary index name is cut as well.
TEST_F(ClipboardLinksTest, LinksPairTheFieldsTheEntityPastesMade) {
  const auto [parent, child, relation] = FittedPairSource("PARENT_ORDER_LINE_ITEMS_OF_CUSTOMER");
  ASSERT_EQ(LinkNames(source, relation), (std::vector<std::string>{"A B=A B", "A_B=A_B"}));

  struct tCase {
    const char* dbms;
    std::vector<std::string> links;  // "child field=parent field" in link order
  } const cases[] = {
      {kFirebird, {"A_B=A_B", "A_B0=A_B0"}},
      {kMysql, {"A B=A B", "A_B=A_B"}},
  };
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.dbms);
    NewTarget(test.dbms);
    target->PutSetting("FRGN_CODE", "T");
    for (int paste = 1; paste <= 2; ++paste) {
      SCOPED_TRACE("paste " + std::to_string(paste));
      const std::vector<int32_t> made = PasteClipboard({parent, child}, {relation});
      ASSERT_EQ(made.size(), 1u);
      ASSERT_GT(made[0], 0);
      EXPECT_EQ(LinkNames(target, made[0]), test.links);
    }
    EXPECT_EQ(IntegrityFindings(), "");
  }

  // The last target is MYSQL 5; a Firebird one with primary indexes is made again and its script
  // run on the server.
  NewTarget(kFirebird);
  target->PutSetting("FRGN_CODE", "T");
  target->PutSetting("PRIM_INDEX", "T");
  ASSERT_EQ(PasteClipboard({parent, child}, {relation}).size(), 1u);
  std::string script;
  std::string skip;
  if (!TargetScriptRuns("clipboard_links", script, skip)) {
    if (HasFailure()) return;
    GTEST_SKIP() << skip;
  }
  EXPECT_NE(script.find("\"PK_PARENT_ORDER_LINE_ITEMS_OF_C\""), std::string::npos) << script;
  EXPECT_EQ(FirebirdForeignKeyFields("clipboard_links"), (std::vector<std::string>{"A_B", "A_B0"})) << script;
}

}  // namespace

}  // namespace clipboard_links_test
