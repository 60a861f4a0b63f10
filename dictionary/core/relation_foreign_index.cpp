// The foreign index of a relationship: found among the child's indexes, offered, taken over
// from the child's primary index or made; and the passes over all relationships that match
// foreign indexes again.

#include <string>
#include <vector>

#include "dictionary/core/derived_index_name.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/data_model_agent.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "resources/res_ids.h"

namespace {

// Member counts at or above this do not make a candidate the smallest.
constexpr int32_t kMemberLimit = 200;

// A child index that could serve as the foreign index: its record number in the model's index
// table, and how many members it has.
struct tCandidate {
  int32_t record;
  int32_t members;
};

// Counts by walking the member rows, so an index without members gives 0.
int32_t member_count(tIndexDescr* index) {
  tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
  int32_t count = 0;
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) ++count;
  return count;
}

// A function-local static, built on first use, so a chooser can be installed from another file's
// static initialisation. It starts empty, which tests as false and means there is nobody to ask.
tForeignIndexChooser& foreign_index_chooser() {
  static tForeignIndexChooser chooser;
  return chooser;
}

// The caption's title: the first line of a title of several lines, followed by "...".
tTmpStr first_title_line(const tStr& title) {
  // A title made of "Orders", a line break and "old" gives "Orders..."; a title on one line comes
  // back unchanged.
  const std::string text = title.Str();
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string::npos) return tTmpStr(title);
  return tTmpStr((text.substr(0, end) + "...").c_str());
}

}  // namespace

tForeignIndexChooser set_foreign_index_chooser(tForeignIndexChooser chooser) {
  // The old chooser is copied out before the slot is overwritten, so a caller can put it back
  // later.
  tForeignIndexChooser previous = foreign_index_chooser();
  foreign_index_chooser() = std::move(chooser);
  return previous;
}

// Undoes the link from both ends. A primary or imported index has a use beyond this relationship
// and only loses its I_RELATION; another index is deleted from the model.
void tRelationDescr::ClearForeignIndex() {
  const int32_t indexId = GetForeignIndexId();
  if (indexId == 0) return;
  tDataModel* model = GetModel();
  tRef<tIndexDescr> index(new_index_by_id(model, indexId));
  if (index) {
    if (index->IsPrimary() || index->IsImported()) {
      put_field_long(index->GetComponent(0), "I_RELATION", 0);
    } else {
      const int32_t record = index->GetRecNo();
      // The descriptor stands over the row about to be deleted, so it is released first and only
      // the record number is kept.
      index.Reset(nullptr);
      tTableDescr* indexes = model->GetIndexesDescr();
      if (indexes != nullptr) indexes->DeleteAt(record);
    }
  }
  // Reached also when the identifier leads to no index, so a dangling I_F_INDEX is cleared as
  // well.
  PutOwnLong("I_F_INDEX", 0);
}

