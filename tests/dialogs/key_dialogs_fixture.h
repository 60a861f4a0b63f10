#pragma once
// The tests of the key migration's dialogs: the GUI offscreen with the test catalog over a
// MYSQL 5 model whose entities, fields and relationships are made by the program's own
// operations (tests/codegen/template_fixture.h), the dialogs' seams installed as the start-up
// installs them, and the list helpers the tests read the dialogs with.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/install_dictionary_dialogs.h"
#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text/res_module.h"
#include "tests/codegen/template_fixture.h"
#include "tests/diagram/dialogs/dialog_window_support.h"
#include "tests/graphics/graphics_test_support.h"

namespace key_dialogs_test {

// The base types of MYSQL 5 the fixtures use.
inline constexpr int32_t kChar = 92202;     // CHAR(*)
inline constexpr int32_t kVarchar = 92201;  // VARCHAR(*)
inline constexpr int32_t kInt = 92208;      // INT

inline std::vector<std::string> items(tListBox* list) {
  std::vector<std::string> texts;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    texts.emplace_back(list->GetItemText(position).Str());
  return texts;
}

inline std::string selected_text(tListBox* list) {
  const int32_t position = list->GetSelection();
  return position > 0 ? std::string(list->GetItemText(position).Str()) : std::string();
}

// The GUI object started once for the executable, offscreen.
inline void start_offscreen_gui() {
  use_offscreen_platform();
  static const bool started = [] {
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    return true;
  }();
  (void)started;
}

// The entity's fields in their order: their names, or with types the texts the matching dialog
// shows them by ("NAME:TYPE").
inline std::vector<std::string> entity_fields(tDataModel* model, int32_t entityId, bool withTypes) {
  std::vector<std::string> texts;
  tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
  for (int32_t record = fields ? fields->First() : -1; record > 0; record = fields->Skip(record, 1)) {
    tRef<tFieldDescr> field(new tFieldDescr(model, record));
    texts.emplace_back(withTypes ? field->GetTypeText().Str() : field->GetName().Str());
  }
  return texts;
}

// The dialogs installed behind the dictionary's seams as the start-up installs them, for the
// object's life; the seams' previous answers come back after it.
class tInstalledDialogs {
 public:
  tInstalledDialogs() {
    tGUI::Get().SetResourceLibrary(test_resource_library());
    previousMatcher = set_field_matcher({});
    previousQuestion = set_migration_question({});
    previousChooser = set_foreign_index_chooser({});
    previousDomain = set_alternate_domain_chooser({});
    previousType = set_alternate_type_chooser({});
    install_dictionary_dialogs();
  }
  ~tInstalledDialogs() {
    set_field_matcher(previousMatcher);
    set_migration_question(previousQuestion);
    set_foreign_index_chooser(previousChooser);
    set_alternate_domain_chooser(previousDomain);
    set_alternate_type_chooser(previousType);
  }
  tInstalledDialogs(const tInstalledDialogs&) = delete;
  tInstalledDialogs& operator=(const tInstalledDialogs&) = delete;

 private:
  tFieldMatcher previousMatcher;
  tMigrationQuestion previousQuestion;
  tForeignIndexChooser previousChooser;
  tAlternateDomainChooser previousDomain;
  tAlternateTypeChooser previousType;
};

class tKeyDialogsTest : public template_test::tTemplateTest {
 protected:
  static void SetUpTestSuite() { start_offscreen_gui(); }
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    dialogs = std::make_unique<tInstalledDialogs>();
  }
  void TearDown() override {
    dialogs.reset();
    tTemplateTest::TearDown();
  }

  // A relationship drawn from the parent to the child as the relationship tool inserts it, with
  // the model's interactive matching on as the agent sets it before an editing command; its
  // identifier, 0 when the creation failed (and the relationship was deleted).
  int32_t Relate(int32_t parent, int32_t child, char type) {
    model->fieldMatchingAllowed = true;
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), parent, child, type));
    if (!model->InsertObject(relation.Get())) return 0;
    relation->Flush();
    return relation->GetId();
  }
  // The child fields migrated through the relationship, as "CHILD_FIELD<-PARENT_FIELD".
  std::vector<std::string> Links(int32_t relationId) {
    std::vector<std::string> links;
    tRef<tUniFieldsDescr> all(new tUniFieldsDescr(relationId, model.Get()));
    for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) {
      tRef<tUniFieldDescr> link(new tUniFieldDescr(model.Get(), record));
      tRef<tFieldDescr> child(new_field_by_id(model.Get(), link->GetFieldId()));
      tRef<tFieldDescr> parent(new_field_by_id(model.Get(), child ? child->GetParentFieldId(relationId) : 0));
      links.push_back(std::string(child ? child->GetName().Str() : "?") + "<-" +
                      (parent ? parent->GetName().Str() : "?"));
    }
    return links;
  }
  std::vector<std::string> FieldNames(int32_t entityId) {
    return entity_fields(model.Get(), entityId, false);
  }

  std::unique_ptr<tInstalledDialogs> dialogs;
};

}  // namespace key_dialogs_test
