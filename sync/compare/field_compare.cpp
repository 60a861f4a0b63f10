// tDataModel::CompareFields: an entity's fields against the columns the database reports for its
// table. Every field the pass compares is matched to a column by NAME, else by physical name
// (both without regard to case); a field without column is NotInDb, a column without field
// NotInModel, and a matched pair gets one DiffersInDb child of the table node carrying, in this
// order, the properties that differ:
//
//   NAME      the names differ under the model's case rule (database name = the column's name)
//   TYPE      the type differs: a base type of the system, a user domain or an object type
//   I_DOMAIN  a domain-typed field whose column reports a base type
//   LEN, DEC  same type, the length (else the decimals) differs where the base type takes one
//   NULL      a physical field's nullability, unless the field takes it from its domain
//   COUNTER   the identity flag, unless the field takes it from its domain or the catalog
//             cannot tell it
//   I_RULE    the bound rule (systems with rule objects)
//   I_DEFAULT, E_DEFAULT  the bound default object or the default text, compared in normalised
//             form after the system's COMPARE template of E_DEFAULT
//   ...       the further attributes the system's templates know (CompareFieldAttributes)
//
// Columns are found through a map by compared name and marked as matched, never searched per
// field, so a wide table costs what its columns cost. A column is matched by one field only.

#include "sync/compare/field_compare.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "foundation/name_template.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "resources/res_ids.h"
#include "sync/compare/compare_frame.h"
#include "sync/compare/member_names.h"
#include "sync/compare/rename_data.h"
#include "sync/sync_tree.h"

namespace {

constexpr int32_t kCopyObjectsTable = 2;  // the implementation that rebuilds the table around it

// The columns of the list by compared name (trimmed, upper-cased), each name's in list order, with
// the mark of the columns a field took.
class tColumnIndex {
 public:
  explicit tColumnIndex(tOdbcColList* columns) : columns_(columns) {
    const int32_t count = columns_ != nullptr ? columns_->Count() : 0;
    taken_.assign(static_cast<size_t>(count) + 1, false);
    for (int32_t position = 1; position <= count; ++position)
      byName_[Key(columns_->Item(position)->Name)].push_back(position);
  }

  // The first column of the name that no field took yet; 0 when none.
  int32_t Find(const tStr& name) const {
    const auto found = byName_.find(Key(name));
    if (found == byName_.end()) return 0;
    for (const int32_t position : found->second)
      if (!taken_[static_cast<size_t>(position)]) return position;
    return 0;
  }
  tOdbcColumn* Column(int32_t position) const { return static_cast<tOdbcColumn*>(columns_->Item(position)); }
  void Take(int32_t position) { taken_[static_cast<size_t>(position)] = true; }
  bool IsTaken(int32_t position) const { return taken_[static_cast<size_t>(position)]; }
  int32_t Count() const { return static_cast<int32_t>(taken_.size()) - 1; }

 private:
  static std::string Key(const tStr& name) { return upper_trimmed(name).Str(); }

  tOdbcColList* columns_;
  std::vector<bool> taken_;  // by position; slot 0 unused
  std::unordered_map<std::string, std::vector<int32_t>> byName_;
};

// "(" + length, "," + decimals when the type takes them, ")"; nothing for a type without length.
tTmpStr size_suffix(int32_t typeId, long length, long decimals) {
  if (!tBaseDomainsDescr::IsTypeLenEditable(typeId)) return tTmpStr();
  std::string text = "(" + std::to_string(length);
  if (tBaseDomainsDescr::IsTypeDecEditable(typeId)) text += "," + std::to_string(decimals);
  text += ")";
  return tTmpStr(text.c_str());
}

// The D_NAME of the model's domain (user domain or base type) of that identifier; "" for none.
tTmpStr domain_name(tDataModel* model, int32_t domainId) {
  if (domainId == 0) return tTmpStr();
  tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(domainId)));
  return domain ? domain->GetName() : tTmpStr();
}

