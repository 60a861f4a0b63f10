// tModelAgent: model objects placed on a diagram and taken off it, and the relationship lines and
// sub-category symbols completed between the boxes a diagram shows.
//
// Layout of new entity boxes: sorted by ancestor depth, then the first parent on the longest
// chain, then the identifier. Every depth starts a new row; the row of depth 0 wraps when the
// widths placed (each plus the gap) reach the drawing area's width, deeper rows never wrap.

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "agents/model_agent.h"
#include "agents/pick_dialog_seam.h"
#include "diagram/document/element_keys.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_diagram.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_logical_view.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/num_list.h"
#include "graphics/cad_view.h"
#include "graphics/graph.h"
#include "gui/app_view.h"
#include "gui/main_view.h"
#include "gui/mdi.h"
#include "gui/text/message_box.h"
#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "platform/win32/window.h"

namespace {

// Stands in for the drawing area's width when drawing_width reports 0, so rows still wrap for a
// diagram that has no window.
constexpr int32_t kDefaultRowWidth = 400;
// Counts in the running sums that decide when a row wraps; the position of a box comes from
// PlaceNewBox, not from this value.
constexpr int32_t kGap = 40;
// Serves when there is no main view to read the setting from. PlaceObjects repeats the value as
// the text "70" for the setting's default, so the two change together.
constexpr int32_t kDefaultMaxEntities = 70;
constexpr int32_t kPickHelpTopic = 350;
constexpr uint32_t kElementsCaption = 30320;  // "Diagram Elements"
constexpr uint32_t kElementsWord = 30321;     // "Elements"
constexpr uint32_t kNewObjectsCaption = 30336;
constexpr uint32_t kObjectsWord = 31662;
constexpr uint32_t kTooManyElements = 30328;  // "The graphic performance of a diagram containing %d ..."
constexpr int32_t kPlacedDisplayLevel = 10;   // the display level a main diagram of every entity opens at
constexpr uint32_t kNewBoxFlags = 10;         // embedded-diagram and view boxes, before the diagram's flags

// What SetDiagramElements needs to know of an entity before it can place it. The members stand in
// the order in which they are compared.
struct tNewEntity {
  int32_t depth;
  int32_t firstParent;
  int32_t id;
};

// The width of the drawing area of the diagram's first window, 0 without one.
int32_t drawing_width(tErd* diagram) {
  // A missing window, canvas or window handle and a failed GetClientRect all end in 0, which the
  // caller must replace before using it as a row width.
  tErdView* window = diagram->GetView();
  tCadView* canvas = window != nullptr ? window->GetCanvas() : nullptr;
  if (canvas == nullptr || canvas->GetHandle() == nullptr) return 0;
  RECT client{};
  if (!GetClientRect(canvas->GetHandle(), &client)) return 0;
  return client.right - client.left;
}

// Measures the box as it stands now, so call it after the box is placed and its flags are applied
// if the width is to count towards a row.
int32_t box_width(tErdObj* box) {
  tRect bounds;
  box->GetBounds(bounds);
  return bounds.width;
}

struct tViewEntry {
  int32_t id;
  std::string name;
};

// The model's logical views in the order of the views table.
std::vector<tViewEntry> model_views(tDataModel* model) {
  // A model without a views table gives an empty list. The walk ends at the first item number that
  // is not positive.
  std::vector<tViewEntry> views;
  tDescriptor* table = model->GetLogViewsDescr();
  if (table == nullptr) return views;
  tRef<tDescriptor> hold(table);
  for (int32_t item = table->First(); item > 0; item = table->Skip(item, 1)) {
    tRef<tDescriptor> record(table->GetItem(item));
    views.push_back({field_long(record.Get(), "IDENTIFIER"), field_text(record.Get(), "V_NAME").Str()});
  }
  return views;
}

// The diagram's embedded-diagram box of the sub-model: the one keyed by its number, else one
// that names it.
tErdObj* diagram_box_of(tErd* diagram, int32_t number, const tStr& name) {
  // The key is tried first because it does not depend on the name. The kind is checked too, since
  // a hit of another kind must not pass for a diagram box. With no such hit, or when no key can be
  // made from the number, the name decides; an empty name then gives null.
  tObjKey key;
  if (tObjKey::Make(tObjKey::kDiagram, number, key)) {
    tErdObj* box = diagram->FindObject(key.GetValue());
    if (box != nullptr && box->GetKind() == kErdDiagram) return box;
  }
  return name.Length() > 0 ? diagram->FindDiagramBox(name) : nullptr;
}

// One entry of the picker: its label, number and kind, and whether its box is on the diagram.
struct tElementEntry {
  // sortKey starts with a group letter, A for entities, B for views and C for diagrams, followed
  // by the label in capitals; label keeps its own case for display.
  std::string sortKey, label;
  int32_t number;
  bool onDiagram;
  // One of the kErd kinds. It has to travel with the number, because entities, views and diagrams
  // are numbered separately and the same number can occur in more than one group.
  int32_t kind;
};

// Goes through unsigned char because std::toupper is undefined for negative values, which a plain
// char can hold for letters outside ASCII.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Entities, then views, then diagrams, each group alphabetical; an entity marked "+" (newer than
// the diagram's file) ahead of the other entities.
void sort_entries(std::vector<tElementEntry>& entries) {
  // One string comparison does all the grouping. The keys "A+ORDER", "ACUSTOMER" and "BSALES (V)"
  // come out in that order: '+' sorts before digits and letters, and the group letter outweighs
  // the rest. Entries with equal keys keep the order in which they were gathered.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const tElementEntry& a, const tElementEntry& b) { return a.sortKey < b.sortKey; });
}

// Every entity, view and other diagram of the model as "Diagram Elements" offers them.
std::vector<tElementEntry> diagram_element_entries(tDataModel* model, tViewsDescr* subModels, tErd* diagram) {
  std::vector<tElementEntry> entries;
  tNumList ids(false);
  collect_field_longs(model->GetEntitiesDescr(), "IDENTIFIER", ids, 0);
  for (int32_t index = 0; index < ids.Count(); ++index) {
    const auto id = static_cast<int32_t>(ids.Get(index));
    tRef<tEntityDescr> entity(new_entity_by_id(model, id));
    tObjKey key;
    // An entity that cannot be read, or whose identifier gives no key, is not offered at all, as
    // no box could be found or made for it.
    if (!entity || !tObjKey::Make(tObjKey::kEntity, id, key)) continue;
    const bool onDiagram = diagram->FindObject(key.GetValue()) != nullptr;
    std::string label = entity->GetDbmsTitle().Str();
    // An entity already on the diagram is never marked, however late it was created. The "+" goes
    // into both the sort key and the label shown.
    const bool newer = !onDiagram && field_long(entity.Get(), "CREATE_D") > diagram->GetFileTime();
    entries.push_back(
        {(newer ? "A+" : "A") + upper(label), newer ? "+" + label : label, id, onDiagram, kErdEntity});
  }
  for (const tViewEntry& view : model_views(model)) {
    tObjKey key;
    if (!tObjKey::Make(tObjKey::kView, view.id, key)) continue;
    const std::string label = view.name + " (V)";
    entries.push_back({"B" + upper(label), label, view.id, diagram->FindObject(key.GetValue()) != nullptr,
                       kErdLogicalView});
  }
  // Positions in the sub-model list count from 1, unlike the number lists, which count from 0.
  for (int32_t position = 1; subModels != nullptr && position <= subModels->Count(); ++position) {
    const tString name(subModels->GetName(position));
    if (name == diagram->GetName()) continue;  // a diagram never holds itself
    const int32_t number = subModels->GetNumberAt(position);
    const std::string label = std::string(name.Str()) + " (D)";
    entries.push_back(
        {"C" + upper(label), label, number, diagram_box_of(diagram, number, name) != nullptr, kErdDiagram});
  }
  return entries;
}

// The objects a run made, as "New Objects" offers them: entities by their titles and views, all
// on the Available side; identifiers the model does not hold and other kinds are left out.
std::vector<tElementEntry> new_object_entries(tDataModel* model, const tNumList& numbers,
                                              const tNumList* kinds) {
  // A kind list that is absent or shorter than numbers makes the remaining objects entities: with
  // numbers 5 and 9 and a single kind, 9 is looked up as an entity.
  std::vector<tElementEntry> entries;
  for (int32_t index = 0; index < numbers.Count(); ++index) {
    const auto id = static_cast<int32_t>(numbers.Get(index));
    const int32_t kind =
        kinds != nullptr && index < kinds->Count() ? static_cast<int32_t>(kinds->Get(index)) : kErdEntity;
    if (kind == kErdEntity) {
      tRef<tEntityDescr> entity(new_entity_by_id(model, id));
      if (!entity) continue;
      const std::string label = entity->GetTitle().Str();
      entries.push_back({"A" + upper(label), label, id, false, kErdEntity});
    } else if (kind == kErdLogicalView) {
      tRef<tDescriptor> view(model->GetLogViewById(id));
      if (!view) continue;
      const std::string label = std::string(field_text(view.Get(), "V_NAME").Str()) + " (V)";
      entries.push_back({"B" + upper(label), label, id, false, kErdLogicalView});
    }
  }
  return entries;
}

// The window of the diagram shows the box of the object placed first, centred when it fits.
void scroll_to_placed(tErd* diagram, tViewsDescr* subModels, int32_t number, int32_t kind) {
  // An embedded diagram is looked up through diagram_box_of so that a box known by name alone is
  // found as well; the other kinds have just their key. Without a box neither the window nor the
  // diagram is touched.
  tErdObj* box = nullptr;
  if (kind == kErdDiagram) {
    box = diagram_box_of(diagram, number,
                         subModels != nullptr ? tString(subModels->GetNameByNumber(number)) : tString());
  } else {
    tObjKey key;
    if (tObjKey::Make(kind == kErdLogicalView ? tObjKey::kView : tObjKey::kEntity, number, key))
      box = diagram->FindObject(key.GetValue());
  }
  if (box == nullptr) return;
  if (tErdView* window = diagram->GetView()) window->ScrollToObject(box, false, -1, -1);
  diagram->Update(true, false);
}

}  // namespace

