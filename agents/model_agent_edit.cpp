// The model agent's edit operations: entities, relationships and sub-categories made from the
// diagrams (the descriptors' insert reports the creation, on which the waiting diagram places
// its pending element), new logical views, deletes with everything that depends on the object,
// the lookups the diagrams ask, the diagram, view and display name prompts, the new diagram
// made from a selection or by the command, and the copy of fields into an entity.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "agents/edit_dialogs.h"
#include "agents/model_agent.h"
#include "diagram/document/diagram_settings.h"
#include "diagram/document/erd.h"
#include "diagram/elements/erd_obj.h"
#include "diagram/elements/erd_relation.h"
#include "diagram/elements/erd_vertex.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/obj_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/core/sub_model.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "gui/app_view.h"
#include "gui/edit_dialog.h"
#include "gui/main_view.h"
#include "gui/select_dialog.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

namespace {

// Limits two things: the length of a default name built below, and how much of an already used
// name CreateEntity quotes in its message.
constexpr int32_t kDefaultNameLength = 8;

// "Entity" and the counter, "Entity" cut from the right so that the name keeps 8 characters.
tString default_entity_name(int32_t counter) {
  const std::string digits = std::to_string(counter);
  const std::string word = "Entity";
  // The digits win over the word. Counter 7 leaves room for 7 characters and gives "Entity7";
  // counter 123 leaves room for 5 and gives "Entit123". With eight digits or more the room is 0,
  // which also keeps the unsigned subtraction from wrapping, and the name is the bare number.
  const size_t room = digits.size() >= kDefaultNameLength ? 0 : kDefaultNameLength - digits.size();
  return tString((word.substr(0, std::min(room, word.size())) + digits).c_str());
}

// The first characters of a name, whole: a character of several bytes is never split.
std::string first_characters(const std::string& text, size_t count) {
  // A byte offset that moves by whole characters, so the cut falls on a character boundary. Text
  // shorter than the count comes back unchanged.
  size_t end = 0;
  for (size_t taken = 0; taken < count && end < text.size(); ++taken) {
    char32_t codePoint = 0;
    const size_t length = utf8_decode(text, end, codePoint);
    end += length > 0 ? length : 1;  // a stray byte counts as one character
  }
  return text.substr(0, end);
}

void warn(uint32_t textId) {
  show_warning_box(tResStr(tResID(textId)));
}

template <class... Args>
void warn_with(uint32_t textId, const Args&... args) {
  tString text;
  show_warning_box(format_res_string(text, textId, args...));
}

bool is_entity_box(tErdObj* end) {
  return end != nullptr && end->GetKind() == kErdEntity;
}

bool is_diagram_box(tErdObj* end) {
  return end != nullptr && end->GetKind() == kErdDiagram;
}

// The entities an end of a new relationship may stand for: an embedded-diagram box's members,
// an entity box itself.
void candidates_of(tErdObj* end, tNumList& entities) {
  if (is_diagram_box(end)) {
    // A box without a member list adds nothing, and neither does an end of another kind.
    // CreateRelation takes an empty list as a reason to give up.
    if (const tNumList* members = end->GetMemberEntities())
      for (int32_t index = 1; index <= members->Count(); ++index) entities.Push(members->Get(index - 1));
  } else if (is_entity_box(end)) {
    entities.Push(end->GetKey().GetNumber());
  }
}

// The box that carries the entity on the diagram: its entity box, else an embedded-diagram box
// whose diagram holds it.
tErdVertex* box_of_entity(tErd* diagram, int32_t entityId) {
  // The entity's own box is looked up first, so an entity shown both directly and inside an
  // embedded diagram is joined at its own box.
  if (auto* box =
          dynamic_cast<tErdVertex*>(diagram->FindObject(tObjKey(tObjKey::kEntity, entityId).GetValue())))
    return box;
  // Walks the root's direct children only. The cast gives null for a child that is no vertex, and
  // is_diagram_box answers false for null, so the one test skips both cases.
  tCollIterOf<tClassX> children(diagram->GetRoot().GetChildren());
  while (tClassX* child = children.Next()) {
    auto* box = dynamic_cast<tErdVertex*>(child);
    if (!is_diagram_box(box)) continue;
    const tNumList* members = box->GetMemberEntities();
    if (members != nullptr && members->Contains(entityId)) return box;
  }
  return nullptr;
}

}  // namespace