// The NAME of the data object type of that identifier; "" for none.
tTmpStr object_type_name(tDataModel* model, int32_t typeId) {
  if (typeId == 0) return tTmpStr();
  tRef<tDescriptor> type(model->GetDataObjectTypeById(typeId));
  return type ? field_text(type.Get(), "NAME") : tTmpStr();
}

// The IDENTIFIER of the rule (default) of that name in the set (compared upper-cased); 0 for none.
int32_t check_id(tChecksDescr* checks, const tStr& name) {
  if (checks == nullptr || tString(name).IsEmpty()) return 0;
  const int32_t record = checks->FindName(tString(name).Upper());
  if (record <= 0) return 0;
  tRef<tCheckDescr> check(static_cast<tCheckDescr*>(checks->GetItem(record)));
  return check ? check->GetIdentifier() : 0;
}

// The NAME of the rule or default of that identifier; "" for none.
tTmpStr check_name(tDataModel* model, int32_t id) {
  if (id == 0) return tTmpStr();
  tRef<tCheckDescr> check(static_cast<tCheckDescr*>(model->GetCheckById(id)));
  return check ? check->GetName() : tTmpStr();
}

// One walk over the entity's fields with what every field needs.
class tFieldWalk {
 public:
  tFieldWalk(tDataModel* model, const tFieldCompareFlags& flags, tSyncEntity* tableNode, const tStr& owner,
             tRenameDataList* domainRenames, tRenameDataList* defaultRenames, tRenameDataList* ruleRenames,
             tOdbcColList* columns)
      : model_(model),
        flags_(flags),
        tableNode_(tableNode),
        owner_(owner),
        domainRenames_(domainRenames),
        defaultRenames_(defaultRenames),
        ruleRenames_(ruleRenames),
        columns_(columns),
        kind_(tResStr(IDS_SYNC_KIND_FIELD)) {}

  void Field(tFieldDescr* field);
  void ColumnsLeft();

 private:
  // A DiffersInDb property of the field's node; the node it went to.
  tSyncObject* Differs(tFieldDescr* field, const tStr& property, const tStr& modelValue,
                       const tStr& databaseValue, const tStr& databaseName = "") {
    return tableNode_->AddChild(kind_, field->GetName(), DiffersInDb, field->GetId(), property, modelValue,
                                databaseValue, databaseName);
  }
  void CompareType(tFieldDescr* field, tOdbcColumn* column);
  void CompareRule(tFieldDescr* field, tOdbcColumn* column);
  void CompareDefault(tFieldDescr* field, tOdbcColumn* column);
  // The FIELD COMPARE template of E_DEFAULT on the two texts, run only for a model text; a
  // failing template leaves both as they were.
  void NormaliseDefaults(tString& modelDefault, tString& databaseDefault) {
    if (modelDefault.IsEmpty()) return;
    model_->RunCompareTemplate(tResStr(IDS_DDL_FIELD), "E_DEFAULT", kind_, modelDefault, databaseDefault);
  }

  tDataModel* model_;
  tFieldCompareFlags flags_;
  tSyncEntity* tableNode_;
  tString owner_;
  tRenameDataList* domainRenames_;
  tRenameDataList* defaultRenames_;
  tRenameDataList* ruleRenames_;
  tColumnIndex columns_;
  tString kind_;
  tString entityDbms_;
  bool entityDbmsRead_ = false;
  // The base type of each type name the table's columns report, looked up once a name.
  std::unordered_map<std::string, int32_t> databaseTypeIds_;
};

