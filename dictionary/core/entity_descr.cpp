#include "dictionary/core/entity_descr.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/notices/agent_of.h"
#include "dictionary/objects/log_view_descr.h"
#include "foundation/name_template.h"
#include "foundation/num_list.h"
#include "foundation/record_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/meta_record_descr.h"
#include "model/path.h"
#include "model/path_manager.h"
#include "resources/res_ids.h"

namespace {

constexpr int32_t kAncestorDepthLimit = 8;

// dbms is GetDbms()'s text, upper case and trimmed; the system's name is read from the catalog
// and compared in the same form. The forms of the names read last are kept (every entity asks
// for the same few), each with the text it was made from.
bool is_dbms(const tStr& dbms, uint32_t textId) {
  struct tDbmsName {
    uint32_t textId = 0;
    std::string text;
    tString upper;
  };
  thread_local std::vector<tDbmsName> names;
  char text[tResStr::kMaxLength + 1];
  const int length = tResModule::Get().LoadString(textId, text, sizeof text);
  const std::string_view read(text, length > 0 ? static_cast<size_t>(length) : 0);
  auto known = std::find_if(names.begin(), names.end(), [&](const tDbmsName& name) {
    return name.textId == textId && name.text == read;
  });
  if (known == names.end()) {
    if (names.size() >= 8) names.erase(names.begin());
    names.push_back({textId, std::string(read), tString(upper_trimmed(tString(std::string(read).c_str())))});
    known = names.end() - 1;
  }
  return dbms == known->upper;
}

// The rows of DDDBC are read by name: the container's NAME and LOCATION.
tTmpStr container_text(tDataModel* model, int32_t containerId, const char* field) {
  tRef<tDescriptor> container(containerId > 0 ? model->GetDbcById(containerId) : nullptr);
  if (!container) return tTmpStr();
  tString value;
  if (!container->GetField(value, container->FindText(field))) return tTmpStr();
  return tString(value.Trim());
}

bool is_free_tables_container(tDataModel* model, int32_t containerId) {
  return upper_trimmed(container_text(model, containerId, "NAME")) == tStr("FREE TABLES");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Message boxes and identifier limits

bool dictionary_ask(const tStr& text, int32_t defaultButton) {
  return show_message_box(nullptr, MB_YESNO, defaultButton, MB_ICONQUESTION, "Dalvo", "%s", text.Str()) ==
         IDYES;
}

bool identifier_available(tDataModel* model, int32_t kind, int32_t limit) {
  if (model == nullptr) return false;
  if (model->PeekId(kind) <= limit) return true;
  show_warning_box(identifier_limit_message(kind));
  return false;
}

bool identifiers_left(tDataModel* model, int32_t kind, int32_t count, int32_t limit) {
  if (model == nullptr) return false;
  return count <= 0 || static_cast<int64_t>(model->PeekId(kind)) + count - 1 <= limit;
}

tTmpStr identifier_limit_message(int32_t kind) {
  // The object-kind captions stand in the dictionary's table order.
  int32_t caption = 0;
  switch (kind) {
    case ID_ENT:
      caption = 1;
      break;
    case ID_FLD:
      caption = 2;
      break;
    case ID_REL:
      caption = 3;
      break;
    case ID_IDX:
      caption = 5;
      break;
    case ID_DOM:
      caption = 9;
      break;
    default:
      break;
  }
  const tString what =
      caption > 0 ? tString(tResStr(IDS_OBJECT_KIND_FIRST + caption)) : tString(id_counter_field(kind));
  tString text;
  format_res_string(text, IDS_NO_MORE_IDENTIFIERS, what);
  return tTmpStr(text);
}

// ---------------------------------------------------------------------------------------------
// Construction

tEntityDescr::tEntityDescr(tDataModel* model, const tStr& name, const tStr& title, const tStr& dbms,
                           bool numberBased, bool imported)
    : tObjDescr(1, model),
      nameCache_(name),
      titleCache_(title),
      titleCached_(!tString(title).IsEmpty()),
      newDbms_(dbms),
      savedImported_(imported ? 'T' : 'F'),
      savedNumberBased_(numberBased ? 'T' : 'F') {
  Labels().Add("");
}

tEntityDescr::tEntityDescr(int32_t record, tDataModel* model) : tObjDescr(1, model), recordNumber_(record) {
  Labels().Add("");
  tEntitiesDescr* entities = model != nullptr ? model->GetEntitiesDescr() : nullptr;
  if (entities != nullptr) {
    record_ = new tRecordDescr(entities, record);
    record_->AddRef();
  }
  if (record == 0) {
    identifier_ = -1;
  } else if (record_ != nullptr) {
    int32_t id = 0;
    identifier_ = record_->GetFieldLong(id, record_->FindText("IDENTIFIER")) ? id : 0;
  }
}

tEntityDescr::~tEntityDescr() {
  if (identifier_ > 0) {
    AddRef();  // keeps the object alive while Commit hands it around; it is going anyway
    Commit();
  }
  KeepFirstComponent();
  if (record_ != nullptr) record_->Release();
  record_ = nullptr;
}

void tEntityDescr::AttachRecord(int32_t record, int32_t identifier) {
  tEntitiesDescr* entities = GetModel()->GetEntitiesDescr();
  if (record_ != nullptr) record_->Release();
  record_ = entities != nullptr ? new tRecordDescr(entities, record) : nullptr;
  if (record_ != nullptr) record_->AddRef();
  recordNumber_ = record;
  identifier_ = identifier;
}

tDescriptor* tEntityDescr::NewComponent(int32_t n) {
  return n == 0 ? record_ : nullptr;
}

tDescriptor* tEntityDescr::GetItem(int32_t handle) {
  if (handle <= 0) return nullptr;
  return new tMetaRecordDescr("DDENT", handle, "");
}

tStringX* tEntityDescr::Validate(bool /*deleteInvalid*/) {
  return nullptr;
}

tEntityFieldsDescr* tEntityDescr::NewFieldsDescr() {
  return GetModel()->NewEntityFieldsDescr(identifier_);
}

tEntityIndexesDescr* tEntityDescr::NewIndexesDescr() {
  return GetModel()->NewEntityIndexesDescr(identifier_);
}

tEntityLogViewsDescr* tEntityDescr::NewViewsDescr() {
  return new tEntityLogViewsDescr(GetModel(), identifier_);
}

// ---------------------------------------------------------------------------------------------
// Reading

tTmpStr tEntityDescr::FieldText(const char* name) {
  if (record_ == nullptr) return tTmpStr();
  tString value;
  if (!record_->GetField(value, record_->FindText(name))) return tTmpStr();
  return tString(value.Trim());
}

char tEntityDescr::Letter(const char* name) {
  const tString text = FieldText(name);
  return text.IsEmpty() ? ' ' : text.Str()[0];
}

tTmpStr tEntityDescr::ModelDbms() {
  tGlobalsDescr* settings = GetModel()->GetGlobalsDescr();
  return settings != nullptr ? settings->GetDbms() : tTmpStr();
}

int32_t tEntityDescr::GetPrimaryIndexId() {
  return tSubStr(FieldText("I_INDEX")).ToLong();
}

tTmpStr tEntityDescr::GetName() {
  if (nameCache_.IsEmpty()) nameCache_ = FieldText("NAME");
  return nameCache_;
}

tTmpStr tEntityDescr::GetTitle() {
  if (!titleCached_) {
    titleCache_ = FieldText("TITLE");
    if (titleCache_.IsEmpty()) titleCache_ = GetName();
    titleCached_ = true;
  }
  return titleCache_;
}

tTmpStr tEntityDescr::GetVfpTitle() {
  const tString title = FieldText("VFP_TITLE");
  return title.IsEmpty() ? GetTitle() : title;
}

tTmpStr tEntityDescr::GetDbmsTitle() {
  return IsVfp() ? GetVfpTitle() : GetTitle();
}

tTmpStr tEntityDescr::GetTableName() {
  return IsVfp() ? GetTitle() : GetName();
}

tTmpStr tEntityDescr::GetSourceOrTableName() {
  tGlobalsDescr* settings = GetModel()->GetGlobalsDescr();
  if (IsAttached() && settings != nullptr && settings->IsVfp()) {
    const tString source = strip_owner_prefix(GetSourceTable());
    if (!source.IsEmpty()) return source;
  }
  return GetTableName();
}

tTmpStr tEntityDescr::GetSourceTableName() {
  if (IsAttached()) {
    const tString source = strip_owner_prefix(GetSourceTable());
    if (!source.IsEmpty()) return source;
  }
  return GetName();
}

tTmpStr tEntityDescr::GetDbms() {
  tString dbms = FieldText("DBMS");
  if (dbms.IsEmpty()) dbms = ModelDbms();
  // The entities of a model name the same few systems: the form made from the text read last is
  // kept for the next that reads the same text.
  thread_local tString lastText;
  thread_local tString lastForm;
  if (!(dbms == lastText)) {
    lastForm = upper_trimmed(dbms);
    lastText = dbms;
  }
  return lastForm;
}

tTmpStr tEntityDescr::GetConnect() {
  return tString(FieldText("CONNECT2")).Upper();
}

tTmpStr tEntityDescr::GetSourceTable() {
  return FieldText("SOURCETABL");
}

tTmpStr tEntityDescr::GetPhysicalName() {
  const tString physical = FieldText("PH_NAME");
  return physical.IsEmpty() ? GetName() : physical.Upper();
}

tTmpStr tEntityDescr::GetOwner() {
  const tString owner = FieldText("OWNER");
  if (!owner.IsEmpty()) return owner;
  return tString(tString(GetModel()->GetSetting("OWNER")).Trim());
}

tTmpStr tEntityDescr::GetLocation() {
  const tString location = FieldText("LOCATION");
  if (location.IsEmpty()) return GetModel()->GetFreeTablesFolder();
  tString result = upper_trimmed(location);
  if (!result.IsEmpty() && result.Str()[result.Length() - 1] != '\\') result = result.Concat("\\");
  return result;
}

int32_t tEntityDescr::GetDbcId() {
  return tSubStr(FieldText("I_DBC")).ToLong();
}

bool tEntityDescr::IsAttached() {
  return Letter("ATTACHED") == 'T';
}
bool tEntityDescr::IsImported() {
  return Letter("IMPORTED") == 'T';
}
bool tEntityDescr::IsNumberBased() {
  return Letter("NUMBASED") == 'T';
}
bool tEntityDescr::IsCheckVfp() {
  return Letter("CHECK_VFP") == 'T';
}
bool tEntityDescr::IsJet() {
  return is_dbms(GetDbms(), IDS_DBMS_JET);
}
bool tEntityDescr::IsVfp() {
  return is_dbms(GetDbms(), IDS_DBMS_VFP);
}
bool tEntityDescr::IsDbfFamily() {
  const tString dbms = GetDbms();
  return is_dbms(dbms, IDS_DBMS_DBASE) || is_dbms(dbms, IDS_DBMS_FOXPRO) || is_dbms(dbms, IDS_DBMS_VFP);
}

bool tEntityDescr::IsXbase() {
  tDbmsesDescr* dbmses = GetModel()->GetDbmsesDescr();
  tRef<tDbmsDescr> definition(dbmses != nullptr ? dbmses->GetDbmsDescr(GetDbms()) : nullptr);
  if (!definition) return true;
  return upper_trimmed(definition->Text("DBMS_TYPE")) == upper_trimmed(tResStr(IDS_DBMS_TYPE_XBASE));
}

bool tEntityDescr::CanGenerate() {
  tDbmsesDescr* dbmses = GetModel()->GetDbmsesDescr();
  tRef<tDbmsDescr> definition(dbmses != nullptr ? dbmses->GetDbmsDescr(GetDbms()) : nullptr);
  return definition && definition->IsGenerate();
}

tTmpStr tEntityDescr::GetIndexExt() {
  tDbmsesDescr* dbmses = GetModel()->GetDbmsesDescr();
  tRef<tDbmsDescr> definition(dbmses != nullptr ? dbmses->GetDbmsDescr(GetDbms()) : nullptr);
  return definition ? tTmpStr(tString(tString(definition->GetIndexExt()).Trim())) : tTmpStr();
}

bool tEntityDescr::WantsPrimaryIndex() {
  const char letter = Letter("PRIM_INDEX");
  if (letter == 'N') return false;
  if (letter == 'Y') return true;
  return GetModel()->IsPrimaryIndexOn();
}

bool tEntityDescr::IsFreeTable() {
  if (!IsVfp()) return false;
  int32_t container = GetDbcId();
  if (container == 0) container = tSubStr(tString(GetModel()->GetSetting("I_DBCDEF")).Trim()).ToLong();
  return is_free_tables_container(GetModel(), container);
}

tFieldDescr* tEntityDescr::GetSurrogateKeyField() {
  if (!IsNumberBased()) return nullptr;
  tRef<tEntityFieldsDescr> fields(NewFieldsDescr());
  if (!fields) return nullptr;
  for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
    auto* field = static_cast<tFieldDescr*>(fields->GetItem(record));
    if (field == nullptr) continue;
    if (field->IsKey()) return field;  // count 0: the caller takes it
    tRef<tFieldDescr> discard(field);
  }
  return nullptr;
}

namespace {

// The parent relationships of an entity, in the dictionary's order.
std::vector<tAncestorWalk::tParent> read_parents(tDataModel* model, int32_t entityId) {
  std::vector<tAncestorWalk::tParent> parents;
  tRef<tRelationsDescr> relations(new tRelationsDescr(entityId, model));
  for (int32_t record = relations->First(); record > 0; record = relations->Skip(record, 1)) {
    tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(relations->GetItem(record)));
    if (relation) parents.push_back({relation->GetId(), relation->GetParentId()});
  }
  return parents;
}

// One level of the ancestor walk; path holds the entities above the current one.
int32_t ancestor_depth(tDataModel* model, int32_t entityId, int32_t depth, tNumList& path,
                       tNumList* relationIds, tAncestorWalk& walk, int32_t& firstParent) {
  if (depth > kAncestorDepthLimit) return kAncestorDepthLimit;
  firstParent = 0;
  int32_t best = -1;
  for (const tAncestorWalk::tParent& relation : walk.ParentsOf(model, entityId)) {
    const int32_t parent = relation.parentId;
    if (parent == entityId || path.Contains(parent)) continue;
    if (relationIds != nullptr && !relationIds->Contains(relation.relationId)) continue;
    path.Push(parent);
    int32_t ignored = 0;
    const int32_t result = ancestor_depth(model, parent, depth + 1, path, relationIds, walk, ignored);
    path.Remove(parent);
    if (result > best) {
      best = result;
      if (depth == 0) firstParent = parent;
    }
    if (best >= kAncestorDepthLimit) {
      best = kAncestorDepthLimit;
      break;
    }
  }
  last_error().Take();
  return best + 1;
}

}  // namespace

