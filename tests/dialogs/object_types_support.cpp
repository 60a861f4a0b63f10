#include "tests/dialogs/object_types_support.h"

#include <cstdlib>

#include "dictionary/objects/base_domain_descr.h"
#include "foundation/collect.h"
#include "gui/text/res_module.h"
#include "platform/os/file_ops.h"

namespace object_types_test {

namespace {

RECT area_in(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  MapWindowPoints(nullptr, dialog, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool is_group(HWND window) {
  char kind[32] = {};
  GetClassNameA(window, kind, sizeof kind);
  return std::string(kind) == "Button" &&
         (static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)) & 0xF) == BS_GROUPBOX;
}

// The visible children of the parent: inside its area (the given one), none but group boxes
// overlapping another; the children of a group box are checked in turn.
void check_children(HWND dialog, HWND parent, const RECT& bounds, const std::string& name,
                    std::vector<std::string>& texts) {
  struct tPlaced {
    RECT area;
    std::string text;
    bool group;
  };
  std::vector<tPlaced> placed;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const RECT area = area_in(dialog, child);
    const std::string text = text_of(child);
    texts.push_back(text);
    EXPECT_GE(area.left, bounds.left) << name << ": " << text;
    EXPECT_GE(area.top, bounds.top) << name << ": " << text;
    EXPECT_LE(area.right, bounds.right) << name << ": " << text;
    EXPECT_LE(area.bottom, bounds.bottom) << name << ": " << text;
    const bool group = is_group(child);
    if (group) check_children(dialog, child, area, name, texts);
    placed.push_back({area, text, group});
  }
  for (std::size_t first = 0; first < placed.size(); ++first) {
    for (std::size_t second = first + 1; second < placed.size(); ++second) {
      if (placed[first].group || placed[second].group) continue;
      const RECT& a = placed[first].area;
      const RECT& b = placed[second].area;
      const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      EXPECT_FALSE(overlap) << name << ": \"" << placed[first].text << "\" overlaps \"" << placed[second].text
                            << "\"";
    }
  }
}

}  // namespace

std::vector<std::string> check_window(tDialog& dialog, int32_t widthUnits, int32_t heightUnits,
                                      const char* defaultButton, const std::string& name) {
  pump();
  HWND handle = dialog.GetHandle();
  RECT client{};
  GetClientRect(handle, &client);
  const tRect units = dialog.DialogUnitsToArea(0, 0, widthUnits, heightUnits);
  EXPECT_NEAR(client.right - client.left, units.width, 2) << name;
  EXPECT_NEAR(client.bottom - client.top, units.height, 2) << name;
  std::vector<std::string> texts;
  check_children(handle, handle, client, name, texts);
  HWND defaultHandle = find_default_push_button(handle);
  EXPECT_NE(defaultHandle, nullptr) << name;
  if (defaultHandle != nullptr) {
    EXPECT_EQ(text_of(defaultHandle), defaultButton) << name;
  }
  const std::string path = std::string(DIALOGS_GRAB_FOLDER) + "/" + name + ".png";
  EXPECT_TRUE(win32_grab_window(handle, path.c_str())) << name;
  const QImage image(QString::fromStdString(path));
  EXPECT_FALSE(image.isNull()) << name;
  if (!image.isNull()) {
    int dark = 0;
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) (qGray(image.pixel(x, y)) < 90 ? dark : light) += 1;
    EXPECT_GT(dark, 300) << name << ": no texts drawn";
    EXPECT_GT(light, dark * 4) << name << ": no light face";
  }
  return texts;
}

bool has_text(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& each : texts)
    if (each == text) return true;
  return false;
}

void ObjectTypesTest::SetUp() {
  workingFolder = current_directory();
  tInstalledModelEnvironment::SetUp();
  if (HasFatalFailure()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
  tGUI::Get().SetResourceLibrary(test_resource_library());
  view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
  typesAgent.Reset(new tTypesAgent("Types"));
  model.Reset(new tDataModel(typesAgent.Get()));
  ASSERT_TRUE(model->Create("Types", ModelFolder("Types").c_str(), false, "ORACLE"));
}

void ObjectTypesTest::TearDown() {
  if (dialog) dialog->Kill();
  dialog.Reset(nullptr);
  pump();
  set_alternate_type_chooser(nullptr);
  CloseModel();
  typesAgent.Reset(nullptr);
  view.reset();
  tInstalledModelEnvironment::TearDown();
  if (!workingFolder.empty()) set_current_directory(workingFolder);
}

int32_t ObjectTypesTest::BaseType(const std::string& name) {
  pTypeObj_tCollect* types = tBaseDomainsDescr::GetDbmsTypes(model->GetSetting("DBMS"));
  for (int32_t n = 1; types != nullptr && n <= types->Count(); ++n)
    if (std::string(types->At(n)->name.Str()) == name) return types->At(n)->identifier;
  ADD_FAILURE() << "no base type " << name;
  return 0;
}

int32_t ObjectTypesTest::MakeType(const std::string& name, int32_t category, int32_t arraySize) {
  tDataObjectsTypeDescr* types = model->GetDataObjectsTypeDescr();
  const int32_t record = types->Append();
  EXPECT_GT(record, 0) << name;
  tRef<tDataObjectTypeDescr> type(new tDataObjectTypeDescr(model.Get(), record));
  tRef<tDataObjectsTypesDialog> store(new tDataObjectsTypesDialog(nullptr, model.Get(), nullptr, 0));
  store->StoreType(type.Get(), name.c_str(), category, arraySize, "");
  store->Kill();
  return type->GetIdentifier();
}

namespace {

int32_t make_element(tDataModel* model, int32_t typeId, const std::string& name, int32_t category,
                     int32_t typeRef, int32_t length, int32_t decimals, const std::string& spec,
                     bool member) {
  tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(typeId));
  const int32_t record = elements->Append();
  EXPECT_GT(record, 0) << name;
  tRef<tDataObjectTypeElDescr> element(new tDataObjectTypeElDescr(model, record));
  tRef<tDataObjectsTypesDialog> store(new tDataObjectsTypesDialog(nullptr, model, nullptr, 0));
  store->StoreElement(element.Get(), name.c_str(), category, typeRef, length, decimals, spec.c_str(), member,
                      false);
  store->Kill();
  return element->GetIdentifier();
}

}  // namespace

