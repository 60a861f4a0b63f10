// tDataModel: the integrity checks of one entity: its fields, the relationships it is the parent
// of, its indexes and alternate keys, and its logical views. They only read the model.

#include "model/integrity.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/core/globals_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "foundation/one_to_many_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_dict.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "model/trig_template.h"
#include "resources/res_ids.h"

namespace {

// Table numbers as model_table expects them; the model-wide checks further down add their own.
constexpr int32_t kEntityTable = 1;
constexpr int32_t kFieldTable = 2;
constexpr int32_t kRelationTable = 3;
constexpr int32_t kIndexTable = 5;
constexpr int32_t kIndexMemberTable = 6;
constexpr int32_t kViewTable = 7;
constexpr int32_t kViewFieldTable = 8;
constexpr int32_t kLinkTable = 10;
constexpr int32_t kAlternateTable = 19;

// Every live record whose key field holds the identifier, in the tag's order.
void for_each_child(tDataModel* model, int32_t tableIndex, const char* tag, const char* keyField, int32_t id,
                    const std::function<void(tDescriptor*)>& visit) {
  // A table that is not there gives no visits, so to the caller it looks the same as a table
  // without matching rows.
  tTableDescr* table = model_table(model, tableIndex);
  if (table == nullptr) return;
  tRef<t1toManyDescr> rows(new t1toManyDescr(table, tag, keyField, id));
  rows->HideDeleted(true);
  for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
    // The reference lasts for one visit only, so a visitor must copy what it needs and not keep
    // the pointer.
    tRef<tDescriptor> row(rows->GetItem(record));
    if (row) visit(row.Get());
  }
  last_error().Take();
}

// The record of the identifier (a new descriptor held by the caller), or null.
tDescriptor* record_by_id(tDataModel* model, int32_t tableIndex, const char* tag, int32_t id) {
  // An identifier of 0 means that nothing is referred to, so it is never looked up.
  tTableDescr* table = model_table(model, tableIndex);
  if (table == nullptr || id == 0) return nullptr;
  tRef<tTableDescr> rows(new tTableDescr(table));
  int32_t record = -1;
  // If the tag cannot be selected, record stays -1 and the answer is null, as for an identifier
  // that is not found.
  if (rows->SelectTag(tag)) record = rows->SeekNumber(static_cast<double>(id));
  last_error().Take();
  return record > 0 ? rows->GetItem(record) : nullptr;
}

// Only a capital T as the first letter counts as true; an empty column is false.
bool is_true(tDescriptor* record, const char* field) {
  return *tString(field_text(record, field)).Str() == 'T';
}

tTmpStr upper(const tStr& text) {
  return tString(text).Upper();
}

// Sorting without regard to case brings names such as "Name" and "NAME" together, which the
// duplicate loops rely on because they compare neighbours only.
void sort_upper(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::string(upper(a.c_str()).Str()) < std::string(upper(b.c_str()).Str());
  });
}

bool same_upper(const std::string& a, const std::string& b) {
  return upper(a.c_str()) == tStr(upper(b.c_str()));
}

// Tests ASCII ranges directly, so the result does not depend on the locale and other letters end
// an identifier.
bool is_ascii_letter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

bool is_name_char(char character) {
  return is_ascii_letter(character) || (character >= '0' && character <= '9') || character == '_';
}

// The findings of one check and the code they give. Each finding is counted by its message
// (a WARNING text keeps the code at 1 at most, any other makes it 0) and then goes to the
// agent's reporter of its kind:
//   if (tDataModelAgent* agent = findings.Found(IDS_X)) agent->ReportX(...);
class tFindings {
 public:
  explicit tFindings(tDataModel* model) : agent_(model->GetAgent()) {}

  // Counts the finding; the agent to report it to, or null when the model has none.
  tDataModelAgent* Found(uint32_t number) {
    // Counting comes first, so the code is right even when the model has no agent to report to.
    Count(number);
    return agent_;
  }
  int32_t Code() const { return code_; }

 private:
  void Count(uint32_t number) {
    // The rfind from position 0 is a test for "starts with". The severity thus hangs on the
    // message text: rewording a resource so that it gains or loses the leading WARNING changes the
    // code that the checks return.
    const bool warning = std::string(tResStr(number).Str()).rfind("WARNING", 0) == 0;
    // The & keeps an earlier error: with 0 for errors and 1 for warnings, 0 & 1 stays 0, so a
    // later warning cannot raise the code again.
    code_ = warning ? (code_ & kIntegrityWarnings) : kIntegrityErrors;
  }

  tDataModelAgent* agent_;
  int32_t code_ = kIntegrityClean;
};

