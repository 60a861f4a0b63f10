// Taking objects off a diagram: deleting the model object behind them after the confirmation of
// its kind, hiding them on this diagram only, and marking relationship lines hidden.

#include <cstdint>
#include <string>

#include "diagram/document/diagram_settings.h"
#include "diagram/document/entity_delete_question.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/descriptor.h"
#include "gui/main_view.h"

namespace {

// The text with its one "%s" replaced by the name.
tString with_name(const char* format, const tStr& name) {
  // Only the first placeholder is filled, and a format without one comes back unchanged. The name
  // is spliced in as plain text, so a percent sign inside it is never read as a format.
  std::string text(format);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name.Str());
  return tString(text.c_str());
}

void show_warning(const tStr& text) {
  if (main_view() != nullptr) main_view()->ShowWarning(text);
}

// Gives null for a null object as well as for one that is not a box, so callers can pass an end of
// a line unchecked and test the result once.
tErdVertex* as_box(tErdObj* object) {
  return dynamic_cast<tErdVertex*>(object);
}

}  // namespace

// ---- Deleting ----

bool tErd::ConfirmDelete(tErdObj* object, const char* setting, const tStr& text, bool several, bool& ask,
                         bool& cancelled) {
  // Starts as agreed: when the setting is off, or ask is already false, no question appears and
  // the deletion goes ahead.
  int32_t answer = 1;
  // A null setting means the kind has no switch of its own, so ask alone decides.
  if ((setting == nullptr || diagram_setting(setting, true)) && ask) {
    if (several) {
      bool checked = false;
      answer = ask_with_check(text, tString("Delete without asking any more"), checked);
      // The caller hands the same flag in for its next object, so ticking the box silences the
      // rest of the run. It is stored whatever the answer was.
      ask = !checked;
    } else {
      // Without a main window nobody can be asked, and that counts as agreement. This branch
      // yields 1 or 2, so a single deletion never reports cancelled.
      answer = main_view() == nullptr || main_view()->AskOkCancel(text, 1) ? 1 : 2;
    }
  }
  // Separates stopping the whole run (3) from declining just this object, since both return false.
  cancelled = answer == 3;
  if (answer != 1) return false;
  if (object == selected_) ClearSelection(false);
  return true;
}

// Null objects, and paths that return before ConfirmDelete, leave ask and cancelled untouched, so
// the caller must set both beforehand.
void tErd::DeleteObject(tErdObj* object, bool several, bool& ask, bool& cancelled) {
  if (object == nullptr) return;
  // Keeps the object alive through its handler, which may take it off the diagram while still
  // using it.
  tRef<tErdObj> held(object);
  switch (object->GetKind()) {
    case kErdEntity:
      if (agent_ != nullptr) agent_->CloseObjectBrowsers();
      DeleteEntityBox(object, several, ask, cancelled);
      break;
    case kErdRelation:
      DeleteRelationLine(object, several, ask, cancelled);
      break;
    case kErdSubCategory:
      DeleteSubCategorySymbol(object, several, ask, cancelled);
      break;
    case kErdDiagram:
      DeleteDiagramBox(object, several, ask, cancelled);
      break;
    case kErdLogicalView:
      DeleteViewBox(object, several, ask, cancelled);
      break;
    default:
      DeleteShape(object, several, ask, cancelled);
      break;
  }
  Update(true, false);
}

void tErd::DeleteEntityBox(tErdObj* box, bool several, bool& ask, bool& cancelled) {
  tDescriptor* entity = agent_ != nullptr ? agent_->GetEntityDescr(box->GetKey()) : nullptr;
  const tString name = entity != nullptr ? tString(field_text(entity, "NAME")) : tString();
  const tString question =
      entity_delete_question(agent_, static_cast<int32_t>(box->GetKey().GetNumber()), name);
  // ConfirmDelete stands first, so the question is put even when there is no agent to carry out
  // the deletion.
  if (!ConfirmDelete(box, "confirm_entity", question, several, ask, cancelled) || agent_ == nullptr) return;
  tRef<tModelUndo> undo;
  // By the time undo is tested the entity is already deleted; the later conditions only decide
  // whether a step can be recorded for it.
  if (agent_->DeleteEntityUndoable(box->GetKey(), undo) && undo && undoList_ != nullptr) {
    auto* step = new tUndoSession(boxFlags_);
    step->modelChange = undo;
    undoList_->Add(step);
  }
}

void tErd::DeleteRelationLine(tErdObj* line, bool several, bool& ask, bool& cancelled) {
  // A line of this kind has no relationship of its own to delete: the request passes to the symbol
  // at its second end, which asks its own question.
  if (HasKeyKind(line, tObjKey::kSubCategoryLine)) {
    if (tErdObj* symbol = line->GetSecondEnd()) DeleteSubCategorySymbol(symbol, several, ask, cancelled);
    return;
  }
  tDescriptor* relation = agent_ != nullptr ? agent_->GetRelationDescr(line->GetKey()) : nullptr;
  // Comparing the first character also copes with an empty field. The warning follows ask, so once
  // questions are silenced, inherited relationships are skipped without a word.
  if (relation != nullptr && field_text(relation, "INHERITED").Str()[0] == 'T') {
    if (ask) show_warning(tString("Cannot Delete an Inherited Relationship !"));
    return;
  }
  const tString name = relation != nullptr ? tString(field_text(relation, "NAME")) : tString();
  if (!ConfirmDelete(line, "confirm_relation", with_name("Delete Relationship '%s' ?", name), several, ask,
                     cancelled))
    return;
  if (agent_ != nullptr && agent_->DeleteRelation(line->GetKey(), true)) agent_->ApplyChanges();
}

