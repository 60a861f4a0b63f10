/*
 * Builds sets over the relationship table and runs whole-set passes on them: finding and making
 * names, rewriting join texts, queueing key indexes and correcting trigger-template references. A
 * pass walks from First with Skip until the record number is no longer positive and wraps each row
 * in a counted record that is freed at the end of its turn. The constructor fixes which rows
 * belong to the set and in what order, so each pass works on just the relationships the object was
 * made for. The passes that need the model's agent, templates or settings get them through the
 * counted model reference.
 */
#include "dictionary/core/relations_descr.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "dictionary/objects/constraint_descr.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/naming.h"
#include "model/trig_template.h"

namespace {

// Expects a value of 0 or more: 0 and 9 give 1, 10 gives 2, 999 gives 3. UniqueDbmsName uses it to
// reserve room for its counter.
int32_t decimal_digits(int32_t value) {
  int32_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// The end of the quoted run that opens at start: just after its closing quote, or the end of the
// text when it is not closed. A doubled quote stays inside the run.
std::size_t quoted_run_end(std::string_view text, std::size_t start) {
  // The character at start picks the quote that can close the run; the other two quote characters
  // count as plain text inside it, so "it's" in double quotes is one run.
  const char quote = text[start];
  std::size_t at = start + 1;
  while (at < text.size()) {
    if (text[at] != quote) {
      ++at;
    } else if (at + 1 < text.size() && text[at + 1] == quote) {
      // Steps over both halves of a doubled quote. In 'it''s' from position 0, the pair at 3 and 4
      // moves the scan to 5, and the quote at 6 closes the run, so the result is 7.
      at += 2;
    } else {
      return at + 1;
    }
  }
  return text.size();
}

}  // namespace

// Cuts the text into code and quoted runs by turns, renames only in the code and copies the runs
// unchanged. Renaming A. to B. in A.X = 'A.' gives B.X = 'A.'. Each turn moves past at least the
// opening quote, so the loop ends even when a run is never closed.
bool replace_sql_identifier(tDataModel* model, const tStr& text, const tStr& oldName, const tStr& newName,
                            tString& result, int32_t mode) {
  result = "";
  const std::string_view source(text.Str(), static_cast<std::size_t>(text.Length()));
  std::string built;
  bool replaced = false;
  std::size_t at = 0;
  while (at < source.size()) {
    // A quote is one byte in UTF-8, so the parts split between whole characters; the character
    // next to a part is a quote, no name character, just as the whole text's boundary test sees it.
    const std::size_t quote = source.find_first_of("'\"`", at);
    const std::size_t codeEnd = quote == std::string_view::npos ? source.size() : quote;
    if (codeEnd > at) {
      const std::string_view code = source.substr(at, codeEnd - at);
      // A string_view into the middle of the text has no terminator of its own, so the part is
      // copied into a std::string before its c_str is taken.
      const tString part(std::string(code).c_str(), static_cast<int32_t>(code.size()));
      tString renamed;
      if (replace_identifier(model, part, oldName, newName, renamed, mode)) {
        built.append(renamed.Str(), static_cast<std::size_t>(renamed.Length()));
        replaced = true;
      } else {
        built.append(code);
      }
    }
    if (quote == std::string_view::npos) break;
    const std::size_t runEnd = quoted_run_end(source, quote);
    built.append(source.substr(quote, runEnd - quote));
    at = runEnd;
  }
  // With no hit the result stays empty, not a copy of the input. Callers must test the answer
  // before they store the result.
  if (!replaced) return false;
  result = tString(built.c_str(), static_cast<int32_t>(built.size()));
  return true;
}

// Entity 0 stands for the whole table and needs the base filter, while another value limits the
// set to that parent. byParent_ keeps its default of true, which lets FindName use the name tags.
tRelationsDescr::tRelationsDescr(tDataModel* model, int32_t parentEntityId)
    : tDalvoTableDescr(model_table(model, kDdRel), parentEntityId == 0 ? "DDRELID" : "DDRELPID", "I_PARENT",
                       parentEntityId),
      model_(model),
      keyId_(parentEntityId) {
  if (model_ != nullptr) model_->AddRef();
  if (parentEntityId == 0) UseBaseFilter();
  // Set last, after the base constructor has been given its tag.
  tagLocked = true;
}

// Only the order of the arguments tells this child form from the parent form above; swapping them
// compiles and yields a different set.
tRelationsDescr::tRelationsDescr(int32_t childEntityId, tDataModel* model)
    : tDalvoTableDescr(model_table(model, kDdRel), "DDRELCID", "I_CHILD", childEntityId),
      model_(model),
      keyId_(childEntityId),
      byParent_(false) {
  if (model_ != nullptr) model_->AddRef();
  tagLocked = true;
}

// The extra enum argument exists to tell this form from the parent form, which takes the same
// model and number.
tRelationsDescr::tRelationsDescr(tDataModel* model, int32_t subCatId, tBySubCat)
    : tDalvoTableDescr(model_table(model, kDdRel), "DDRELSID", "I_SUBCAT", subCatId),
      model_(model),
      keyId_(subCatId),
      byParent_(false) {
  if (model_ != nullptr) model_->AddRef();
  tagLocked = true;
}

tRelationsDescr::~tRelationsDescr() {
  if (model_ != nullptr) model_->Release();
}

tDescriptor* tRelationsDescr::GetItem(int32_t record) {
  return record < 0 ? nullptr : new tRelationDescr(record, model_);
}

bool tRelationsDescr::SelectTag(const tStr& tagName) {
  return tDalvoTableDescr::SelectTag(tagName);
}

// Compares in upper case with outer blanks removed. A set by parent, or of the whole table, seeks
// through a name tag; the other sets are walked row by row. Callers should test for a result above
// 0, since a seek that yields 0 is passed on as 0.
int32_t tRelationsDescr::FindName(const tStr& name) {
  const tString wanted = tString(tString(name).Trim()).Upper();
  int32_t record = -1;
  if (InKeyMode() && !byParent_) {
    // The name tag is keyed by parent; a set of one child or sub-category is walked instead.
    for (int32_t at = First(); at > 0; at = Skip(at, 1)) {
      tRef<tDescriptor> row(new tRecordDescr(this, at));
      if (tString(field_text(row.Get(), "NAME")).Upper() == wanted) return at;
    }
    return -1;
  }
  // The tag and the lock are saved here and put back right after the seek, before the result is
  // looked at, so that every way out leaves the set in its own order.
  tXbTag* previousTag = GetTag();
  const bool previousLock = tagLocked;
  tagLocked = false;
  if (tTableDescr::SelectTag(InKeyMode() ? "DDRELCNA" : "DDRELNAM")) record = SeekText(tString(name).Upper());
  SetTag(previousTag);
  tagLocked = previousLock;
  if (record <= 0) return record == 0 ? 0 : -1;
  // The seek's answer is not taken as final: the row's name is read and compared in full, and a
  // different name counts as not found.
  tRef<tDescriptor> row(new tRecordDescr(this, record));
  return tString(field_text(row.Get(), "NAME")).Upper() == wanted ? record : -1;
}

// Tries the name as given, then with the suffixes 0 to 999, and ends there whatever the last test
// says. The dbms argument sets the length limit and is passed to the constraint check, whereas the
// model's own DBMS decides which name space is searched.
tTmpStr tRelationsDescr::UniqueDbmsName(const tStr& name, const tStr& dbms) {
  tDbmsesDescr* dbmses = model_ != nullptr ? model_->GetDbmsesDescr() : nullptr;
  tGlobalsDescr* settings = model_ != nullptr ? model_->GetGlobalsDescr() : nullptr;
  int32_t longest = 0;
  if (dbmses != nullptr) longest = dbmses->GetEntNameLen(dbms);
  // Where foreign keys are constraints, their names share the constraints' name space.
  bool constraintNames = false;
  if (dbmses != nullptr && settings != nullptr) {
    tRef<tDbmsDescr> own(dbmses->GetDbmsDescr(settings->GetDbms()));
    constraintNames = own && own->Flag("FK_IS_CONS");
  }
  tRef<tConstraintsDescr> constraints(constraintNames ? new tConstraintsDescr(model_, 0) : nullptr);
  // Exactly one name space is asked: the constraints when they are loaded, otherwise the
  // relationships of this set.
  const auto taken = [&](const tStr& candidate) {
    return constraints ? !constraints->IsNameFree(candidate, dbms) : FindName(candidate) > 0;
  };
  tString candidate(name);
  for (int32_t counter = 0; taken(candidate) && counter <= 999; ++counter) {
    const tString number(static_cast<long>(counter));
    int32_t keep = tString(name).Length();
    // A maximum of 0 means no limit; a cut never leaves less than one character.
    if (longest > 0) keep = std::max<int32_t>(1, std::min(keep, longest - decimal_digits(counter)));
    // Each try starts again from the original name, so suffixes do not pile up. With ORDERS_FK and
    // a limit of 10, counter 0 keeps 9 characters and gives ORDERS_FK0, while counter 10 keeps 8
    // and gives ORDERS_F10.
    candidate = tString(tString(name).Left(keep)).Concat(number);
  }
  return tTmpStr(candidate);
}

void tRelationsDescr::RenameEntityInJoins(const tStr& oldName, const tStr& newName) {
  tString oldQualifier(oldName);
  tString newQualifier(newName);
  tGlobalsDescr* settings = model_ != nullptr ? model_->GetGlobalsDescr() : nullptr;
  if (settings != nullptr && settings->IsJet()) {
    oldQualifier = tString("[").Concat(tString(oldQualifier.Trim())).Concat("]");
    newQualifier = tString("[").Concat(tString(newQualifier.Trim())).Concat("]");
  }
  // The dot limits the match to qualifiers. When ORDERS becomes SALES, ORDERS.ID = X.ORDERS turns
  // into SALES.ID = X.ORDERS, and the field named ORDERS keeps its name. In the bracketed form the
  // dot follows the closing bracket.
  oldQualifier += ".";
  newQualifier += ".";
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(this, record));
    if (field_text(row.Get(), "NORMAL") != tStr("F")) continue;
    const tString join = field_text(row.Get(), "SQL_JOIN");
    tString replaced;
    if (replace_sql_identifier(model_, join, oldQualifier, newQualifier, replaced, 1))
      put_field_text(row.Get(), "SQL_JOIN", replaced);
  }
}