// What the checks need of an entity.
struct tEntityFacts {
  bool found = false;
  tString dbms;     // the entity's own, else the model's
  tString caption;  // TITLE under VFP, else NAME
  tString title;
};

// An entity that is not found gives empty texts, and the checks carry on with them.
tEntityFacts entity_facts(tDataModel* model, int32_t entityId) {
  tEntityFacts facts;
  tRef<tDescriptor> entity(record_by_id(model, kEntityTable, "DDENTID", entityId));
  if (!entity) return facts;
  facts.found = true;
  facts.dbms = upper(field_text(entity.Get(), "DBMS"));
  // An entity without a DBMS of its own takes the model's. The name is upper-cased in both cases,
  // because the checks compare it exactly with upper-case names.
  if (facts.dbms.IsEmpty()) facts.dbms = upper(model->GetSetting("DBMS"));
  facts.title = field_text(entity.Get(), "TITLE");
  const bool vfp = facts.dbms == tStr(tResStr(IDS_DBMS_VFP));
  facts.caption = vfp ? facts.title : tString(field_text(entity.Get(), "NAME"));
  return facts;
}

tTmpStr entity_caption(tDataModel* model, int32_t entityId) {
  return entity_facts(model, entityId).caption;
}

// A per-object switch: "Y" or "T" yes, "D" the model setting's letter decides.
bool switch_or_model(tDataModel* model, char letter, const char* setting) {
  // The model setting is asked once only. With 'D' and a setting that starts with "Y" the answer
  // is yes; a setting that itself starts with "D" means no.
  if (letter == 'D') letter = *tString(model->GetSetting(setting)).Str();
  return letter == 'Y' || letter == 'T';
}

// The fields of the index's members.
std::vector<int32_t> member_fields(tDataModel* model, int32_t indexId) {
  std::vector<int32_t> fields;
  for_each_child(model, kIndexMemberTable, "DDIBRIDX", "I_INDEX", indexId,
                 [&](tDescriptor* member) { fields.push_back(field_long(member, "I_FIELD")); });
  return fields;
}

}  // namespace

// Reduces a key expression to the names in it, each followed by a blank, and drops words that
// stand directly before "(" as functions. "UPPER(NAME)+BORN" gives "NAME BORN ": UPPER is dropped,
// NAME is kept, "+" is skipped and BORN ends the text. Numbers are skipped too, since a name has
// to start with a letter.
tTmpStr key_identifiers(const tStr& text) {
  const std::string key(text.Str());
  std::string out;
  std::size_t at = 0;
  while (true) {
    while (at < key.size() && !is_ascii_letter(key[at])) ++at;
    if (at >= key.size()) {
      // A text that runs out while a name is being looked for adds one more blank, so a text
      // without names gives a single blank.
      out += ' ';
      break;
    }
    const std::size_t start = at;
    while (at < key.size() && is_name_char(key[at])) ++at;
    // The blank after each name makes prefix comparisons work on whole names: "NAME " is not a
    // prefix of "NAME2 ".
    if (at >= key.size() || key[at] != '(') out += key.substr(start, at - start) + " ";
    if (at >= key.size()) break;
    ++at;  // the character after the identifier
  }
  return tTmpStr(out.c_str());
}

// Looks up the trigger element for the event and the rule letter and asks it whether it is
// declarative. CheckEntityRelations passes event 0 with the delete rule and 2 with the update
// rule. With ignoreCounts the rule 'I' passes without a lookup.
bool tDataModel::IsDeclarativeRule(int32_t event, char rule, bool ignoreCounts) {
  if (rule == 'I' && ignoreCounts) return true;
  auto* elements = static_cast<tTriggersDescr*>(GetTriggersDescr());
  if (elements == nullptr) return false;
  const int32_t elementId = elements->GetRiElementId(event, rule);
  tRef<tTriggerDescr> element(elementId > 0 ? static_cast<tTriggerDescr*>(GetTriggerElementById(elementId))
                                            : nullptr);
  // A rule for which there is no trigger element counts as not declarative.
  return element && element->IsDeclarative();
}

// 'I' and 'R' can be declared whatever the trigger elements say; the other letters depend on their
// element.
bool tDataModel::CanDeclareRule(int32_t event, char rule) {
  return IsDeclarativeRule(event, rule, true) || rule == 'R';
}

tTmpStr tDataModel::GetRiRuleText(char rule) {
  constexpr struct {
    char letter;
    uint32_t text;
  } kRuleTexts[] = {{'C', 34359}, {'R', 34360}, {'N', 34361}, {'D', 34362}, {'G', 34363}};
  // The text for every letter that is not in the table, so an empty or unknown rule reads as
  // ignore.
  constexpr uint32_t kIgnore = 34364;
  for (const auto& entry : kRuleTexts)
    if (entry.letter == rule) return tResStr(tResID(entry.text));
  return tResStr(tResID(kIgnore));
}