// Tells whether the model still holds what a diagram element stands for, by looking up the key's
// number in the table that belongs to the key's kind. Without an element or a model the answer is
// false.
bool tModelAgent::ObjectExists(tErdObj* element) {
  if (element == nullptr || model_ == nullptr) return false;
  const tObjKey key = element->GetKey();
  tRef<tDescriptor> record;
  switch (key.GetKind()) {
    case tObjKey::kEntity:
      record.Reset(model_->GetEntityById(key.GetNumber()));
      break;
    case tObjKey::kRelation:
      record.Reset(model_->GetRelationById(key.GetNumber()));
      break;
    case tObjKey::kSubCategory:
    // A line between a super-type and its symbol carries the sub-category's number in its key, as
    // CompleteRelations builds it, so both kinds are checked against the same record.
    case tObjKey::kSubCategoryLine:
      record.Reset(model_->GetSubCatById(key.GetNumber()));
      break;
    case tObjKey::kView:
      record.Reset(model_->GetLogViewById(key.GetNumber()));
      break;
    // Sub-models have no record to fetch here. A number counts as existing when the list has a
    // name for it, so this case answers directly instead of falling through to the record test.
    case tObjKey::kDiagram: {
      tViewsDescr* list = GetViewsDescr();
      return list != nullptr && !list->GetNameByNumber(key.GetNumber()).IsEmpty();
    }
    default:
      return true;  // texts, shapes and the title box stand for nothing in the model
  }
  return static_cast<bool>(record);
}

