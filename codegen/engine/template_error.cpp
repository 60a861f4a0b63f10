/*
 * Builds the warning from the label, the error line and the interpreter's result; the finished
 * text passes through "%s", so a percent sign in it stays literal.
 */
#include "codegen/engine/template_error.h"

#include "codegen/engine/tcl_obj.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

void report_template_error(tTclObj& engine, const tStr& label) {
  tString message;
  const tString result = engine.GetResult();
  format_res_string(message, IDS_TEMPLATE_ERROR, label.Str(), engine.GetErrorLine(), result.Str());
  show_message_box(nullptr, MB_OK, 1, MB_ICONEXCLAMATION, tResStr(IDS_PRODUCT_NAME), "%s", message.Str());
}
