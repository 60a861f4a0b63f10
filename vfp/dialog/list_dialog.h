#pragma once
// tListDialog: "Failed to mark Entities as Free Table", the modal message that names the
// entities refused as free tables because a field name of theirs is longer than 10 characters.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/dialog.h"

class tListBox;

// Owner: its caller (run modally, then released).
class tListDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070059;
  static constexpr uint32_t kHelpTopic = 2070;

  tListDialog(tWindow* parent, const std::vector<std::string>& names);
  int32_t ClassId() const override { return kClassId; }

  tListBox* GetList() const { return list_; }

 private:
  bool OnOk(tClassX*, int32_t);
  bool OnHelp(tClassX*, int32_t);

  tListBox* list_ = nullptr;  // not counted: a child
};

// Shows the names modally on the parent (the main window when null).
void show_refused_free_tables(tWindow* parent, const std::vector<std::string>& names);