// Uses just the number of the key and not its kind, so the caller must know that it is an entity
// key. Null without a model.
tDescriptor* tModelAgent::GetEntityDescr(tObjKey key) {
  return model_ != nullptr ? model_->GetEntityById(key.GetNumber()) : nullptr;
}

// As with GetEntityDescr, the kind of the key is not checked: the number is taken for a
// relationship identifier whatever the key stands for.
tDescriptor* tModelAgent::GetRelationDescr(tObjKey key) {
  return model_ != nullptr ? model_->GetRelationById(key.GetNumber()) : nullptr;
}

// Reads the kind back from the marks that the entry builders put at the end of a label. One kind
// is appended for each label, in label order, and kinds is not emptied first. "(V)" is tested
// before "(D)", so a label with both counts as a view, and one with neither as an entity.
void tModelAgent::KindsFromLabels(const tStringList& labels, tNumList& kinds) {
  for (int32_t index = 1; index <= labels.Count(); ++index) {
    const std::string label = const_cast<tStringList&>(labels).At(index)->Str();
    kinds.Push(label.find("(V)") != std::string::npos   ? kErdLogicalView
               : label.find("(D)") != std::string::npos ? kErdDiagram
                                                        : kErdEntity);
  }
}

namespace {

// The boxes and lines of a diagram by key, made once for a pass over the whole model so that
// each relationship costs a lookup, not a walk over the diagram.
struct tDiagramIndex {
  // Takes a snapshot of the graph. Boxes and lines added to the diagram later are unknown to it
  // until the caller enters them in boxes and lines, as both passes below do. The pointers are
  // bare, so the diagram must keep its elements for as long as the index is used.
  explicit tDiagramIndex(tErd* diagram) {
    pVertex_tCollect* vertices = diagram->GetGraph().GetVertices();
    for (int32_t index = 1; index <= vertices->Count(); ++index) {
      auto* box = dynamic_cast<tErdVertex*>(vertices->At(index)->GetObject());
      if (box == nullptr) continue;
      if (box->GetKind() == kErdDiagram) embedded->Add(box);
      boxes.emplace(box->GetKeyValue(), box);
    }
    pEdge_tCollect* edges = diagram->GetGraph().GetEdges();
    for (int32_t index = 1; index <= edges->Count(); ++index) {
      auto* line = dynamic_cast<tErdRelation*>(edges->At(index)->GetObject());
      // The key alone would not do: the same relationship may run from the parent's box or from a
      // sub-category symbol, and these count as different lines.
      if (line != nullptr) lines.insert({line->GetKeyValue(), line->GetParentEnd(), line->GetChildEnd()});
    }
  }
  // Several elements may share a key value, so the kind picks among them; the first match wins,
  // and null means that there is none.
  tErdVertex* Box(int32_t key, int32_t kind) const {
    auto [first, last] = boxes.equal_range(key);
    for (auto at = first; at != last; ++at) {
      if (at->second->GetKind() == kind) return at->second;
    }
    return nullptr;
  }
  // The symbol of the key that hangs under the super-type box.
  tErdVertex* Symbol(int32_t key, tErdVertex* superType) const {
    auto [first, last] = boxes.equal_range(key);
    for (auto at = first; at != last; ++at) {
      if (at->second->GetKind() == kErdSubCategory && at->second->GetFirstEnd() == superType)
        return at->second;
    }
    return nullptr;
  }
  // Direction matters: from is the parent's end and to the child's, in the order in which the
  // constructor stores them.
  bool HasLine(int32_t key, tErdVertex* from, tErdVertex* to) const {
    return lines.count({key, from, to}) > 0;
  }

