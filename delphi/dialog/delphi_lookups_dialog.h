#pragma once
// tDelphiLookupsDialog: "Lookup For <entry>", where the user picks, for one table or query entry
// of a Delphi data module, fields of a parent entry (or parent entity) to show as lookup
// fields. The logic is the headless tLookupFields; the dialog shows its sources and fields and
// hands it the user's ticks; OK writes them, Cancel discards them.
//
// Owner: its caller (the Components or Select Fields dialog), which runs it modally and kills
// it, then reads Changed() after an OK. Invariant: fieldIds_ is parallel to the Fields list.

#include <cstdint>
#include <memory>

#include "delphi/lookup_fields.h"
#include "foundation/num_list.h"
#include "gui/dialog.h"

class tDataModel;
class tEditLine;
class tListBox;
class tMultiListBox;

class tDelphiLookupsDialog : public tDialog {
 public:
  static constexpr int32_t kClassId = 200070039;
  static constexpr uint16_t kHelpTopic = 1140;

  tDelphiLookupsDialog(tWindow* parent, tDataModel* model, int32_t entryId);
  ~tDelphiLookupsDialog() override;
  int32_t ClassId() const override { return kClassId; }

  void ShowFields();
  void ShowLookupKey(int32_t chain);
  bool OnSourceSelected(tClassX* sender, int32_t value);
  bool FieldToggled(tClassX* sender, int32_t value);
  bool OkClicked(tClassX* sender, int32_t value);

  // The working list's lookup at the path and id (see tLookupFields::FindLookup); 0 when none.
  int32_t FindLookup(const tNumList& list, int32_t start, int32_t id, bool byFieldEntry) const {
    return logic_->FindLookup(list, start, id, byFieldEntry);
  }
  bool Changed() const { return changed_; }  // read by the callers after an OK
  tLookupFields& Logic() { return *logic_; }
  // The controls, for tests.
  tListBox* GetSourceList() const { return sources_; }
  tMultiListBox* GetFieldList() const { return fields_; }
  tEditLine* GetKeyLine() const { return key_; }

 private:
  tDataModel* model_;  // counted reference
  std::unique_ptr<tLookupFields> logic_;
  tNumList fieldIds_{false};
  tListBox* sources_ = nullptr;  // child windows, owned by the dialog
  tMultiListBox* fields_ = nullptr;
  tEditLine* key_ = nullptr;
  bool changed_ = false;
};

// Runs the dialog modally for the entry; true when it ended with OK, changed then when it made
// a parent entry (the callers list the module's entries again).
bool run_delphi_lookups_dialog(tWindow* parent, tDataModel* model, int32_t entryId, bool& changed);
// The same; true when it ended with OK and made a parent entry.
bool run_delphi_lookups_dialog(tWindow* parent, tDataModel* model, int32_t entryId);
