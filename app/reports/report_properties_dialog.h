#pragma once
// "Report Configuration": edits the named model report selected in the reports dialog — its name,
// its title, and per topic whether it is printed, with which objects and whether in detail. Every
// control acts on the reports dialog's model report at once; only OK writes the configuration file
// (renaming it first when the name changed), Cancel drops the changed mark and leaves the edits in
// the object for the reports dialog's next print or preview.

#include <cstdint>

#include "foundation/string.h"
#include "gui/dialog.h"

class tCheckBox;
class tCrystalModelReport;
class tEditLine;
class tListBox;
class tNumList;
class tPushButton;
class tRadioButton;
class tReportDialogHost;

// Owner: the reports dialog, for one modal run over one named report. The host and its model
// report outlive the run. Invariant: row n + 1 of the item list shows the topic at index n of the
// host's row-to-topic list (rebuilt by FillItems).
class tReportPropertiesDialolg : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070082;
  static constexpr uint16_t kHelpTopic = 2020;

  tReportPropertiesDialolg(tWindow* parent, tReportDialogHost* host);
  ~tReportPropertiesDialolg() override;
  int32_t ClassId() const override { return kClassId; }
  void OnCancel() override;

  // A row of the item list: indentation by the topic's level, the name, a tab, the include column
  // ("List", "All" or empty), a tab, the detail column ("Yes" or empty).
  tTmpStr ItemText(const tStr& topicName, int32_t topic);
  // The topic name of a row text: the leading tabs dropped, then the text up to the next tab.
  static tTmpStr ItemName(const tStr& rowText);

  void FillItems();
  bool ShowItemState(tClassX* = nullptr, int32_t = 0);
  void EnableControls();
  void RefreshItem();

  bool OnAll(tClassX* = nullptr, int32_t = 0);
  bool OnNone(tClassX* = nullptr, int32_t = 0);
  bool OnList(tClassX* = nullptr, int32_t = 0);
  bool OnDetail(tClassX* = nullptr, int32_t = 0);
  bool OnSelect(tClassX* = nullptr, int32_t = 0);
  bool OnTitleChanged(tClassX* = nullptr, int32_t = 0);
  bool OnOK(tClassX* = nullptr, int32_t = 0);

  // The name OK gave the report (upper-cased); empty unless OK renamed it.
  const tString& GetNewName() const { return newName_; }

  tEditLine* GetNameEdit() const { return nameEdit_; }
  tEditLine* GetTitleEdit() const { return titleEdit_; }
  tListBox* GetItemList() const { return items_; }
  tRadioButton* GetAllButton() const { return all_; }
  tRadioButton* GetNoneButton() const { return none_; }
  tRadioButton* GetListButton() const { return list_; }
  tPushButton* GetSelectButton() const { return select_; }
  tCheckBox* GetDetailBox() const { return detail_; }

 private:
  // The topic of the selected row; -1 when no row is selected.
  int32_t SelectedTopic();
  static bool HasOwnItems(int32_t topic);

  tReportDialogHost* host_;      // not counted: outlives the run
  tCrystalModelReport* report_;  // the host's
  tNumList* rowTopics_;          // the host's
  tString newName_;
  tEditLine* nameEdit_ = nullptr;  // children: not counted
  tEditLine* titleEdit_ = nullptr;
  tListBox* items_ = nullptr;
  tRadioButton* all_ = nullptr;
  tRadioButton* none_ = nullptr;
  tRadioButton* list_ = nullptr;
  tPushButton* select_ = nullptr;
  tCheckBox* detail_ = nullptr;
};

// Whether a report name can be the name of its configuration file in the data folder: not empty,
// no folder separator or drive colon, no control character, not "." or "..".
bool is_report_file_name(const tStr& name);