// Calls come in pairs: a path that switches the cursor on must switch it off before it returns.
// Without an application view both calls do nothing.
void tModelAgent::WaitCursor(bool on) {
  tAppView* frame = app_view();
  if (frame == nullptr) return;
  if (on)
    frame->BeginWaitCursor(-1);
  else
    frame->EndWaitCursor(false);
}

// ---- Creating ----

tEntityDescr* tModelAgent::CreateEntity(const tStr& caption, int32_t option1, int32_t option2) {
  if (model_ == nullptr) return nullptr;
  SetFieldMatchPrompt(1);
  // Mended: with the prompt on and no New Entity dialog installed the command made nothing; the
  // entity then takes the next free default name as with the prompt off.
  tCreateEntityPrompt* dialog =
      main_view() != nullptr && main_view()->GetPromptEntity() ? edit_dialogs().createEntity : nullptr;
  const bool prompt = dialog != nullptr;
  // Seeds the default name and, without the prompt, the search for a free one: if Entity12 is
  // taken, Entity13 is tried next. The search stops at 99999999, the largest number that still
  // fits in eight characters.
  int32_t counter = model_->PeekId(ID_ENT);
  tNewEntityValues values;
  values.name = default_entity_name(counter);
  values.numerator = model_->IsNumBased();
  tEntitiesDescr* entities = model_->GetEntitiesDescr();
  tEntityLogViewsDescr* views = model_->GetLogViewsDescr();
  const tString modelDbms(model_->GetSetting("DBMS").Str());
  // With the prompt, each refusal leads back to the dialog with the entered values kept. Without
  // it there is a single pass, which either accepts the name or returns null.
  for (;;) {
    if (prompt) {
      if (!dialog->Run(model_, caption, option1, option2, values)) return nullptr;
      values.name = tString(values.name.Trim());
    } else if (entities != nullptr) {
      // Mended: a default name that an entity or a view already has was refused without a word,
      // so the entity tool failed on every press; the next free number serves instead.
      while (
          (entities->FindName(values.name) > 0 || (views != nullptr && views->FindName(values.name) >= 0)) &&
          counter < 99999999)
        values.name = default_entity_name(++counter);
    }
    // The DBMS whose naming rules apply: the one entered for the entity, or the model's when that
    // is blank. It serves the checks only; the descriptor below is given values.dbms as entered.
    const tString dbms = values.dbms.Trim().Length() > 0 ? tString(values.dbms.Trim()) : modelDbms;
    const bool vfp = tString(dbms.Trim()).Upper() == tStr("VFP");
    // Starts as refused, so the branches below only have to report their reason, and the final
    // else is the one place that accepts the name.
    bool refused = true;
    if (values.name.Length() == 0) {
      // an empty name is refused without a message
    } else if (entities != nullptr && entities->FindName(values.name) > 0) {
      warn_with(32101, first_characters(values.name.Str(), kDefaultNameLength).c_str());
    } else if (vfp && values.title.Length() > 0 && entities != nullptr &&
               entities->FindTitle(values.title) > 0) {
      // Titles are compared and validated only for VFP and only when one was entered; for another
      // DBMS a repeated title passes.
      warn_with(32101, values.name.Str());
    } else if (views != nullptr && views->FindName(values.name) >= 0) {
      // The two lookups signal a hit differently: a view is found from 0 upwards, an entity only
      // above 0. Mixing up the comparisons would miss a view at 0 or take an entity result of 0
      // for a match.
      warn_with(32205, values.name.Str());
    } else if (!model_->IsValidName(values.name, dbms, false)) {
      warn(30240);
    } else if (vfp && values.title.Length() > 0 && !model_->IsValidName(values.title, dbms, true)) {
      warn(30255);
    } else if (!model_->ConfirmKeyword(values.name)) {
      // declined to use the keyword: asked again without a message
    } else {
      refused = false;
    }
    if (refused) {
      // Nobody can correct the name without a dialog, and another pass would refuse the same name
      // again.
      if (!prompt) return nullptr;
      // A Title that only followed the refused name would stay as the next name's Title.
      if (values.title == values.name) values.title = "";
      continue;
    }
    break;
  }
  WaitCursor(true);
  // An empty title falls back to the name, here rather than before the checks, so the VFP title
  // checks see only a title that was really entered.
  const tString title = values.title.Length() > 0 ? values.title : values.name;
  auto* entity = new tEntityDescr(model_, values.name, title, values.dbms, values.numerator, false);
  tRef<tEntityDescr> held(entity);
  const bool stored = model_->InsertObject(entity);
  // The wait cursor ends before the result is looked at, so it is off on both paths and while the
  // warning box is open.
  WaitCursor(false);
  if (!stored) {
    warn(30207);
    return nullptr;
  }
  // held drops its reference on return; this extra one keeps the descriptor alive, and the caller
  // has to release it. The failing path above adds none, so the object goes with held.
  entity->AddRef();  // the caller's
  return entity;
}

