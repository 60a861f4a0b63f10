#pragma once
// tPreferencesActionColorDialog: the "Action Colors" page of the Settings sheet: the eight
// colours that mark compared objects by the action planned for them, plain and selected, kept
// as brushes 74 to 81 of the shared style table.

#include <cstdint>

#include "app/settings/preferences_page.h"
#include "foundation/num_list.h"

class tListBox;

// Owner: the sheet. Invariant: colours_ holds eight entries, entry n - 1 the colour of list
// position n; the style table changes only on apply.
class tPreferencesActionColorDialog : public tPreferencesPage {
 public:
  static constexpr int32_t kClassId = 200070076;
  static constexpr int32_t kFirstStyle = 74;  // "Modify Action"; the others follow in list order
  static constexpr int32_t kActions = 8;

  explicit tPreferencesActionColorDialog(tDalvoView* frame);
  ~tPreferencesActionColorDialog() override;
  int32_t ClassId() const override { return kClassId; }
  bool CanApply(tPropertySheetDialog* sheet, bool accepting) override;

  tListBox* GetActionList() const { return actions_; }
  COLORREF GetColor(int32_t position) const;  // from 1
  bool OnSelectColor(tClassX*, int32_t);
  bool OnSetDefaultColor(tClassX*, int32_t);

 private:
  tListBox* actions_ = nullptr;  // not counted: a child
  tNumList colours_{false};
};
