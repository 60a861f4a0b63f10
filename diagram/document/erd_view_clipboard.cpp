// The diagram window's model clipboard commands: Copy and Cut of the selected entity boxes (with
// the relationships they are parent of and those relationships' sub-categories), Copy from
// Dictionary, and Paste, which copies the clipboard's records into this window's model through
// its agent and then builds the boxes, symbols and lines for the new numbers where the paste
// dialog says.

#include <algorithm>
#include <cstdint>

#include "diagram/document/element_keys.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/document/paste_dialog_runner.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_sub_category.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/obj_key.h"
#include "dictionary/notices/open_models.h"
#include "graphics/cad_view.h"
#include "gui/app_view.h"
#include "gui/copy_clipboard.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "model/globals.h"
#include "resources/res_ids.h"

namespace {

// Paste compares the dialog's answer with these values. An answer that matches none of them, such
// as 1, still builds boxes and lines but leaves them where PlaceNewBox put them, because Placed()
// is false for it.
constexpr int32_t kPasteCancelled = 0;
constexpr int32_t kPasteDictionaryOnly = 2;
constexpr int32_t kPasteAtCursor = 3;
constexpr int32_t kPasteAbsolute = 4;
constexpr uint32_t kSymbolFlags = 2;  // a pasted symbol and its super-type line
// The search keeps the smaller value at each step, so the start has to lie above the coordinates
// being compared.
constexpr int32_t kNoCorner = 65535;  // where the search for the common corner starts

tCopyClipboard* model_clipboard() {
  return main_view() != nullptr ? main_view()->GetCopyClipboard() : nullptr;
}

// The open model's agent of that name (any case), null when the model is not open here.
tErdAgent* open_agent_named(const tStr& modelName) {
  // Missing globals, a missing list and an agent of another type all give the same null as a model
  // that isn't open, so callers need a single test.
  tGlobals* globals = program_globals();
  tOpenModels* list = globals != nullptr ? globals->GetModelsListAgent() : nullptr;
  return list != nullptr ? dynamic_cast<tErdAgent*>(list->FindAgent(modelName)) : nullptr;
}

// The copied line styles, with the route's two stored coordinates shifted by the paste offset
// where they are set (0 means "routed automatically" and stays). A new holder the caller owns.
tRelationResources* shifted_route(const tRelationResources& copied, int32_t dx, int32_t dy) {
  auto* shifted = new tRelationResources;
  // The pens and the font are shared with the copied styles, not duplicated, so the new holder
  // takes a reference of its own on each one that is set.
  const auto hold = [](auto*& into, auto* from) {
    into = from;
    if (from != nullptr) from->AddRef();
  };
  hold(shifted->pen, copied.pen);
  hold(shifted->pen2, copied.pen2);
  hold(shifted->font, copied.font);
  shifted->childSide = copied.childSide;
  shifted->parentSide = copied.parentSide;
  // With dx 30 a stored 120 becomes 150, while a stored 0 stays 0. Shifting the 0 as well would
  // turn an automatic route into a fixed one at 30.
  shifted->bendX = copied.bendX != 0 ? copied.bendX + dx : 0;
  shifted->bendY = copied.bendY != 0 ? copied.bendY + dy : 0;
  shifted->parentFraction = copied.parentFraction;
  shifted->childFraction = copied.childFraction;
  shifted->routeMode = copied.routeMode;
  return shifted;
}

// A pasted line takes the copied styles; placed where the copy was, it takes the copied route too.
void apply_line_styles(tErdRelation* line, tClassX* styles, bool placed, int32_t dx, int32_t dy) {
  auto* copied = dynamic_cast<tRelationResources*>(styles);
  if (copied == nullptr) return;
  // Boxes that weren't put back in the copied arrangement no longer match the copied route, so its
  // coordinates are passed on unshifted and the false argument leaves the route out.
  if (!placed) {
    line->ApplyResources(copied, false);
    return;
  }
  // The shift is made on a separate holder, which leaves the clipboard's record unchanged for the
  // next paste at another place.
  tRef<tRelationResources> shifted(shifted_route(*copied, dx, dy));
  line->ApplyResources(shifted.Get(), true);
}

class tWaitCursorLevel {
 public:
  // Begin and end are tied to the object's lifetime, so the wait cursor is also ended when the
  // scope is left early.
  tWaitCursorLevel() {
    if (app_view() != nullptr) app_view()->BeginWaitCursor(-1);
  }
  ~tWaitCursorLevel() {
    if (app_view() != nullptr) app_view()->EndWaitCursor(false);
  }
  tWaitCursorLevel(const tWaitCursorLevel&) = delete;
  tWaitCursorLevel& operator=(const tWaitCursorLevel&) = delete;
};

// The objects Paste builds on the target diagram for one clipboard.
class tPastePass {
 public:
  // The pointers are borrowed, so the caller must keep the document, both models and the clipboard
  // alive for the whole pass. Offset, Entities and Relations run in that order: the first sets the
  // shift the others add, and the second fills the number pairs and places the boxes that
  // Relations looks up.
  tPastePass(tErd* document, tErdAgent* target, tDataModel* source, tCopyClipboard* clipboard, int32_t code)
      : document_(document), target_(target), source_(source), clipboard_(clipboard), code_(code) {}