// Resolves the two ends to a parent and a child entity, inserts the relationship between them and,
// where an embedded-diagram box takes part, draws the line itself. Returns a descriptor with a
// reference for the caller, or null when an end cannot be resolved, the choice is cancelled, or
// the insert or validation fails.
tRelationDescr* tModelAgent::CreateRelation(tErd* diagram, tErdObj* parentEnd, tErdObj* childEnd, char type) {
  if (model_ == nullptr || parentEnd == nullptr || childEnd == nullptr) return nullptr;
  SetFieldMatchPrompt(1);
  if (tDescriptor* fields = model_->GetFieldsDescr()) fields->First();
  if (browsedKey_.GetValue() != 0) return nullptr;
  // The key numbers are entity ids only when the ends are entity boxes. For a sub-category or an
  // embedded-diagram box they are provisional and replaced below.
  int32_t parentId = parentEnd->GetKey().GetNumber();
  int32_t childId = childEnd->GetKey().GetNumber();
  int32_t subCategoryId = 0;
  // A sub-category stands for the entity that owns it: the parent id becomes that entity, the type
  // is forced to '3' whatever was passed, and the end moves to the owner's box so that the kind
  // tests below accept it. If the sub-category is not found, the end stays as it is and the
  // relationship is refused further down.
  if (parentEnd->GetKind() == kErdSubCategory) {
    tRef<tSubCatDescr> subCategory(
        new tSubCatDescr(model_, static_cast<int32_t>(parentEnd->GetKey().GetNumber())));
    if (subCategory->GetId() != 0) {
      parentId = subCategory->GetEntityId();
      subCategoryId = subCategory->GetId();
      if (tErdObj* owner = parentEnd->GetFirstEnd()) parentEnd = owner;
      type = '3';
    }
  }
  // Has to be worked out after the sub-category was replaced by its owner, since that owner may
  // itself be an embedded-diagram box.
  const bool viaDiagramBox = is_diagram_box(parentEnd) || is_diagram_box(childEnd);
  if (!is_entity_box(parentEnd) || !is_entity_box(childEnd)) {
    if (!viaDiagramBox) return nullptr;
    tNumList parents(false);
    tNumList children(false);
    candidates_of(parentEnd, parents);
    candidates_of(childEnd, children);
    if (parents.Count() == 0 || children.Count() == 0) return nullptr;
    // A choice is needed as soon as one side has several candidates: parents {5} with children {7,
    // 9} open the dialog, while {5} with {7} are taken directly. With no dialog installed, an
    // ambiguous pair makes no relationship.
    if (parents.Count() > 1 || children.Count() > 1) {
      tRelEntitiesPrompt* dialog = edit_dialogs().relEntities;
      if (dialog == nullptr || !dialog->Run(model_, parents, children, parentId, childId)) return nullptr;
    } else {
      parentId = static_cast<int32_t>(parents.Get(0));
      childId = static_cast<int32_t>(children.Get(0));
    }
  }
  WaitCursor(true);
  auto* relation = new tRelationDescr(model_, parentId, childId, type);
  tRef<tRelationDescr> held(relation);
  // Set before the insert; it is 0 when the relationship does not start from a sub-category.
  relation->SetNewSubCatId(subCategoryId);
  const bool stored = model_->InsertObject(relation);
  WaitCursor(false);
  if (!stored) return nullptr;
  // Validate answers null when there is nothing to object to. Otherwise its text is shown and the
  // caller gets no descriptor.
  tRef<tStringX> invalid(relation->Validate(true));
  if (invalid) {
    show_warning_box(*invalid);
    return nullptr;
  }
  // Two plain entity boxes skip this step. With an embedded diagram the chosen entity may sit
  // inside a box, so the line has to be attached to whichever box carries it.
  if (viaDiagramBox && diagram != nullptr) {
    tErdVertex* parentBox = box_of_entity(diagram, parentId);
    // A relationship of a sub-category starts at the sub-category's symbol, which is looked up
    // under the parent's box. If it is not found, parentBox turns null and no line is drawn.
    if (parentBox != nullptr && subCategoryId != 0)
      parentBox =
          diagram->FindSubCategory(tObjKey(tObjKey::kSubCategory, subCategoryId).GetValue(), parentBox);
    tErdVertex* childBox = box_of_entity(diagram, childId);
    // The relationship is already stored, so a missing box costs only the line; the descriptor is
    // still returned.
    if (parentBox != nullptr && childBox != nullptr) {
      tRef<tErdRelation> line(
          diagram->NewRelationLine(tObjKey(tObjKey::kRelation, relation->GetId()).GetValue(), parentBox,
                                   childBox, static_cast<uint32_t>(diagram->GetRelationFlags())));
      line->SetOwner(diagram);
      diagram->AddObject(line.Get(), true);
    }
  }
  relation->AddRef();  // the caller's
  return relation;
}

