#pragma once
// tRelationsBrowserClient: the data source of the relationship grids (DDREL) of one model, over
// all its relationships or over those of one entity. On the dictionary-table client it carries
// the rules of the referential-integrity columns: the rule letters are edited only while the
// relationship enforces referential integrity, switching enforcement sets the rules, each
// event's template column names the trigger template of its rule (none, the default or one of
// the rule's element), and the declarative flags apply only where the rule's trigger element is
// declarative. It keeps the key columns of normalized relationships read-only, refuses to delete
// inherited relationships, deletes the others through the model, and adds a computed column
// "FK_KEY" that describes the foreign key.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tDescriptor;

// Owner: as its base. Invariants: modelAgent_ is the base's agent (the base holds the count);
// fkKeyColumn_ is 0 until the "FK_KEY" column is added, once, right before the first joined
// column.
class tRelationsBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030021;
  static constexpr uint16_t kFkKeyColumn = 19570;  // the computed column's number
  static constexpr int32_t kFkKeyDisplayWidth = 150;
  static constexpr int32_t kTemplateDisplayWidth = 30;
  static constexpr int32_t kNoTemplate = -1;      // a template column's "<None>"
  static constexpr int32_t kDefaultTemplate = 0;  // a template column's "<Default>"

  tRelationsBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool RemoveRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  // tXbaseBrowserClient
  void AddField(tXbaseBrowserField* field) override;
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;

  // The trigger element that implements the relationship's rule of the event a column belongs
  // to (its rule, template or declarative column); -1 when the rule letter has none. Any other
  // column counts as the delete event without a rule.
  int32_t GetRuleElementId(const tStr& eventColumn, tDescriptor* relation);
  // The template column's look-up list: "<None>", "<Default>", then every template of the rule's
  // trigger element (identifier, name).
  tString GetTemplateList(const tStr& templateColumn, tDescriptor* relation);

  int32_t GetFkKeyColumn() const { return fkKeyColumn_; }

 private:
  // The upper-cased name of the column.
  tString ColumnName(int32_t field);
  // The rule's trigger element of the event exists and is declarative.
  bool IsDeclarativeEvent(const tStr& eventColumn, tDescriptor* relation);
  // Sets the rules that follow ENFORCE_RI, after the flag was stored.
  void ApplyEnforcement(int32_t record, tDescriptor* relation, bool enforced);
  void RedrawColumn(int32_t record, const char* column);

  tDataModelAgent* modelAgent_;  // not counted: the base holds the agent
  int32_t fkKeyColumn_ = 0;
};
