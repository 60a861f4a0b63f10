#pragma once
// The working items a logical view assembles its statement from: the items of the select,
// GROUP BY and ORDER BY lists, and the join steps of every join path the statement uses.

#include <cstdint>

#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "foundation/string.h"

// One item of the select, ORDER BY or GROUP BY list. Select: qualifier (alias or view name),
// column name (or "*" for every column, or an expression), the view column's own NAME when it
// differs (an expression: always), and NUMBER (-1 for every column). ORDER BY: "DESC" or empty
// as extra; GROUP BY: no extra.
class tViewItem : public tClassX {
 public:
  tViewItem(const tStr& qualifierText, const tStr& column, const tStr& extraText, int32_t number)
      : qualifier(qualifierText), columnText(column), extra(extraText), itemNumber(number) {}

  tString qualifier;
  tString columnText;
  tString extra;
  int32_t itemNumber = 0;
};

// Ordered by ascending number; an item goes before the first item with a greater number, so
// equal numbers keep the order they were added in.
class tViewItemList : public tCollectOf<tViewItem> {
 public:
  void AddByNumber(tViewItem* item);
};

// One join step: from the previous table (alias) to the next over one relationship, with the
// key links on both sides (parallel lists, duplicates kept; an attribute is the link's object
// attribute on the parent side, else empty). A merged step has relationship -1.
class tJoinItem : public tClassX {
 public:
  tNumList prevFields{false};
  tStringList prevAttrs;
  tString prevAlias;
  tNumList nextFields{false};
  tStringList nextAttrs;
  tString nextAlias;
  tString nextTable;
  tString prevTable;
  tString joinText;  // the relationship's own condition when it is unnormalised
  int32_t joinRelationId = 0;
  bool towardsParent = false;
};

using tJoinItemList = tCollectOf<tJoinItem>;

// The steps of one join path, in path order.
class tPathJoinItem : public tClassX {
 public:
  tJoinItemList joins;
};

using tPathJoinList = tCollectOf<tPathJoinItem>;
