/*
 * Implements a box that stands for another diagram and takes its contents from there, finding it
 * by internal name through the agent. If that diagram is open its picture is read live; otherwise
 * the agent reads its members and the box caches the result. RefreshContents builds the sorted
 * name lists and LoadMembers the member numbers, each with its own loaded flag; InvalidateContents
 * resets both flags. Write and Read handle the same fields in the same order.
 */
#include "diagram/elements/erd_diagram.h"

#include <cstdint>
#include <vector>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/style_record.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"
#include "model/data_model.h"

namespace {

constexpr tSizedBoxKind kDiagramBoxKind{
    tErdDiagram::kFirstPen,       4, tErdDiagram::kFillIndex, tErdDiagram::kFirstFont, 4,
    tErdDiagram::kFallbackScheme, 16};

tString trimmed(const tStr& text) {
  const tString whole(text.Str());
  tString out;
  out.AppendSub(whole.Trim());
  return out;
}

// The keys of the document's boxes of the three kinds, in the order of its picture.
void collect_document_keys(tErd& document, tNumList& entities, tNumList& diagrams, tNumList& views) {
  pGraphic_tCollect* children = document.GetRoot().GetChildren();
  for (int32_t index = 1; index <= children->Count(); ++index) {
    auto* element = dynamic_cast<tErdObj*>(static_cast<tGraphic*>(*children->Slot(index)));
    // The picture also holds children that are not tErdObj; the cast passes over them.
    if (element == nullptr) continue;
    const int32_t kind = element->GetKind();
    if (kind == kErdEntity) entities.Push(element->GetKeyValue());
    if (kind == kErdDiagram) diagrams.Push(element->GetKeyValue());
    if (kind == kErdLogicalView) views.Push(element->GetKeyValue());
  }
}

}  // namespace

bool read_diagram_keys(tErdAgent* agent, const tStr& diagramName, tNumList& entities, tNumList& diagrams,
                       tNumList& views, tString* description, bool& open) {
  // The flag tells the caller whether the keys came from the open document. Keys found there are
  // added to the lists without clearing them first, and the description is set only on success.
  open = false;
  if (agent == nullptr) return false;
  if (tErd* document = agent->FindDiagram(diagramName)) {
    open = true;
    collect_document_keys(*document, entities, diagrams, views);
    if (description != nullptr) *description = document->GetDescription();
    return true;
  }
  tString readDescription;
  const bool read = agent->ReadDiagramMembers(diagramName, entities, diagrams, views, readDescription);
  if (read && description != nullptr) *description = readDescription;
  return read;
}

tErdDiagram::tErdDiagram(int32_t key, const tStr& internalName, tLocation position, uint32_t displayFlags,
                         int32_t state)
    : tErdSizedBox(key, position, displayFlags, state, kDiagramBoxKind),
      internalName_(internalName.Str()),
      memberEntities_(new tNumList(false)) {
  outgoingLinesColor_ = true;
}

tErdDiagram::tErdDiagram() : tErdSizedBox(kDiagramBoxKind), memberEntities_(new tNumList(false)) {
  outgoingLinesColor_ = true;
}

tErdDiagram::~tErdDiagram() = default;

tErdAgent* tErdDiagram::GetAgent() const {
  tErd* diagram = Diagram();
  return diagram != nullptr ? diagram->GetAgent() : nullptr;
}

tTmpStr tErdDiagram::GetDiagramName() {
  tErdAgent* agent = GetAgent();
  tViewsDescr* list = agent != nullptr ? agent->GetViewsDescr() : nullptr;
  if (list == nullptr) return tTmpStr("");
  // The box stores only the internal name, so the visible name is looked up on each call.
  // Positions start at 1; an unknown name gives an empty string.
  const int32_t position = list->FindInternalName(internalName_);
  return position > 0 ? list->GetName(position) : tTmpStr("");
}

// ---- Display flags and contents ----

uint32_t tErdDiagram::FlagsForDisplayMode(uint32_t mode) {
  // Bit 0x4 counts only together with 0x2, and so do the three bits that lead to 8; 0x20 passes on
  // its own. Mode 0x86 gives 6 | 8 = 0xE, while mode 0x84 gives 0.
  uint32_t flags = 0;
  if ((mode & 0x2) != 0 && (mode & 0x4) != 0)
    flags = 6;
  else if ((mode & 0x2) != 0)
    flags = 2;
  if ((mode & 0x2) != 0 && (mode & (0x8 | 0x80 | 0x800)) != 0) flags |= 8;
  if ((mode & 0x20) != 0) flags |= 0x20;
  return flags;
}