// Settles the foreign index in steps: keep the current one, else take a child index that starts
// with the migrated fields, else the child's primary index, else append a new one. The migrated
// fields must already be linked to the relationship, because the candidates are tested against
// them.
void tRelationDescr::MatchForeignIndex() {
  tDataModel* model = GetModel();
  if (model == nullptr || record_ <= 0) return;
  if (!WantsForeignIndex()) {
    ClearForeignIndex();
    return;
  }
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  tRef<tEntityDescr> parent(NewParent());
  tRef<tEntityDescr> child(NewChild());
  if (!child) return;
  tDataModelAgent* agent = GetAgent();
  const bool unnormalized = IsUnnormalized();
  // Only a VFP model gives a denormalized relationship a foreign index. There the search is
  // skipped, and unless an index is already linked a new one is made below.
  if (unnormalized && !(settings != nullptr && settings->IsVfp())) {
    ClearForeignIndex();
    return;
  }
  if (unnormalized && GetForeignIndexId() != 0) return;

  int32_t chosen = -1;  // record number of the index taken
  bool linkOnly = false;
  if (!unnormalized) {
    tRef<tIndexDescr> current(new_index_by_id(model, GetForeignIndexId()));
    if (current) {
      // An index already linked is kept without looking for a better one. It is queued as pending
      // because the fields behind it may have changed.
      if (agent != nullptr) agent->AddPendingIndex(current->GetId());
      return;
    }
    std::vector<tCandidate> candidates;
    std::vector<tString> texts;
    // Without a key field in the parent there is nothing migrated to compare with, so the child's
    // indexes are not searched.
    bool parentHasKey = false;
    {
      tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(GetParentId()));
      for (int32_t record = fields ? fields->First() : -1; record > 0 && !parentHasKey;
           record = fields->Skip(record, 1)) {
        tRef<tDescriptor> field(new tRecordDescr(fields.Get(), record));
        parentHasKey = field_is_true(field.Get(), "P_KEY");
      }
    }
    const bool separate = settings != nullptr && settings->IsSepPiFi();
    if (parentHasKey) {
      tRef<tEntityIndexesDescr> indexes(child->NewIndexesDescr());
      for (int32_t record = indexes ? indexes->First() : -1; record > 0; record = indexes->Skip(record, 1)) {
        tRef<tIndexDescr> index(new tIndexDescr(model, record));
        // With this setting on, the primary index is not offered among the candidates.
        if (separate && index->IsPrimary()) continue;
        if (!index->StartsWithRelationFields(identifier_)) continue;
        // The two vectors grow together: the text at a position describes the candidate at the
        // same position, which the chooser's answer relies on.
        candidates.push_back({record, member_count(index.Get())});
        texts.push_back(format_string("%s (", index->GetQualifiedName(child->IsDbfFamily()).Str())
                            .Concat(tResStr(IDS_INDEX_KEY_WORD))
                            .Concat(format_string("=%s) ", index->GetIndexKey().Str())));
      }
    }
    // Finds the fewest members; on a tie the earlier candidate wins. Counts of 3, 2 and 2 give
    // position 1. If no count is below the limit, position 0 stands.
    size_t smallest = 0;
    int32_t limit = kMemberLimit;
    for (size_t position = 0; position < candidates.size(); ++position) {
      if (candidates[position].members < limit) {
        limit = candidates[position].members;
        smallest = position;
      }
    }
    // A single candidate is taken silently unless the model wants to be asked. Answering No leaves
    // chosen at -1, so the search goes on to the primary index and then to a new index.
    if (candidates.size() == 1) {
      bool yes = true;
      if (model->askForeignIndex) {
        tRef<tIndexDescr> index(new tIndexDescr(model, candidates[0].record));
        const tString about = GetName()
                                  .Concat(" (")
                                  .Concat(tResStr(IDS_REL_FROM))
                                  .Concat(" ")
                                  .Concat(parent ? parent->GetTitle() : tTmpStr())
                                  .Concat(" ")
                                  .Concat(tResStr(IDS_REL_TO))
                                  .Concat(" ")
                                  .Concat(child->GetTitle())
                                  .Concat(" )");
        tString question;
        format_res_string(question, IDS_USE_AS_FOREIGN_INDEX, index->GetName().Str(),
                          index->GetIndexKey().Str(), about.Str());
        yes = show_message_box(nullptr, MB_YESNO, 1, MB_ICONQUESTION, tResStr(IDS_PRODUCT_NAME), "%s",
                               question.Str()) == IDYES;
      }
      if (yes) chosen = candidates[0].record;
    } else if (!candidates.empty() && model->askForeignIndex && foreign_index_chooser()) {
      tForeignIndexChoice choice;
      format_res_string(choice.caption, IDS_SELECT_FOREIGN_INDEX,
                        tString(first_title_line(GetTitle())).Str());
      choice.lines = texts;
      choice.offerAutoFlag = model->offerForeignIndex;
      // Cancelling the chooser does not stop the matching: chosen stays -1 and the later steps
      // still provide an index.
      if (foreign_index_chooser()(choice)) {
        // Turns the 1-based answer into a vector position. With three candidates an answer of 3
        // gives position 2, while 0 or 4 falls back to position 0.
        const size_t position = choice.chosen >= 1 && static_cast<size_t>(choice.chosen) <= candidates.size()
                                    ? static_cast<size_t>(choice.chosen - 1)
                                    : 0;
        chosen = candidates[position].record;
        // Once the flag is off, later matches in this model take a single candidate, or the
        // smallest of several, without a question.
        if (choice.offerAutoFlag && choice.autoFlag) model->askForeignIndex = false;
      }
    } else if (!candidates.empty()) {
      // Nobody to ask: the candidate with the fewest members is taken.
      chosen = candidates[smallest].record;
    }
    // A type '1' relationship does not get the primary index here. For the other types it may
    // double as the foreign index, provided no other relationship holds it.
    if (chosen < 0 && GetType() != '1' && child->WantsPrimaryIndex()) {
      tRef<tIndexDescr> primary(new_index_by_id(model, child->GetPrimaryIndexId()));
      if (primary && (primary->GetRelationId() == 0 || primary->GetRelationId() == identifier_)) {
        // A primary index still pending has its members rebuilt now, before the coverage test, and
        // then leaves the queue because its work is done.
        if (agent != nullptr && agent->IsPendingIndex(primary->GetId())) {
          primary->RebuildMembers();
          agent->RemovePendingIndex(primary->GetId());
        }
        if (primary->CoversRelationFields(identifier_)) chosen = primary->GetRecNo();
      }
    }
    if (chosen > 0 && agent != nullptr) agent->OnEntityChanged(GetChildId());
  } else {
    linkOnly = true;
  }

  if (chosen <= 0) {
    tRef<tEntityIndexesDescr> indexes(child->NewIndexesDescr());
    if (!indexes) return;
    const int32_t record = indexes->Append();
    if (record <= 0) return;
    tRef<tIndexDescr> index(new tIndexDescr(model, record));
    // The defaults go in first so that the names and flags written below replace them.
    fill_record_defaults(index->GetComponent(0), model, nullptr);
    tString parentDbms = parent ? parent->GetDbms() : tTmpStr();
    tDbmsesDescr* dbmses = model->GetDbmsesDescr();
    const tString pattern = dbmses != nullptr ? dbmses->GetFiName(parentDbms) : tTmpStr();
    const tString parentName = parent ? parent->GetName() : tTmpStr();
    // The name follows the pattern set for the parent's database system; without a pattern it is
    // the parent's name alone.
    const tString name = pattern.IsEmpty() ? parentName : tString(fill_name_template(pattern, parentName));
    tDescriptor* row = index->GetComponent(0);
    // In the DBF family the index takes the child's name and the tag, made unique within the
    // child, tells it apart. Elsewhere the name itself must be unique.
    if (child->IsDbfFamily()) {
      put_field_text(row, "TAG", indexes->UniqueTag(child->GetName(), parentName));
      put_field_text(row, "NAME", child->GetName());
      put_field_text(row, "TITLE", child->GetName());
    } else {
      const bool perTable =
          dbmses != nullptr && settings != nullptr && dbmses->IndexNamesPerTable(settings->GetDbms());
      // The name is checked against the child's own indexes where the system keeps index names per
      // table, otherwise against the indexes of the whole model.
      tEntityIndexesDescr* names = perTable ? indexes.Get() : model->GetIndexesDescr();
      const tString unique = free_index_name(model, names, name, child->GetDbms());
      put_field_text(row, "NAME", unique);
      put_field_text(row, "TITLE", unique);
    }
    put_field_text(row, "P_INDEX", "F");
    put_field_text(row, "EXP_BUILD", "T");
    chosen = record;
  }
  tRef<tIndexDescr> index(new tIndexDescr(model, chosen));
  // The link is stored on both sides, I_RELATION in the index and I_F_INDEX in the relationship.
  // Change them together, since ClearForeignIndex finds the index through the second and resets
  // the first.
  put_field_long(index->GetComponent(0), "I_RELATION", identifier_);
  PutOwnLong("I_F_INDEX", index->GetId());
  if (!linkOnly && agent != nullptr) agent->AddPendingIndex(index->GetId());
}