const std::vector<tAncestorWalk::tParent>& tAncestorWalk::ParentsOf(tDataModel* model, int32_t entityId) {
  auto found = parents_.find(entityId);
  if (found == parents_.end()) {
    ++reads_;
    found = parents_.emplace(entityId, read_parents(model, entityId)).first;
  }
  return found->second;
}

int32_t tEntityDescr::GetAncestorDepth(int32_t& firstParent, tNumList* relationIds, tAncestorWalk* walk) {
  tNumList path;
  tAncestorWalk single;
  return ancestor_depth(GetModel(), identifier_, 0, path, relationIds, walk != nullptr ? *walk : single,
                        firstParent);
}

// ---------------------------------------------------------------------------------------------
// Writing and commit

void tEntityDescr::LookUpHandles() {
  if (handlesLooked_ || record_ == nullptr) return;
  handlesLooked_ = true;
  nameHandle_ = FindText("NAME");
  importedHandle_ = FindText("IMPORTED");
  titleHandle_ = FindText("TITLE");
  numberBasedHandle_ = FindText("NUMBASED");
  primaryIndexHandle_ = FindText("PRIM_INDEX");
}

bool tEntityDescr::PutFieldLong(int32_t value, int32_t handle) {
  changed_ = true;
  return tRefDescr::PutFieldLong(value, handle);
}

