/*
 * Linear searches over a list of view elements, by column and path or by view field.
 */
#include "views/view_elem_list.h"

int32_t tViewElemList::Find(int32_t columnCode, int32_t pathId) {
  for (int32_t position = 1; position <= Count(); ++position) {
    const tViewElemItem* item = At(position);
    if (item->PathId == pathId && item->ColumnCode == columnCode) return position;
  }
  return 0;
}

int32_t tViewElemList::FindByVFieldId(int32_t vFieldId) {
  for (int32_t position = 1; position <= Count(); ++position) {
    // Elements that are not order items are passed over, so a list of plain ones gives 0.
    const auto* item = dynamic_cast<const tViewElemOrderItem*>(At(position));
    if (item != nullptr && item->VFieldId == vFieldId) return position;
  }
  return 0;
}