  // A multimap, because a sub-category key can occur once under each of several super-type boxes;
  // Symbol tells these apart by the box they hang under.
  std::multimap<int32_t, tErdVertex*> boxes;
  std::set<std::tuple<int32_t, tErdVertex*, tErdVertex*>> lines;
  // The boxes of embedded diagrams, kept apart so that CompleteRelations can see at once whether
  // there are any and hand them over as a group.
  tRef<tCollect> embedded{new tCollect};
};

}  // namespace

// Sorts the additions by kind, places entities, then embedded diagrams, then views, and last hides
// what is to come off; an object in both lists therefore ends up hidden. Lines are not drawn here,
// so CompleteRelations has to follow. A null kind list makes all its numbers entities; a given one
// is read at the same index as its numbers. Null number lists are simply skipped.
void tModelAgent::SetDiagramElements(tErd* diagram, tNumList* addNumbers, tNumList* addKinds,
                                     tNumList* takeOffNumbers, tNumList* takeOffKinds) {
  if (diagram == nullptr || model_ == nullptr) return;
  diagram->ResetPlacement();
  std::vector<tNewEntity> entities;
  std::vector<int32_t> diagrams;  // sub-model numbers, in the given order
  std::vector<int32_t> views;     // view identifiers, in the given order
  tAncestorWalk walk;             // the entities' parents, each read once for the batch
  for (int32_t index = 0; addNumbers != nullptr && index < addNumbers->Count(); ++index) {
    const auto number = static_cast<int32_t>(addNumbers->Get(index));
    const int32_t kind = addKinds != nullptr ? static_cast<int32_t>(addKinds->Get(index)) : kErdEntity;
    if (number == 0) continue;
    if (kind == kErdDiagram) {
      diagrams.push_back(number);
      continue;
    }
    if (kind == kErdLogicalView) {
      // Views the model does not hold are dropped here, before they can take room in a row.
      // Entities get the same test below, and diagrams get theirs in the placing loop.
      if (tRef<tDescriptor>(model_->GetLogViewById(number))) views.push_back(number);
      continue;
    }
    if (kind != kErdEntity) continue;
    tRef<tEntityDescr> entity(new_entity_by_id(model_, number));
    if (!entity) continue;
    int32_t firstParent = 0;
    // Returns the depth and fills firstParent. Passing the same walk each time lets entities with
    // common ancestors share what has been read.
    const int32_t depth = entity->GetAncestorDepth(firstParent, nullptr, &walk);
    entities.push_back({depth, firstParent, number});
  }
  // Given as depth, first parent and identifier, the entries (1, 7, 3), (0, 0, 7) and (0, 0, 2)
  // come out as 2, 7, 3. Parents land in earlier rows than their children, and children of the
  // same first parent stand side by side.
  std::stable_sort(entities.begin(), entities.end(), [](const tNewEntity& a, const tNewEntity& b) {
    return std::tie(a.depth, a.firstParent, a.id) < std::tie(b.depth, b.firstParent, b.id);
  });
  int32_t rowWidth = drawing_width(diagram);
  if (rowWidth <= 0) rowWidth = kDefaultRowWidth;
  // Starting at 0 means that a batch whose first entity has depth 0 asks for no new row, while one
  // that begins deeper does so at once.
  int32_t previousDepth = 0;
  int32_t rowSum = 0;
  tDiagramIndex placed(diagram);
  for (const tNewEntity& entry : entities) {
    int32_t key = 0;
    // Mended: an identifier past the key's 16 bits used to wrap onto another entity's box.
    if (!element_key(tObjKey::kEntity, entry.id, key)) continue;
    // The existing box stays where it is and adds nothing to the row sum, but its depth still
    // counts as the previous one. The next new box of that depth therefore does not ask for a row
    // because of its depth.
    if (placed.Box(key, kErdEntity) != nullptr) {
      previousDepth = entry.depth;
      continue;
    }
    // Tested before the new box is added, so the last box of a row may reach past the width. With
    // a row width of 400 and boxes 100 wide, the sum grows to 140, 280 and 420; the fourth box
    // sees 420, starts a row and leaves the sum at 140.
    const bool wrap = rowSum >= rowWidth;
    tRef<tErdObj> box(new tErdEntity(key, {0, 0}, static_cast<uint32_t>(diagram->GetBoxFlags()), kNormal));
    diagram->PlaceNewBox(box.Get(), entry.depth != previousDepth || (entry.depth == 0 && wrap));
    // Entering the new box makes a repeated identifier in the same batch find it above, so the
    // entity does not get a second box.
    if (auto* vertex = dynamic_cast<tErdVertex*>(box.Get())) placed.boxes.emplace(key, vertex);
    if (entry.depth == 0) {
      if (wrap) rowSum = 0;
      rowSum += box_width(box.Get()) + kGap;
    }
    previousDepth = entry.depth;
  }
  // Embedded diagrams, then views, share one running row that wraps at the row width.
  int32_t runSum = 0;
  // A sum of 0 occurs just before the first box, which makes embedded diagrams and views start
  // below the entities on a row of their own. The flags are applied before the width is read, so
  // the sum counts the box as it will be shown.
  const auto place_in_row = [&](tErdObj* box, const auto& applyFlags) {
    diagram->PlaceNewBox(box, runSum == 0 || runSum >= rowWidth);
    applyFlags();
    if (runSum >= rowWidth) runSum = 0;
    runSum += box_width(box) + kGap;
  };
  const auto boxFlags = static_cast<uint32_t>(diagram->GetBoxFlags());
  tViewsDescr* subModels = GetViewsDescr();
  for (int32_t number : diagrams) {
    const tString name = subModels != nullptr ? tString(subModels->GetNameByNumber(number)) : tString();
    int32_t key = 0;
    // An empty name means that the list is missing or does not know the number. Past this test
    // subModels cannot be null, which the use of it below relies on.
    if (name.IsEmpty() || diagram_box_of(diagram, number, name) != nullptr ||
        !element_key(tObjKey::kDiagram, number, key))
      continue;
    tRef<tErdDiagram> box(
        new tErdDiagram(key, tString(subModels->GetInternalName(name)), {0, 0}, kNewBoxFlags, kNormal));
    place_in_row(box.Get(), [&] { box->ApplyDisplayFlags(boxFlags); });
  }
  for (int32_t viewId : views) {
    int32_t key = 0;
    if (!element_key(tObjKey::kView, viewId, key) || diagram->FindObject(key) != nullptr) continue;
    tRef<tErdLogicalView> box(new tErdLogicalView(key, {0, 0}, kNewBoxFlags, kNormal));
    place_in_row(box.Get(), [&] { box->ApplyDisplayFlags(boxFlags); });
  }
  // The picker hands over all that was left on its Available side, whether or not it has a box, so
  // finding no box is the normal case here and not an error.
  for (int32_t index = 0; takeOffNumbers != nullptr && index < takeOffNumbers->Count(); ++index) {
    const auto number = static_cast<int32_t>(takeOffNumbers->Get(index));
    const int32_t kind =
        takeOffKinds != nullptr ? static_cast<int32_t>(takeOffKinds->Get(index)) : kErdEntity;
    tErdObj* box = nullptr;
    if (kind == kErdDiagram) {
      box = diagram_box_of(diagram, number,
                           subModels != nullptr ? tString(subModels->GetNameByNumber(number)) : tString());
    } else if (kind == kErdEntity || kind == kErdLogicalView) {
      tObjKey key;
      if (tObjKey::Make(kind == kErdEntity ? tObjKey::kEntity : tObjKey::kView, number, key))
        box = diagram->FindObject(key.GetValue());
    }
    if (box != nullptr) diagram->HideObject(box, true);
  }
}

