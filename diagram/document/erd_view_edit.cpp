// The data commands of a diagram window that act on its selection: Delete (the model objects
// behind the selected objects, after the confirmation of their kind) and HideSelection (the
// objects off this diagram only).

#include <cstdint>
#include <functional>

#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/notices/erd_agent.h"
#include "graphics/cad_view.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"

namespace {

// Runs the action for each object of a copy of the selection list that is still in the list
// when its turn comes (an earlier one may have taken it along); false stops.
void for_each_still_selected(tErd* document, const std::function<bool(tErdObj*)>& action) {
  tRef<tCollect> copy(new tCollect);
  tCollIterOf<tClassX> items(document->GetSelectionList());
  while (tClassX* item = items.Next()) copy->Add(item);
  tCollIterOf<tClassX> objects(copy.Get());
  while (tClassX* item = objects.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    if (object == nullptr || document->GetSelectionList()->IndexOf(object) == 0) continue;
    if (!action(object)) return;
  }
}

bool ask_for_all(uint32_t textId, int32_t count) {
  tString text;
  format_res_string(text, textId, count);
  return main_view() == nullptr || main_view()->AskYesNo(text, 1);
}

void hide_one(tErd* document, tErdObj* object) {
  if (object->GetKind() == kErdRelation)
    document->SetRelationHidden(static_cast<tErdRelation*>(object), true);
  else if (object->GetKind() == kErdSubCategory)
    document->SetSubCategoryHidden(static_cast<tErdVertex*>(object), true);
  else
    document->HideObject(object, true);
}

}  // namespace

void tErdView::Delete() {
  tErd* document = GetErd();
  if (document == nullptr) return;
  tRef<tErd> held(document);
  const int32_t count = document->GetSelectionList()->Count();
  bool ask = true;
  bool cancelled = false;
  if (count < 2) {
    if (auto* current = dynamic_cast<tErdObj*>(document->GetSelectedObject()))
      document->DeleteObject(current, false, ask, cancelled);
  } else {
    if (document->GetAgent() != nullptr) document->GetAgent()->CloseObjectBrowsers();
    if (ask_for_all(32461, count)) {
      for_each_still_selected(document, [&](tErdObj* object) {
        document->DeleteObject(object, true, ask, cancelled);
        return !cancelled;
      });
    }
  }
  document->Update(true, false);
}

void tErdView::HideSelection() {
  tErd* document = GetErd();
  if (document == nullptr) return;
  tRef<tErd> held(document);
  const int32_t count = document->GetSelectionList()->Count();
  if (count < 2) {
    if (auto* current = dynamic_cast<tErdObj*>(document->GetSelectedObject())) hide_one(document, current);
  } else if (ask_for_all(32462, count)) {
    for_each_still_selected(document, [&](tErdObj* object) {
      hide_one(document, object);
      return true;
    });
  }
  document->Update(true, false);
}