void tFieldWalk::Field(tFieldDescr* field) {
  // A virtual field is compared only where the system keeps virtual columns and the field is no
  // foreign key; any other is passed over, and a column of its name stays unmatched.
  const bool physical = field->IsPhysical();
  if (!physical && !(flags_.virtualFields && !field->IsMigrated())) return;
  const int32_t fieldId = field->GetId();
  model_->CurrentObject = fieldId;
  const tString name = field->GetName();
  int32_t position = columns_.Find(name);
  if (position == 0) {
    tString physicalName = tString(tString(field_text(field, "PH_NAME")).Trim());
    if (physicalName.IsEmpty()) physicalName = name;
    position = columns_.Find(physicalName);
  }
  if (position == 0) {
    tableNode_->AddChild(kind_, name, NotInDb, fieldId, "", "", "", "");
    return;
  }
  tOdbcColumn* column = columns_.Column(position);
  // A physical name the table no longer has (a rename that ran) gives way to the column's.
  if (const tString physicalName = tString(tString(field_text(field, "PH_NAME")).Trim());
      !physicalName.IsEmpty() && columns_.Find(physicalName) == 0)
    keep_database_name(model_, field, name, column->Name);

  if (model_->NamesDiffer(name, column->Name)) Differs(field, "NAME", name, column->Name, column->Name);
  CompareType(field, column);

  const tStr nullProperty("NULL");
  if (field->IsNull() != column->AllowNull && physical &&
      !model_->IsDomainAttribute(field, nullProperty, owner_))
    Differs(field, nullProperty, tDataModel::BoolText(field->IsNull()),
            tDataModel::BoolText(column->AllowNull));

  // Mended: a catalog that cannot tell the identity flag (the driver's catalog call) is no
  // difference; before, every counter field differed on every pass and was altered each time.
  const tStr counterProperty("COUNTER");
  if (column->Counter != tKnownFlag::Unknown) {
    const bool databaseCounter = column->Counter == tKnownFlag::Yes;
    if (field->IsCounter() != databaseCounter && !model_->IsDomainAttribute(field, counterProperty, owner_))
      Differs(field, counterProperty, tDataModel::BoolText(field->IsCounter()),
              tDataModel::BoolText(databaseCounter));
  }

  if (flags_.rules) CompareRule(field, column);
  CompareDefault(field, column);
  model_->CompareFieldAttributes(field, column->Options, owner_, tableNode_);

  if (tSyncObject* node = tableNode_->Find(kind_, name, DiffersInDb, fieldId))
    node->owner = tableNode_->owner;
  columns_.Take(position);
}