// Draws the lines that the model calls for and the diagram lacks; nothing is removed, and
// relationships already drawn are left alone. Run it after the entity boxes are placed, since the
// index is built from the graph at the start and a line needs both its ends there.
void tModelAgent::CompleteRelations(tErd* diagram) {
  if (diagram == nullptr || model_ == nullptr) return;
  tDescriptor* relations = model_->GetRelationsDescr();
  if (relations == nullptr) return;
  // Four columns of one table, read side by side: the same position in each list belongs to the
  // same relationship. The smallest count bounds the loop, so no list is read past its end.
  tNumList ids(false), parents(false), children(false), subCategories(false);
  collect_field_longs(relations, "IDENTIFIER", ids, 0);
  collect_field_longs(relations, "I_PARENT", parents, 0);
  collect_field_longs(relations, "I_CHILD", children, 0);
  collect_field_longs(relations, "I_SUBCAT", subCategories, 0);
  const int32_t count = std::min({ids.Count(), parents.Count(), children.Count(), subCategories.Count()});
  tDiagramIndex index(diagram);
  for (int32_t position = 0; position < count; ++position) {
    const auto relationId = static_cast<int32_t>(ids.Get(position));
    const auto subCategoryId = static_cast<int32_t>(subCategories.Get(position));
    tObjKey parentKey, childKey, relationKey;
    if (!tObjKey::Make(tObjKey::kEntity, static_cast<int32_t>(parents.Get(position)), parentKey) ||
        !tObjKey::Make(tObjKey::kEntity, static_cast<int32_t>(children.Get(position)), childKey) ||
        !tObjKey::Make(tObjKey::kRelation, relationId, relationKey))
      continue;
    tErdVertex* parent = index.Box(parentKey.GetValue(), kErdEntity);
    tErdVertex* child = index.Box(childKey.GetValue(), kErdEntity);
    tObjKey symbolKey;
    // 0 means that the relationship belongs to no sub-category. A number that gives no key is
    // treated alike, and the line then runs straight from the parent.
    const bool hasSubCategory =
        subCategoryId != 0 && tObjKey::Make(tObjKey::kSubCategory, subCategoryId, symbolKey);
    tErdVertex* symbol =
        hasSubCategory && parent != nullptr ? index.Symbol(symbolKey.GetValue(), parent) : nullptr;
    // A missing box skips just the direct line and does not end the round, because the step for
    // embedded diagrams below must still see the relationship.
    if (parent != nullptr && child != nullptr) {
      tErdVertex* start = symbol != nullptr ? symbol : parent;
      // When the symbol is missing, the search starts at the parent. A relationship already drawn
      // straight from parent to child thus stays as it is, and no symbol is made for it.
      if (!index.HasLine(relationKey.GetValue(), start, child)) {
        // The first child of a sub-category brings in the symbol and its line to the super-type;
        // later ones share it. For entity 1 with children 2 and 3 in sub-category 5, the
        // relationship to 2 adds the symbol, the line from 1 to the symbol and the line from the
        // symbol to 2. The relationship to 3 then adds one line.
        if (hasSubCategory && symbol == nullptr) {
          tRef<tErdVertex> made(diagram->NewSubCategorySymbol(
              symbolKey.GetValue(), parent, child, static_cast<uint32_t>(diagram->GetSubCategoryFlags())));
          // The diagram has to take the symbol in before this block ends: the local reference goes
          // away there, while start and the index go on using the bare pointer.
          diagram->AddObject(made.Get(), true);
          index.boxes.emplace(symbolKey.GetValue(), made.Get());
          tRef<tErdRelation> superLine(diagram->NewRelationLine(
              tObjKey(tObjKey::kSubCategoryLine, subCategoryId).GetValue(), parent, made.Get(), 2));
          diagram->AddObject(superLine.Get(), true);
          start = made.Get();
        }
        tRef<tErdRelation> line(diagram->NewRelationLine(relationKey.GetValue(), start, child,
                                                         static_cast<uint32_t>(diagram->GetRelationFlags())));
        diagram->PlaceNewBox(line.Get(), false);
        index.lines.insert({relationKey.GetValue(), start, child});
      }
    }
    // Only embedded-diagram boxes take such lines: a diagram without them has none to add.
    if (index.embedded->Count() > 0) diagram->AddEmbeddedDiagramLines(relationId, true, index.embedded.Get());
  }
}