bool tEntityDescr::PutField(const tStr& text, int32_t handle) {
  changed_ = true;
  LookUpHandles();
  tDataModel* model = GetModel();
  tEntitiesDescr* entities = model->GetEntitiesDescr();
  const bool isName = handle > 0 && handle == nameHandle_;
  const bool isTitle = handle > 0 && handle == titleHandle_;
  const tString previousName = isName ? FieldText("NAME") : tString();
  if (isName && nameCheck_ && entities != nullptr) {
    const int32_t found = entities->FindName(text);
    if (found > 0 && found != recordNumber_) {
      tString message;
      show_warning_box(format_res_string(message, IDS_ENTITY_NAME_EXISTS, text));
      return false;
    }
    if (IsDbfFamily()) {
      tRef<tEntityIndexesDescr> indexes(NewIndexesDescr());
      if (indexes) indexes->RenameIndexesNamed(GetName(), text);
    }
  }
  if (isTitle && nameCheck_ && IsVfp() && entities != nullptr) {
    const int32_t found = entities->FindTitle(text);
    tString message;
    if (found > 0 && found != recordNumber_) {
      show_warning_box(format_res_string(message, IDS_ENTITY_NAME_EXISTS, text));
      return false;
    }
    if (find_view_by_name(model, text) > 0) {
      show_warning_box(format_res_string(message, IDS_VIEW_NAME_EXISTS, text));
      return false;
    }
  }
  auto current_letter = [this](int32_t field) {
    tString value;
    if (record_ == nullptr || !record_->GetField(value, field)) return ' ';
    return value.IsEmpty() ? ' ' : value.Str()[0];
  };
  if (handle > 0 && handle == importedHandle_ && savedImported_ == 0) {
    savedImported_ = current_letter(handle);
  } else if (handle > 0 && handle == numberBasedHandle_ && savedNumberBased_ == 0) {
    savedNumberBased_ = current_letter(handle);
  } else if (handle > 0 && handle == primaryIndexHandle_ && savedPrimaryIndex_ == 0) {
    savedPrimaryIndex_ = current_letter(handle);
  } else if (isName || isTitle) {
    nameChanged_ = true;
  }
  if (handle > 0 && handle == FindText("I_DBC") && IsVfp()) {
    const int32_t container = tSubStr(tString(text).Trim()).ToLong();
    if (is_free_tables_container(model, container)) {
      tRef<tEntityFieldsDescr> fields(NewFieldsDescr());
      for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
        tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
        if (field && field->GetName().Length() > 10) {
          show_info_box(tResStr(IDS_FREE_TABLE_LONG_NAMES));
          return false;
        }
      }
    }
  }
  const tString dbmsBefore = GetDbms();
  const tString titleBefore = FieldText("TITLE");
  const bool written = tRefDescr::PutField(text, handle);
  if (written && isTitle) {
    tGlobalsDescr* settings = model->GetGlobalsDescr();
    if (settings != nullptr && settings->IsVfp() && FieldText("VFP_TITLE") == titleBefore)
      tRefDescr::PutField(text, FindText("VFP_TITLE"));
  }
  if (written && handle > 0 && handle == FindText("DBMS") && identifier_ > 0 && dbmsCascade_) {
    ChangeDbms(dbmsBefore, text);
    const int32_t indexType = FindText("INDEX_TYPE");
    if (indexType > 0) {
      const tString dbms = GetDbms();
      const char* kind = is_dbms(dbms, IDS_DBMS_CLIPPER) ? "NTX"
                         : is_dbms(dbms, IDS_DBMS_DBASE) ? "MDX"
                                                         : "CDX";
      tRefDescr::PutField(kind, indexType);
    }
  }
  if ((isName || isTitle) && entities != nullptr) entities->ClearIdNameList();
  // As specified, derived names follow even when the write itself failed.
  if (isName) RenameDerivedObjects(previousName, text);
  if ((isName || isTitle) && written && nameCheck_) {
    if (tErdAgent* agent = erd_agent_of(model)) agent->OnEntityAdded(identifier_, text);
  }
  return written;
}

