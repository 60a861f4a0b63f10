// The comparisons of the kinds that need more than a plain table pairing: domains, user-defined
// data types with their elements, connections, procedures, and logical views with their view
// fields.
//
// All of them run through one frame (run_object_pass), the pairing of tModelCompare::CompareTable
// with a per-kind row: the sets walked, the name field, the result class, whether objects step
// the progress and whether unpaired ones are listed, and the comparisons of a pair. The compared
// set is read once into maps by identifier and by upper-cased name, so each current object finds
// its partner without a walk of the other model.
//
// Composite kinds (user types, views) start their result before the pair is compared with the
// transient status; a pair that shows neither a property nor a member keeps it and is dropped.

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compare/compare_records.h"
#include "compare/model_compare.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/object_table.h"
#include "dictionary/objects/vfield_descr.h"
#include "foundation/class_x.h"
#include "foundation/descriptor.h"
#include "foundation/table_descr.h"
#include "model/data_model.h"
#include "model/proc_template.h"
#include "views/log_view.h"

namespace {

std::string upper_key(const tStr& text) {
  return std::string(tString(tString(tString(text).Trim()).Upper()).Str());
}

bool same_upper(const tStr& a, const tStr& b) {
  return upper_key(a) == upper_key(b);
}

tTmpStr flag_text(bool flag) {
  return tTmpStr(flag ? "T" : "F");
}

tTmpStr number_text(int32_t number) {
  return tTmpStr(tString(std::to_string(number).c_str()));
}

bool is_vfp_model(tDataModel* model) {
  tGlobalsDescr* settings = model->GetGlobalsDescr();
  return settings != nullptr && settings->IsVfp();
}

// One kind as the frame sees it.
struct tObjectPass {
  tObjectPass(tCompareKind passKind, const char* passNameField) : kind(passKind), nameField(passNameField) {}

