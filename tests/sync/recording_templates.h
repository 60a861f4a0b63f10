#pragma once
// A recording template set for the synchronisation script writer: every section appends one line
// "OBJECT/TYPE/PROPERTY name=… owner=… parent=… drop=…" (the template context it ran with) to the
// current output file through the real template engine, so the written script is a transcript of
// which sections ran, in which order and with which context. Tests may leave sections out, make
// some fail, and give DROP_CREATE rows to chosen objects (none by default).

#include <set>
#include <string>

#include "foundation/string.h"
#include "sync/sync_tree.h"

namespace sync_test {

class tRecordingTemplates : public tSyncTemplates {
 public:
  std::set<std::string> missing;     // "OBJECT/TYPE/PROPERTY"
  std::set<std::string> failing;     // "OBJECT/TYPE/PROPERTY", raise a Tcl error after their line
  std::set<std::string> dropCreate;  // objects with a DROP_CREATE row

  static std::string Key(const tStr& object, const tStr& type, const tStr& property) {
    return std::string(object.Str()) + "/" + type.Str() + "/" + property.Str();
  }
  bool Exists(const tStr& object, const tStr& type, const tStr& property) override {
    if (type == tStr("DROP_CREATE") && dropCreate.count(object.Str()) == 0) return false;
    return missing.count(Key(object, type, property)) == 0;
  }
  int32_t Action(const tStr&, const tStr&, const tStr&) override { return 0; }
  tTmpStr Code(const tStr& object, const tStr& type, const tStr& property) override {
    if (!Exists(object, type, property)) return tTmpStr();
    const std::string key = Key(object, type, property);
    std::string code = "set f [open [_cur_output_file] a]\nputs $f \"" + key +
                       " name=[get_current_object_name] owner=[get_current_object_owner]"
                       " parent=[get_current_object_parent_name] drop=[get_drop_data]\"\nclose $f\n";
    if (failing.count(key) != 0) code += "error {no such column}\n";
    return tTmpStr(code.c_str());
  }
};

}  // namespace sync_test
