#pragma once
// tFldData: one column of an xBase data file as a data-file browser shows it: the field's name,
// its title and its error message; pFldData_tCollect holds one per field, in field order.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

class tFldData : public tClassX {
 public:
  static constexpr int32_t kClassId = 1070031;
  tFldData(const tStr& fieldName, const tStr& fieldTitle, const tStr& errorMessage)
      : name(fieldName), title(fieldTitle), message(errorMessage) {}
  int32_t ClassId() const override { return kClassId; }

  tString name;     // the field's NAME, upper-cased
  tString title;    // the field's TITLE, the name when that is empty
  tString message;  // the field's E_MESSAGE, trimmed
};

using pFldData_tCollect = tCollectOf<tFldData>;