// Three uses in one. Not interactive: the given objects are added and nothing is taken off.
// Interactive without numbers: the picker offers the whole model, with what the diagram shows on
// the Selected side. Interactive with numbers: it offers just those objects, all on the Available
// side. False means no diagram or an empty list to offer; a cancelled dialog returns true like a
// completed run.
bool tModelAgent::PlaceObjects(tErd* diagram, tNumList* numbers, tNumList* kinds, bool updateEmbedded,
                               bool interactive) {
  if (diagram == nullptr || (interactive && numbers != nullptr && numbers->Count() == 0)) return false;
  tRef<tNumList> selectedNumbers(!interactive && numbers != nullptr ? numbers : new tNumList(false));
  tRef<tNumList> selectedKinds(!interactive && kinds != nullptr ? kinds : new tNumList(false));
  tRef<tNumList> takeOffNumbers(new tNumList(false));
  tRef<tNumList> takeOffKinds(new tNumList(false));
  int32_t firstSelected = 0;
  int32_t firstKind = kErdEntity;
  if (interactive) {
    tPickChoice choice;
    choice.helpTopic = kPickHelpTopic;
    std::vector<tElementEntry> entries;
    if (numbers == nullptr) {
      choice.caption = tResStr(tResID(kElementsCaption)).Str();
      choice.itemWord = tResStr(tResID(kElementsWord)).Str();
      entries = diagram_element_entries(model_, GetViewsDescr(), diagram);
    } else {
      choice.caption = tResStr(tResID(kNewObjectsCaption)).Str();
      choice.itemWord = tResStr(tResID(kObjectsWord)).Str();
      entries = new_object_entries(model_, *numbers, kinds);
    }
    sort_entries(entries);
    for (size_t place = 0; place < entries.size(); ++place) {
      tPickSide& side = entries[place].onDiagram ? choice.selected : choice.available;
      side.labels.push_back(entries[place].label);
      side.numbers.push_back(entries[place].number);
      side.kinds.push_back(entries[place].kind);
      // The rank in the whole sorted list, not within the side. If the first and third of three
      // entries are on the diagram, Selected gets 0 and 2 and Available gets 1, so an entry moved
      // across can be put back in its sorted place.
      side.order.push_back(static_cast<int32_t>(place));
    }
    // A setting that is not a number reads as 0 through strtol, and then any selection that is not
    // empty raises the question.
    const int32_t limit =
        main_view() != nullptr
            ? static_cast<int32_t>(std::strtol(
                  main_view()->ReadIniString(tString("max_entities_per_diagram"), tString("70")).Str(),
                  nullptr, 10))
            : kDefaultMaxEntities;
    // Nothing has been changed yet, so cancelling needs no undoing. With a limit of 70, a
    // selection of 70 passes and 71 asks; any answer but Yes opens the dialog again on the same
    // choice, so the user can cut the selection down.
    for (;;) {
      if (!run_pick_dialog(choice)) return true;
      const auto selected = static_cast<int32_t>(choice.selected.numbers.size());
      if (selected <= limit) break;
      tString question;
      format_res_string(question, kTooManyElements, selected, limit);
      if (show_message_box(nullptr, MB_YESNO, 2, MB_ICONQUESTION, tString("Dalvo"), "%s", question.Str()) ==
          IDYES)
        break;
    }
    // Mended: the kinds travel with the entries; guessing them from "(V)" and "(D)" in a label
    // made an entity named so a view.
    for (size_t index = 0; index < choice.selected.numbers.size(); ++index) {
      selectedNumbers->Push(choice.selected.numbers[index]);
      selectedKinds->Push(index < choice.selected.kinds.size() ? choice.selected.kinds[index] : kErdEntity);
    }
    for (size_t index = 0; index < choice.available.numbers.size(); ++index) {
      takeOffNumbers->Push(choice.available.numbers[index]);
      takeOffKinds->Push(index < choice.available.kinds.size() ? choice.available.kinds[index] : kErdEntity);
    }
    // The first object on the Selected side is the one scrolled to at the end. Without the dialog
    // firstSelected stays 0 and the window does not scroll.
    if (!choice.selected.numbers.empty()) {
      firstSelected = choice.selected.numbers.front();
      firstKind = choice.selected.kinds.empty() ? kErdEntity : choice.selected.kinds.front();
    }
  }
  tAppView* frame = app_view();
  // There must be no return between this call and EndWaitCursor below, or the wait cursor would
  // not be ended.
  if (frame != nullptr) frame->BeginWaitCursor(-1);
  // The order counts: the boxes come first, then the lines that join them, then the scroll to a
  // box that now exists, and last the refresh of embedded diagrams.
  SetDiagramElements(diagram, selectedNumbers.Get(), selectedKinds.Get(), takeOffNumbers.Get(),
                     takeOffKinds.Get());
  CompleteRelations(diagram);
  if (firstSelected != 0) scroll_to_placed(diagram, GetViewsDescr(), firstSelected, firstKind);
  if (updateEmbedded) {
    diagram->Update(true, false);
    UpdateEmbeddedDiagrams(tString(), true, true);
  }
  if (frame != nullptr) frame->EndWaitCursor(false);
  return true;
}