  tCompareKind kind;
  const char* nameField;
  bool steps = true;          // a progress step per current object
  bool listsUnpaired = true;  // unpaired objects become Added / Deleted by the options
  // The composite result a pair starts with (status transient) and an unpaired object gets;
  // null for the plain kinds, whose result is made at the first difference.
  std::function<tModelCompareObject*()> makeComposite;
  // Which objects take part at all; null: every one.
  std::function<bool(tDescriptor* object)> takesPart;
  std::function<void(tRef<tModelCompareObject>& holder, tDescriptor* current, tDescriptor* compared)>
      comparePair;
  // After the default action of a listed result (the composites settle their members' actions).
  std::function<void(tModelCompareObject* result)> afterAction;
};

tModelCompareObject* new_result(const tObjectPass& pass) {
  return pass.makeComposite ? pass.makeComposite() : new tModelCompareObject;
}

void finish_result(tModelCompare& engine, const tObjectPass& pass, tModelCompareObject* result,
                   pModelCompareObject_tCollect* results) {
  engine.SetDefaultAction(result);
  if (pass.afterAction) pass.afterAction(result);
  results->Add(result);
}

void run_object_pass(tModelCompare& engine, tTableDescr* current, tTableDescr* compared,
                     const tObjectPass& pass, pModelCompareObject_tCollect* results) {
  if (current == nullptr || results == nullptr) return;
  const tString caption = compare_kind_caption(pass.kind);
  const auto takesPart = [&pass](tDescriptor* object) { return !pass.takesPart || pass.takesPart(object); };

  tComparedRows comparedRows;
  comparedRows.Read(compared, pass.nameField, takesPart);

  std::unordered_set<int32_t> paired;
  for (int32_t record = current->First(); record > 0; record = current->Skip(record, 1)) {
    tRef<tDescriptor> row(current->GetItem(record));
    if (!row || !takesPart(row.Get())) continue;
    const tString name = object_text(row.Get(), pass.nameField);
    const int32_t id = object_long(row.Get(), "IDENTIFIER");
    if (pass.steps) engine.StepProgress(caption, name);
    const tComparedRows::tRow* partner = comparedRows.Partner(engine.MatchById(), id, name);
    tRef<tModelCompareObject> holder;
    if (partner != nullptr) {
      paired.insert(partner->id);
      tRef<tDescriptor> other(compared->GetItem(partner->record));
      if (!other) continue;
      if (pass.makeComposite) {
        holder.Reset(pass.makeComposite());
        holder->status = kCompareBuilding;
      }
      pass.comparePair(holder, row.Get(), other.Get());
      if (!holder || holder->status < 0) continue;
      holder->comparedId = partner->id;
    } else if (pass.listsUnpaired && engine.ListCurrentOnly()) {
      holder.Reset(new_result(pass));
      holder->status = kCompareAdded;
    }
    if (!holder) continue;
    holder->kind = caption;
    holder->name = name;
    holder->currentId = id;
    finish_result(engine, pass, holder.Get(), results);
  }

  if (pass.listsUnpaired && engine.ListComparedOnly()) {
    for (const tComparedRows::tRow& row : comparedRows.Rows()) {
      if (paired.count(row.id) != 0) continue;
      tRef<tModelCompareObject> deleted(new_result(pass));
      deleted->status = kCompareDeleted;
      deleted->kind = caption;
      deleted->name = row.name;
      deleted->comparedId = row.id;
      finish_result(engine, pass, deleted.Get(), results);
    }
  }
  // A value that cannot be read compares as empty; nothing is reported during a build.
  last_error().Take();
}

// A property, into a plain result made at the first difference when the holder is empty.
void add_property(tModelCompare& engine, tRef<tModelCompareObject>& holder, const tStr& name,
                  const tStr& current, const tStr& compared, int32_t action = kCompareApplyToCurrent) {
  engine.NewObject(holder);
  holder->AddProperty(name, current, compared, action);
}

// Two objects of different category (a varray and a nested table, an attribute and a method)
// cannot be merged into one another, but the difference is real: the pair is listed with the
// category as a property, ignored unless the user says otherwise.
constexpr const char* kCategoryProperties[] = {"OBJ_TYPE", "ELEM_TYPE"};

bool has_category_conflict(const tModelCompareObject* result) {
  tCollIterOf<tModelCompareProperty> walk(result->properties);
  while (tModelCompareProperty* property = walk.Next())
    for (const char* name : kCategoryProperties)
      if (property->name == name) return true;
  return false;
}

void ignore_category_conflicts(tModelCompareObject* result) {
  if (has_category_conflict(result)) result->action = kCompareIgnore;
  for (int32_t list = 1; list <= result->MemberListCount(); ++list) {
    tCollIterOf<tModelCompareObject> walk(result->MemberList(list));
    while (tModelCompareObject* member = walk.Next())
      if (has_category_conflict(member)) member->action = kCompareIgnore;
  }
}

// ---- Types of collection types and attributes.

// The type of a varray, nested table or attribute as the comparison sees it: a data object
// type's NAME when IS_OBJECT is "T" (no length or decimals), else the domain's D_NAME with the
// domain's length and decimal flags.
struct tElementType {
  tString name;
  bool lengthEditable = false;
  bool decimalsEditable = false;
};

tElementType element_type(tDataModel* model, tDescriptor* record) {
  tElementType type;
  const int32_t typeId = object_long(record, "I_TYPE");
  if (object_flag(record, "IS_OBJECT")) {
    tRef<tDescriptor> objectType(model->GetDataObjectTypeById(typeId));
    if (objectType) type.name = object_text(objectType.Get(), "NAME");
    return type;
  }
  tRef<tDescriptor> domain(model->GetDomainById(typeId));
  if (!domain) return type;
  type.name = object_text(domain.Get(), "D_NAME");
  type.lengthEditable = object_flag(domain.Get(), "EDIT_LEN");
  type.decimalsEditable = object_flag(domain.Get(), "EDIT_DEC");
  return type;
}

void compare_element_types(tModelCompare& engine, tRef<tModelCompareObject>& holder, tDescriptor* current,
                           tDescriptor* compared) {
  const tElementType currentType = element_type(engine.CurrentModel(), current);
  const tElementType comparedType = element_type(engine.ComparedModel(), compared);
  if (!same_upper(currentType.name, comparedType.name))
    add_property(engine, holder, "I_TYPE", currentType.name, comparedType.name);
  const int32_t currentLength = object_long(current, "LEN");
  const int32_t comparedLength = object_long(compared, "LEN");
  if (currentType.lengthEditable && comparedType.lengthEditable && currentLength != comparedLength)
    add_property(engine, holder, "LEN", number_text(currentLength), number_text(comparedLength));
  const int32_t currentDecimals = object_long(current, "DEC");
  const int32_t comparedDecimals = object_long(compared, "DEC");
  if (currentType.decimalsEditable && comparedType.decimalsEditable && currentDecimals != comparedDecimals)
    add_property(engine, holder, "DEC", number_text(currentDecimals), number_text(comparedDecimals));
}

// The rows of the user type and element passes come from the dictionary's tables, whose items
// are the dictionary's descriptors: the category and the kind are theirs.
int32_t element_kind(tDescriptor* element) {
  auto* record = dynamic_cast<tDataObjectTypeElDescr*>(element);
  return record != nullptr ? record->GetElemType() : kElemAttribute;
}

int32_t type_category(tDescriptor* type) {
  auto* record = dynamic_cast<tDataObjectTypeDescr*>(type);
  return record != nullptr ? record->GetObjType() : kObjTypeObject;
}

// ---- Containers (Visual FoxPro).

tTmpStr container_name(tDataModel* model, int32_t containerId) {
  if (containerId == 0) return tTmpStr();
  tRef<tDescriptor> container(model->GetDbcById(containerId));
  return container ? object_text(container.Get(), "NAME") : tTmpStr();
}

int32_t views_container_id(tDataModel* model) {
  return static_cast<int32_t>(tString(model->GetSetting("I_VIEWSDBC")).Trim().ToLong());
}

// ---- SQL of a view.

// The statement a view stands for: the one its definition generates when it is built
// automatically, else its stored text.
tTmpStr view_statement(tDataModel* model, tDescriptor* view) {
  auto* record = dynamic_cast<tLogViewDescr*>(view);
  const bool automatic = record != nullptr ? record->IsAutoSql() : object_letter(view, "AUTO_SQL") != 'F';
  if (!automatic) return object_text(view, "SQL");
  tRef<tLogView> built(new_log_view());
  if (!built || !built->Build(object_long(view, "IDENTIFIER"), model, nullptr, false)) return tTmpStr();
  return built->BuildSqlStatement(kViewSqlBuild);
}

tTmpStr comparable_sql(tDataModel* model, const tStr& statement) {
  const tString trimmed(tString(statement).Trim());
  return tTmpStr(tString(tString(model->NormalizeSqlText(trimmed)).Upper()));
}

}  // namespace

