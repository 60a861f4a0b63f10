#include "foundation/code_base.h"
#include "programs/dictupgrade/upgrade_steps.h"

bool run_upgrade(tUpgradeLog& log) {
  if (!tCodeBase::Instance()->Init()) {
    log.Fail("the table engine cannot start");
    return false;
  }
  // The fixed order: the catalog before the meta dictionary's attributes.
  for (void (*step)(tUpgradeLog&) :
       {upgrade_ddmidx, upgrade_dddefdom, upgrade_ddtempl, upgrade_ddtrgelm, upgrade_ddprtmpl,
        upgrade_catalog, upgrade_ddm, upgrade_ddkeywrd, upgrade_ddl}) {
    step(log);
  }
  return !log.Failed();
}