void tFieldWalk::CompareType(tFieldDescr* field, tOdbcColumn* column) {
  const int32_t typeId = field->GetTypeId();
  const int32_t domainId = field->GetDomainId();
  const bool isObject = field->IsObject();
  const tString databaseType = column->TypeName;
  // Every field of the walk belongs to the one entity: its system is read once.
  if (!entityDbmsRead_) {
    entityDbms_ = field->GetEntityDbms();
    entityDbmsRead_ = true;
  }
  const auto [knownType, newType] = databaseTypeIds_.try_emplace(databaseType.Str(), 0);
  if (newType) knownType->second = tBaseDomainsDescr::FindTypeBySqlName(entityDbms_, databaseType);
  const int32_t databaseTypeId = knownType->second;

  if (databaseTypeId != 0) {
    tString property("TYPE");
    tString modelName;
    tString modelText;
    tRef<tDomainDescr> domain;
    // An object-typed field's I_DOMAIN names a data object type, whose identifiers are counted
    // apart from the domains': it is never looked up as a domain.
    if (flags_.domains && !isObject && domainId != typeId)
      domain.Reset(static_cast<tDomainDescr*>(model_->GetDomainById(domainId)));
    if (domain && !domain->IsBaseType()) {
      modelName = domain->GetName();
      modelText = modelName;
      property = "I_DOMAIN";
    } else if (isObject) {
      modelName = object_type_name(model_, domainId);
      modelText = modelName;
    } else {
      modelName = base_type_native_name(model_, typeId);
      modelText = tString(modelName).Concat(size_suffix(typeId, field->GetLen(), field->GetDec()));
    }
    const tString databaseText =
        tString(databaseType).Concat(size_suffix(databaseTypeId, column->Length, column->Decimals));
    if (!(databaseType == modelName)) {
      tSyncObject* node = Differs(field, property, modelText, databaseText);
      // Set after the addition, so the table node's own implementation is not raised by it.
      // Mended: the node the addition answered, never the table's last child.
      if (isObject && node != nullptr) node->implementation = kCopyObjectsTable;
    } else if (field->GetLen() != column->Length && tBaseDomainsDescr::IsTypeLenEditable(typeId)) {
      Differs(field, "LEN", modelText, databaseText);
    } else if (field->GetDec() != column->Decimals && tBaseDomainsDescr::IsTypeDecEditable(typeId)) {
      Differs(field, "DEC", modelText, databaseText);
    }
    return;
  }

  if (flags_.objectTypes) {
    // The database reports an object type (or a domain of a system that has object types).
    const tString modelName = isObject ? object_type_name(model_, domainId) : domain_name(model_, domainId);
    if (!(tString(databaseType).Upper() == tStr(tString(modelName).Upper()))) {
      tSyncObject* node = Differs(field, "TYPE", modelName, databaseType);
      if (node != nullptr) node->implementation = kCopyObjectsTable;
    }
    return;
  }

  // The database reports a domain of its own.
  int32_t databaseDomainId = 0;
  if (tDomainsDescr* domains = model_->GetDomainsDescr()) {
    const int32_t record = domains->FindName(tString(databaseType).Upper());
    if (record > 0) {
      tRef<tDomainDescr> found(static_cast<tDomainDescr*>(domains->GetItem(record)));
      if (found) databaseDomainId = found->GetIdentifier();
    }
  }
  if (databaseDomainId == domainId) return;
  const tString modelDomain = domain_name(model_, domainId);
  // A rename the domain comparison reports already leaves the field alone. Mended: the pair is
  // found whatever the case of the model's domain name (pairs are kept upper-cased).
  if (domainRenames_ != nullptr && domainRenames_->Holds(databaseType, modelDomain)) return;
  Differs(field, "TYPE", modelDomain, databaseType);
}

void tFieldWalk::CompareRule(tFieldDescr* field, tOdbcColumn* column) {
  const tString databaseRule = tString(tString(column->RuleName).Trim());
  const int32_t databaseRuleId = check_id(model_->GetRulesDescr(), databaseRule);
  const int32_t ruleId = field_long(field, "I_RULE");
  if (databaseRuleId == ruleId || model_->IsDomainAttribute(field, "I_RULE", owner_)) return;
  const tString modelRule = check_name(model_, ruleId);
  if (ruleRenames_ != nullptr && ruleRenames_->Holds(databaseRule, modelRule)) return;
  Differs(field, "I_RULE", modelRule, databaseRule);
}

