/*
 * Runs a modal text window over the main view and copies its text and outer area back into the
 * request, whichever way it ended, before Kill takes the window down.
 */
#include "gui/browser/memo_text_window.h"

#include "foundation/class_x.h"
#include "gui/browser/browser_field.h"
#include "gui/main_view.h"
#include "gui/text_window.h"
#include "gui/view.h"

bool open_memo_text_window(tMemoTextRequest& request) {
  tMainView* view = main_view();
  tWindow* parent = view ? view->AsView() : nullptr;
  const bool plain = request.syntaxKind == 0;
  tRef<tTextWindow> window(
      new tTextWindow(parent, request.caption, request.area, plain, request.readOnly, true, plain));
  window->AppendText(request.text);
  const bool accepted = window->ExecuteModal(false);
  request.text = window->GetText();
  request.area = window->GetOuterArea();
  window->Kill();
  return accepted;
}
