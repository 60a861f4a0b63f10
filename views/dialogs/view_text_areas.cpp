#include "views/dialogs/view_text_areas.h"

#include "gui/main_view.h"
#include "gui/text_window.h"

namespace {

constexpr tRect kDefaultEditorArea{tTextWindow::kCentred, tTextWindow::kCentred, 520, 300};

}  // namespace

tRect view_editor_area(bool statement) {
  tMainView* view = main_view();
  tRect area = view == nullptr ? tRect{} : statement ? view->GetNotesWindowArea() : view->GetEditWindowArea();
  if (area.width <= 0 || area.height <= 0) area = kDefaultEditorArea;
  return area;
}

void keep_view_editor_area(bool statement, tTextWindow* window) {
  tMainView* view = main_view();
  if (view == nullptr || window == nullptr) return;
  if (statement)
    view->SetNotesWindowArea(window->GetOuterArea());
  else
    view->SetEditWindowArea(window->GetOuterArea());
}