tDescriptor* tModelAgent::CreateSubCategory(tObjKey parentKey, tObjKey childKey) {
  if (model_ == nullptr || browsedKey_.GetValue() != 0) return nullptr;
  // Each end must be an entity or a diagram. The child key is tested for its kind only; the
  // descriptor is made from the parent's number.
  const auto entityOrDiagram = [](tObjKey key) {
    return key.GetKind() == tObjKey::kEntity || key.GetKind() == tObjKey::kDiagram;
  };
  if (!entityOrDiagram(parentKey) || !entityOrDiagram(childKey)) return nullptr;
  SetFieldMatchPrompt(1);
  WaitCursor(true);
  // kNewOf makes a new sub-category for the given parent number, whereas the constructor without
  // it, as used in CreateRelation, opens an existing one by its own id.
  auto* subCategory =
      new tSubCatDescr(model_, static_cast<int32_t>(parentKey.GetNumber()), tSubCatDescr::kNewOf);
  tRef<tSubCatDescr> held(subCategory);
  const bool stored = model_->InsertObject(subCategory);
  WaitCursor(false);
  if (!stored) {
    warn(30209);
    return nullptr;
  }
  tRef<tStringX> invalid(subCategory->Validate(true));
  if (invalid) {
    show_warning_box(*invalid);
    return nullptr;
  }
  subCategory->AddRef();  // the caller's
  return subCategory;
}

// ---- Deleting ----

// The record fetched by the caller is deleted with what depends on it, with the wait cursor on
// and the prompt flag set; a relationship's delete ends the wait before it and applies the
// changes only when asked, the others apply them under the wait cursor.
bool tModelAgent::DeleteRecord(tDescriptor* record, uint32_t failureText, bool relation, bool apply) {
  // Takes over the fetched record, so it is released on every path. A null record is allowed: the
  // cast below yields null, nothing is deleted and the failure text is shown.
  tRef<tDescriptor> held(record);
  if (relation) WaitCursor(false);
  auto* object = dynamic_cast<tObjDescr*>(record);
  const bool deleted = object != nullptr && model_->DeleteObject(object);
  if (!deleted) warn(failureText);
  if (apply) ApplyChanges();
  if (!relation) WaitCursor(false);
  return deleted;
}