  // Moves the upper left corner of the copied group to the cursor and keeps the group's shape.
  // Boxes at (100, 200) and (300, 150) have the corner (100, 150); with the cursor at (500, 500)
  // the shift is (400, 350) and they land at (500, 550) and (700, 500). In the other modes the
  // shift stays (0, 0), so an absolute paste reuses the copied coordinates.
  void Offset(tLocation cursor) {
    if (code_ != kPasteAtCursor) return;
    int32_t mx = kNoCorner;
    int32_t my = kNoCorner;
    tCollIterOf<tEntityCopyItem> entities(clipboard_->GetEntities());
    while (tEntityCopyItem* item = entities.Next()) {
      mx = std::min(mx, item->x);
      my = std::min(my, item->y);
    }
    // A sub-category symbol can lie further left or higher than every copied box, so the symbols
    // count towards the corner too.
    tCollIterOf<tSubCategoryCopyItem> symbols(clipboard_->GetSubCategories());
    while (tSubCategoryCopyItem* item = symbols.Next()) {
      mx = std::min(mx, item->x);
      my = std::min(my, item->y);
    }
    dx_ = cursor.x - mx;
    dy_ = cursor.y - my;
  }

  void Entities() {
    tCollIterOf<tEntityCopyItem> items(clipboard_->GetEntities());
    while (tEntityCopyItem* item = items.Next()) {
      const int32_t made = target_->PasteEntity(item->entity, source_);
      if (made == 0) continue;
      // The two lists run in parallel: the same index holds the source number and its new number.
      // They are filled before the dictionary-only test because Relations hands them to
      // PasteRelation in that mode as well. An entity that gave 0 enters neither list.
      numbers_.sourceEntities.Push(item->entity);
      numbers_.newEntities.Push(made);
      int32_t key = 0;
      // From here on only the drawing is skipped; the entity already pasted into the model stays
      // there.
      if (code_ == kPasteDictionaryOnly || !element_key(tObjKey::kEntity, made, key)) continue;
      tRef<tErdEntity> box(
          new tErdEntity(key, {0, 0}, static_cast<uint32_t>(document_->GetBoxFlags()), kNormal));
      box->SetOwner(document_);
      document_->PlaceNewBox(box.Get(), false);
      if (auto* styles = dynamic_cast<tEntityResources*>(item->styles)) box->ApplyResources(styles);
      // The move follows PlaceNewBox so that the copied position replaces the one chosen there.
      if (Placed()) box->MoveTo({item->x + dx_, item->y + dy_});
    }
  }

