#pragma once
// tDomainsBrowserClient: the client of the model's domain grid (DDDOM). A domain is a named type
// that fields use; editing one here carries the change to those fields: a new base type is
// mapped onto every field of the domain (through another database system's types where the
// field's entity has one, through the foreign-key type for migrated fields), and a changed
// inherited attribute is offered to the fields in the domain change dialog. The client keeps the
// program-wide copy of a domain (the global domains, DDDEFDOM) in step with its GLOBAL flag,
// under a write lock on that table, and deletes a domain only after its fields moved to another.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tDomainDescr;
class tFieldDescr;
class tTableDescr;

// Owner: as its base. Invariant: while the domain change dialog of an attribute runs, the
// program-wide propagation guard is set and every SetCellValue of any domains client answers
// true without doing anything (the dialog writes the fields itself); the guard is clear
// otherwise.
class tDomainsBrowserClient : public tDataDictBrowserClient {
 public:
  // A base type's or domain's length limit when it names none.
  static constexpr int32_t kNoLengthLimit = 99999;
  static constexpr int32_t kTypeColumnWidth = 20;
  static constexpr int32_t kCheckColumnWidth = 30;

  tDomainsBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  ~tDomainsBrowserClient() override;
  void Cleanup() override;

  // tBrowserClient
  bool RemoveRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;

  // Whether the domain change dialog of an attribute is running (the propagation guard).
  static bool IsPropagating();

 private:
  // The domain record of the row (cached by the base; not counted), or null.
  tDomainDescr* DomainOf(int32_t record);
  // The column's upper-case name.
  tString ColumnName(int32_t field);
  // The model's database system, upper-cased.
  tString ModelDbms();

  // D_NAME: false when another domain has the name; the entities of the domain's fields are
  // told in either case.
  bool CheckName(int32_t record, tDomainDescr* domain, const tStr& text);
  // I_TYPE: the new base type carried into the domain's fields and then into the domain.
  bool PutType(int32_t record, tDomainDescr* domain, const tStr& text);
  // The new type (a base type of the model's system) written into one field of the domain.
  void CarryTypeInto(tFieldDescr* field, tDomainDescr* newType, tDomainDescr* fkType);
  // GLOBAL: stored, and the global domains' row written or deleted, under the table's lock.
  bool PutGlobal(int32_t record, int32_t field, const tStr& text);
  // LEN and the inherited attributes: the length limit, then the domain change dialog.
  bool PutAttribute(tDomainDescr* domain, const tString& name, const tStr& text);
};