// Queues the foreign index when E_K_CHILD is empty and the parent entity's I_INDEX when E_K_PAREN
// is empty. Rows whose NORMAL is F are passed over, and an index number of 0 is not queued.
void tRelationsDescr::QueueKeyIndexes() {
  tDataModelAgent* agent = model_ != nullptr ? model_->GetAgent() : nullptr;
  if (agent == nullptr) return;
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(this, record));
    if (field_text(row.Get(), "NORMAL") == tStr("F")) continue;
    const int32_t foreignIndex = field_long(row.Get(), "I_F_INDEX");
    if (field_text(row.Get(), "E_K_CHILD").IsEmpty() && foreignIndex != 0)
      agent->AddPendingIndex(foreignIndex);
    if (field_text(row.Get(), "E_K_PAREN").IsEmpty()) {
      tRef<tDescriptor> parent(model_->GetEntityById(field_long(row.Get(), "I_PARENT")));
      // A parent that cannot be found reads as 0 here, so nothing is queued for it.
      const int32_t primary = field_long(parent.Get(), "I_INDEX");
      if (primary != 0) agent->AddPendingIndex(primary);
    }
  }
}

namespace {

// The trigger-template field and the rule field of each event of the trigger elements.
struct tRiEvent {
  const char* templateField;
  const char* ruleField;
  int32_t event;
};
// The last number is what GetRiElementId receives, not the position in the array: I_UPDATE_P
// stands second but carries 2. Rows may be reordered as long as each keeps its number.
constexpr tRiEvent kRiEvents[] = {{"I_DELETE", "E_DEL_RULE", 0},
                                  {"I_UPDATE_P", "E_UPD_RULE", 2},
                                  {"I_INSERT", "E_INS_RULE", 1},
                                  {"I_UPDATE_C", "E_UPDC_RUL", 3}};

}  // namespace