  void Relations() {
    tCollIterOf<tRelationCopyItem> items(clipboard_->GetRelations());
    while (tRelationCopyItem* item = items.Next()) {
      tPastedRelation made;
      // PasteRelation also fills in the new parent, child and sub-category numbers, which the
      // steps below turn into diagram keys.
      made.relation = target_->PasteRelation(item->relation, source_, numbers_, made);
      if (made.relation == 0 || code_ == kPasteDictionaryOnly) continue;
      int32_t parentKey = 0;
      int32_t childKey = 0;
      int32_t lineKey = 0;
      if (!element_key(tObjKey::kEntity, made.parent, parentKey) ||
          !element_key(tObjKey::kEntity, made.child, childKey) ||
          !element_key(tObjKey::kRelation, made.relation, lineKey))
        continue;
      auto* parent = dynamic_cast<tErdVertex*>(document_->FindObject(parentKey));
      auto* child = dynamic_cast<tErdVertex*>(document_->FindObject(childKey));
      // A line needs both ends on this diagram. Without them the relation remains in the model and
      // no line is drawn.
      if (parent == nullptr || child == nullptr) continue;
      tErdVertex* parentEnd = parent;
      // A relation that belongs to a sub-category starts at its symbol instead of the parent's
      // box; both numbers must be set, the source one to find the copied item and the new one to
      // form the keys.
      if (made.sourceSubCategory != 0 && made.subCategory != 0) {
        parentEnd = SubCategorySymbol(made, parent, child);
        if (parentEnd == nullptr) continue;
      }
      tRef<tErdRelation> line(document_->NewRelationLine(
          lineKey, parentEnd, child, static_cast<uint32_t>(document_->GetRelationFlags())));
      document_->PlaceNewBox(line.Get(), false);
      apply_line_styles(line.Get(), item->styles, Placed(), dx_, dy_);
    }
  }

 private:
  bool Placed() const { return code_ == kPasteAtCursor || code_ == kPasteAbsolute; }

  // The symbol of the pasted sub-category: found on the diagram, or made with its super-type
  // line and, from the clipboard's item of the source number, its place and styles.
  tErdVertex* SubCategorySymbol(const tPastedRelation& made, tErdVertex* parent, tErdVertex* child) {
    int32_t symbolKey = 0;
    int32_t lineKey = 0;
    if (!element_key(tObjKey::kSubCategory, made.subCategory, symbolKey) ||
        !element_key(tObjKey::kSubCategoryLine, made.subCategory, lineKey))
      return nullptr;
    // Several relations can share one sub-category. The first builds the symbol and its super-type
    // line, and later ones get the same symbol back without moving or restyling it.
    if (auto* found = dynamic_cast<tErdVertex*>(document_->FindObject(symbolKey))) return found;
    tSubCategoryCopyItem* copied = nullptr;
    tCollIterOf<tSubCategoryCopyItem> items(clipboard_->GetSubCategories());
    while (tSubCategoryCopyItem* item = items.Next()) {
      if (item->subCategory == made.sourceSubCategory) {
        copied = item;
        break;
      }
    }
    tRef<tErdVertex> symbol(document_->NewSubCategorySymbol(symbolKey, parent, child, kSymbolFlags));
    document_->PlaceNewBox(symbol.Get(), false);
    if (copied != nullptr) {
      if (Placed()) symbol->MoveTo({copied->x + dx_, copied->y + dy_});
      if (auto* own = dynamic_cast<tErdSubCategory*>(symbol.Get()))
        own->ApplyResources(dynamic_cast<tSubCategoryResources*>(copied->styles));
    }
    // The super-type line ends at the symbol, so it is made once the symbol has been placed and
    // moved.
    tRef<tErdRelation> superLine(document_->NewRelationLine(lineKey, parent, symbol.Get(), kSymbolFlags));
    document_->PlaceNewBox(superLine.Get(), false);
    if (copied != nullptr) apply_line_styles(superLine.Get(), copied->lineStyles, Placed(), dx_, dy_);
    // The local reference ends here, so the caller gets a borrowed pointer that relies on the
    // document holding the placed symbol.
    return symbol.Get();
  }

  tErd* document_;
  tErdAgent* target_;
  tDataModel* source_;
  tCopyClipboard* clipboard_;
  int32_t code_;
  int32_t dx_ = 0;
  int32_t dy_ = 0;
  tPasteNumbers numbers_;
};

}  // namespace

