#pragma once
// tNewDbcDialog: "New DBC", the name and the two folders of a new database container, with a
// file dialog for an existing container file and folder browsers for the locations.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tDataModel;
class tEditLine;
class tPushButton;

// Owner: its caller (run modally, then released). Holds the model counted until it goes.
// Accepted only with a name that is not empty and that no container of the model has.
class tNewDbcDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070060;
  static constexpr int32_t kNameEdit = 1;
  static constexpr int32_t kLocationEdit = 2;
  static constexpr int32_t kTablesEdit = 3;

  tNewDbcDialog(tWindow* parent, tDataModel* model);
  ~tNewDbcDialog() override;
  int32_t ClassId() const override { return kClassId; }

  // The name as typed, the container's folder and the tables' default folder (the container's
  // folder when none was typed).
  void GetValues(tString& name, tString& location, tString& tablesLocation);

  bool OnBrowseDbc(tClassX* = nullptr, int32_t = 0);
  // edit: kLocationEdit or kTablesEdit.
  bool OnBrowseFolder(tClassX* = nullptr, int32_t edit = kLocationEdit);
  bool OnOk(tClassX* = nullptr, int32_t = 0);
  bool OnCancelButton(tClassX* = nullptr, int32_t = 0);

  tEditLine* GetEdit(int32_t edit) const;
  tPushButton* GetBrowseButton(int32_t edit) const;
  tPushButton* GetOkButton() const { return ok_; }
  tPushButton* GetCancelButton() const { return cancel_; }

 private:
  tDataModel* model_;            // counted
  tEditLine* edits_[3] = {};     // not counted: children
  tPushButton* browse_[3] = {};  // not counted: children
  tPushButton* ok_ = nullptr;    // not counted: a child
  tPushButton* cancel_ = nullptr;
};