// Begins the wait cursor that DeleteRecord ends, so its result must go straight to DeleteRecord.
// It uses model_ unchecked; the callers test it first, and their && keeps this call from running
// without a model. The member pointer lets entities, relationships, sub-categories and views share
// these steps.
tDescriptor* tModelAgent::FetchForDelete(tDescriptor* (tDataModel::*fetch)(int32_t), tObjKey key) {
  WaitCursor(true);
  SetFieldMatchPrompt(1);
  return (model_->*fetch)(key.GetNumber());
}

bool tModelAgent::DeleteEntity(tObjKey key) {
  return model_ != nullptr &&
         DeleteRecord(FetchForDelete(&tDataModel::GetEntityById, key), 30210, false, true);
}

// Counts what a delete of the entity would take along and puts the three numbers into one text. It
// changes nothing, and an empty result means that nothing depends on the entity.
tTmpStr tModelAgent::DescribeEntityDependents(tObjKey key) {
  if (model_ == nullptr) return tString();
  const int32_t entityId = static_cast<int32_t>(key.GetNumber());
  // Counts by walking the set: a record number of 0 or less ends the walk, and a null set counts
  // as 0.
  const auto count = [](tDescriptor* set) {
    int32_t rows = 0;
    for (int32_t record = set != nullptr ? set->First() : -1; record > 0; record = set->Skip(record, 1))
      ++rows;
    return rows;
  };
  int32_t relations = 0;
  {
    // The order of the arguments selects the side: model first lists the relationships where the
    // entity is the parent, entity first those where it is the child.
    tRef<tRelationsDescr> asParent(new tRelationsDescr(model_, entityId));
    relations += count(asParent.Get());
    tRef<tRelationsDescr> asChild(new tRelationsDescr(entityId, model_));
    for (int32_t record = asChild->First(); record > 0; record = asChild->Skip(record, 1)) {
      tRef<tRelationDescr> relation(new tRelationDescr(record, model_));
      // A relationship from the entity to itself appears in both walks; the first has counted it
      // already.
      if (relation->GetParentId() != entityId) ++relations;  // one to itself is counted once
    }
  }
  // The fields migrated from the entity's fields, and on from those into their children's.
  std::vector<int32_t> pending;
  {
    // The entity's own fields start the search but are not counted for that. A null descriptor
    // leaves the list empty.
    tRef<tEntityFieldsDescr> own(model_->NewEntityFieldsDescr(entityId));
    for (int32_t record = own ? own->First() : -1; record > 0; record = own->Skip(record, 1)) {
      tRef<tDescriptor> field(new tRecordDescr(own.Get(), record));
      pending.push_back(field_long(field.Get(), "IDENTIFIER"));
    }
  }
  std::vector<int32_t> migrated;
  // Follows the links down through all generations. If field 10 migrates to 20, 20 to 30 and 30
  // back to 20, then 20 and 30 are added once each, the second visit to 20 is skipped, and the
  // count is 2.
  while (!pending.empty()) {
    const int32_t parentField = pending.back();
    pending.pop_back();
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(model_, parentField, tUniFieldsDescr::kByParent));
    for (int32_t record = links->First(); record > 0; record = links->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
      const int32_t child = link ? link->GetFieldId() : 0;
      // Without the search in migrated, a field reached by two paths would count twice and a ring
      // of links would keep the loop running forever.
      if (child == 0 || std::find(migrated.begin(), migrated.end(), child) != migrated.end()) continue;
      migrated.push_back(child);
      pending.push_back(child);
    }
  }
  tRef<tEntityLogViewsDescr> views(new tEntityLogViewsDescr(model_, entityId));
  const int32_t viewCount = count(views.Get());
  const int32_t migratedCount = static_cast<int32_t>(migrated.size());
  if (relations == 0 && migratedCount == 0 && viewCount == 0) return tString();
  tString text;
  return format_res_string(text, IDS_DELETE_ENTITY_TAKES, relations, migratedCount, viewCount);
}

// With apply false the changes are left for the caller to apply, which lets several deletes share
// one ApplyChanges.
bool tModelAgent::DeleteRelation(tObjKey key, bool apply) {
  return model_ != nullptr &&
         DeleteRecord(FetchForDelete(&tDataModel::GetRelationById, key), 30211, true, apply);
}

bool tModelAgent::DeleteSubCategory(tObjKey key) {
  return model_ != nullptr &&
         DeleteRecord(FetchForDelete(&tDataModel::GetSubCatById, key), 30212, false, true);
}

