// tLogicalViewsDialog: the parse of a typed statement into the view's definition, the first
// step of a switch to automatic SQL.

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "views/dialogs/logical_views_dialog.h"
#include "views/log_view_parser.h"

namespace {

constexpr uint32_t kCannotParse = 32129;  // "Cannot parse View: %s"

}  // namespace

bool tLogicalViewsDialog::ParseFreeForm(tLogViewDescr* view, const tStr& text) {
  const tString name = view->GetViewName();
  tRef<tLogViewParser> parser(new tLogViewParser(Model()));
  if (parser->Parse(viewId_, text)) return true;
  // The reason goes with the name: the designer sees what the parser could not place, and where.
  if (tMainView* main = main_view())
    main->ShowWarning(tString(fill_name_template(tResStr(tResID(kCannotParse)), name))
                          .Concat("\n")
                          .Concat(parser->ErrorText()));
  return false;
}
