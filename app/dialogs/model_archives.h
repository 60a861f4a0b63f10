#pragma once
// The archives of one open model: packed copies of its files in the model's archive folder,
// each listed in the model's table DDARC with a comment. The name rule check_archive_name, the
// packing of a model folder, the "Archive Model" name dialog and the archives dialog.

#include <cstdint>
#include <string>
#include <vector>

#include "agents/model/model_files.h"  // model_archive_members
#include "app/dialogs/model_dialog_kit.h"
#include "foundation/string.h"

class tDataModel;
class tEditLine;
class tHeaderList;
class tListBox;
class tPushButton;

// The archive folder's name inside a model folder, and the archive files' extension.
inline constexpr const char* kArchiveFolderName = "__dalvo_archive";
inline constexpr const char* kArchiveExtension = ".dva";

// True when the name may be used for a new archive in the folder (which ends in a backslash):
// not empty, only letters, digits, blanks, "_" and "-" (warning "Archive file is empty or not
// valid" otherwise), and no file or folder of that name with the archive extension there yet
// (warning naming its full path).
bool check_archive_name(const tStr& name, const tStr& archiveFolder);

// Packs the model folder into the archive file; false when it cannot be made.
bool pack_model_archive(const tStr& modelFolder, const tStr& archiveFile);

class tArchivesDialog;

// "Archive Model": the new archive's name (starting as "model_archive") and its description.
// Owner: the archives dialog that runs it.
class tArchiveNameDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070090;
  static constexpr int32_t kNameLimit = 30;
  tArchiveNameDialog(tWindow* parent, const tStr& archiveFolder);
  int32_t ClassId() const override { return kClassId; }

  tString GetName();
  tString GetDescription();
  tEditLine* GetNameField() const { return name_; }
  tEditLine* GetDescriptionField() const { return description_; }

  bool OnOk(tClassX*, int32_t);

 private:
  tEditLine* name_ = nullptr;  // not counted: children
  tEditLine* description_ = nullptr;
  tString archiveFolder_;
};

// The archives of one open model: the list (name, tab, last-write date " - " time), the comment
// of the selected archive, and the commands create, rename, delete, OK and help. Owner: its
// maker. Invariant: shown_ is the list position whose comment the comment field holds, 0 when
// none.
class tArchivesDialog : public tModelDialog {
 public:
  static constexpr int32_t kClassId = 200070089;
  static constexpr uint16_t kHelpTopic = 996;
  tArchivesDialog(tWindow* parent, tDataModel* model);
  ~tArchivesDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  const tString& GetArchiveFolder() const { return archiveFolder_; }
  tListBox* GetList() const { return list_; }
  tEditLine* GetCommentField() const { return comment_; }
  tPushButton* GetRenameButton() const { return rename_; }
  tPushButton* GetDeleteButton() const { return delete_; }
  // The archive name of a list line: the text before the tab.
  static tTmpStr NameOfLine(const tStr& line);
  tTmpStr LineFor(const tStr& name);

  bool OnCreate(tClassX*, int32_t);
  bool OnRename(tClassX*, int32_t);
  bool OnDelete(tClassX*, int32_t);
  bool OnSelect(tClassX*, int32_t);
  bool OnOk(tClassX*, int32_t);

 private:
  void FillList();
  void UpdateButtons();
  void ShowComments();
  void SaveComments();
  int32_t FindRow(const tStr& name);  // the DDARC record of the name, -1 when none
  tTmpStr ArchiveFile(const tStr& name) const;

  tDataModel* model_;  // counted reference
  tString archiveFolder_;
  tListBox* list_ = nullptr;  // counted
  tHeaderList* header_ = nullptr;
  tEditLine* comment_ = nullptr;  // not counted: children
  tPushButton* rename_ = nullptr;
  tPushButton* delete_ = nullptr;
  int32_t shown_ = 0;
};
