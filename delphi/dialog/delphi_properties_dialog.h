#pragma once
// tDelphiPropertiesDialog: "Tables and Queries Properties", where the user edits the object
// names and component classes of a module's table and query entries (data set, update SQL, data
// source). It lists the entries of the descriptor it was given and shows the selected one; each
// edit control stores its text into the entry it was made for as it loses the focus; there is
// no Cancel. The logic is the headless delphi/component_properties.h.
//
// Owner: the Components and Select Tables and Queries dialogs, which run it modally, kill it
// and then read WasRenamed to refresh their own list of names. Holds counted references to the
// model and to the given descriptor. Invariant: entryIds_ is parallel to the entry list.

#include <cstdint>

#include "foundation/num_list.h"
#include "foundation/string.h"
#include "gui/combo_box.h"
#include "gui/dialog.h"
#include "gui/edit.h"

class tDataModel;
class tListBox;
class tStaticText;
class tTableDescr;

// The class-name boxes: on the focus they remember which entry the open Properties dialog's
// list has selected; leaving them sends kEntryLeft to the parent and its parent.
class tPEditComboBox : public tEditComboBox {
 public:
  static constexpr UINT kEntryLeft = 0xE114;

  tPEditComboBox(const tRect& area, tWindow* parent) : tEditComboBox(area, parent, false, true) {}
  bool OnChildSetFocus(tWindow* child, tEvent* event) override;
  bool OnChildKillFocus(tWindow* child, tEvent* event) override;
};

// The object-name lines: remember the selected entry on the focus; leaving them after the user
// changed the text sends tPEditComboBox::kEntryLeft as the boxes do.
class tPEditLine : public tEditLine {
 public:
  tPEditLine(const tRect& area, tWindow* parent) : tEditLine(area, parent) {}
  bool OnSetFocus(tEvent* event) override;
  bool OnKillFocus(tEvent* event) override;
};

class tDelphiPropertiesDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070037;
  static constexpr uint16_t kHelpTopic = 1100;

  // entries: the entries to list (any set of DDPTQ rows, walked from its first record).
  tDelphiPropertiesDialog(tWindow* parent, tDataModel* model, tTableDescr* entries);
  ~tDelphiPropertiesDialog() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  // Closing stores what the control that has the focus holds, as leaving it would: Enter on a
  // line closes without moving the focus.
  void OnAccept() override;
  void OnCancel() override;

  bool WasRenamed() const { return renamed_; }
  void ShowEntry();
  void SaveEntry(int32_t position);  // 1-based list position; 0: nothing

  bool OnEntrySelected(tClassX* sender, int32_t value);
  bool OnCloseButton(tClassX* sender, int32_t value);

  // The controls, for tests. group: 0 Table/Query, 1 Update SQL, 2 Data Source.
  tListBox* GetEntryList() const { return list_; }
  tPEditComboBox* GetClassBox(int32_t group) const { return classes_[group]; }
  tPEditLine* GetNameLine(int32_t group) const { return names_[group]; }
  const tNumList& GetEntryIds() const { return entryIds_; }

 private:
  void FillClassNames(tEditComboBox* box, const char* settingsField);
  void SaveFocusedEdit();

  tDataModel* model_;               // counted reference
  tTableDescr* entries_ = nullptr;  // counted reference
  tNumList entryIds_{false};
  tListBox* list_ = nullptr;  // child windows, owned by the dialog
  tPEditComboBox* classes_[3] = {};
  tPEditLine* names_[3] = {};
  bool renamed_ = false;
};

// Runs the dialog modally over the entries (for the parent) and kills it; true when an entry's
// NAME was changed, so the caller refreshes its list of names.
bool run_delphi_properties_dialog(tWindow* parent, tDataModel* model, tTableDescr* entries);
