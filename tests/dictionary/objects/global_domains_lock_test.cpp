// The write lock of the program-wide domain table: a domain's global copy is deleted only under
// it, and while another copy of the program holds it the delete is refused with a warning that
// names the table, the global row staying; once the other copy lets go, the delete goes through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/domain_descr.h"
#include "platform/os/path.h"
#include "tests/dictionary/core/entity_test_support.h"
#include "tests/support/table_lock_holder.h"

namespace entity_test {
namespace global_domains_lock_test {
namespace {

class GlobalDomainsLock : public tEntityModelTest {};

TEST_F(GlobalDomainsLock, ADeleteWhileAnotherCopyHoldsTheTableIsRefusedNamingIt) {
  // The global domain another model of this system published.
  model_test::append_row(dataFolder + "/DDDEFDOM",
                         {{"IDENTIFIER", "0"}, {"CATEGORY", "1"}, {"DBMS", "ORACLE"}, {"D_NAME", "MONEY"}});
  CreateNoticeModel("ORACLE");
  tDomainsDescr* domains = model->GetDomainsDescr();
  const int32_t record = domains->Append();
  ASSERT_GT(record, 0);
  tRef<tDomainDescr> money(static_cast<tDomainDescr*>(domains->GetItem(record)));
  ASSERT_TRUE(put_field_text(money.Get(), "D_NAME", "MONEY"));
  money->Flush();
  ASSERT_GT(money->FindInGlobalDomains(), 0);

  const std::string file = resolve_path(model->GetDefDomainsTable()->DbfName().Str());
  tTableLockHolder otherCopy(file);
  ASSERT_TRUE(otherCopy.Holding()) << file;
  {
    tScriptedMessageBoxes answers({IDYES});
    EXPECT_FALSE(money->DeleteFromGlobalDomains());
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : answers.Shown()) texts.push_back(box.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Delete the Domain from the Global Domains as well ?",
                                        "The table DDDEFDOM (" + file +
                                            ") is locked by another copy of the program, so the global "
                                            "domains were not changed. Try again when it is free."}));
  }
  EXPECT_GT(money->FindInGlobalDomains(), 0) << "the global row stays";

  otherCopy.Release();
  {
    tScriptedMessageBoxes answers({IDYES});
    EXPECT_TRUE(money->DeleteFromGlobalDomains());
    EXPECT_EQ(answers.Shown().size(), 1u) << "only the question";
  }
  EXPECT_EQ(money->FindInGlobalDomains(), -1);
}

}  // namespace
}  // namespace global_domains_lock_test
}  // namespace entity_test
