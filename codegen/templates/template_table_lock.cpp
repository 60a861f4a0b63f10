#include "codegen/templates/template_table_lock.h"

#include "gui/text/res_str.h"
#include "model/globals.h"

namespace {

constexpr uint32_t kReadOnlyText = 30275;  // "Read Only"

tTmpStr program_data_folder() {
  tGlobals* globals = program_globals();
  return globals != nullptr ? tTmpStr(globals->DataFolder()) : tTmpStr();
}

}  // namespace

tTemplateTableLock::tTemplateTableLock(const char* lockName)
    : tTemplateTableLock(program_data_folder(), lockName) {}

tTemplateTableLock::tTemplateTableLock(const tStr& folder, const char* lockName) {
  tString name(folder);
  if (!name.IsEmpty()) name.AddBackslash();
  path_ = name.Concat(lockName);
  // Created when missing, then held without waiting. Every failure (held by another copy, a
  // folder where the file can be neither made nor opened) leaves the dialog read-only, silently.
  lock_.Lock(path_.Str(), true);
}

tTmpStr read_only_suffix() {
  return tString(" (").Concat(tResStr(tResID(kReadOnlyText))).Concat(")");
}

tTmpStr read_only_caption(const tStr& caption) {
  return tString(caption).Concat(read_only_suffix());
}