void tErdDiagram::ApplyDisplayFlags(uint32_t mode) {
  const uint32_t computed = FlagsForDisplayMode(mode);
  // Bits in the kept mask survive a change of mode: computed 2 over current 0xE with a kept mask
  // of 8 gives 0xA.
  const uint32_t result = computed | (GetFlags() & GetKeptFlags());
  // The flags decide between physical and logical names, so the names have to be built again and
  // not just laid out again.
  if (computed != GetFlags()) contentsStale_ = true;
  if (result != GetFlags()) {
    displayFlags_ = result;
    Relayout();
  }
}

void tErdDiagram::InvalidateContents() {
  // The lists themselves stay as they are; the cleared flags make the next refresh or load read
  // again.
  contentsLoaded_ = false;
  membersLoaded_ = false;
}

void tErdDiagram::RefreshContents() {
  tErdAgent* agent = GetAgent();
  const tString name(GetDiagramName().Str());
  tRef<tNumList> entities(new tNumList(false)), diagrams(new tNumList(false)), views(new tNumList(false));
  tErd* open = agent != nullptr && !name.IsEmpty() ? agent->FindDiagram(name) : nullptr;
  if (open != nullptr) {
    collect_document_keys(*open, *entities, *diagrams, *views);
    // An open document can change at any time, so its contents never count as cached. Once it is
    // closed, the next refresh has to read through the agent.
    contentsLoaded_ = false;
    description_ = open->GetDescription();
  } else if (contentsLoaded_ && !contentsStale_) {
    return;
  } else {
    tString description;
    // Without an agent or a name nothing is read, and the empty lists still count as loaded.
    if (agent != nullptr && !name.IsEmpty())
      agent->ReadDiagramMembers(name, *entities, *diagrams, *views, description);
    description_ = description;
    contentsLoaded_ = true;
  }
  entityNames_.clear();
  diagramNames_.clear();
  viewNames_.clear();
  const bool physical = (GetFlags() & kPhysicalFlag) != 0;
  tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr;
  tViewsDescr* list = agent != nullptr ? agent->GetViewsDescr() : nullptr;
  for (int32_t index = 0; model != nullptr && index < entities->Count(); ++index) {
    // A key holds the kind in its high 16 bits and the number in its low 16: 0x00010007 is entity
    // 7. The model is asked by the number alone.
    const tObjKey key(static_cast<int32_t>(entities->Get(index)));
    tRef<tDescriptor> record(model->GetEntityById(key.GetNumber()));
    auto* entity = dynamic_cast<tEntityDescr*>(record.Get());
    // A key whose entity the model no longer has adds no name.
    if (entity != nullptr) entityNames_.push_back(trimmed(physical ? entity->GetName() : entity->GetTitle()));
  }
  for (int32_t index = 0; list != nullptr && index < diagrams->Count(); ++index) {
    const tObjKey key(static_cast<int32_t>(diagrams->Get(index)));
    diagramNames_.emplace_back(list->GetNameByNumber(key.GetNumber()).Str());
  }
  for (int32_t index = 0; model != nullptr && index < views->Count(); ++index) {
    const tObjKey key(static_cast<int32_t>(views->Get(index)));
    tRef<tDescriptor> record(model->GetLogViewById(key.GetNumber()));
    auto* view = dynamic_cast<tLogViewDescr*>(record.Get());
    if (view != nullptr) viewNames_.push_back(trimmed(physical ? view->GetViewName() : view->GetTitle()));
  }
  contentsStale_ = false;
  // Sorting makes the shown order independent of the order in which the keys were collected.
  sort_bytewise(entityNames_);
  sort_bytewise(diagramNames_);
  sort_bytewise(viewNames_);
}