// ---------------------------------------------------------------------------------------------
// Passes over a set of relationships

void tRelationsDescr::UpgradeForeignIndexes() {
  // Handles only relationships whose FRGN_INDEX is still empty and writes "D" there first, so a
  // second pass skips them.
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model_));
    if (!field_text(relation->GetComponent(0), "FRGN_INDEX").IsEmpty()) continue;
    relation->PutField("D", relation->Field("FRGN_INDEX"));
    if (!model_->IsForeignIndexOn()) {
      relation->ClearForeignIndex();
      continue;
    }
    bool found = false;
    tRef<tEntityIndexesDescr> indexes(model_->NewEntityIndexesDescr(relation->GetChildId()));
    for (int32_t at = indexes ? indexes->First() : -1; at > 0 && !found; at = indexes->Skip(at, 1)) {
      tRef<tIndexDescr> index(new tIndexDescr(model_, at));
      if (!index->StartsWithRelationFields(relation->GetId())) continue;
      // The first fitting index is linked directly, without questions and without comparing member
      // counts.
      put_field_long(index->GetComponent(0), "I_RELATION", relation->GetId());
      relation->PutFieldLong(index->GetId(), relation->Field("I_F_INDEX"));
      found = true;
    }
    if (!found) {
      relation->MatchForeignIndex();
      tRef<tIndexDescr> index(new_index_by_id(model_, relation->GetForeignIndexId()));
      // The members are rebuilt at once here instead of waiting for the agent's pending list.
      if (index) index->RebuildMembers();
    }
  }
}

// Matches again the relationships whose letter is 'D'; those with another letter keep what they
// have.
void tRelationsDescr::RematchDefaultForeignIndexes() {
  bool handled = false;
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model_));
    if (field_letter(relation->GetComponent(0), "FRGN_INDEX") != 'D') continue;
    relation->MatchForeignIndex();
    relation->PutField("D", relation->Field("FRGN_INDEX"));
    handled = true;
  }
  // The changes are applied once after the walk, not per relationship, and not at all when nothing
  // was matched.
  if (handled && model_->GetAgent() != nullptr) model_->GetAgent()->ApplyChanges();
}
