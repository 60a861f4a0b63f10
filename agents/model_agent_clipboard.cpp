// tModelAgent and the model clipboard: entity boxes copied with the relationships their entity is
// parent of (with the styles of the lines, symbols and super-type lines this diagram shows for
// them), entities chosen from the dictionary, and the paste of copied records from another open
// model handed to the model's paste.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "agents/model_agent.h"
#include "agents/model_paste.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_entity.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_sub_category.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/relation_support.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "gui/copy_clipboard.h"
#include "gui/select_dialog.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

// One relationship row as the copy needs it.
struct tRelationRow {
  int32_t id;
  int32_t subCategory;
};

// The relationships of which the entity is parent, in the order of the relationships table.
std::vector<tRelationRow> relations_of_parent(tDataModel* model, int32_t entityId) {
  std::vector<tRelationRow> rows;
  tDescriptor* relations = model->GetRelationsDescr();
  if (relations == nullptr) return rows;
  tNumList ids(false), parents(false), subCategories(false);
  collect_field_longs(relations, "IDENTIFIER", ids, 0);
  collect_field_longs(relations, "I_PARENT", parents, 0);
  collect_field_longs(relations, "I_SUBCAT", subCategories, 0);
  const int32_t count = std::min({ids.Count(), parents.Count(), subCategories.Count()});
  for (int32_t index = 0; index < count; ++index) {
    if (parents.Get(index) != entityId) continue;
    rows.push_back({static_cast<int32_t>(ids.Get(index)), static_cast<int32_t>(subCategories.Get(index))});
  }
  return rows;
}

bool holds_sub_category(tCopyClipboard* buffer, int32_t subCategory) {
  tCollIterOf<tSubCategoryCopyItem> items(buffer->GetSubCategories());
  while (tSubCategoryCopyItem* item = items.Next())
    if (item->subCategory == subCategory) return true;
  return false;
}

// The element of the key on the diagram, null when its number does not fit a key.
tErdObj* element_of(tErd* diagram, uint16_t kind, int32_t number) {
  tObjKey key;
  return tObjKey::Make(kind, number, key) ? diagram->FindObject(key.GetValue()) : nullptr;
}

}  // namespace

bool tModelAgent::CopyEntitiesFromDictionary(tCopyClipboard* buffer) {
  if (buffer == nullptr || model_ == nullptr) return false;
  tRef<tStringList> names(new tStringList);
  tNumList ids(false);
  if (tEntitiesDescr* entities = model_->GetEntitiesDescr()) {
    tRef<tDescriptor> hold(entities);
    for (int32_t item = entities->First(); item > 0; item = entities->Skip(item, 1)) {
      tRef<tDescriptor> record(entities->GetItem(item));
      names->Add(tString(field_text(record.Get(), "NAME")));
      ids.Push(field_long(record.Get(), "IDENTIFIER"));
    }
  }
  tNumList chosen(false);
  if (!select_several(nullptr, 6, 30, tResStr(tResID(IDS_SELECT_ENTITIES_TO_COPY)), names.Get(), chosen, 0))
    return false;
  for (int32_t index = 0; index < chosen.Count(); ++index) {
    const int64_t position = chosen.Get(index);
    if (position < 1 || position > ids.Count()) continue;
    const auto entityId = static_cast<int32_t>(ids.Get(static_cast<int32_t>(position - 1)));
    buffer->AddEntity(entityId, nullptr, 0, 0);
    for (const tRelationRow& relation : relations_of_parent(model_, entityId))
      buffer->AddRelation(relation.id, nullptr);
  }
  return true;
}

bool tModelAgent::CopyEntity(tCopyClipboard* buffer, tErd* diagram, tErdObj* entityBox) {
  auto* box = dynamic_cast<tErdEntity*>(entityBox);
  if (buffer == nullptr || diagram == nullptr || box == nullptr || model_ == nullptr) return true;
  const auto entityId = static_cast<int32_t>(box->GetKey().GetNumber());
  const tLocation at = box->GetPosition();
  tRef<tEntityResources> boxStyles(box->CopyResources());
  buffer->AddEntity(entityId, boxStyles.Get(), at.x, at.y);
  for (const tRelationRow& relation : relations_of_parent(model_, entityId)) {
    tRef<tRelationResources> lineStyles;
    if (auto* line = dynamic_cast<tErdRelation*>(element_of(diagram, tObjKey::kRelation, relation.id)))
      lineStyles.Reset(line->SaveResources());
    buffer->AddRelation(relation.id, lineStyles.Get());
    if (relation.subCategory == 0 || holds_sub_category(buffer, relation.subCategory)) continue;
    tObjKey symbolKey;
    if (!tObjKey::Make(tObjKey::kSubCategory, relation.subCategory, symbolKey)) continue;
    auto* symbol = dynamic_cast<tErdSubCategory*>(diagram->FindSubCategory(symbolKey.GetValue(), box));
    if (symbol == nullptr) continue;
    tRef<tSubCategoryResources> symbolStyles(symbol->SaveResources());
    tRef<tRelationResources> superStyles;
    if (auto* superLine =
            dynamic_cast<tErdRelation*>(element_of(diagram, tObjKey::kSubCategoryLine, relation.subCategory)))
      superStyles.Reset(superLine->SaveResources());
    const tLocation symbolAt = symbol->GetPosition();
    buffer->AddSubCategory(relation.subCategory, symbolStyles.Get(), superStyles.Get(), symbolAt.x,
                           symbolAt.y);
  }
  return true;
}

int32_t tModelAgent::PasteEntity(int32_t number, tDataModel* source) {
  tModelPaste* paste = model_paste();
  return paste != nullptr && model_ != nullptr && source != nullptr
             ? paste->PasteEntity(model_, number, source)
             : 0;
}

int32_t tModelAgent::PasteRelation(int32_t number, tDataModel* source, tPasteNumbers& numbers,
                                   tPastedRelation& made) {
  made = tPastedRelation();
  tModelPaste* paste = model_paste();
  if (paste == nullptr || model_ == nullptr || source == nullptr) return 0;
  made.relation = paste->PasteRelation(model_, number, source, numbers, made);
  return made.relation;
}
