#pragma once
// tAddToCatalogDialog: a model name and a model folder, either to register an existing model
// folder in the catalog ("Add Model To Catalog") or to save the active model under a new name
// into a new, empty folder ("Save Model As", which the caller does after acceptance).

#include <cstdint>

#include "app/dialogs/model_dialog_kit.h"

class tEditLine;
class tPushButton;

// Owner: its maker. Mode 0 adds the catalog row itself; mode 1 only validates.
class tAddToCatalogDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070051;
  static constexpr int32_t kAddToCatalog = 0;
  static constexpr int32_t kSaveAs = 1;
  static constexpr int32_t kNameLimit = 30;

  tAddToCatalogDialog(tWindow* parent, int32_t mode);
  int32_t ClassId() const override { return kClassId; }

  tString GetModelName();
  // The folder field, or the data folder and the name when it is empty; no trailing backslash.
  tTmpStr GetModelFolder();
  tEditLine* GetNameField() const { return name_; }
  tEditLine* GetFolderField() const { return folder_; }
  tPushButton* GetOkButton() const { return ok_; }

  bool OnNameChanged(tClassX*, int32_t);
  bool OnBrowse(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

 private:
  bool IsFolderCatalogued(const tStr& folder);  // warns naming the model that holds it

  int32_t mode_;
  tEditLine* name_ = nullptr;  // not counted: children
  tEditLine* folder_ = nullptr;
  tPushButton* ok_ = nullptr;
};