bool tEntityDescr::Flush() {
  if (changed_) {
    if (record_ != nullptr) record_->Flush();
    Commit();
  }
  return true;
}

bool tEntityDescr::Commit() {
  if (!changed_) return true;
  tDataModel* model = GetModel();
  RebuildPrimaryIndex();
  CommitRelations();
  model->GetPathManager()->OnEntityChanged(this);
  auto letter_of = [this](int32_t handle) {
    tString value;
    if (record_ == nullptr || handle <= 0 || !record_->GetField(value, handle)) return ' ';
    return value.IsEmpty() ? ' ' : value.Str()[0];
  };
  const bool importDropped =
      importedHandle_ > 0 && savedImported_ == 'T' && letter_of(importedHandle_) != 'T';
  const char numberBased = letter_of(numberBasedHandle_);
  const bool becameNumberBased = numberBasedHandle_ > 0 && savedNumberBased_ != 0 &&
                                 numberBased != savedNumberBased_ && numberBased == 'T';
  if (importDropped || becameNumberBased) {
    tRef<tEntityFieldsDescr> fields(NewFieldsDescr());
    for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
      if (!field) continue;
      if (importDropped) field->PutChar('F', field->FindText("IMPORTED"));
      if (becameNumberBased) field->PutChar('F', field->FindText("P_KEY"));
    }
    fields.Reset(nullptr);
    if (becameNumberBased) AddSurrogateKey(false);
  }
  if (primaryIndexHandle_ > 0 && letter_of(primaryIndexHandle_) != savedPrimaryIndex_) RebuildPrimaryIndex();
  if (tDataModelAgent* agent = model->GetAgent()) agent->OnEntityChanged(identifier_);
  if (nameChanged_ && identifier_ > 0) {
    if (tErdAgent* agent = erd_agent_of(model)) agent->SetRefreshEmbedded(true);
    tRef<tRelationsDescr> parents(new tRelationsDescr(model, identifier_));
    for (int32_t record = parents->First(); record > 0; record = parents->Skip(record, 1)) {
      tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(parents->GetItem(record)));
      if (relation && model->GetAgent() != nullptr)
        model->GetAgent()->OnEntityChanged(relation->GetChildId());
    }
    last_error().Take();
  }
  changed_ = false;
  savedImported_ = 0;
  savedNumberBased_ = 0;
  savedPrimaryIndex_ = 0;
  return true;
}

bool tEntityDescr::CommitRelations() {
  tDataModel* model = GetModel();
  if (identifier_ <= 0) return true;
  bool allCommitted = true;
  tRef<tRelationsDescr> children(new tRelationsDescr(identifier_, model));
  for (int32_t record = children->First(); record > 0 && allCommitted; record = children->Skip(record, 1)) {
    tRef<tRelationDescr> relation(new tRelationDescr(record, model));
    allCommitted = relation->Commit();
  }
  if (allCommitted) {
    tRef<tRelationsDescr> parents(new tRelationsDescr(model, identifier_));
    for (int32_t record = parents->First(); record > 0 && allCommitted; record = parents->Skip(record, 1)) {
      tRef<tRelationDescr> relation(static_cast<tRelationDescr*>(parents->GetItem(record)));
      allCommitted = relation && relation->Commit();
    }
  }
  last_error().Take();
  return allCommitted;
}