int32_t tDataModel::CheckEntityFields(int32_t entityId) {
  tFindings findings(this);
  const tEntityFacts entity = entity_facts(this, entityId);
  // Only under VFP does the title serve as the entity's name, so only there must it be a valid
  // identifier.
  if (entity.dbms == tStr(tResStr(IDS_DBMS_VFP)) && !is_valid_identifier(entity.title, true))
    if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_ENTITY_NAME))
      agent->ReportInvalidEntityName(entity.title);
  int32_t counters = 0;
  std::vector<std::string> names;
  for_each_child(this, kFieldTable, "DDFLDENN", "I_ENTITY", entityId, [&](tDescriptor* field) {
    // Comparing with exactly 2 gives one finding per entity: the second counter field reports, a
    // third one brings the count to 3 and stays silent.
    if (is_true(field, "COUNTER") && ++counters == 2) {
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_COUNTERS))
        agent->ReportSeveralCounters(entity.caption);
    }
    // A key field of an object type has to say in PK_O_ATTR which attributes form the key.
    if (is_true(field, "P_KEY") && is_true(field, "IS_OBJECT") &&
        tString(field_text(field, "PK_O_ATTR")).IsEmpty())
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_NO_PK_ATTRS))
        agent->ReportFinding(IDS_INTEGRITY_NO_PK_ATTRS, entity.caption, field_text(field, "NAME"));
    names.emplace_back(field_text(field, "NAME").Str());
  });
  if (names.empty()) {
    if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_NO_FIELDS))
      agent->ReportEntityWithoutFields(entity.caption);
  }
  sort_upper(names);
  // Written as index + 1 < size because size() - 1 would wrap around for an empty list. Three
  // equal names make two neighbouring pairs and so two findings.
  for (std::size_t index = 0; index + 1 < names.size(); ++index) {
    if (same_upper(names[index], names[index + 1]))
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_DUP_FIELD))
        agent->ReportDuplicateFieldName(entity.caption, names[index].c_str());
  }
  return findings.Code();
}

// Relationships are found through I_PARENT, so each one is checked with its parent entity and not
// again with its child.
int32_t tDataModel::CheckEntityRelations(int32_t entityId) {
  tFindings findings(this);
  tGlobalsDescr* settings = GetGlobalsDescr();
  const bool xBaseModel = settings != nullptr && settings->IsXbaseModel();
  for_each_child(this, kRelationTable, "DDRELPID", "I_PARENT", entityId, [&](tDescriptor* relation) {
    const tString title = field_text(relation, "TITLE");
    // The expressions are required only where NORMAL is "F": the join in every model, the two
    // access keys only in an xBase model. An empty child key and an empty parent key are separate
    // findings.
    if (*tString(field_text(relation, "NORMAL")).Str() == 'F') {
      if (xBaseModel && tString(field_text(relation, "E_K_CHILD")).IsEmpty())
        if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_EMPTY_REL_KEY))
          agent->ReportEmptyAccessKey(tResStr(IDS_WORD_CHILD), title);
      if (xBaseModel && tString(field_text(relation, "E_K_PAREN")).IsEmpty())
        if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_EMPTY_REL_KEY))
          agent->ReportEmptyAccessKey(tResStr(IDS_WORD_PARENT), title);
      if (tString(field_text(relation, "SQL_JOIN")).IsEmpty())
        if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_EMPTY_JOIN))
          agent->ReportEmptyJoinExpression(title);
    }
    const char deleteRule = *tString(field_text(relation, "E_DEL_RULE")).Str();
    const char updateRule = *tString(field_text(relation, "E_UPD_RULE")).Str();
    // Rule 'N' sets the foreign-key fields of the child to null when the parent row is deleted or
    // updated, so each of them has to allow null.
    if (deleteRule == 'N' || updateRule == 'N') {
      bool reported = false;
      for_each_child(
          this, kLinkTable, "DDFKRFL", "I_RELATION", field_long(relation, "IDENTIFIER"),
          [&](tDescriptor* link) {
            // for_each_child cannot be stopped early, so after the first finding the remaining
            // links are passed over here. A relationship gives at most one finding of this kind,
            // however many of its fields refuse null.
            if (reported) return;
            tRef<tDescriptor> field(record_by_id(this, kFieldTable, "DDFLDID", field_long(link, "I_FIELD")));
            // A link whose field record is missing is skipped and not taken for a field that
            // refuses null.
            if (!field || tString(field_text(field.Get(), "NULL")) == tStr("T")) return;
            reported = true;
            if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_NOT_NULLABLE))
              agent->ReportNullifyNotAllowed(title, entity_caption(this, entityId),
                                             entity_caption(this, field_long(relation, "I_CHILD")));
          });
    }
    // The rules matter only when the foreign key is to be declared, as decided by the
    // relationship's own letter or, for 'D', by the model's FRGN_CODE setting. One rule that
    // cannot be declared is enough for the finding.
    if (switch_or_model(this, *tString(field_text(relation, "DECLARE_FK")).Str(), "FRGN_CODE") &&
        (!CanDeclareRule(0, deleteRule) || !CanDeclareRule(2, updateRule)))
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_NOT_DECLARATIVE))
        agent->ReportNotDeclarative(title);
  });
  return findings.Code();
}