void tModelCompare::CompareDomains() {
  tObjectPass pass(tCompareKind::Domain, "D_NAME");
  pass.comparePair = [this](tRef<tModelCompareObject>& holder, tDescriptor* current, tDescriptor* compared) {
    // 1. The base types of both sides, by their own identifiers.
    const auto baseType = [](tDataModel* model, tDescriptor* domain, tString& name, tString& genType) {
      tRef<tDescriptor> base(model->GetDomainById(object_long(domain, "I_TYPE")));
      if (!base) return;
      name = object_text(base.Get(), "D_NAME");
      genType = object_text(base.Get(), "GEN_TYPE");
    };
    tString currentType, currentGen, comparedType, comparedGen;
    baseType(current_, current, currentType, currentGen);
    baseType(compared_, compared, comparedType, comparedGen);
    // 2. Domains of two systems: types that map to each other are the same type.
    const tString currentDbms = object_upper_text(current, "DBMS");
    const tString comparedDbms = object_upper_text(compared, "DBMS");
    if (!(currentDbms == comparedDbms))
      compare_match_types(current_, currentDbms, currentType, currentGen, comparedDbms, comparedType,
                          comparedGen);
    // 3. The base type.
    if (!same_upper(currentType, comparedType))
      add_property(*this, holder, "TYPE", currentType, comparedType);
    // 4. Length and decimals where both base types take them.
    const int32_t currentTypeId = object_long(current, "I_TYPE");
    const int32_t comparedTypeId = object_long(compared, "I_TYPE");
    const int32_t currentLength = object_long(current, "LEN");
    const int32_t comparedLength = object_long(compared, "LEN");
    if (tBaseDomainsDescr::IsTypeLenEditable(currentTypeId) &&
        tBaseDomainsDescr::IsTypeLenEditable(comparedTypeId) && currentLength != comparedLength)
      add_property(*this, holder, "LEN", number_text(currentLength), number_text(comparedLength));
    const int32_t currentDecimals = object_long(current, "DEC");
    const int32_t comparedDecimals = object_long(compared, "DEC");
    if (tBaseDomainsDescr::IsTypeDecEditable(currentTypeId) &&
        tBaseDomainsDescr::IsTypeDecEditable(comparedTypeId) && currentDecimals != comparedDecimals)
      add_property(*this, holder, "DEC", number_text(currentDecimals), number_text(comparedDecimals));
    // 5. References.
    if (gates_.rule)
      CompareReference(holder, "I_RULE", current, compared, current_->GetRulesDescr(),
                       compared_->GetRulesDescr());
    if (gates_.sql)
      CompareReference(holder, "I_DEFAULT", current, compared, current_->GetDefaultsDescr(),
                       compared_->GetDefaultsDescr());
    // 6. The remaining attributes.
    CompareRecords(holder, current, compared);
  };
  run_object_pass(*this, current_->GetDomainsDescr(), compared_->GetDomainsDescr(), pass, results_);
}

