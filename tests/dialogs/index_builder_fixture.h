#pragma once
// The index constructor under test: a model of the installed tables for one database system
// with an entity made the way the program makes one, the GUI offscreen, the dialog opened on an
// index as the indexes browser opens it, and the user's steps on it (adding a column by name,
// picking one, ticking, typing). What the dialog stored is read back from the dictionary: the
// member rows in key order, and the key as the index parser reads it again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/index_builder_dialog.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/sortable_list_box.h"
#include "model/index_parser.h"
#include "platform/win32/win32.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/codegen/template_fixture.h"

namespace index_builder_test {

using model_dialogs_test::click;
using model_dialogs_test::is_checked;
using model_dialogs_test::is_enabled;
using model_dialogs_test::lines_of;
using model_dialogs_test::pump;
using model_dialogs_test::select_line;
using model_dialogs_test::type_into;

// One member row of an index as stored.
struct tStoredMember {
  std::string field;  // the field's NAME
  int32_t number;
  int32_t flags;
  int32_t record;
};

class tIndexBuilderTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
  }
  void TearDown() override {
    Close();
    pump();
    tTemplateTest::TearDown();
  }

  // The dialog on the index, filled and shown as its browser shows it.
  tIndexBuilderDialog& Open(int32_t indexId) {
    Close();
    dialog.Reset(new tIndexBuilderDialog(nullptr, model.Get()));
    EXPECT_TRUE(dialog->Load(model.Get(), indexId)) << indexId;
    openedIndex = indexId;
    dialog->Show();
    pump();
    return *dialog;
  }
  void Close() {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
  }
  // The open dialog run modally as its browser runs it, the user pressing OK at once (the steps
  // were taken on the shown dialog before); true when it was accepted. A refused key keeps the
  // dialog open, and the run then ends as cancelled.
  bool PressOk() {
    tModalScripts scripts({[this](tDialog&) { click(dialog->GetOkButton()); }});
    return dialog->Execute(false) == 1;
  }
  // OK, then Store as the browser runs it after an accepted run; the primary-changed flag.
  bool OkAndStore() {
    EXPECT_TRUE(PressOk()) << "the key was refused: " << Expression();
    bool primaryChanged = false;
    EXPECT_TRUE(dialog->Store(model.Get(), openedIndex, primaryChanged));
    return primaryChanged;
  }

  // The user's steps (public: the case tables take them).
 public:
  tRef<tIndexBuilderDialog> dialog;
  int32_t openedIndex = 0;

  int32_t AvailableRow(const std::string& name) {
    const auto& columns = dialog->AvailableColumns();
    for (size_t at = 0; at < columns.size(); ++at)
      if (columns[at]->element->GetName().Str() == name) return static_cast<int32_t>(at + 1);
    ADD_FAILURE() << "no available column " << name;
    return 0;
  }
  int32_t IndexRow(const std::string& name) {
    const auto& columns = dialog->IndexColumns();
    for (size_t at = 0; at < columns.size(); ++at)
      if (columns[at]->element->GetName().Str() == name) return static_cast<int32_t>(at + 1);
    return 0;
  }
  void Add(const std::string& name) {
    select_line(dialog->GetAvailableList(), AvailableRow(name));
    click(dialog->GetAddButton());
  }
  void Pick(const std::string& name) {
    const int32_t row = IndexRow(name);
    ASSERT_GT(row, 0) << name << " is no index column";
    select_line(dialog->GetIndexList(), row);
  }
  void Remove(const std::string& name) {
    Pick(name);
    click(dialog->GetRemoveButton());
  }
  std::string Expression() { return dialog->GetExpression().Str(); }
  const tIndexBuilderDialog::tConversionControls& Conversions() { return dialog->Conversions(); }

 protected:
  // The key typed into the index's row as its browser takes it: the members follow the key.
  void TypeKey(int32_t indexId, const std::string& key) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), indexId));
    ASSERT_TRUE(index);
    ASSERT_TRUE(put_field_text(index->GetComponent(0), "INDEX_KEY", key.c_str()));
    index->ReparseKey();
    index->Flush();
    ASSERT_TRUE(index->IsExpBuild()) << key << " was not taken";
  }
  // The model agent's pending-index pass: the members of an index built from its entity's key
  // or its relationship derived again.
  void RebuildPending(int32_t indexId) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), indexId));
    ASSERT_TRUE(index);
    index->RebuildMembers();
    index->Flush();
  }
  // The entity's sheet asking for a primary index of its own; the index made, its members
  // derived. Its identifier.
  int32_t MakePrimaryIndex(int32_t entityId) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), entityId));
    EXPECT_TRUE(entity);
    if (!entity) return 0;
    EXPECT_TRUE(entity->PutField("Y", entity->FindText("PRIM_INDEX")));
    entity->Flush();
    EXPECT_TRUE(entity->RebuildPrimaryIndex());
    const int32_t id = entity->GetPrimaryIndexId();
    EXPECT_GT(id, 0);
    if (id > 0) RebuildPending(id);
    return id;
  }

  // What the dictionary holds.
  std::string StoredKey(int32_t indexId) {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), indexId));
    EXPECT_TRUE(index) << indexId;
    return index ? index->GetIndexKey().Str() : "";
  }
  std::vector<tStoredMember> Members(int32_t indexId) {
    std::vector<tStoredMember> members;
    tRef<tIndexFieldsDescr> rows(new tIndexFieldsDescr(model.Get(), indexId));
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tIndexFieldDescr> member(new tIndexFieldDescr(model.Get(), record));
      tRef<tFieldDescr> field(new_field_by_id(model.Get(), member->GetFieldId()));
      members.push_back(
          {field ? field->GetName().Str() : "?", member->GetNumber(), member->GetFlags(), record});
    }
    return members;
  }
  std::vector<std::string> MemberNames(int32_t indexId) {
    std::vector<std::string> names;
    for (const tStoredMember& member : Members(indexId)) names.push_back(member.field);
    return names;
  }
  // The stored key read back by the index parser: it parses, writes back as stored, and names
  // the stored members in their order.
  void ExpectRoundTrip(int32_t indexId) {
    const std::string key = StoredKey(indexId);
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), indexId));
    ASSERT_TRUE(index);
    tRef<tIndexParser> parser(new tIndexParser(index.Get(), model.Get()));
    parser->LoadFields();
    ASSERT_TRUE(parser->Parse(key.c_str())) << key;
    EXPECT_TRUE(parser->IsUnchanged()) << key << " came back as " << parser->BuildKeyText().Str();
    std::vector<std::string> parsed;
    for (int32_t position = 1; position <= parser->ParsedElements().Count(); ++position) {
      std::string name = parser->ParsedElements().At(position)->GetName().Str();
      parsed.push_back(name.substr(0, name.find('.')));
    }
    EXPECT_EQ(parsed, MemberNames(indexId)) << key;
  }
};

}  // namespace index_builder_test
