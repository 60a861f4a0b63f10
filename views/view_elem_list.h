#pragma once
// View elements: one column of a logical view as the view dialogs and the logical view handle
// it before it is, or after it was, a row of the view-field table DDVEL. An element names the
// join path the column is reached through and the column, either a field of an entity or a view
// field of another view (its identifier negated, so that the two never meet).
//
// Elements are reference counted; a list takes a reference on each element it holds and gives
// it back when the element leaves or the list goes. Users keep at most one element per pair
// (ColumnCode, PathId) in a list: they look the pair up before they add one.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/string.h"

class tViewElemItem : public tClassX {
 public:
  tViewElemItem() = default;
  tViewElemItem(int32_t pathId, int32_t columnCode) : PathId(pathId), ColumnCode(columnCode) {}

  int32_t PathId = 0;      // DDPTH identifier of the join path; 0: the view's own entity or FROM entry
  int32_t ColumnCode = 0;  // DDFLD identifier of an entity field, or minus the DDVEL identifier
};

// An element as the column-order dialog shows it.
class tViewElemOrderItem : public tViewElemItem {
 public:
  tViewElemOrderItem() = default;
  tViewElemOrderItem(int32_t pathId, int32_t columnCode, int32_t vFieldId, int32_t selectNumber,
                     const tStr& itemText, bool descending)
      : tViewElemItem(pathId, columnCode),
        VFieldId(vFieldId),
        SelectNumber(selectNumber),
        ItemText(itemText),
        Descending(descending) {}

  int32_t VFieldId = 0;      // DDVEL identifier of this view's field; 0 or less: not yet a view field
  int32_t SelectNumber = 0;  // the field's NUMBER: its place in the select list, 0 not selected
  tString ItemText;          // shown in the dialog's lists
  bool Descending = false;   // sorts descending (the field's S_OPTION is 'T')
};

// Positions from 1, 0 for none; both searches run upward from 1 and leave the collection's cursor
// on the last position they examined.
class tViewElemList : public tCollectOf<tViewElemItem> {
 public:
  // The first element reached through the path whose column is the code.
  int32_t Find(int32_t columnCode, int32_t pathId);
  // The first element standing for the view field; only for lists of tViewElemOrderItem.
  int32_t FindByVFieldId(int32_t vFieldId);
};

// Holds only tViewElemOrderItem elements.
class tViewElemOrderList : public tViewElemList {
 public:
  tViewElemOrderItem* At(int32_t index) { return static_cast<tViewElemOrderItem*>(tViewElemList::At(index)); }
  int32_t Add(tViewElemOrderItem* item) { return tViewElemList::Add(item); }
};