void tModelCompare::CompareUserTypes() {
  tRef<tDataObjectsTypeDescr> currentTypes(new tDataObjectsTypeDescr(current_, true));
  tRef<tDataObjectsTypeDescr> comparedTypes(new tDataObjectsTypeDescr(compared_, true));
  tObjectPass pass(tCompareKind::UserType, "NAME");
  pass.makeComposite = [] { return new tModelCompareDot; };
  pass.comparePair = [this](tRef<tModelCompareObject>& holder, tDescriptor* current, tDescriptor* compared) {
    // 1. Another category: listed, not compared further.
    const int32_t category = type_category(current);
    if (category != type_category(compared)) {
      holder->AddProperty("OBJ_TYPE", object_text(current, "OBJ_TYPE"), object_text(compared, "OBJ_TYPE"),
                          kCompareIgnore);
      return;
    }
    // 2. The type's attributes.
    CompareRecords(holder, current, compared);
    // 3. The size of a varray.
    if (category == kObjTypeArray) {
      const int32_t currentSize = object_long(current, "ARRAY_SIZE");
      const int32_t comparedSize = object_long(compared, "ARRAY_SIZE");
      if (currentSize != comparedSize)
        holder->AddProperty("ARRAY_SIZE", number_text(currentSize), number_text(comparedSize));
    }
    // 4. The element type of a collection; 5. the elements of an object type.
    if (category != kObjTypeObject) {
      compare_element_types(*this, holder, current, compared);
    } else {
      tRef<tModelCompareDot> dot(static_cast<tModelCompareDot*>(holder.Get()));
      CompareUserTypeElements(dot, current, compared);
    }
    // 6. Members make the pair Modified.
    if (holder->MemberList(1)->Count() > 0) holder->status = kCompareModified;
  };
  pass.afterAction = [](tModelCompareObject* result) {
    result->SettleActions();
    ignore_category_conflicts(result);
  };
  run_object_pass(*this, currentTypes.Get(), comparedTypes.Get(), pass, results_);
}

