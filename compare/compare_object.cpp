#include "compare/compare_object.h"

#include "gui/text/res_str.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"

tModelCompareProperty::tModelCompareProperty(const tStr& propertyName, const tStr& currentValue,
                                             const tStr& comparedValue, int32_t propertyAction)
    : name(propertyName), current(currentValue), compared(comparedValue), action(propertyAction) {}

tModelCompareProperty::~tModelCompareProperty() = default;

tModelCompareObject::tModelCompareObject() : properties(new pModelCompareProperty_tCollect) {
  properties->AddRef();
}

tModelCompareObject::tModelCompareObject(int32_t memberLists) : tModelCompareObject() {
  composite = true;
  memberListCount_ = memberLists < kMaxMemberLists ? memberLists : kMaxMemberLists;
  for (int32_t list = 0; list < memberListCount_; ++list) {
    members_[list] = new pModelCompareObject_tCollect;
    members_[list]->AddRef();
  }
}

tModelCompareObject::~tModelCompareObject() {
  release_counted(properties);
  for (auto& list : members_) release_counted(list);
}

void tModelCompareObject::AddProperty(const tStr& propertyName, const tStr& currentValue,
                                      const tStr& comparedValue, int32_t propertyAction) {
  properties->Add(new tModelCompareProperty(propertyName, tString(tString(currentValue).Trim()),
                                            tString(tString(comparedValue).Trim()), propertyAction));
  status = kCompareModified;
}

bool tModelCompareObject::GetProperty(const tStr& propertyName, tString& currentValue,
                                      tString& comparedValue) const {
  tCollIterOf<tModelCompareProperty> walk(properties);
  while (tModelCompareProperty* property = walk.Next()) {
    if (property->action == kCompareIgnore || !(property->name == propertyName)) continue;
    currentValue = property->current.Trim();
    comparedValue = property->compared.Trim();
    return true;
  }
  return false;
}

bool tModelCompareObject::AllIgnored(pModelCompareObject_tCollect* list) {
  if (!list) return true;
  for (int32_t position = 1; position <= list->Count(); ++position) {
    auto* object = static_cast<tModelCompareObject*>(*list->Slot(position));
    if (object->action != kCompareIgnore) return false;
  }
  return true;
}

void tModelCompareObject::ReplaceIgnored(pModelCompareObject_tCollect* list, int32_t newAction) {
  if (!list) return;
  for (int32_t position = 1; position <= list->Count(); ++position) {
    auto* object = static_cast<tModelCompareObject*>(*list->Slot(position));
    if (object->action == kCompareIgnore) object->action = newAction;
  }
}

pModelCompareObject_tCollect* tModelCompareObject::MemberList(int32_t position) const {
  if (position < 1 || position > memberListCount_) return nullptr;
  return members_[position - 1];
}

void tModelCompareObject::SettleActions() {
  int32_t memberCount = 0;
  for (int32_t list = 1; list <= memberListCount_; ++list) {
    if (!AllIgnored(MemberList(list))) return;
    memberCount += MemberList(list)->Count();
  }
  if (memberCount == 0) return;
  for (int32_t list = 1; list <= memberListCount_; ++list) ReplaceIgnored(MemberList(list), action);
  action = kCompareIgnore;
}

tModelCompareEntity::tModelCompareEntity() : tModelCompareObject(6) {}
tModelCompareEntity::~tModelCompareEntity() = default;

tModelCompareView::tModelCompareView() : tModelCompareObject(1) {}
tModelCompareView::~tModelCompareView() = default;

tModelCompareDot::tModelCompareDot() : tModelCompareObject(1) {}
tModelCompareDot::~tModelCompareDot() = default;

tTmpStr compare_kind_caption(tCompareKind kind) {
  static constexpr uint32_t kCaptions[] = {
      IDS_COMPARE_KIND_MODEL,       IDS_COMPARE_KIND_VFP_DBC,      IDS_COMPARE_KIND_STORAGE,
      IDS_COMPARE_KIND_TABLE_SPACE, IDS_COMPARE_KIND_SEQUENCE,     IDS_COMPARE_KIND_DEFAULT,
      IDS_COMPARE_KIND_RULE,        IDS_COMPARE_KIND_DOMAIN,       IDS_COMPARE_KIND_USER_TYPE,
      IDS_COMPARE_KIND_CONNECTION,  IDS_COMPARE_KIND_ENTITY,       IDS_COMPARE_KIND_PROCEDURE,
      IDS_COMPARE_KIND_VIEW,        IDS_COMPARE_KIND_FIELD,        IDS_COMPARE_KIND_INDEX,
      IDS_COMPARE_KIND_AK,          IDS_COMPARE_KIND_RELATIONSHIP, IDS_COMPARE_KIND_TRIGGER,
      IDS_COMPARE_KIND_CONSTRAINT,  IDS_COMPARE_KIND_VIEW_FIELD,   IDS_COMPARE_KIND_ELEMENT,
  };
  const auto index = static_cast<size_t>(kind);
  if (index >= sizeof(kCaptions) / sizeof(kCaptions[0])) return tTmpStr();
  return tResStr(kCaptions[index]);
}