void tFieldWalk::CompareDefault(tFieldDescr* field, tOdbcColumn* column) {
  const int32_t defaultId = field_long(field, "I_DEFAULT");
  tRef<tCheckDescr> defaultObject(defaultId != 0 ? static_cast<tCheckDescr*>(model_->GetCheckById(defaultId))
                                                 : nullptr);
  tString expression = field_text(field, "E_DEFAULT");
  tString databaseDefault = tString(tString(column->Default).Trim());
  const tStr defaultProperty("E_DEFAULT");

  if (!flags_.defaults) {
    // Defaults are texts on this system: a default object counts by its code.
    tString modelDefault = defaultObject ? tString(tString(defaultObject->GetCode()).Trim()) : expression;
    NormaliseDefaults(modelDefault, databaseDefault);
    if (!(tString(tDataModel::NormalizeSqlText(modelDefault)) ==
          tStr(tDataModel::NormalizeSqlText(databaseDefault))) &&
        !model_->IsDomainDefault(field, owner_))
      Differs(field, defaultProperty, modelDefault, databaseDefault);
    return;
  }

  // A bound default object comes as "^" and its name.
  const bool bound = *databaseDefault.Str() == '^';
  if (bound) databaseDefault = tString(tString(databaseDefault.Mid(1)).Trim());
  if (defaultObject) {
    const int32_t databaseDefaultId = bound ? check_id(model_->GetDefaultsDescr(), databaseDefault) : 0;
    if (databaseDefaultId == defaultId || model_->IsDomainAttribute(field, "I_DEFAULT", owner_)) return;
    const tString modelName = defaultObject->GetName();
    if (defaultRenames_ != nullptr && defaultRenames_->Holds(databaseDefault, modelName)) return;
    Differs(field, "I_DEFAULT", modelName, databaseDefault);
  } else if (!expression.IsEmpty()) {
    tString databaseText = databaseDefault;
    NormaliseDefaults(expression, databaseText);
    if (tString(tDataModel::NormalizeSqlText(expression)) == tStr(tDataModel::NormalizeSqlText(databaseText)))
      return;
    if (bound) {
      Differs(field, defaultProperty, expression, "");
    } else if (!model_->IsDomainAttribute(field, defaultProperty, owner_)) {
      Differs(field, defaultProperty, expression, databaseText);
    }
  } else if (bound) {
    Differs(field, "I_DEFAULT", "", databaseDefault);
  } else if (!databaseDefault.IsEmpty() && !model_->IsDomainAttribute(field, defaultProperty, owner_)) {
    Differs(field, defaultProperty, "", databaseDefault);
  }
}

void tFieldWalk::ColumnsLeft() {
  for (int32_t position = 1; position <= columns_.Count(); ++position) {
    if (columns_.IsTaken(position)) continue;
    tSyncObject* node =
        tableNode_->AddChild(kind_, columns_.Column(position)->Name, NotInModel, 0, "", "", "", "");
    if (node != nullptr) node->owner = tableNode_->owner;
  }
}

}  // namespace

void compare_entity_fields(tDataModel* model, int32_t entityId, tOdbcColList* columns,
                           const tFieldCompareFlags& flags, tSyncEntity* tableNode, const tStr& owner,
                           tRenameDataList* domainRenames, tRenameDataList* defaultRenames,
                           tRenameDataList* ruleRenames) {
  if (model == nullptr || tableNode == nullptr) return;
  tRef<tOdbcColList> noColumns;
  if (columns == nullptr) {
    noColumns.Reset(new tOdbcColList);
    columns = noColumns.Get();
  }
  // The templates the comparison runs (DOMAIN_ATTR, COMPARE) rely on the prepared engine.
  tCompareEngine prepared(model, true);
  tFieldWalk walk(model, flags, tableNode, owner, domainRenames, defaultRenames, ruleRenames, columns);
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  if (fields) {
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (field) walk.Field(field.Get());
    }
  }
  model->CurrentObject = 0;
  walk.ColumnsLeft();
}

void tDataModel::CompareFields(const tStr& tableName, int32_t entityId, tOdbcObj* odbc,
                               const tStr& connection, bool hasDomains, bool hasRules, bool hasDefaults,
                               bool hasVirtual, bool hasObjectTypes, tSyncEntity* tableNode,
                               const tStr& owner, tRenameDataList* domainRenames,
                               tRenameDataList* defaultRenames, tRenameDataList* ruleRenames) {
  tRef<tOdbcColList> columns;
  if (odbc != nullptr) {
    columns.Reset(odbc->GetColumns(tableName, connection, GetSetting("DBMS"), ""));
    if (columns) odbc->LearnCounterFlags(tableName, connection, columns.Get());
  }
  const tFieldCompareFlags flags{hasDomains, hasRules, hasDefaults, hasVirtual, hasObjectTypes};
  compare_entity_fields(this, entityId, columns.Get(), flags, tableNode, owner, domainRenames, defaultRenames,
                        ruleRenames);
}