// Replaces template references that hold a template's USER number with its IDENTIFIER. For a
// template with USER 12 and IDENTIFIER 340, a relationship whose I_DELETE is 12 gets 340. The
// whole set is walked once for each template that qualifies.
void tRelationsDescr::ConvertRiTemplateIds() {
  tTableDescr* templates = model_ != nullptr ? model_->GetTrigTemplatesDescr() : nullptr;
  if (templates == nullptr) return;
  tRef<tTableDescr> walk(new tTableDescr(templates));
  for (int32_t at = walk->First(); at > 0; at = walk->Skip(at, 1)) {
    tRef<tDescriptor> row(new tRecordDescr(walk.Get(), at));
    const int32_t user = field_long(row.Get(), "USER");
    // Without this test a template whose USER is 0 would match every empty reference, since an
    // unreadable or empty number reads as 0.
    if (user <= 1) continue;
    const int32_t templateId = field_long(row.Get(), "IDENTIFIER");
    for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
      tRef<tDescriptor> relation(new tRecordDescr(this, record));
      for (const tRiEvent& event : kRiEvents) {
        if (field_long(relation.Get(), event.templateField) == user)
          put_field_long(relation.Get(), event.templateField, templateId);
      }
    }
  }
}

// Follows each reference from template to trigger element and compares that element with the one
// the relationship's rule calls for. On a mismatch the reference moves to the default template of
// the wanted element. References below 1, and those whose template or element cannot be found, are
// left as they are.
void tRelationsDescr::FixRiTemplates() {
  if (model_ == nullptr) return;
  auto* elements = dynamic_cast<tTriggersDescr*>(model_->GetTriggersDescr());
  tGlobalsDescr* settings = model_->GetGlobalsDescr();
  const tString dbms = settings != nullptr ? tString(settings->GetDbms()).Upper() : tString();
  for (int32_t record = First(); record > 0; record = Skip(record, 1)) {
    tRef<tDescriptor> relation(new tRecordDescr(this, record));
    for (const tRiEvent& event : kRiEvents) {
      const int32_t templateId = field_long(relation.Get(), event.templateField);
      if (templateId < 1) continue;
      tRef<tDescriptor> used(model_->GetTrigTemplateById(templateId));
      if (!used) continue;
      tRef<tDescriptor> element(model_->GetTriggerElementById(field_long(used.Get(), "I_ELEMENT")));
      if (!element) continue;
      const char rule = field_letter(relation.Get(), event.ruleField);
      // An empty rule field arrives as a blank letter. When the trigger set is not of the expected
      // class, wanted is -1, no target is found below and the reference stays.
      const int32_t wanted = elements != nullptr ? elements->GetRiElementId(event.event, rule) : -1;
      // Both must hold: the element belongs to the model's DBMS, compared without regard to case,
      // and it is the very element wanted.
      const bool fits = tString(field_text(element.Get(), "DB")).Upper() == dbms &&
                        field_long(element.Get(), "IDENTIFIER") == wanted;
      if (fits) continue;
      tRef<tDescriptor> target(wanted > 0 ? model_->GetTriggerElementById(wanted) : nullptr);
      if (target) put_field_long(relation.Get(), event.templateField, field_long(target.Get(), "DEF_TEM_ID"));
    }
  }
}