tTmpStr compare_status_text(int32_t status) {
  switch (status) {
    case kCompareAdded:
      return tResStr(IDS_COMPARE_ADDED);
    case kCompareDeleted:
      return tResStr(IDS_COMPARE_DELETED);
    case kCompareModified:
      return tResStr(IDS_COMPARE_MODIFIED);
    default:
      return tTmpStr();
  }
}

tTmpStr compare_action_text(int32_t status, int32_t action) {
  // Rows: action; columns: status Added, Deleted, Modified.
  static constexpr uint32_t kTexts[3][3] = {
      {IDS_COMPARE_DELETE_FROM_CURRENT, IDS_COMPARE_ADD_TO_CURRENT, IDS_COMPARE_MODIFY_CURRENT},
      {IDS_COMPARE_ADD_TO_COMPARED, IDS_COMPARE_DELETE_FROM_COMPARED, IDS_COMPARE_MODIFY_COMPARED},
      {IDS_COMPARE_IGNORE, IDS_COMPARE_IGNORE, IDS_COMPARE_IGNORE},
  };
  if (action < 0 || action > 2 || status < 0 || status > 2) return tTmpStr();
  return tResStr(kTexts[action][status]);
}

int32_t compare_default_action(int32_t status, bool archive) {
  switch (status) {
    case kCompareAdded:
      return archive ? kCompareIgnore : kCompareApplyToCompared;
    case kCompareDeleted:
      return archive ? kCompareApplyToCurrent : kCompareIgnore;
    default:  // Modified, or a composite object still being built
      return archive ? kCompareApplyToCurrent : kCompareApplyToCompared;
  }
}

namespace {

template <class T>
void fill_empty(tRef<T>& holder) {
  if (!holder) holder.Reset(new T);
}

}  // namespace

void compare_new_object(tRef<tModelCompareObject>& holder) {
  fill_empty(holder);
}
void compare_new_entity(tRef<tModelCompareEntity>& holder) {
  fill_empty(holder);
}
void compare_new_view(tRef<tModelCompareView>& holder) {
  fill_empty(holder);
}
void compare_new_user_type(tRef<tModelCompareDot>& holder) {
  fill_empty(holder);
}

namespace {

std::string choice_key(const std::string& parent, const tModelCompareObject& object) {
  return parent + "/" + text_upper(std::string(object.kind.Str()) + "|" + object.name.Str());
}

std::string property_key(const std::string& object, const tModelCompareProperty& property) {
  return object + "#" + text_upper(property.name.Str());
}

}  // namespace

void tCompareIgnoreChoices::Take(pModelCompareObject_tCollect* list) {
  keys_.clear();
  TakeLevel(list, "");
}

void tCompareIgnoreChoices::TakeLevel(pModelCompareObject_tCollect* list, const std::string& parent) {
  if (list == nullptr) return;
  for (int32_t position = 1; position <= list->Count(); ++position) {
    const tModelCompareObject* object = list->At(position);
    const std::string key = choice_key(parent, *object);
    if (object->action == kCompareIgnore) keys_.insert(key);
    for (int32_t property = 1; property <= object->properties->Count(); ++property) {
      const tModelCompareProperty* one = object->properties->At(property);
      if (one->action == kCompareIgnore) keys_.insert(property_key(key, *one));
    }
    for (int32_t members = 1; members <= object->MemberListCount(); ++members)
      TakeLevel(object->MemberList(members), key);
  }
}

void tCompareIgnoreChoices::Apply(pModelCompareObject_tCollect* list) const {
  if (!keys_.empty()) ApplyLevel(list, "");
}

void tCompareIgnoreChoices::ApplyLevel(pModelCompareObject_tCollect* list, const std::string& parent) const {
  if (list == nullptr) return;
  for (int32_t position = 1; position <= list->Count(); ++position) {
    tModelCompareObject* object = list->At(position);
    const std::string key = choice_key(parent, *object);
    if (keys_.count(key) != 0) object->action = kCompareIgnore;
    for (int32_t property = 1; property <= object->properties->Count(); ++property) {
      tModelCompareProperty* one = object->properties->At(property);
      if (keys_.count(property_key(key, *one)) != 0) one->action = kCompareIgnore;
    }
    for (int32_t members = 1; members <= object->MemberListCount(); ++members)
      ApplyLevel(object->MemberList(members), key);
  }
}