// Reads the indexes once, then checks the names (xBase models only), the keys for redundancy, and
// the number of clusters. The keys are sorted so that an index that another one extends comes
// before it, and only neighbours are compared.
int32_t tDataModel::CheckEntityIndexes(int32_t entityId, bool redundancyIsError) {
  // listed is the name shown in messages, composed the text by which indexes are compared, and id
  // leads to the member rows.
  struct tIndexKey {
    std::string listed;
    std::string composed;
    int32_t id;
  };
  tFindings findings(this);
  const tEntityFacts entity = entity_facts(this, entityId);
  tDbmsesDescr* systems = GetDbmsesDescr();
  const bool xBaseEntity = systems != nullptr && systems->IsXBase(entity.dbms);
  std::vector<tIndexKey> keys;
  int32_t clusters = 0;
  for_each_child(this, kIndexTable, "DDIDXENN", "I_ENTITY", entityId, [&](tDescriptor* index) {
    std::string listed = field_text(index, "NAME").Str();
    const std::string tag = field_text(index, "TAG").Str();
    // Under an xBase system the tag is part of the name, as in "CUST.BYNAME"; the name checks
    // below split at the dot.
    if (xBaseEntity && !tag.empty()) listed += "." + tag;
    // The key comes last, after condition, uniqueness and direction, so that one composed text can
    // begin another only if those three agree and the key is the start of the other key. The
    // control characters keep the parts from running into each other.
    std::string composed = field_text(index, "CONDITION").Str();
    composed += '\1';
    composed += tString(field_text(index, "TYPE")) == tStr("U") ? '1' : '0';
    composed += '\2';
    composed += is_true(index, "DESCENDING") ? '1' : '0';
    composed += '\3';
    composed += field_text(index, "INDEX_KEY").Str();
    keys.push_back({listed, composed, field_long(index, "IDENTIFIER")});
    if (is_true(index, "CLUSTER")) ++clusters;
  });
  tGlobalsDescr* settings = GetGlobalsDescr();
  if (settings != nullptr && settings->IsXbaseModel()) {
    std::vector<std::string> names;
    for (const tIndexKey& key : keys) names.push_back(key.listed);
    sort_upper(names);
    const tString dbms = entity.dbms;
    const bool dbfFamily =
        dbms == tStr("DBASE") || dbms == tStr("FOXPRO") || dbms == tStr(tResStr(IDS_DBMS_VFP));
    for (std::size_t index = 0; index < names.size(); ++index) {
      const std::string name = upper(names[index].c_str()).Str();
      // A dot marks a name with a tag, which only the dBASE, FoxPro and VFP systems listed above
      // may have.
      if (name.find('.') != std::string::npos && !dbfFamily) {
        if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_NO_TAGS))
          agent->ReportTagNamesNotSupported(entity.caption, names[index].c_str());
      } else if (index + 1 < names.size()) {
        const std::string next = upper(names[index + 1].c_str()).Str();
        const std::size_t dot = next.find('.');
        // Catches an index without a tag beside one with a tag under the same name, such as "CUST"
        // followed by "CUST.BYNAME". The shorter name sorts first, so looking at the next name is
        // enough.
        if (name.find('.') == std::string::npos && dot != std::string::npos && name == next.substr(0, dot)) {
          if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_EMPTY_TAG))
            agent->ReportEmptyTagName(entity.caption, names[index].c_str());
        } else if (name == next) {
          if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_DUP_INDEX))
            agent->ReportDuplicateIndex(entity.caption, names[index].c_str());
        }
      }
    }
  }
  std::stable_sort(keys.begin(), keys.end(), [](const tIndexKey& a, const tIndexKey& b) {
    return std::string(upper(a.composed.c_str()).Str()) < std::string(upper(b.composed.c_str()).Str());
  });
  for (std::size_t index = 0; index < keys.size(); ++index) {
    const tIndexKey& key = keys[index];
    // The separator \3 stands directly before the key, so a text that ends with it has an empty
    // key. Without the continue, such an entry would count as the beginning of every index with
    // the same condition, uniqueness and direction.
    if (key.composed.back() == '\3') {
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_EMPTY_KEY))
        agent->ReportEmptyIndexKey(entity.caption, key.listed.c_str());
      continue;
    }
    if (index + 1 >= keys.size()) continue;
    const tIndexKey& next = keys[index + 1];
    // Tests whether the next composed text starts with this one. Case counts here, although the
    // sort ignores it.
    if (next.composed.compare(0, key.composed.size(), key.composed) == 0) {
      const std::vector<int32_t> inner = member_fields(this, key.id);
      const std::vector<int32_t> outer = member_fields(this, next.id);
      // A text prefix alone proves little: "NAME" also begins "NAME2". The index is redundant only
      // if each field of its members is a member of the longer index too. An index without member
      // rows passes this test, since all_of is true for an empty range.
      const bool contained = std::all_of(inner.begin(), inner.end(), [&](int32_t field) {
        return std::find(outer.begin(), outer.end(), field) != outer.end();
      });
      if (contained) {
        // The flag selects the message, and the message text in turn decides whether the finding
        // counts as an error or a warning.
        if (tDataModelAgent* agent =
                findings.Found(redundancyIsError ? IDS_INTEGRITY_REDUNDANT : IDS_INTEGRITY_REDUNDANT_WARN))
          agent->ReportRedundantIndex(entity.caption, key.listed.c_str(), next.listed.c_str(),
                                      redundancyIsError);
      }
      // Once the texts match as a prefix, the weaker comparison by names is not tried, even if the
      // members did not confirm the match.
      continue;
    }
    // Compares only the names in condition and key, so functions, uniqueness and direction drop
    // out. A key "NAME" followed by "UPPER(NAME)+BORN" gives "NAME " and "NAME BORN ", which is
    // reported as possibly redundant.
    const std::string inner = key_identifiers(key.composed.c_str()).Str();
    const std::string outer = key_identifiers(next.composed.c_str()).Str();
    if (outer.compare(0, inner.size(), inner) == 0)
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_MAYBE_REDUNDANT))
        agent->ReportPossiblyRedundantIndex(entity.caption, key.listed.c_str(), next.listed.c_str());
  }
  // Clustered alternate keys count together with clustered indexes. With two found already the
  // result is settled, so the alternate keys need not be read.
  if (clusters < 2) {
    for_each_child(this, kAlternateTable, "DDAKENT", "I_ENTITY", entityId, [&](tDescriptor* alternate) {
      if (is_true(alternate, "CLUSTER")) ++clusters;
    });
  }
  if (clusters >= 2) {
    if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_CLUSTERS))
      agent->ReportSeveralClusters(entity.caption);
  }
  return findings.Code();
}