bool tModelAgent::DeleteView(tObjKey key) {
  return model_ != nullptr &&
         DeleteRecord(FetchForDelete(&tDataModel::GetLogViewById, key), 30300, false, true);
}

// ---- Names and new diagrams ----

bool tModelAgent::AskDiagramName(const tStr& title, tString& name) {
  constexpr int32_t kNameWidth = 33;
  // Asks until the name is acceptable or the dialog is cancelled. The refused text stays in name,
  // so the user can correct it; only a true result guarantees a trimmed name that is not in use.
  for (;;) {
    if (!edit_text_dialog(nullptr, 1, kNameWidth, title, name, IsClone(), kNameWidth, 0)) return false;
    const tString trimmed(name.Trim());
    if (trimmed.Length() == 0) {
      warn_with(30216, name.Str());
      continue;
    }
    if (FindDiagram(trimmed) != nullptr) {
      warn_with(30226, trimmed.Str());
      continue;
    }
    // A second look through the agent's own diagrams ignores case, so "sales" is refused when
    // "SALES" is there.
    bool taken = false;
    tCollIterOf<tErd> diagrams(&diagrams_);
    while (tErd* diagram = diagrams.Next())
      if (tString(diagram->GetName()).Upper() == tString(trimmed).Upper()) taken = true;
    if (taken) {
      warn_with(30226, trimmed.Str());
      continue;
    }
    name = trimmed;
    return true;
  }
}

int32_t tModelAgent::NewDiagramFromSelection(tString& name, tErd* source, bool open) {
  tString asked;
  if (!AskDiagramName(tResStr(tResID(IDS_NEW_DIAGRAM_NAME)), asked)) return 0;
  bool takeOver = false;
  // The initial state of the check box: hiding is preset when the new diagram is not going to be
  // opened.
  bool hide = !open;
  // The selection: the multiple one, else the current object.
  tRef<tCollect> selection(new tCollect);
  if (source != nullptr) {
    tRef<tCollect> multiple(source->GetMultipleSelection());
    if (multiple && multiple->Count() > 0)
      selection.Reset(multiple.Get());
    else if (source->GetSelectedObject() != nullptr)
      selection->Add(source->GetSelectedObject());
  }
  if (selection->Count() > 0) {
    tString question(tResStr(tResID(IDS_ADD_TO_EMBEDDED_ASK)).Str());
    // The box returns both a button and the state of its check box, the latter through hide.
    // Answer 3 abandons the command before anything is made, 1 takes the selection over, and any
    // other answer makes an empty diagram.
    const int32_t answer = ask_with_check(question, tResStr(tResID(IDS_HIDE_FROM_CURRENT)), hide);
    if (answer == 3) return 0;
    takeOver = answer == 1;
  }
  tErd* made = NewDiagram(asked);
  if (made == nullptr) {
    warn_with(30228, asked.Str());
    return 0;
  }
  if (takeOver) {
    // Two parallel lists: the kind at an index belongs to the number at the same index, so both
    // pushes must stay together.
    tNumList numbers(false);
    tNumList kinds(false);
    tCollIterOf<tClassX> items(selection.Get());
    while (tClassX* item = items.Next()) {
      auto* element = dynamic_cast<tErdObj*>(item);
      if (element == nullptr) continue;
      const int32_t kind = element->GetKind();
      // Only entities, diagrams and logical views are taken over. Other selected elements, such as
      // relationship lines, are skipped and also stay visible in the source.
      if (kind != kErdEntity && kind != kErdDiagram && kind != kErdLogicalView) continue;
      numbers.Push(element->GetKey().GetNumber());
      kinds.Push(kind);
      // source cannot be null here: without it the selection is empty, and takeOver then stays
      // false.
      if (hide) source->HideObject(element, true);
    }
    PlaceObjects(made, &numbers, &kinds, false, false);
  }
  // The caller gets the internal name, not the text that was typed.
  name = made->GetInternalName();
  // Mended: the diagram got a window that was never shown; placing the objects needs none.
  if (open) {
    if (main_view() != nullptr) main_view()->OpenDiagramWindow(made->GetName(), this, tString());
  } else {
    SaveDiagram(made);
  }
  return made->GetSubmodelNumber();
}

