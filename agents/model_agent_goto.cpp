// The Go To command: on which diagrams every entity, logical view and embedded diagram stands
// (open diagrams searched in memory, the others through their member files), the user's choice,
// and the chosen diagram brought forward with the object shown and selected.

#include <string>

#include "agents/model_agent.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/object_diagrams.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/core/sub_model.h"
#include "foundation/file.h"
#include "graphics/cad_view.h"
#include "graphics/graph.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

namespace {

// The object-key kind of a box kind that Go To lists; 0 for the others.
int32_t listed_kind(int32_t elementKind) {
  switch (elementKind) {
    case kErdEntity:
      return tObjKey::kEntity;
    case kErdDiagram:
      return tObjKey::kDiagram;
    case kErdLogicalView:
      return tObjKey::kView;
    default:
      return 0;
  }
}

// Applies the choice of listed_kind to a kind taken out of a stored key, for diagrams read from
// disk where there is no box to ask.
bool listed_key_kind(int32_t kind) {
  return kind == tObjKey::kEntity || kind == tObjKey::kDiagram || kind == tObjKey::kView;
}

// Scrolls the window to the object, the pointer onto it, and selects it, the selection kept.
void show_and_select(tErdView* window, tErd* document, tErdObj* object) {
  window->ScrollToObject(object, true, -1, -1);
  // The count before and after tells whether AddToSelection took the object in. Going from 2 to 3
  // selects it in the mode that follows an addition; staying at 2 means nothing was added, and the
  // object is then selected only if it is not already the current one.
  const int32_t before = document->GetSelectionList()->Count();
  document->AddToSelection(object);
  if (document->GetSelectionList()->Count() > before) {
    document->SelectObject(object, true, false);
  } else if (document->GetSelectedObject() != object) {
    document->SelectObject(object, false, false);
  }
}

}  // namespace

// Slots are numbered from 1 and may be empty. A diagram with the right name but no window or
// canvas does not end the search, so a later one of the same name can still be returned. Null
// sends CollectDiagramObjects to the member file.
tErd* tModelAgent::FindWindowedDiagram(const tStr& name) {
  for (int32_t position = 1; position <= diagrams_.Count(); ++position) {
    auto* diagram = static_cast<tErd*>(*diagrams_.Slot(position));
    if (diagram == nullptr || !(diagram->GetName() == name)) continue;
    tErdView* window = diagram->GetView();
    if (window != nullptr && window->GetCanvas() != nullptr) return diagram;
  }
  return nullptr;
}

void tModelAgent::CollectDiagramObjects(tObjectDiagramsList& list) {
  tViewsDescr* submodels = GetViewsDescr();
  if (submodels == nullptr) return;
  for (int32_t n = 1; n <= submodels->Count(); ++n) {
    const tString name(submodels->GetName(n).Str());
    if (tErd* open = FindWindowedDiagram(name)) {
      // An open diagram as it is now, unsaved changes included.
      tCollIterOf<tVertex> vertices(open->GetGraph().GetVertices());
      while (tVertex* vertex = vertices.Next()) {
        // A vertex whose object is not a tErdObj gives null here, counts as kind 0 and is passed
        // over.
        auto* box = dynamic_cast<tErdObj*>(vertex->GetObject());
        const int32_t kind = box != nullptr ? listed_kind(box->GetKind()) : 0;
        if (kind != 0) list.AddDiagram(name, box->GetKeyValue(), kind);
      }
      continue;
    }
    // The internal name, when there is one, names the member file. If it is blank the diagram name
    // serves, so "Orders" is read from "Orders.DPL" in the work folder.
    tString base(submodels->GetInternalNameAt(n).Str());
    if (base.IsEmpty()) base = name;
    tFile file{tStr((std::string(GetWorkFolder().Str()) + "\\" + base.Str() + ".DPL").c_str())};
    // A diagram whose file cannot be opened, or whose opening values cannot be read, adds nothing
    // to the list; the walk goes on with the next.
    if (!file.Open(tFile::kRead | tFile::kShareRead)) continue;
    tString header;
    tString version;
    int32_t count = 0;
    // The two strings are not used, but they stand before the count and must be read to reach it.
    if (!file.ReadString(header) || !file.ReadString(version) || !file.ReadLong(count)) continue;
    for (int32_t item = 0; item < count; ++item) {
      int32_t key = 0;
      // A short file keeps what was read: with a count of 10 and only 4 readable keys, those 4
      // have already been handled.
      if (!file.ReadLong(key)) break;
      const int32_t kind = tObjKey(key).GetKind();
      if (listed_key_kind(kind)) list.AddDiagram(name, key, kind);
    }
  }
}

void tModelAgent::GoToObject(tErd* current) {
  tRef<tObjectDiagramsList> list(new tObjectDiagramsList());
  CollectDiagramObjects(*list);
  tMainView* main = main_view();
  const tString currentName = current != nullptr ? current->GetName() : tString("");
  if (list->Count() == 0) {
    tString text;
    format_res_string(text, IDS_GOTO_NONE_FOUND, currentName.Str());
    if (main != nullptr) main->ShowWarning(text);
    return;
  }
  int32_t key = 0;
  tString chosen;
  // A cancelled choice and a zero key both end the command with no window opened and no selection
  // changed.
  if (!choose_goto_target(*list, current, key, chosen) || key == 0) return;
  if (!(chosen == currentName)) {
    tErdView* window = main != nullptr ? main->OpenDiagramWindow(chosen, this, tStr("")) : nullptr;
    tErd* document = window != nullptr ? window->GetErd() : nullptr;
    // The list carries only keys and diagram names, so the object is looked up again in the opened
    // document. If it is not found there, the window stays open with nothing selected.
    tErdObj* object = document != nullptr ? document->FindObject(key) : nullptr;
    if (object != nullptr) show_and_select(window, document, object);
    return;
  }
  // The choice lies on the current diagram, so no window is opened and the active diagram view is
  // scrolled instead.
  tErdObj* object = current != nullptr ? current->FindObject(key) : nullptr;
  tErdView* window = main != nullptr ? main->GetActiveErdView() : nullptr;
  if (object != nullptr && window != nullptr) show_and_select(window, current, object);
}