// Does nothing for a diagram without a window. Tiling and centring come first, and the navigator
// pane is fitted after them and after any change of display level.
void tModelAgent::ArrangeMainDiagramWindow(tErd* diagram, bool tile, bool entitiesPlaced) {
  tErdView* window = diagram != nullptr ? diagram->GetView() : nullptr;
  if (window == nullptr) return;
  if (tile) tMDIAppView::Tile(dynamic_cast<tMDIAppView*>(app_view()), nullptr, 0);
  if (main_view() != nullptr) {
    main_view()->CenterActiveChild();
    if (entitiesPlaced) main_view()->SetDisplayLevel(kPlacedDisplayLevel);
  }
  window->FitNavigatorPane();
}

// Gives the contents of the "Diagram Elements" picker as plain lists instead of running it. Label,
// number and order at one position of a side belong together. The lists are appended to, so pass
// them empty. The kind is not returned; it shows only in the "(V)" or "(D)" at the end of a label,
// which KindsFromLabels reads.
void tModelAgent::FillDiagramElementLists(tErd* diagram, tStringList& selectedLabels,
                                          tStringList& availableLabels, tNumList& selectedNumbers,
                                          tNumList& availableNumbers, tNumList& selectedOrder,
                                          tNumList& availableOrder) {
  if (diagram == nullptr || model_ == nullptr) return;
  std::vector<tElementEntry> entries = diagram_element_entries(model_, GetViewsDescr(), diagram);
  sort_entries(entries);
  for (size_t place = 0; place < entries.size(); ++place) {
    const tElementEntry& entry = entries[place];
    (entry.onDiagram ? selectedLabels : availableLabels).Add(tString(entry.label.c_str()));
    (entry.onDiagram ? selectedNumbers : availableNumbers).Push(entry.number);
    (entry.onDiagram ? selectedOrder : availableOrder).Push(static_cast<int32_t>(place));
  }
}