int32_t tDataModel::CheckEntityViews(int32_t entityId) {
  int32_t code = kIntegrityClean;
  const tString caption = entity_caption(this, entityId);
  for_each_child(this, kViewTable, "DDLVWENN", "I_ENTITY", entityId, [&](tDescriptor* view) {
    // Views with AUTO_SQL "F" are left out. The & merges the codes so that the worst one wins: a
    // view with errors (0) makes the result 0 whatever the others return.
    if (*tString(field_text(view, "AUTO_SQL")).Str() != 'F') code &= CheckView(caption, view);
  });
  return code;
}

int32_t tDataModel::CheckView(const tStr& entityCaption, tDescriptor* view) {
  tFindings findings(this);
  const tString viewName = field_text(view, "V_NAME");
  std::vector<std::string> names;
  for_each_child(
      this, kViewFieldTable, "DDVELVWN", "I_VIEW", field_long(view, "IDENTIFIER"), [&](tDescriptor* item) {
        // An item needs a source: a field, an item of another view, or an expression. This is
        // tested for every item, also for those with NUMBER 0.
        if (field_long(item, "I_FIELD") == 0 && field_long(item, "I_VFIELD") == 0 &&
            tString(field_text(item, "EXPR")).IsEmpty())
          if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_EMPTY_EXPR))
            agent->ReportEmptyViewItemExpression(entityCaption, viewName, field_text(item, "NAME"));
        // Items with NUMBER 0 do not count as fields of the view, so a view that has no others is
        // reported as empty, and their names are free to repeat.
        if (field_long(item, "NUMBER") != 0) names.emplace_back(field_text(item, "NAME").Str());
      });
  if (names.empty()) {
    if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_VIEW_NO_FIELDS))
      agent->ReportViewWithoutFields(entityCaption, viewName);
  }
  sort_upper(names);
  for (std::size_t index = 0; index + 1 < names.size(); ++index) {
    if (same_upper(names[index], names[index + 1]))
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_DUP_VIEW_ITEM))
        agent->ReportDuplicateViewItem(entityCaption, viewName, names[index + 1].c_str());
  }
  return findings.Code();
}

