// The catalog of models brought to the current layout: a catalog that lacks a field of the current
// layout is rebuilt beside it ("catalogd") with every model entry, then swapped in, the replaced
// pair kept as "ocatalog". The swap is checked step by step: until it is done the rebuilt pair
// stays, and a rename that fails puts the original pair back under its own names.
#include <string>
#include <utility>
#include <vector>

#include "foundation/file.h"
#include "foundation/structure_descr.h"
#include "platform/os/file_ops.h"
#include "programs/dictupgrade/upgrade_steps.h"
#include "programs/dictupgrade/upgrade_table.h"

namespace {

tCatalogRenameHook renameHook = nullptr;

bool rename_file(const std::string& from, const std::string& to) {
  if (renameHook && !renameHook(from, to)) return false;
  tFile file{tStr(from.c_str())};
  return file.Move(tStr(to.c_str()));
}

bool rebuild_catalog(tUpgradeLog& log) {
  tRef<tFieldsDescr> fields(new tFieldsDescr());
  fields->AddField("NAME", 'C', 30, 0);
  fields->AddField("DIRECTORY", 'C', 253, 0);
  fields->AddField("DBMS", 'C', 30, 0);
  fields->AddField("UPDATE", 'L', 1, 0);
  tRef<tIndexesDescr> tags(new tIndexesDescr());
  tags->AddTag("CATALOG", "UPPER(NAME)", "", false, false);
  for (const char* stale : {"catalogd.dbf", "catalogd.cdx"}) {
    if (file_exists(stale)) delete_file(stale);
  }
  tRef<tTableDescr> made(new tTableDescr(tStr("catalogd.dbf"), fields.Get(), tags.Get()));
  if (!made->IsOpen()) {
    log.Fail("cannot create catalogd.dbf");
    return false;
  }
  made->Close();
  tUpgradeTable rebuilt("catalogd.dbf", log);
  tUpgradeTable catalog("catalog.dbf", log);
  if (!rebuilt.IsOpen() || !catalog.IsOpen()) return false;
  bool copied = true;
  catalog.Walk([&](tRecordDescr& row) {
    tRef<tRecordDescr> added = rebuilt.Append();
    copied = added && copy_shared_fields(rebuilt, row, *added) && copied;
    return copied;
  });
  return copied && !log.Failed();
}

}  // namespace

void set_catalog_rename_hook(tCatalogRenameHook hook) {
  renameHook = hook;
}

void upgrade_catalog(tUpgradeLog& log) {
  log.Step("catalog");
  if (!file_exists("catalog.dbf")) return;
  {
    tUpgradeTable catalog("catalog.dbf", log);
    if (!catalog.IsOpen()) return;
    if (catalog.HasField("DIRECTORY") && catalog.HasField("DBMS") && catalog.HasField("UPDATE")) return;
  }
  const bool failedBefore = log.Failed();
  if (!rebuild_catalog(log) && (log.Failed() != failedBefore || !file_exists("catalogd.dbf"))) {
    log.Fail("the catalog was not rebuilt; catalog.dbf is left as it was");
    return;
  }
  for (const char* replaced : {"ocatalog.dbf", "ocatalog.cdx"}) {
    if (file_exists(replaced) && !delete_file(replaced)) {
      log.Fail(std::string("cannot delete ") + replaced + "; catalog.dbf is left as it was");
      return;
    }
  }
  // The original pair first, then the rebuilt one; each rename is undone, last first, when a
  // later one fails.
  const std::vector<std::pair<std::string, std::string>> renames = {{"catalog.dbf", "ocatalog.dbf"},
                                                                    {"catalog.cdx", "ocatalog.cdx"},
                                                                    {"catalogd.dbf", "catalog.dbf"},
                                                                    {"catalogd.cdx", "catalog.cdx"}};
  std::vector<std::pair<std::string, std::string>> done;
  for (const auto& [from, to] : renames) {
    if (!file_exists(from)) continue;  // a catalog without an index file
    if (rename_file(from, to)) {
      done.emplace_back(from, to);
      continue;
    }
    log.Fail("cannot rename " + from + " to " + to + "; the original catalog is restored");
    for (auto undo = done.rbegin(); undo != done.rend(); ++undo) {
      if (!rename_file(undo->second, undo->first))
        log.Fail("cannot rename " + undo->second + " back to " + undo->first);
    }
    return;
  }
  log.Note("rebuilt catalog.dbf in the current layout; the previous one is ocatalog.dbf");
}