void tErd::DeleteSubCategorySymbol(tErdObj* symbol, bool several, bool& ask, bool& cancelled) {
  if (!ConfirmDelete(symbol, "confirm_relation", tString("Delete Sub-category ?"), several, ask, cancelled))
    return;
  // The model is addressed by a key of the sub-category kind carrying the symbol's number,
  // whatever kind the symbol's own key has.
  const tObjKey key(tObjKey::kSubCategory, symbol->GetKey().GetNumber());
  if (agent_ != nullptr && agent_->DeleteSubCategory(key)) agent_->ApplyChanges();
}

void tErd::DeleteDiagramBox(tErdObj* box, bool several, bool& ask, bool& cancelled) {
  const tString name = box->GetDiagramName();
  if (!ConfirmDelete(box, "confirm_diagram", with_name("Delete Diagram '%s' ?", name), several, ask,
                     cancelled))
    return;
  if (agent_ == nullptr) return;
  // A diagram the agent still finds by name is refused, even though the user has just confirmed.
  if (agent_->FindDiagram(name) != nullptr) {
    show_warning(with_name("Close Diagram '%s' before attempting to delete it !", name));
    return;
  }
  if (!agent_->DeleteDiagram(name)) show_warning(with_name("Failed to delete Diagram '%s'", name));
}

void tErd::DeleteViewBox(tErdObj* box, bool several, bool& ask, bool& cancelled) {
  // The view's name is the box's caption; the model keeps it under the view key.
  tDescriptor* view = agent_ != nullptr ? agent_->GetEntityDescr(box->GetKey()) : nullptr;
  const tString name = view != nullptr ? tString(field_text(view, "NAME")) : tString();
  if (!ConfirmDelete(box, "confirm_view", with_name("Delete View '%s' ?", name), several, ask, cancelled))
    return;
  if (agent_ != nullptr && agent_->DeleteView(box->GetKey())) agent_->ApplyChanges();
}

void tErd::DeleteShape(tErdObj* shape, bool several, bool& ask, bool& cancelled) {
  // There is no model object to delete here, so the shape is simply removed from the diagram.
  if (!ConfirmDelete(shape, nullptr, tString("Delete Graphic Object ?"), several, ask, cancelled)) return;
  RemoveObject(shape);
}

// ---- Hiding ----

void tErd::HideObject(tErdObj* object, bool notify) {
  if (object == nullptr) return;
  tRef<tErdObj> held(object);
  const int32_t kind = object->GetKind();
  if (object == selected_ && kind != kErdRelation && kind != kErdSubCategory) ClearSelection(false);
  switch (kind) {
    case kErdEntity:
      HideEntity(object, notify);
      break;
    case kErdDiagram:
      HideEmbeddedDiagram(object, notify);
      break;
    case kErdRelation:
      HideRelation(static_cast<tErdRelation*>(object));
      break;
    case kErdSubCategory:
      RemoveSubCategoryGroup(as_box(object));
      break;
    case kErdLogicalView:
      HideView(object, notify);
      break;
    default:
      RemoveObject(object);
      break;
  }
}

void tErd::HideEntity(tErdObj* box, bool notify) {
  tErdVertex* vertex = as_box(box);
  // Each round takes at least the first line off: a line the rules keep is removed alone.
  while (vertex != nullptr && vertex->GetLineCount() > 0) {
    tErdRelation* first = vertex->GetLine(1);
    // Hiding one line can remove a whole sub-category group and so more than one line of this box;
    // the count is therefore read anew each round. Only if it has not fallen is the first line
    // still there to be removed directly.
    const int32_t before = vertex->GetLineCount();
    HideObject(first, notify);
    if (vertex->GetLineCount() >= before) RemoveObject(first);
  }
  RemoveObject(box);
  // Hiding relationship lines sends no notice, so the embedded diagrams are updated once, after
  // the box has gone.
  if (notify && agent_ != nullptr) agent_->UpdateEmbeddedDiagrams(tString(), true, true);
}

void tErd::HideEmbeddedDiagram(tErdObj* box, bool notify) {
  HideEntity(box, notify);
}

void tErd::HideView(tErdObj* box, bool notify) {
  RemoveObject(box);
  if (notify && agent_ != nullptr) agent_->UpdateEmbeddedDiagrams(tString(), true, true);
}