// Answers the entity numbers and appends the diagram numbers to the caller's list. The answered
// list belongs to the box and is refilled in place by a later load, so a caller who needs it
// longer must copy it.
const tNumList* tErdDiagram::LoadMembers(tNumList& diagramNumbers) {
  tErdAgent* agent = GetAgent();
  const tString name(GetDiagramName().Str());
  tErd* open = agent != nullptr && !name.IsEmpty() ? agent->FindDiagram(name) : nullptr;
  tNumList entities(false), diagrams(false), views(false);
  if (open != nullptr) {
    collect_document_keys(*open, entities, diagrams, views);
    // As in RefreshContents, live members are not cached, so closing the document forces a new
    // read.
    membersLoaded_ = false;
  } else if (membersLoaded_) {
    diagramNumbers.Append(memberDiagrams_);
    return memberEntities_.Get();
  } else {
    tString description;
    if (agent != nullptr && !name.IsEmpty())
      agent->ReadDiagramMembers(name, entities, diagrams, views, description);
    membersLoaded_ = true;
  }
  memberEntities_->Clear();
  memberDiagrams_.Clear();
  // Keys are reduced to plain numbers here; the kind is already known from the list they came in.
  for (int32_t index = 0; index < entities.Count(); ++index)
    memberEntities_->Push(tObjKey(static_cast<int32_t>(entities.Get(index))).GetNumber());
  for (int32_t index = 0; index < diagrams.Count(); ++index)
    memberDiagrams_.Push(tObjKey(static_cast<int32_t>(diagrams.Get(index))).GetNumber());
  diagramNumbers.Append(memberDiagrams_);
  return memberEntities_.Get();
}

const tNumList* tErdDiagram::GetMemberEntities() {
  tNumList diagrams(false);
  return LoadMembers(diagrams);
}

void tErdDiagram::DropUnshownLines() {
  tErd* diagram = Diagram();
  if (diagram == nullptr || GetVertex() == nullptr) return;
  // Lines are gathered first and hidden afterwards, because hiding one may change the line lists
  // being walked. The references keep them alive in between.
  std::vector<tRef<tErdRelation>> unshown;
  const auto gather = [&](tErdRelation* line) {
    if (!line->ShouldShow()) unshown.emplace_back(line);
  };
  ForEachLine([&](tErdRelation* line) {
    if (line->GetKey().GetKind() != tObjKey::kSubCategoryLine) {
      gather(line);
      return;
    }
    // A sub-category line: the symbol's own lines decide.
    tErdVertex* symbol = line->GetParentEnd() == this ? line->GetChildEnd() : line->GetParentEnd();
    if (symbol != nullptr) symbol->ForEachLine(gather);
  });
  for (tRef<tErdRelation>& line : unshown) {
    // Hiding one line may already have taken out another, and a line can be gathered twice; only
    // those still owned by the diagram are hidden.
    if (line->GetOwner() == diagram) diagram->HideObject(line.Get(), false);
  }
}

// ---- Styles ----

bool tErdDiagram::OnResourceChanged(int32_t index) {
  // Only style 32 and styles 41 to 52 concern this box; 40 and 53 are ignored.
  if (index != 32 && (index < 41 || index > 52)) return false;
  // An own style hides the shared one, so a change to the shared one alters nothing here.
  if (GetOwnStyle(index) != nullptr) return false;
  // Invalidated before and after the layout, so that both the old and the new area of box and
  // lines are repainted.
  InvalidateWithLines();
  Relayout();
  RouteLines(true, false);
  InvalidateWithLines();
  return false;
}

// ---- The record ----

bool tErdDiagram::Write(tFile& file) {
  // The order of the fields is the record format; a change here needs the same change in Read.
  if (!tErdVertex::Write(file) || !file.WriteString(internalName_) || !WriteKeptPens(file)) return false;
  if (!write_optional_style(file, ownBrush_)) return false;
  if (!write_optional_style(file, nullptr)) return false;  // the second brush slot is always empty
  if (!WriteKeptFonts(file)) return false;
  if (!file.WriteLong(storedSize_.width) || !file.WriteLong(storedSize_.height)) return false;
  return file.WriteBool(outgoingLinesColor_);
}

bool tErdDiagram::Read(tFile& file) {
  if (!tErdVertex::Read(file)) return false;
  // Styles held from before are dropped first, since the record brings its own. A failure further
  // on returns false with the box only partly filled.
  ReleaseStyles();
  if (!file.ReadString(internalName_) || !ReadKeptPens(file)) return false;
  if (!read_style_into(file, StyleKind::kBrush, ownBrush_)) return false;
  // The slot must be read even though its brush is not kept, or the fonts after it would be read
  // from the wrong place.
  tClassX* secondBrush = nullptr;
  if (!read_style_into(file, StyleKind::kBrush, secondBrush)) return false;
  hold_style(secondBrush, nullptr);  // read and dropped
  if (!ReadKeptFonts(file)) return false;
  tArea stored;
  if (!file.ReadLong(stored.width) || !file.ReadLong(stored.height)) return false;
  // Extents from the file are bounded before the box takes them.
  SetStoredSize({bound_stored_extent(stored.width), bound_stored_extent(stored.height)});
  bool colourFlag = true;
  if (!file.ReadBool(colourFlag)) return false;
  outgoingLinesColor_ = colourFlag;
  return true;
}