void tModelCompare::CompareUserTypeElements(tRef<tModelCompareDot>& holder, tDescriptor* currentType,
                                            tDescriptor* comparedType) {
  if (!holder || currentType == nullptr || comparedType == nullptr) return;
  tRef<tDataObjectsTypeElDescr> currentElements(
      current_->NewObjectTypeElsDescr(object_long(currentType, "IDENTIFIER")));
  tRef<tDataObjectsTypeElDescr> comparedElements(
      compared_->NewObjectTypeElsDescr(object_long(comparedType, "IDENTIFIER")));
  if (!currentElements || !comparedElements) return;
  tObjectPass pass(tCompareKind::Element, "NAME");
  pass.steps = false;
  pass.comparePair = [this](tRef<tModelCompareObject>& element, tDescriptor* current, tDescriptor* compared) {
    // 1. Another kind of element: listed, not compared further.
    const int32_t kind = element_kind(current);
    if (kind != element_kind(compared)) {
      add_property(*this, element, "ELEM_TYPE", object_text(current, "ELEM_TYPE"),
                   object_text(compared, "ELEM_TYPE"), kCompareIgnore);
      return;
    }
    // 2. The element's attributes.
    CompareRecords(element, current, compared);
    if (kind == kElemAttribute) {
      // 3. An attribute's type and whether it holds a reference.
      compare_element_types(*this, element, current, compared);
      const bool currentRef = object_flag(current, "REF");
      const bool comparedRef = object_flag(compared, "REF");
      if (currentRef != comparedRef)
        add_property(*this, element, "REF", flag_text(currentRef), flag_text(comparedRef));
    } else {
      // 4. A method: whether it is a member method.
      const bool currentMember = object_flag(current, "MEMBER");
      const bool comparedMember = object_flag(compared, "MEMBER");
      if (currentMember != comparedMember)
        add_property(*this, element, "MEMBER", flag_text(currentMember), flag_text(comparedMember));
    }
  };
  pass.afterAction = ignore_category_conflicts;
  run_object_pass(*this, currentElements.Get(), comparedElements.Get(), pass, holder->Elements());
}

void tModelCompare::CompareConnections() {
  tObjectPass pass(tCompareKind::Connection, "CON_NAME");
  pass.comparePair = [this](tRef<tModelCompareObject>& holder, tDescriptor* current, tDescriptor* compared) {
    CompareRecords(holder, current, compared);
    const int32_t currentDbc = object_long(current, "I_DBC");
    const int32_t comparedDbc = object_long(compared, "I_DBC");
    if (!gates_.vfp || currentDbc + comparedDbc <= 0 || (matchById_ && currentDbc == comparedDbc)) return;
    // A connection without a container of its own belongs to the model's views container.
    const tString currentName =
        container_name(current_, currentDbc != 0 ? currentDbc : views_container_id(current_));
    const tString comparedName =
        container_name(compared_, comparedDbc != 0 ? comparedDbc : views_container_id(compared_));
    if (!same_upper(currentName, comparedName))
      add_property(*this, holder, "I_DBC", currentName, comparedName);
  };
  run_object_pass(*this, current_->GetConnectionsDescr(), compared_->GetConnectionsDescr(), pass, results_);
}

void tModelCompare::CompareProcedures() {
  // The templates of every system: a procedure may use one written for any of them.
  tRef<tProcTemplatesDescr> currentTemplates(new tProcTemplatesDescr(current_, ""));
  tRef<tProcTemplatesDescr> comparedTemplates(new tProcTemplatesDescr(compared_, ""));
  tObjectPass pass(tCompareKind::Procedure, "NAME");
  pass.comparePair = [&](tRef<tModelCompareObject>& holder, tDescriptor* current, tDescriptor* compared) {
    CompareRecords(holder, current, compared);
    if (sameDbms_)
      CompareReference(holder, "I_TEMPLATE", current, compared, currentTemplates.Get(),
                       comparedTemplates.Get());
  };
  run_object_pass(*this, current_->GetProceduresDescr(), compared_->GetProceduresDescr(), pass, results_);
}