void tErd::RemoveSubCategoryGroup(tErdVertex* symbol) {
  if (symbol == nullptr) return;
  // Removing the lines and then the symbol could drop its last other reference while it is still
  // in use here.
  tRef<tErdVertex> held(symbol);
  while (symbol->GetLineCount() > 0) RemoveObject(symbol->GetLine(1));
  RemoveObject(symbol);
}

void tErd::HideRelation(tErdRelation* line) {
  if (line == nullptr) return;
  if (HasKeyKind(line, tObjKey::kSubCategoryLine)) {
    RemoveSubCategoryGroup(as_box(line->GetSecondEnd()));
    return;
  }
  tErdVertex* parent = line->GetParentEnd();
  // With two lines left, removing this one would leave the symbol with a single line, so the group
  // goes as a whole. From a symbol with three lines, the first removal takes one line and the next
  // takes everything.
  if (parent != nullptr && parent->GetKind() == kErdSubCategory && parent->GetLineCount() == 2) {
    RemoveSubCategoryGroup(parent);
    return;
  }
  RemoveObject(line);
}

// ---- Visibility ----

namespace {

// Both end boxes are redrawn along with the line's own bounds; a missing end is skipped.
void invalidate_line(tErd& diagram, tErdRelation* line) {
  tRect box;
  for (tErdVertex* end : {line->GetParentEnd(), line->GetChildEnd()}) {
    if (end == nullptr) continue;
    end->GetRedrawBox(box, true);
    diagram.InvalidateArea(box);
  }
  line->GetBounds(box);
  diagram.InvalidateArea(box);
}

}  // namespace

void tErd::SetRelationHidden(tErdRelation* line, bool hidden) {
  if (line == nullptr || line->GetKind() != kErdRelation) return;
  if (HasKeyKind(line, tObjKey::kSubCategoryLine)) {
    SetSubCategoryHidden(as_box(line->GetSecondEnd()), hidden);
    return;
  }
  tErdVertex* parent = line->GetParentEnd();
  if (parent != nullptr && parent->GetKind() == kErdSubCategory) {
    if (hidden) {
      int32_t shown = 0;
      // Counts the lines visible before this change, normally including this one. With four lines
      // and one hidden, shown is 3 and only this line goes; at the next call it is 2 and the whole
      // group is hidden.
      parent->ForEachLine([&](tErdRelation* each) { shown += each->IsHidden() ? 0 : 1; });
      if (shown <= 2) {
        SetSubCategoryHidden(parent, true);
        return;
      }
    } else if (parent->IsHidden()) {
      // Brings back the symbol and its sub-category line first, then falls through to show this
      // line. Its sibling lines stay hidden.
      SetSubCategoryHidden(parent, false);
    }
  }
  line->SetHidden(hidden);
  invalidate_line(*this, line);
  if (line == selected_) ClearSelection(false);
  modified_ = true;
}

void tErd::SetSubCategoryHidden(tErdVertex* symbol, bool hidden) {
  if (symbol == nullptr) return;
  symbol->ForEachLine([&](tErdRelation* line) {
    // The two directions differ: hiding covers every line of the symbol, showing restores just the
    // sub-category line. The others must be shown one by one through SetRelationHidden.
    if (!hidden && !HasKeyKind(line, tObjKey::kSubCategoryLine)) return;
    line->SetHidden(hidden);
    invalidate_line(*this, line);
  });
  symbol->SetHidden(hidden);
  InvalidateObject(symbol);
  if (symbol == selected_) ClearSelection(false);
  modified_ = true;
}

void tErd::SetAllRelationsHidden(bool hidden) {
  tRef<tCollect> children(new tCollect);
  // Walks a copy, so changes to the diagram's own child list cannot disturb the loop. Child lines
  // are visited in their own right, which is what shows them again after their symbol.
  children->AddAll(root_.GetChildren());
  tCollIterOf<tClassX> items(children.Get());
  while (tClassX* item = items.Next()) {
    auto* object = dynamic_cast<tErdObj*>(item);
    if (object == nullptr) continue;
    if (object->GetKind() == kErdRelation)
      SetRelationHidden(static_cast<tErdRelation*>(object), hidden);
    else if (object->GetKind() == kErdSubCategory)
      SetSubCategoryHidden(as_box(object), hidden);
  }
  Update(true, false);
}

// Looks at the box's own lines and, across a sub-category line, at those of its symbol. False also
// means that no such relationship was met.
bool tErd::IsRelationHidden(tErdVertex* box, int32_t relationKey) {
  if (box == nullptr) return false;
  bool found = false;
  box->ForEachLine([&](tErdRelation* line) {
    // ForEachLine keeps going after a match; without this test a later line with another key would
    // set found back to false.
    if (found) return;
    if (!HasKeyKind(line, tObjKey::kSubCategoryLine)) {
      found = line->GetKeyValue() == relationKey && line->IsHidden();
      return;
    }
    if (auto* symbol = as_box(line->GetSecondEnd())) {
      symbol->ForEachLine([&](tErdRelation* each) {
        if (!HasKeyKind(each, tObjKey::kSubCategoryLine) && each->GetKeyValue() == relationKey &&
            each->IsHidden())
          found = true;
      });
    }
  });
  return found;
}
