#pragma once
// The user-defined types dialogs under test: an ORACLE model on the installed tables whose agent
// records its notices (the applied changes too), the GUI offscreen with a recording main view,
// types and elements made through the dialog's own store operations, entities and object-typed
// fields made as the diagram and the fields browser make them, the user's clicks and typing,
// and the layout check and grab every window gets.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/data_objects_types_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/index_member.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "platform/win32/controls.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/support/installed_model.h"
#include "tests/support/recording_agent.h"
#include "tests/support/recording_main_view.h"

namespace object_types_test {

inline void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

inline void click(tWindow* control) {
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
  pump();
}

inline void type_into(tEdit* field, const std::string& text) {
  field->SetText(text.c_str());
  pump();
}

// A click on a list line: the list selects it and tells its owner.
inline void select_line(tListBox* list, int32_t position) {
  list->SetSelection(position);
  list->SelectionChanged();
  pump();
}

inline bool enabled(tWindow* control) {
  return control != nullptr && IsWindowEnabled(control->GetHandle()) != 0;
}

inline std::vector<std::string> lines_of(tListBox* list) {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    lines.emplace_back(list->GetItemText(position).Str());
  return lines;
}

inline std::string text_of(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The window as shown: its client area the dialog's size in dialog units, every visible control
// inside it and inside its group box, no two controls of one parent overlapping, the default
// button's text, and a grab to grabs/<name>.png that shows dark text on the light face. Answers
// the texts of every control, group members included.
std::vector<std::string> check_window(tDialog& dialog, int32_t widthUnits, int32_t heightUnits,
                                      const char* defaultButton, const std::string& name);
bool has_text(const std::vector<std::string>& texts, const std::string& text);

// The model's agent, which records the queued entity changes and their application.
class tTypesAgent : public tQueueingAgent {
 public:
  using tQueueingAgent::tQueueingAgent;
  void ApplyChanges() override { notices.emplace_back("ApplyChanges"); }
};

class ObjectTypesTest : public installed_model::tInstalledModelEnvironment {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A type appended and stored as "New..." of the dialog stores it; its IDENTIFIER.
  int32_t MakeType(const std::string& name, int32_t category = kObjTypeObject, int32_t arraySize = 0);
  // An element appended to the type and stored as the element dialog's values are; its
  // IDENTIFIER. An attribute typed with a base type (its D_NAME) or a data object type.
  int32_t MakeAttribute(int32_t typeId, const std::string& name, const std::string& baseType,
                        int32_t length = 0, int32_t decimals = 0);
  int32_t MakeObjectAttribute(int32_t typeId, const std::string& name, int32_t objectTypeId);
  int32_t MakeMethod(int32_t typeId, const std::string& name, int32_t category, const std::string& spec,
                     bool member);
  // A base type of the model's system by its D_NAME (0 when there is none).
  int32_t BaseType(const std::string& name);

  // An entity made as the diagram's entity tool makes one; its identifier.
  int32_t MakeEntity(const std::string& name);
  // A field appended to the entity's fields; typed with the data object type, or with the base
  // type; a key field with key. Its identifier.
  int32_t MakeObjectField(int32_t entityId, const std::string& name, int32_t typeId, bool key);
  int32_t MakeBaseField(int32_t entityId, const std::string& name, const std::string& baseType,
                        int32_t length, bool key);
  // An index of the entity with one member on the field's attribute path (OBJ_ATTR); its id.
  int32_t MakeAttributeIndex(int32_t entityId, const std::string& name, int32_t fieldId,
                             const std::string& path);

  tFieldDescr* Field(int32_t id) { return dynamic_cast<tFieldDescr*>(model->GetFieldById(id)); }
  tDataObjectTypeDescr* Type(int32_t id) {
    return dynamic_cast<tDataObjectTypeDescr*>(model->GetDataObjectTypeById(id));
  }
  tDataObjectTypeElDescr* Element(int32_t id) {
    return dynamic_cast<tDataObjectTypeElDescr*>(model->GetDataObjectTypeElById(id));
  }
  std::string TypeText(int32_t id, const char* column);
  std::string ElementText(int32_t id, const char* column);
  std::string FieldText(int32_t id, const char* column);
  // The OBJ_ATTR of the members of the index, in their order.
  std::vector<std::string> MemberPaths(int32_t indexId);

  // The types dialog over the model, shown (not run).
  tDataObjectsTypesDialog& Open(int32_t typeId = 0);

  std::unique_ptr<tRecordingMainView> view;
  tRef<tTypesAgent> typesAgent;
  tRef<tDataObjectsTypesDialog> dialog;
  std::string workingFolder;
};

inline std::string path_of(std::initializer_list<int32_t> ids) {
  std::string path;
  for (int32_t id : ids) path += std::to_string(id) + "|";
  return path;
}

}  // namespace object_types_test