// The counterpart for "New Objects": there is no Selected side, because new_object_entries reports
// everything as not on the diagram. Objects the model no longer holds are dropped, so the results
// can be shorter than numbers and must not be matched with it by position.
void tModelAgent::FillNewObjectLists(tNumList& numbers, tNumList& kinds, tStringList& availableLabels,
                                     tNumList& availableNumbers, tNumList& availableOrder) {
  if (model_ == nullptr) return;
  std::vector<tElementEntry> entries = new_object_entries(model_, numbers, &kinds);
  sort_entries(entries);
  for (size_t place = 0; place < entries.size(); ++place) {
    availableLabels.Add(tString(entries[place].label.c_str()));
    availableNumbers.Push(entries[place].number);
    // With one side alone the order is simply 0, 1, 2 and so on; it is filled in so that the
    // caller gets the same three lists as for the other picker.
    availableOrder.Push(static_cast<int32_t>(place));
  }
}

// The answer belongs to the entity's DBMS, not to the entity itself, so entities of the same
// system get the same one. A missing model, entity or DBMS list gives false.
bool tModelAgent::IsEntityGenerated(tObjKey entityKey) {
  if (model_ == nullptr) return false;
  tRef<tEntityDescr> entity(new_entity_by_id(model_, entityKey.GetNumber()));
  tDbmsesDescr* systems = model_->GetDbmsesDescr();
  return entity && systems != nullptr && systems->IsGenerate(entity->GetDbms());
}