// ---------------------------------------------------------------------------------------------
// Model-wide checks

namespace {

constexpr int32_t kConnectionTable = 13;
constexpr int32_t kCheckTable = 15;
constexpr int32_t kTriggerTable = 16;
constexpr int32_t kProcedureTable = 17;
constexpr int32_t kConstraintTable = 20;
constexpr int32_t kContainerTable = 24;
constexpr int32_t kObjectTypeTable = 25;
constexpr int32_t kObjectElementTable = 26;

// Every live record of a model table in the tag's order.
void for_each_row(tDataModel* model, int32_t tableIndex, const char* tag,
                  const std::function<void(tDescriptor*)>& visit) {
  for_each_table_record(model_table(model, tableIndex), tag, visit);
}

// A name-uniqueness flag of the model's DBMS definition; without a definition, whenMissing.
bool dbms_flag(tDataModel* model, const char* column, bool whenMissing) {
  // The default applies both when the model has no list of systems and when the list has no row
  // for its DBMS. Callers choose the default that fits their check.
  tDbmsesDescr* dbmses = model->GetDbmsesDescr();
  tRef<tDbmsDescr> row(dbmses != nullptr ? dbmses->GetDbmsDescr(model->GetSetting("DBMS")) : nullptr);
  return row ? row->Flag(column) : whenMissing;
}

// One row of a name run.
struct tNamedRow {
  std::string key;   // NAME trimmed and upper-cased
  std::string name;  // NAME trimmed, as stored
  int32_t entity;
  bool emptyPart;  // the row's own part that must not be empty (code, key list) is empty
};

// Walks the rows in order; a run of rows with R's key (and R's entity when perEntity) gives one
// report about the first duplicate; emptyPart is tested for the first row of a run only.
void report_name_runs(
    const std::vector<tNamedRow>& rows, bool perEntity,
    const std::function<void(const tNamedRow& first, const tNamedRow& duplicate)>& duplicate,
    const std::function<void(const tNamedRow& row)>& empty) {
  // Only neighbours are compared, so the rows must come in an order that puts equal keys side by
  // side, within each entity when perEntity is set. For the keys A, A, A, B the first run ends at
  // index 3 with one report, and B starts the next run.
  std::size_t at = 0;
  while (at < rows.size()) {
    const tNamedRow& first = rows[at];
    std::size_t next = at + 1;
    const auto same = [&](const tNamedRow& other) {
      return other.key == first.key && (!perEntity || other.entity == first.entity);
    };
    if (next < rows.size() && same(rows[next])) duplicate(first, rows[next]);
    while (next < rows.size() && same(rows[next])) ++next;
    // empty may be null for checks that have no such part to test.
    if (first.emptyPart && empty) empty(first);
    at = next;
  }
}

// Rows keep the order of the tag, on which the run search depends. A row dropped by skip does not
// break a run, because the rows around it become neighbours.
std::vector<tNamedRow> named_rows(tDataModel* model, int32_t tableIndex, const char* tag,
                                  const char* partField,
                                  const std::function<bool(tDescriptor*)>& skip = nullptr) {
  std::vector<tNamedRow> rows;
  for_each_row(model, tableIndex, tag, [&](tDescriptor* row) {
    if (skip && skip(row)) return;
    const std::string name = field_text(row, "NAME").Str();
    // Without a partField no row is ever marked as having an empty part.
    const bool emptyPart = partField != nullptr && tString(field_text(row, partField)).IsEmpty();
    rows.push_back({upper(name.c_str()).Str(), name, field_long(row, "I_ENTITY"), emptyPart});
  });
  return rows;
}

}  // namespace

int32_t tDataModel::CheckDefaultsCode() {
  tFindings findings(this);
  tGlobalsDescr* settings = GetGlobalsDescr();
  // Defaults are checked in SQL models only; other models come out without findings.
  if (settings == nullptr || !settings->IsSqlModel()) return findings.Code();
  for_each_row(this, kCheckTable, "DDCHKID", [&](tDescriptor* row) {
    if (tString(field_text(row, "TYPE")) == tStr("D") && tString(field_text(row, "CODE")).IsEmpty())
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_DEFAULT_CODE))
        agent->ReportEmptyDefaultCode(field_text(row, "NAME"));
  });
  return findings.Code();
}

// Reads the same table as CheckDefaultsCode but takes the rows of TYPE "C", and does so for every
// kind of model.
int32_t tDataModel::CheckRulesCode() {
  tFindings findings(this);
  for_each_row(this, kCheckTable, "DDCHKID", [&](tDescriptor* row) {
    if (tString(field_text(row, "TYPE")) == tStr("C") && tString(field_text(row, "CODE")).IsEmpty())
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_RULE_CODE))
        agent->ReportEmptyRuleCode(field_text(row, "NAME"));
  });
  return findings.Code();
}

