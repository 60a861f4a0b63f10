#pragma once
// tDataDictBrowserClient: the common base of the clients that browse one table of the open
// model's data dictionary (entities, fields, indexes, domains, alternate keys, triggers ...). It
// joins the dictionary browser client with the model agent and so with the model, and adds what
// every dictionary table needs: the columns' look from the meta dictionary (category, read-only
// columns, columns hidden for the model's database system, value lists from the DDL templates),
// new rows filled with the meta-dictionary defaults, names checked against the database system's
// naming rule and key words, storage and table-space references shown by name, memo columns
// with the model's syntax colouring, the column's notes window, the decimals rule of xBase
// models, the model's "modified" mark after every edit, and the field-list picker of key-list
// columns.

#include <cstdint>

#include "browsers/dalvo_browser_client.h"
#include "foundation/string.h"

class tDataModel;
class tDataModelAgent;
class tDescriptor;
class tEdit;
class tTableDescr;

// Owner: as its base. Invariants: agent_ is counted for the client's whole life and is the
// controller of the model whose dictionary table the descriptor reads; the base's model is the
// agent's model.
class tDataDictBrowserClient : public tDalvoBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030018;
  static constexpr int32_t kReferenceWidth = 30;  // display width of I_STORAGE and I_TSPACE

  tDataDictBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  ~tDataDictBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }

  // tBrowserClient
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  void RecordAdded(int32_t record) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  bool IsValidValue(const tStr& text, int32_t record, const tStr& fieldName) override;
  void ShowDescription(int32_t record, int32_t field) override;

  // The length (LEN) or decimals (DEC) typed for an object of the base type that now holds the
  // length and decimals given: a whole number, a length of at least 1 where the type has one and
  // within the type's longest, decimals from 0 to the length. A refusal is shown; false then.
  bool IsValidSize(const tStr& column, const tStr& text, int32_t typeId, int32_t length, int32_t decimals);

  // The field-list picker of a key-list column: the column's identifier list ("12|7|") edited in
  // the two-list dialog over the entity's physical fields; on OK written into the record's
  // column and pendingText, and the open editor shows the names. True on OK.
  bool PickFieldIds(tDescriptor* record, const tStr& columnName, int32_t entityId, const tStr& caption,
                    uint16_t helpContext);
  // The names of the fields of an identifier list, separated by ","; a missing field adds only
  // its separator.
  tString GetFieldNamesText(const tStr& identifierList);
  // Code and label pairs of the entity's physical fields in their order: the identifier
  // right-aligned to width 5, "|", the name, "|".
  tString GetEntityFieldList(int32_t entityId);

  tDataModelAgent* GetAgent() const { return agent_; }
  const tString& GetPendingText() const { return pendingText_; }

 protected:
  // Whether the model's database system is an xBase one.
  bool IsXbaseModel();
  // Holds a name editor to the system's longest name; a name typed or pasted past it is cut
  // there with a word that says so.
  static void LimitNameEditor(tEdit* edit, int32_t characters);
  // The "0|<Default>|" head of a storage or table-space value list.
  static tString DefaultReferenceList();
  // The value list of I_STORAGE (storages, TYPE "G") or I_TSPACE (table spaces, TYPE "P").
  tString ReferenceList(bool storages);
  // A name for NAME, D_NAME, V_NAME: not empty, none of the NAME_RULE characters, no "|"; a
  // refused one is said with a warning. Then the key-word question.
  bool IsAcceptedName(const tStr& text);

  tString pendingText_;  // what a key-list column's editor stores when its edit ends

 private:
  tDataModelAgent* agent_ = nullptr;  // counted
};
