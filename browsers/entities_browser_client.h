#pragma once
// tEntitiesBrowserClient: the data source of the entity grid (table DDENT) of one open model.
// On the dictionary-table client it carries the rules of that grid: which cells of which entity
// may be edited, the look-up lists of the DBMS, database-container and parent-field columns,
// containers and fields shown by name, the checks of a new entity name and long name, the
// question before an entity with fields changes its DBMS, a rename carried into the views and
// relationships that name the entity, and the deletion of an entity with everything that hangs
// on it.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tDescriptor;
class tEntityDescr;
class tTableDescr;
class tXbaseBrowserField;

// Owner: as its base (the client factory, the browser windows, the attached grids); it keeps
// the base's class number. Invariant: entityNameLimit_ is -1 until the first NAME editor opens,
// then the longest entity name of that row's database system for the client's whole life.
class tEntitiesBrowserClient : public tDataDictBrowserClient {
 public:
  tEntitiesBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  ~tEntitiesBrowserClient() override;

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
  void GetRemoveQuestion(int32_t record, tString& text) override;

  int32_t GetEntityNameLimit() const { return entityNameLimit_; }

 private:
  // The entity of the row (the client's cached record object, not counted), or null.
  tEntityDescr* EntityOf(int32_t record);
  // The column's name is the one given.
  bool IsColumn(int32_t field, const char* name);
  bool StoreDbms(int32_t record, int32_t field, const tStr& text);
  bool StoreNameOrTitle(int32_t record, int32_t field, const tStr& text, bool isName);
  // The rename carried into the texts that name the entity: its views' columns and joins, and
  // (names only) the join conditions of its relationships.
  void CarryRenameIntoViews(int32_t entityId, const tStr& oldName, const tStr& newName);
  void CarryRenameIntoRelations(int32_t entityId, const tStr& oldName, const tStr& newName);

  int32_t entityNameLimit_ = -1;
};