int32_t tDataModel::CheckProceduresCode() {
  tFindings findings(this);
  for_each_row(this, kProcedureTable, "DDPRCID", [&](tDescriptor* row) {
    // Only procedures whose ACTION starts with 'C' must have code.
    if (*tString(field_text(row, "ACTION")).Str() == 'C' && tString(field_text(row, "CODE")).IsEmpty())
      if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_PROCEDURE_CODE))
        agent->ReportEmptyProcedureCode(field_text(row, "NAME"));
  });
  return findings.Code();
}

namespace {

// One of the name runs over a table: the DBMS flag says whether names need only be unique per
// entity (tag, message and reporter of that case) or over the model; the part reporter tells of
// the first row of a run whose partField is empty.
struct tNameRun {
  using tPairReporter = void (tDataModelAgent::*)(const tStr&, const tStr&);
  using tNameReporter = void (tDataModelAgent::*)(const tStr&);
  int32_t table;
  const char* flag;
  // The tag has to match the grouping: entityTag must bring equal names of one entity together,
  // modelTag equal names of the whole model.
  const char* entityTag;
  const char* modelTag;
  uint32_t entityMessage;
  tPairReporter entityReporter;
  uint32_t modelMessage;
  tNameReporter modelReporter;
  // With a null partField no row is marked empty, so partReporter is never called and may be null
  // as well.
  const char* partField;
  uint32_t partMessage;
  tNameReporter partReporter;
};

int32_t check_name_run(tDataModel* model, const tNameRun& run) {
  tFindings findings(model);
  // Without a DBMS definition names must be unique over the whole model, the stricter of the two
  // cases.
  const bool perEntity = dbms_flag(model, run.flag, false);
  report_name_runs(
      named_rows(model, run.table, perEntity ? run.entityTag : run.modelTag, run.partField), perEntity,
      [&](const tNamedRow& first, const tNamedRow& duplicate) {
        // Within an entity the message names the entity too, which is why the two reporters differ
        // in their parameters.
        if (perEntity) {
          if (tDataModelAgent* agent = findings.Found(run.entityMessage))
            (agent->*run.entityReporter)(duplicate.name.c_str(), entity_caption(model, first.entity));
        } else if (tDataModelAgent* agent = findings.Found(run.modelMessage)) {
          (agent->*run.modelReporter)(duplicate.name.c_str());
        }
      },
      [&](const tNamedRow& row) {
        if (tDataModelAgent* agent = findings.Found(run.partMessage))
          (agent->*run.partReporter)(row.name.c_str());
      });
  return findings.Code();
}

}  // namespace

// Besides the names this reports constraints without CODE, though only for the first row of a run
// of equal names.
int32_t tDataModel::CheckConstraintNames() {
  return check_name_run(
      this, {kConstraintTable, "CST_U_TAB", "DDCNTENT", "DDCNTNAM", IDS_INTEGRITY_CONSTRAINT_IN_ENTITY,
             &tDataModelAgent::ReportDuplicateConstraintInEntity, IDS_INTEGRITY_CONSTRAINT_IN_MODEL,
             &tDataModelAgent::ReportDuplicateConstraintInModel, "CODE", IDS_INTEGRITY_CONSTRAINT_CODE,
             &tDataModelAgent::ReportEmptyConstraintCode});
}

int32_t tDataModel::CheckAlternateKeys() {
  return check_name_run(
      this, {kAlternateTable, "AK_U_TAB", "DDAKENT", "DDAKNAME", IDS_INTEGRITY_AK_IN_ENTITY,
             &tDataModelAgent::ReportDuplicateAlternateKeyInEntity, IDS_INTEGRITY_AK_IN_MODEL,
             &tDataModelAgent::ReportDuplicateAlternateKeyInModel, "COL_LIST", IDS_INTEGRITY_AK_KEY_LIST,
             &tDataModelAgent::ReportEmptyAlternateKey});
}

// Triggers have names to compare but no part that must be filled, hence the null part entries.
int32_t tDataModel::CheckTriggerNames() {
  return check_name_run(this,
                        {kTriggerTable, "TRG_U_TAB", "DDTRGENT", "DDTRGNAM", IDS_INTEGRITY_TRIGGER_IN_ENTITY,
                         &tDataModelAgent::ReportDuplicateTriggerInEntity, IDS_INTEGRITY_TRIGGER_IN_MODEL,
                         &tDataModelAgent::ReportDuplicateTriggerInModel, nullptr, 0, nullptr});
}

