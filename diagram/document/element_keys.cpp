/*
 * Makes an element's key from kind and number; on failure it reports the number and leaves key
 * untouched, so callers must test the result.
 */
#include "diagram/document/element_keys.h"

#include <string>

#include "dictionary/notices/obj_key.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

bool element_key(uint16_t kind, int32_t number, int32_t& key) {
  tObjKey made;
  if (!tObjKey::Make(kind, number, made)) {
    tString text;
    format_res_string(text, IDS_NO_MORE_IDENTIFIERS, tString(std::to_string(number).c_str()));
    message_line(text);
    return false;
  }
  key = made.GetValue();
  return true;
}