// ---- Views, the new diagram command, names of views and displays, copied fields ----

tDescriptor* tModelAgent::CreateLogicalView() {
  if (model_ == nullptr) return nullptr;
  tString name;
  if (!AskViewName(nullptr, IDS_NEW_VIEW_TITLE, name)) return nullptr;
  // The main table: every entity offered by name.
  std::vector<std::pair<std::string, int32_t>> entities;
  if (tEntitiesDescr* all = model_->GetEntitiesDescr()) {
    tRef<tDescriptor> hold(all);
    for (int32_t item = all->First(); item > 0; item = all->Skip(item, 1)) {
      tRef<tDescriptor> record(all->GetItem(item));
      entities.emplace_back(field_text(record.Get(), "NAME").Str(), field_long(record.Get(), "IDENTIFIER"));
    }
  }
  const auto upper = [](std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  // Sorting ignores case, and the stable sort keeps names that differ only in case in the order
  // they were read.
  std::stable_sort(entities.begin(), entities.end(),
                   [&](const auto& a, const auto& b) { return upper(a.first) < upper(b.first); });
  tRef<tStringList> names(new tStringList);
  for (const auto& entry : entities) names->Add(tString(entry.first.c_str()));
  // Sorted here, so that the position answered is the position in this order.
  const int32_t chosen =
      select_from_list(nullptr, 8, 35, tResStr(tResID(IDS_SELECT_MAIN_TABLE)), names.Get(), 0, false, true);
  // The answer counts from 1, and 0 or less means that nothing was chosen. Choice 3 is therefore
  // entities[2], which holds only while names and entities keep the same order.
  if (chosen <= 0 || chosen > static_cast<int32_t>(entities.size())) return nullptr;
  int32_t entityId = entities[chosen - 1].second;
  tRef<tEntityDescr> entity(new_entity_by_id(model_, entityId));
  if (!entity) entityId = 0;  // gone meanwhile: a view of the model without entity
  WaitCursor(true);
  tRef<tEntityLogViewsDescr> views(model_->NewEntityLogViewsDescr(entityId));
  const int32_t record = views ? views->Append() : -1;
  if (record <= 0) {
    warn(IDS_CREATE_VIEW_FAILED);
    WaitCursor(false);
    return nullptr;
  }
  tRef<tRecordDescr> row(new tRecordDescr(views.Get(), record));
  // The new record's IDENTIFIER and NUMBER are saved before the defaults are filled in and written
  // back afterwards, so that the defaults cannot replace them.
  const int32_t viewId = field_long(row.Get(), "IDENTIFIER");
  const int32_t number = field_long(row.Get(), "NUMBER");
  fill_record_defaults(row.Get(), model_, nullptr);
  put_field_long(row.Get(), "IDENTIFIER", viewId);
  put_field_long(row.Get(), "NUMBER", number);
  put_field_long(row.Get(), "I_ENTITY", entityId);
  put_field_text(row.Get(), "V_NAME", name);
  // The flag is "T" only for a view that has a main entity; when the entity was gone, I_ENTITY is
  // 0 and this is "F".
  put_field_text(row.Get(), "AUTO_SQL", tString(entityId != 0 ? "T" : "F"));
  // The record is written out before the creation is reported, so whoever reacts to the report can
  // find the complete row.
  views->Flush();
  OnViewCreated(viewId);
  WaitCursor(false);
  // Opened by record number, not by viewId.
  auto* view = new tLogViewDescr(model_, record);
  view->AddRef();  // the caller's
  return view;
}

void tModelAgent::NewDiagramCommand(tErd* current) {
  if (current != nullptr) {
    tRef<tCollect> selection(current->GetMultipleSelection());
    // With something selected, the new diagram is made from the selection. The refresh afterwards
    // also runs when the user cancelled, because the result is not looked at.
    if (selection->Count() > 0 || current->GetSelectedObject() != nullptr) {
      tString name;
      NewDiagramFromSelection(name, current, true);
      current->Update(true, false);
      UpdateEmbeddedDiagrams(tString(), true, true);
      return;
    }
  }
  tString name;
  if (!AskDiagramName(tResStr(tResID(IDS_NEW_DIAGRAM_NAME)), name)) return;
  // The question about copying is put only when there is a current diagram and a main view to ask
  // it; otherwise the new diagram starts empty.
  const bool copy = current != nullptr && main_view() != nullptr &&
                    main_view()->AskYesNo(tResStr(tResID(IDS_COPY_CURRENT_DIAGRAM)), 1);
  tErd* made = nullptr;
  if (copy) {
    // Kept as a string of its own because the failure message still needs it after the copy was
    // tried.
    const tString currentName(current->GetName());
    made = CopyDiagram(currentName, name);
    if (made == nullptr) warn_with(IDS_COPY_DIAGRAM_FAILED, currentName.Str(), name.Str());
  } else {
    made = NewDiagram(name);
    if (made == nullptr) warn_with(IDS_CREATE_DIAGRAM_FAILED, name.Str());
  }
  if (made != nullptr && main_view() != nullptr)
    main_view()->OpenDiagramWindow(made->GetName(), this, tString());
}

bool tModelAgent::AskViewName(tWindow* parent, uint32_t titleId, tString& name) {
  if (model_ == nullptr) return false;
  constexpr int32_t kNameWidth = 30;
  // The length limit is larger than the visible width of 30, unlike the diagram and display
  // prompts, which pass 33 for both.
  constexpr int32_t kNameLength = 80;
  const tString dbms(model_->GetSetting("DBMS").Str());
  for (;;) {
    if (!edit_text_dialog(parent, 1, kNameWidth, tResStr(tResID(titleId)), name, IsClone(), kNameLength, 0))
      return false;
    const tString trimmed(name.Trim());
    tEntityLogViewsDescr* views = model_->GetLogViewsDescr();
    tEntitiesDescr* entities = model_->GetEntitiesDescr();
    // Passes true for the last argument, as the check of an entity's title does, while an entity's
    // name passes false.
    if (trimmed.Length() == 0 || !model_->IsValidName(trimmed, dbms, true)) {
      warn(IDS_INVALID_VIEW_NAME);
    } else if (!model_->ConfirmKeyword(trimmed)) {
      // declined to use the keyword: asked again without a message
    } else if (views != nullptr && views->FindName(trimmed) >= 0) {
      warn_with(32205, trimmed.Str());
    } else if (entities != nullptr && entities->FindName(trimmed) > 0) {
      warn_with(32101, trimmed.Str());
    } else {
      name = trimmed;
      return true;
    }
  }
}

bool tModelAgent::AskDisplayName(const tStr& title, const tStr& diagramName, tString& name) {
  constexpr int32_t kNameWidth = 33;
  for (;;) {
    if (!edit_text_dialog(nullptr, 1, kNameWidth, title, name, IsClone(), kNameWidth, 0)) return false;
    const tString trimmed(name.Trim());
    tViewsDescr* subModels = GetViewsDescr();
    if (trimmed.Length() == 0) {
      warn_with(IDS_INVALID_DISPLAY_NAME, name.Str());
    } else if (subModels != nullptr && subModels->FindDisplay(diagramName, trimmed) > 0) {
      warn_with(IDS_DISPLAY_EXISTS, trimmed.Str());
    } else {
      name = trimmed;
      return true;
    }
  }
}

int32_t tModelAgent::EditDataObjectTypes(tErd* diagram, int32_t selection) {
  tObjectTypesDialog* dialog = edit_dialogs().objectTypes;
  // Answers 0 when there is no model or no dialog is installed; otherwise the dialog's own result
  // is passed on.
  return model_ != nullptr && dialog != nullptr ? dialog->Run(model_, diagram, selection) : 0;
}

bool tModelAgent::CopyFields(tErd*, tObjKey entityKey) {
  tCopyFieldsPrompt* dialog = edit_dialogs().copyFields;
  // Changes are applied only when the dialog ran and confirmed; a cancelled dialog leaves the
  // model as it was.
  if (model_ != nullptr && dialog != nullptr && dialog->Run(model_, entityKey.GetNumber())) ApplyChanges();
  return true;
}