int32_t tDataModel::CheckIndexNames() {
  tFindings findings(this);
  // Unlike the checks built on check_name_run, a missing DBMS definition here means that names
  // need to be unique per entity only.
  const bool perEntity = dbms_flag(this, "IND_U_TAB", true);
  const bool primaryIsConstraint = dbms_flag(this, "PK_IS_CONS", false);
  // Where the system makes the primary key a constraint, the primary index does not take part in
  // the comparison of index names.
  const auto skipPrimary = [&](tDescriptor* row) { return primaryIsConstraint && is_true(row, "P_INDEX"); };
  report_name_runs(
      named_rows(this, kIndexTable, perEntity ? "DDIDXNAM" : "DDIDXNMT", nullptr, skipPrimary), perEntity,
      [&](const tNamedRow& first, const tNamedRow&) {
        if (perEntity) {
          if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_DUP_INDEX))
            agent->ReportDuplicateIndex(entity_caption(this, first.entity), first.key.c_str());
        } else if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_INDEX_IN_MODEL)) {
          agent->ReportDuplicateIndexNameInModel(first.key.c_str());
        }
      },
      nullptr);
  return findings.Code();
}

int32_t tDataModel::CheckRelationNames() {
  tFindings findings(this);
  // Relationship names are compared only when the DBMS definition demands unique ones; without a
  // definition nothing is checked.
  if (!dbms_flag(this, "REL_U", false)) return findings.Code();
  report_name_runs(
      named_rows(this, kRelationTable, "DDRELNAM", nullptr), false,
      [&](const tNamedRow&, const tNamedRow& duplicate) {
        if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_RELATION_NAME))
          agent->ReportDuplicateRelationName(duplicate.name.c_str());
      },
      nullptr);
  return findings.Code();
}

int32_t tDataModel::CheckConnections() {
  struct tConnection {
    std::string name;  // CON_NAME trimmed
    int32_t container;
  };
  tFindings findings(this);
  // Connections without a container of their own (I_DBC is 0) belong to the container named in
  // this setting, so they clash with connections that name it explicitly.
  const int32_t viewsContainer = tString(GetSetting("I_VIEWSDBC")).Trim().ToLong();
  std::vector<tConnection> connections;
  for_each_row(this, kConnectionTable, "DDCONID", [&](tDescriptor* row) {
    const int32_t container = field_long(row, "I_DBC");
    connections.push_back({field_text(row, "CON_NAME").Str(), container == 0 ? viewsContainer : container});
  });
  std::vector<std::string> reported;
  for (std::size_t index = 0; index < connections.size(); ++index) {
    const tConnection& connection = connections[index];
    bool used = false;
    // The rows are not ordered by name, so each connection is compared with all the others until
    // one in the same container has the same name, ignoring case.
    for (std::size_t other = 0; other < connections.size() && !used; ++other)
      used = other != index && connections[other].container == connection.container &&
             same_upper(connections[other].name, connection.name);
    if (!used) continue;
    tRef<tDescriptor> container(record_by_id(this, kContainerTable, "DDDBCID", connection.container));
    const std::string containerName = container ? field_text(container.Get(), "NAME").Str() : "";
    const std::string pair = connection.name + "\\" + containerName;
    // The connections of a clashing pair find each other, so the pair of name and container is
    // remembered to report it once. This comparison respects case: "Main" and "MAIN" in one
    // container give two findings.
    if (std::find(reported.begin(), reported.end(), pair) != reported.end()) continue;
    reported.push_back(pair);
    if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_CONNECTION_NAME))
      agent->ReportFinding(IDS_INTEGRITY_CONNECTION_NAME, connection.name.c_str(), containerName.c_str());
  }
  return findings.Code();
}

int32_t tDataModel::CheckDataObjectTypes() {
  tFindings findings(this);
  for_each_row(this, kObjectTypeTable, "DDOTPID", [&](tDescriptor* type) {
    const char kind = *tString(field_text(type, "OBJ_TYPE")).Str();
    // Object types of kind A and T are passed over with all their elements.
    if (kind == 'A' || kind == 'T') return;
    const tString typeName = field_text(type, "NAME");
    for_each_child(
        this, kObjectElementTable, "DDOTLOBJ", "I_OBJECT", field_long(type, "IDENTIFIER"),
        [&](tDescriptor* element) {
          const char elementKind = *tString(field_text(element, "ELEM_TYPE")).Str();
          // Only elements of kind F and P are methods that need a SPEC; other elements may leave
          // it empty.
          if ((elementKind == 'F' || elementKind == 'P') && tString(field_text(element, "SPEC")).IsEmpty())
            if (tDataModelAgent* agent = findings.Found(IDS_INTEGRITY_METHOD_SPEC))
              agent->ReportEmptyMethodSpec(typeName, field_text(element, "NAME"));
        });
  });
  return findings.Code();
}
