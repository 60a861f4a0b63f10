// The comparison frame of a synchronisation pass: name and value comparisons shared by the
// per-kind comparisons, the COMPARE template convention, attribute lists, owners and the test
// whether a field's attribute comes from its domain in the database.
//
// A template that fails here never becomes a difference: the values stay as they were before it
// and the failure is noted once per template and kind (sync_problems.h). Templates are the rows of
// the model's own DDL set without a target system.

#include "sync/compare/compare_frame.h"

#include <charconv>
#include <cstring>
#include <string>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/descriptor.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "model/script_services.h"
#include "resources/res_ids.h"
#include "sync/compare/sync_problems.h"
#include "sync/sync_tree.h"

namespace {

constexpr uint32_t kIdsDatabaseValueVar = 37252;  // "_database_value"
constexpr uint32_t kIdsDomainAttrVar = 37219;     // "domain_attr"
constexpr uint32_t kIdsCompareType = IDS_DDL_COMPARE;
constexpr uint32_t kIdsModifyType = IDS_DDL_MODIFY;
constexpr uint32_t kIdsDomainAttrType = IDS_DDL_DOMAIN_ATTR;
constexpr uint32_t kIdsFieldObject = IDS_DDL_FIELD;
constexpr uint32_t kIdsFieldKind = IDS_SYNC_KIND_FIELD;

tDdlsDescr* ddl_set(tDataModel* model) {
  return static_cast<tDdlsDescr*>(model->GetDdlsDescr());
}

// The code of the template (object, type, property) without a target system; "" when none.
tTmpStr template_code(tDataModel* model, const tStr& object, const tStr& type, const tStr& property) {
  tDdlsDescr* set = ddl_set(model);
  return set != nullptr ? set->GetCode(object, type, property, "") : tTmpStr();
}

// Whether the database system can change the property: its MODIFY template has an ACTION other
// than 0 or code.
bool can_modify(tDataModel* model, const tStr& object, const tStr& property) {
  tDdlsDescr* set = ddl_set(model);
  if (set == nullptr) return false;
  const tResStr modify(kIdsModifyType);
  if (set->GetAction(object, modify, property) != 0) return true;
  return !tString(tString(set->GetCode(object, modify, property, "")).Trim()).IsEmpty();
}

tTmpStr trimmed(const tStr& text) {
  return tTmpStr(tString(tString(text).Trim()));
}

// The COMPARE template's code run on the two values (the convention of RunCompareTemplate).
bool run_compare_code(tDataModel* model, const tStr& code, const tStr& objectKeyword, const tStr& property,
                      const tStr& kindCaption, tString& modelValue, tString& databaseValue) {
  const tResStr compare(kIdsCompareType);
  tTemplateEngine* engine = template_engine();
  if (engine == nullptr) {
    note_template_failure(model, objectKeyword, compare, property, kindCaption);
    return false;
  }
  const tResStr variable(kIdsDatabaseValueVar);
  model->OutputText = "";
  model->CurrentText = modelValue;
  engine->SetVariable(variable, databaseValue);
  if (!engine->EvalScript(code, model)) {
    // The partial echo and the variable as the template left them are not values: keep the ones
    // from before it, so the failure cannot show up as a difference.
    note_template_failure(model, objectKeyword, compare, property, kindCaption);
    return false;
  }
  modelValue = model->OutputText;
  databaseValue = engine->GetVariable(variable);
  return true;
}

// The field's user domain; null for none or a base type.
tDescriptor* user_domain(tDataModel* model, tDescriptor* field) {
  const int32_t domainId = field_long(field, "I_DOMAIN");
  if (domainId <= 0 || domainId > BASE_TYPE_ID_LIMIT) return nullptr;
  return model->GetDomainById(domainId);
}

// The DOMAIN_ATTR template of the attribute run for the field; false when it is missing or fails.
// A lazy engine is started right before the template runs.
bool domain_template_says(tDataModel* model, tDescriptor* field, const tStr& attribute, const tStr& owner,
                          tCompareEngine* lazy) {
  const tResStr type(kIdsDomainAttrType);
  const tResStr object(kIdsFieldObject);
  const tString code = template_code(model, object, type, attribute);
  if (tString(code.Trim()).IsEmpty()) return false;
  if (lazy != nullptr) lazy->Prepare();
  tTemplateEngine* engine = template_engine();
  if (engine == nullptr) {
    note_template_failure(model, object, type, attribute, tResStr(kIdsFieldKind));
    return false;
  }
  const tResStr variable(kIdsDomainAttrVar);
  model->CurrentObject = field_long(field, "IDENTIFIER");
  model->CurrentOwner = owner;
  engine->SetVariable(variable, "0");
  if (!engine->EvalScript(code, model)) {
    // What the template set before it failed is no answer: the attribute is compared as usual.
    note_template_failure(model, object, type, attribute, tResStr(kIdsFieldKind));
    return false;
  }
  return tString(engine->GetVariable(variable)) == tStr("1");
}

bool domain_attribute(tDataModel* model, tDescriptor* field, const tStr& attribute, const tStr& owner,
                      tCompareEngine* lazy) {
  if (field == nullptr) return false;
  const tString name(trimmed(attribute));
  if (name.IsEmpty()) return false;
  tRef<tDescriptor> domain(user_domain(model, field));
  if (!domain) return false;
  if (!(tString(field_text(field, name.Str())) == tStr(field_text(domain.Get(), name.Str())))) return false;
  return domain_template_says(model, field, name, owner, lazy);
}

// The one walk of an attribute list for both CompareAttributes and CompareFieldAttributes.
struct tAttributeWalk {
  tDescriptor* record;
  int32_t objectId;
  tString objectName;
  tString modifyKeyword;   // the object keyword of the MODIFY check
  tString compareKeyword;  // the object keyword of the COMPARE lookup
  tString kindCaption;
  bool fieldRules;  // domain attributes passed over, ENUMTYPE normalised
  tString owner;
};

void walk_attributes(tDataModel* model, const tAttributeWalk& walk, const tStr& attributes,
                     tSyncCollect* target) {
  if (walk.record == nullptr || target == nullptr) return;
  const tStrStr list(attributes);
  const int32_t fieldCount = list.Count();
  // The engine starts before the first template of the list runs: every column of some systems
  // carries a list, and most lists name no attribute with a template.
  tCompareEngine prepared(model, true, true);
  const tResStr compare(kIdsCompareType);
  for (int32_t position = 1; position <= fieldCount; position += 2) {
    const tString property(list.Field(position));
    const tString name(property.Trim());
    if (walk.fieldRules && domain_attribute(model, walk.record, name, walk.owner, &prepared)) continue;
    const int32_t handle = walk.record->FindText(property);
    if (handle <= 0) continue;
    tString metaType("C");
    {
      tRef<tDescriptor> meta(walk.record->GetItem(handle));
      if (meta) metaType = field_text(meta.Get(), "TYPE");
    }
    tString modelValue;
    if (!walk.record->GetField(modelValue, handle)) modelValue = "";
    modelValue = trimmed(modelValue);
    tString databaseValue(trimmed(tString(list.Field(position + 1))));
    const tString code = template_code(model, walk.compareKeyword, compare, name);
    if (!tString(code.Trim()).IsEmpty()) {
      prepared.Prepare();
      run_compare_code(model, code, walk.compareKeyword, name, walk.kindCaption, modelValue, databaseValue);
    }
    const tString upperName(name.Upper());
    const bool normalised =
        upperName == tStr("RULE_EXP") || (walk.fieldRules && upperName == tStr("ENUMTYPE"));
    if (!attribute_values_differ(metaType, normalised, modelValue, databaseValue)) continue;
    if (!can_modify(model, walk.modifyKeyword, name)) continue;
    target->FindOrAdd(walk.kindCaption, walk.objectName, DiffersInDb, walk.objectId, property, modelValue,
                      databaseValue, "");
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// tCompareEngine

tCompareEngine::tCompareEngine(tDataModel* model, bool clearAtEnd, bool lazy)
    : model_(model), engine_(template_engine()), clearAtEnd_(clearAtEnd) {
  if (model_ != nullptr) model_->CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
  if (!lazy) Prepare();
}

tCompareEngine::~tCompareEngine() {
  if (clearAtEnd_ && started_ && engine_ != nullptr) engine_->RunClearScript(model_);
}

void tCompareEngine::Prepare() {
  if (started_ || model_ == nullptr) return;
  started_ = true;
  if (engine_ != nullptr) ready_ = engine_->RunInitScript(model_);
}

// ---------------------------------------------------------------------------------------------
// Values

double compare_number(const tStr& text) {
  const char* begin = text.Str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  if (*begin == '+') ++begin;
  double value = 0;
  const auto [end, error] = std::from_chars(begin, begin + std::strlen(begin), value);
  (void)end;
  return error == std::errc() ? value : 0.0;
}

bool attribute_values_differ(const tStr& metaType, bool normalised, const tStr& modelValue,
                             const tStr& databaseValue) {
  const char type = *tString(tString(metaType).Trim()).Upper().Str();
  if (type == 'N' || type == 'F') return compare_number(modelValue) != compare_number(databaseValue);
  if (normalised)
    return !(tString(tDataModel::NormalizeSqlText(modelValue)) ==
             tStr(tDataModel::NormalizeSqlText(databaseValue)));
  return !(tString(modelValue).Upper() == tStr(tString(databaseValue).Upper()));
}

// ---------------------------------------------------------------------------------------------
// tDataModel: the frame's services

bool tDataModel::IsCaseSensitive() {
  return *tString(GetSetting("CASE_SENS")).Str() == 'T';
}

bool tDataModel::NamesDiffer(const tStr& first, const tStr& second) {
  if (IsCaseSensitive()) return !(tString(first) == second);
  return !(tString(first).Upper() == tStr(tString(second).Upper()));
}

tTmpStr tDataModel::BoolText(bool flag) {
  return tTmpStr(flag ? "T" : "F");
}

tTmpStr tDataModel::RuleActionText(char rule) {
  return GetRiRuleText(rule);
}

bool tDataModel::RunCompareTemplate(const tStr& objectKeyword, const tStr& property, const tStr& kindCaption,
                                    tString& modelValue, tString& databaseValue) {
  const tString code = template_code(this, objectKeyword, tResStr(kIdsCompareType), property);
  if (tString(code.Trim()).IsEmpty()) return true;
  return run_compare_code(this, code, objectKeyword, property, kindCaption, modelValue, databaseValue);
}

void tDataModel::CompareAttributes(tDescriptor* record, int32_t objectId, const tStr& objectName,
                                   const tStr& objectKeyword, const tStr& kindCaption, const tStr& attributes,
                                   tSyncCollect* target) {
  const tAttributeWalk walk{record,        objectId,    objectName, objectKeyword,
                            objectKeyword, kindCaption, false,      ""};
  walk_attributes(this, walk, attributes, target);
}

void tDataModel::CompareFieldAttributes(tDescriptor* field, const tStr& attributes, const tStr& owner,
                                        tSyncCollect* target) {
  if (field == nullptr) return;
  const tResStr kind(kIdsFieldKind);
  const tAttributeWalk walk{field,
                            field_long(field, "IDENTIFIER"),
                            field_text(field, "NAME"),
                            tResStr(kIdsFieldObject),
                            kind,
                            kind,
                            true,
                            owner};
  walk_attributes(this, walk, attributes, target);
}

void tDataModel::CompareOwner(int32_t objectId, const tStr& objectName, const tStr& objectKeyword,
                              const tStr& kindCaption, const tStr& modelOwner, const tStr& databaseOwner,
                              tSyncCollect* target) {
  if (target == nullptr) return;
  tString ownModel(trimmed(modelOwner));
  if (ownModel.IsEmpty()) return;
  if (!can_modify(this, objectKeyword, "OWNER")) return;
  // The engine starts only when there is an OWNER template to run (once per table of a pass).
  tCompareEngine prepared(this, false, true);
  tString ownDatabase(trimmed(databaseOwner));
  const tString code = template_code(this, objectKeyword, tResStr(kIdsCompareType), "OWNER");
  if (!tString(code.Trim()).IsEmpty()) {
    prepared.Prepare();
    run_compare_code(this, code, objectKeyword, "OWNER", kindCaption, ownModel, ownDatabase);
  }
  if (ownModel.Upper() == tStr(ownDatabase.Upper())) return;
  target->FindOrAdd(kindCaption, objectName, DiffersInDb, objectId, "OWNER", ownModel, ownDatabase, "");
}

bool tDataModel::IsDomainAttribute(tDescriptor* field, const tStr& attribute, const tStr& owner) {
  return domain_attribute(this, field, attribute, owner, nullptr);
}

bool tDataModel::IsDomainDefault(tDescriptor* field, const tStr& owner) {
  if (field == nullptr) return false;
  tRef<tDescriptor> domain(user_domain(this, field));
  if (!domain) return false;
  const int32_t defaultId = field_long(field, "I_DEFAULT");
  if (defaultId != 0) {
    if (defaultId != field_long(domain.Get(), "I_DEFAULT")) return false;
  } else if (!(tString(field_text(field, "E_DEFAULT")) == tStr(field_text(domain.Get(), "E_DEFAULT")))) {
    return false;
  }
  return domain_template_says(this, field, "E_DEFAULT", owner, nullptr);
}

tTmpStr base_type_native_name(tDataModel* model, int32_t typeId) {
  if (model == nullptr || typeId == 0) return tTmpStr();
  tRef<tDescriptor> type(model->GetDomainById(typeId));
  if (!type) return tTmpStr();
  // A user domain names its base type; base types name themselves.
  const int32_t baseId = field_long(type.Get(), "I_TYPE");
  if (baseId != 0 && baseId != typeId) {
    tRef<tDescriptor> base(model->GetDomainById(baseId));
    if (base) type = base;
  }
  const tString native(trimmed(field_text(type.Get(), "S_NAME")));
  if (!native.IsEmpty()) return tTmpStr(native);
  const std::string name = tString(trimmed(field_text(type.Get(), "D_NAME"))).Str();
  return tTmpStr(name.substr(0, name.find('(')).c_str());
}