void tModelCompare::CompareViews() {
  tRef<tEntityLogViewsDescr> currentViews(new tEntityLogViewsDescr(current_));
  tRef<tEntityLogViewsDescr> comparedViews(new tEntityLogViewsDescr(compared_));
  const bool bothVfp = is_vfp_model(current_) && is_vfp_model(compared_);
  tObjectPass pass(tCompareKind::View, "V_NAME");
  pass.makeComposite = [] { return new tModelCompareView; };
  pass.comparePair = [this, bothVfp](tRef<tModelCompareObject>& holder, tDescriptor* current,
                                     tDescriptor* compared) {
    // 1. The view's attributes.
    CompareRecords(holder, current, compared);
    // 2. The statement: line breaks, blanks outside quotes and case do not count.
    const tString currentSql = view_statement(current_, current);
    const tString comparedSql = view_statement(compared_, compared);
    if (!(tString(comparable_sql(current_, currentSql)) == tString(comparable_sql(current_, comparedSql))))
      holder->AddProperty("SQL", currentSql, comparedSql);
    // 3. The view fields of two Visual FoxPro models.
    if (bothVfp) {
      tRef<tModelCompareView> view(static_cast<tModelCompareView*>(holder.Get()));
      CompareViewFields(view, current, compared);
    }
    // 4. The container.
    if (gates_.vfp) {
      const int32_t currentDbc = object_long(current, "I_DBC");
      const int32_t comparedDbc = object_long(compared, "I_DBC");
      if (currentDbc + comparedDbc > 0 && !(matchById_ && currentDbc == comparedDbc)) {
        const tString currentName = container_name(current_, currentDbc);
        const tString comparedName = container_name(compared_, comparedDbc);
        if (!same_upper(currentName, comparedName)) holder->AddProperty("I_DBC", currentName, comparedName);
      }
    }
    // 5. The connection of remote views.
    if (gates_.vfp || (object_flag(current, "REMOTE") && object_flag(compared, "REMOTE")))
      CompareReference(holder, "I_CONNECT", current, compared, current_->GetConnectionsDescr(),
                       compared_->GetConnectionsDescr());
    // 6. Members make the pair Modified.
    if (holder->MemberList(1)->Count() > 0) holder->status = kCompareModified;
  };
  pass.afterAction = [](tModelCompareObject* result) { result->SettleActions(); };
  run_object_pass(*this, currentViews.Get(), comparedViews.Get(), pass, results_);
}

void tModelCompare::CompareViewFields(tRef<tModelCompareView>& holder, tDescriptor* currentView,
                                      tDescriptor* comparedView) {
  if (!holder || currentView == nullptr || comparedView == nullptr) return;
  // Loaded as logical views, the views' fields are bound to the fields they show.
  const auto load = [](tDataModel* model, int32_t viewId) {
    tRef<tLogView> view(new_log_view());
    if (view && view->Build(viewId, model, nullptr, false)) view->LoadElements();
    return view;
  };
  const int32_t currentId = object_long(currentView, "IDENTIFIER");
  const int32_t comparedId = object_long(comparedView, "IDENTIFIER");
  tRef<tLogView> currentLogical = load(current_, currentId);
  tRef<tLogView> comparedLogical = load(compared_, comparedId);
  tRef<tVFieldsDescr> currentFields(current_->NewViewFieldsDescr(currentId, currentLogical.Get()));
  tRef<tVFieldsDescr> comparedFields(compared_->NewViewFieldsDescr(comparedId, comparedLogical.Get()));
  if (!currentFields || !comparedFields) return;
  tObjectPass pass(tCompareKind::ViewField, "NAME");
  pass.steps = false;
  pass.listsUnpaired = false;
  // Only the fields of the select list (NUMBER above 0) are the view's columns.
  pass.takesPart = [](tDescriptor* field) { return object_long(field, "NUMBER") > 0; };
  pass.comparePair = [this](tRef<tModelCompareObject>& field, tDescriptor* current, tDescriptor* compared) {
    CompareRecords(field, current, compared);
  };
  run_object_pass(*this, currentFields.Get(), comparedFields.Get(), pass, holder->ViewFields());
}
