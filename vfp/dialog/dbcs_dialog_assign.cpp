// "Manage...": the assignment of the model's entities, views and connections to the selected
// container through the two-list picker.

#include <string>
#include <vector>

#include "dialogs/pick_dialog.h"
#include "dictionary/objects/dbc_descr.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "gui/wait_cursor.h"
#include "resources/res_ids.h"
#include "vfp/dbc_assignment.h"
#include "vfp/dialog/dbcs_dialog.h"
#include "vfp/dialog/list_dialog.h"

// The picker works on the key lists built here and this method reads them back afterwards, so the
// model is changed only by apply_dbc_assignment at the end. With no row selected, or when the
// assignment cannot be built, the button does nothing.
bool tDbcsDialog::OnAssignObjects(tClassX*, int32_t) {
  tDbcAssignment assignment;
  {
    // The inner block drops the reference to the container before the picker opens; from here on
    // only the collected assignment is used.
    tRef<tDbcDescr> dbc(SelectedDbc());
    if (!dbc || !build_dbc_assignment(model_, dbc.Get(), assignment)) return true;
  }
  // The picker knows each item by its index in one list of both sides (no duplicates) and
  // keeps its position, so a returned item goes back to its place.
  std::vector<tDbcObjectKey> keys;
  tRef<tStringList> selectedTexts(new tStringList), availableTexts(new tStringList);
  tRef<tNumList> selectedKeys(new tNumList(false)), availableKeys(new tNumList(false));
  tRef<tNumList> selectedPositions(new tNumList(false)), availablePositions(new tNumList(false));
  // The lambda appends to the shared keys vector, so the second call goes on numbering where the
  // first stopped. With two selected and three available items the selected side gets 0 and 1, the
  // available side 2, 3 and 4. If the user moves item 3 across, keys[3] still names the second
  // available object.
  const auto give = [&](const std::vector<tDbcAssignItem>& items, tStringList& texts, tNumList& itemKeys,
                        tNumList& positions) {
    for (const tDbcAssignItem& item : items) {
      texts.Add(tStr(item.text.c_str()));
      itemKeys.Push(static_cast<int32_t>(keys.size()));
      positions.Push(item.position);
      keys.push_back(item.key);
    }
  };
  give(assignment.selected, *selectedTexts, *selectedKeys, *selectedPositions);
  give(assignment.available, *availableTexts, *availableKeys, *availablePositions);

  tMainView* view = main_view();
  tWindow* frame = view != nullptr ? view->AsView() : nullptr;
  tRef<tPickDialog> dialog(new tPickDialog(frame != nullptr ? frame : this, tResStr(IDS_DBC_ASSIGN_OBJECTS),
                                           tResStr(IDS_DBC_OBJECTS_WORD), selectedTexts.Get(),
                                           availableTexts.Get(), selectedKeys.Get(), availableKeys.Get(),
                                           selectedPositions.Get(), availablePositions.Get()));
  const bool accepted = dialog->Execute(false) == 1;
  dialog->Kill();
  if (!accepted) return true;

  // Turns the indexes left on one side back into object keys, in the order the picker left them. A
  // negative index becomes a huge size_t in the cast, so the one bounds test drops it as well.
  const auto side = [&](const tNumList& itemKeys) {
    std::vector<tDbcObjectKey> objects;
    for (int32_t index = 0; index < itemKeys.Count(); ++index) {
      const auto at = static_cast<size_t>(itemKeys.Get(index));
      if (at < keys.size()) objects.push_back(keys[at]);
    }
    return objects;
  };
  tWaitCursor wait;
  std::vector<std::string> refused;
  apply_dbc_assignment(model_, assignment, side(*selectedKeys), side(*availableKeys), refused);
  if (!refused.empty()) show_refused_free_tables(this, refused);
  return true;
}