void tErdView::Copy() {
  tErd* document = GetErd();
  tErdAgent* agent = document != nullptr ? document->GetAgent() : nullptr;
  tCopyClipboard* clipboard = model_clipboard();
  if (agent == nullptr || clipboard == nullptr) return;
  tRef<tErd> held(document);
  // A multiple selection and the single selected object are asked for separately; the single one
  // is used only when the collection is empty.
  tRef<tCollect> selection(document->GetMultipleSelection());
  tRef<tErdObj> current(dynamic_cast<tErdObj*>(document->GetSelectedObject()));
  if (selection->Count() == 0 && !current) return;  // nothing selected: the clipboard stays
  clipboard->Clear();
  clipboard->fromDictionary = 0;
  // Paste finds the source model again by this name and reads the records from it, so that model
  // must still be open then.
  clipboard->modelName = tString(agent->GetModelName());
  if (selection->Count() == 0) {
    if (current->GetKind() == kErdEntity) agent->CopyEntity(clipboard, document, current.Get());
    return;
  }
  bool copied = false;
  tCollIterOf<tClassX> items(selection.Get());
  while (tClassX* item = items.Next()) {
    auto* box = dynamic_cast<tErdObj*>(item);
    if (box == nullptr || box->GetKind() != kErdEntity) continue;
    agent->CopyEntity(clipboard, document, box);
    copied = true;
  }
  // Reached only with a multiple selection, when none of its objects was an entity box.
  if (!copied && main_view() != nullptr) main_view()->ShowInfo(tResStr(tResID(IDS_NOTHING_TO_COPY)));
}

void tErdView::Cut() {
  // Copy has to come first because it reads the selection that HideSelection then takes off the
  // diagram.
  Copy();
  HideSelection();
}

void tErdView::CopyFromDictionary() {
  tErd* document = GetErd();
  tErdAgent* agent = document != nullptr ? document->GetAgent() : nullptr;
  tCopyClipboard* clipboard = model_clipboard();
  if (agent == nullptr || clipboard == nullptr) return;
  // Emptied first so that records from an earlier copy don't mix with the chosen ones.
  clipboard->Clear();
  clipboard->modelName = tString(agent->GetModelName());
  clipboard->fromDictionary = 1;
  agent->CopyEntitiesFromDictionary(clipboard);
}

void tErdView::Paste() {
  tErd* document = GetErd();
  tErdAgent* target = document != nullptr ? document->GetAgent() : nullptr;
  tCopyClipboard* clipboard = model_clipboard();
  // Entities alone decide whether there is something to paste, since the relations and symbols on
  // the clipboard depend on them.
  if (target == nullptr || clipboard == nullptr || clipboard->GetEntities()->Count() == 0) return;
  tRef<tErd> held(document);
  tErdAgent* source = open_agent_named(clipboard->modelName);
  if (source == nullptr) {
    tString text;
    format_res_string(text, IDS_PASTE_MODEL_NOT_OPEN, clipboard->modelName.Str());
    if (main_view() != nullptr) main_view()->ShowWarning(text);
    return;
  }
  // Held across the dialog and the paste, because the pass reads from this agent's data model
  // until it ends.
  tRef<tErdAgent> sourceHeld(source);
  tWindow* owner = main_view() != nullptr ? main_view()->AsView() : nullptr;
  const int32_t code = run_paste_dialog(owner, clipboard->fromDictionary);
  if (code == kPasteCancelled) return;
  tPastePass pass(document, target, source->GetDataModel(), clipboard, code);
  tCadView* canvas = GetCanvas();
  // The right-click point is in window coordinates while the copied positions are in diagram
  // units, so it is converted before the shift is worked out.
  pass.Offset(canvas != nullptr ? canvas->WindowToDiagramPoint(document->GetRightClickPoint())
                                : document->GetRightClickPoint());
  {
    // The block keeps the wait cursor on until the redraw below is done.
    tWaitCursorLevel wait;
    document->ResetPlacement();
    pass.Entities();
    pass.Relations();
    target->ApplyChanges();
    // The extent is read after the new boxes and lines are in the document, so that the repaint
    // can take them in.
    document->InvalidateArea(document->GetExtent());
    document->Update(true, false);
  }
}