int32_t ObjectTypesTest::MakeAttribute(int32_t typeId, const std::string& name, const std::string& baseType,
                                       int32_t length, int32_t decimals) {
  return make_element(model.Get(), typeId, name, kElemAttribute, BaseType(baseType), length, decimals, "",
                      true);
}

int32_t ObjectTypesTest::MakeObjectAttribute(int32_t typeId, const std::string& name, int32_t objectTypeId) {
  return make_element(model.Get(), typeId, name, kElemAttribute, object_type_id_to_ref(objectTypeId), 0, 0,
                      "", true);
}

int32_t ObjectTypesTest::MakeMethod(int32_t typeId, const std::string& name, int32_t category,
                                    const std::string& spec, bool member) {
  return make_element(model.Get(), typeId, name, category, 0, 0, 0, spec, member);
}

int32_t ObjectTypesTest::MakeEntity(const std::string& name) {
  const std::string dbms = model->GetSetting("DBMS").Str();
  tRef<tEntityDescr> entity(
      new tEntityDescr(model.Get(), name.c_str(), name.c_str(), dbms.c_str(), false, false));
  EXPECT_TRUE(entity->Insert()) << name;
  entity->Flush();
  return entity->GetId();
}

int32_t ObjectTypesTest::MakeObjectField(int32_t entityId, const std::string& name, int32_t typeId,
                                         bool key) {
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  const int32_t record = fields->Append();
  EXPECT_GT(record, 0) << name;
  tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
  put_field_text(field.Get(), "NAME", name.c_str());
  put_field_text(field.Get(), "IS_OBJECT", "T");
  field->ResetToUdt();
  put_field_long(field.Get(), "I_DOMAIN", typeId);
  field->Flush();
  if (key) {
    put_field_text(field.Get(), "P_KEY", "T");
    field->Flush();
  }
  return field->GetId();
}

int32_t ObjectTypesTest::MakeBaseField(int32_t entityId, const std::string& name, const std::string& baseType,
                                       int32_t length, bool key) {
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  const int32_t record = fields->Append();
  tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
  const int32_t type = BaseType(baseType);
  put_field_long(field.Get(), "I_DOMAIN", type);
  field->ApplyDomain(type);
  put_field_text(field.Get(), "NAME", name.c_str());
  if (length != 0 && field->IsLenEditable()) put_field_long(field.Get(), "LEN", length);
  field->Flush();
  if (key) {
    put_field_text(field.Get(), "P_KEY", "T");
    field->Flush();
  }
  return field->GetId();
}

int32_t ObjectTypesTest::MakeAttributeIndex(int32_t entityId, const std::string& name, int32_t fieldId,
                                            const std::string& path) {
  tRef<tEntityIndexesDescr> indexes(model->NewEntityIndexesDescr(entityId));
  const int32_t record = indexes->Append();
  EXPECT_GT(record, 0) << name;
  tRef<tIndexDescr> index(new tIndexDescr(model.Get(), record));
  put_field_long(index->GetComponent(0), "I_ENTITY", entityId);
  put_field_text(index->GetComponent(0), "NAME", name.c_str());
  tRef<tIndexFieldsDescr> members(index->NewMembersDescr());
  const int32_t memberRecord = members->AddMember(fieldId);
  tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model.Get(), memberRecord));
  EXPECT_TRUE(member->WriteText("OBJ_ATTR", path.c_str()));
  member->Flush();
  index->RebuildMembers();
  index->Flush();
  return index->GetId();
}

std::string ObjectTypesTest::TypeText(int32_t id, const char* column) {
  tRef<tDescriptor> type(model->GetDataObjectTypeById(id));
  return type ? std::string(object_text(type.Get(), column).Str()) : std::string("<gone>");
}

std::string ObjectTypesTest::ElementText(int32_t id, const char* column) {
  tRef<tDescriptor> element(model->GetDataObjectTypeElById(id));
  return element ? std::string(object_text(element.Get(), column).Str()) : std::string("<gone>");
}

std::string ObjectTypesTest::FieldText(int32_t id, const char* column) {
  tRef<tDescriptor> field(model->GetFieldById(id));
  return field ? std::string(object_text(field.Get(), column).Str()) : std::string("<gone>");
}

std::vector<std::string> ObjectTypesTest::MemberPaths(int32_t indexId) {
  std::vector<std::string> paths;
  tRef<tIndexFieldsDescr> members(new tIndexFieldsDescr(model.Get(), indexId));
  for (int32_t record = members->First(); record > 0; record = members->Skip(record, 1)) {
    tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model.Get(), record));
    paths.emplace_back(member->GetObjAttr().Str());
  }
  return paths;
}

tDataObjectsTypesDialog& ObjectTypesTest::Open(int32_t typeId) {
  if (dialog) dialog->Kill();
  dialog.Reset(new tDataObjectsTypesDialog(nullptr, model.Get(), nullptr, typeId));
  dialog->Show();
  pump();
  return *dialog;
}

}  // namespace object_types_test
