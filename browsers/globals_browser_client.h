#pragma once
// tGlobalsBrowserClient: the data source of the grid of a model's settings (the one DDGLB
// record: database system, database file, physical location, default index choices, script
// file names ...). Every value it stores goes through the model's settings record, so the rest
// of the program sees it at once and the record's own consequences follow (a new database
// system carried into the entities, index defaults re-applied). On top of the dictionary
// client it guards four settings: a change of database system is confirmed while the model has
// entities, a new physical location is carried into the entities that used the old one, a Jet
// model's database file is picked among .mdb files, and a primary-index choice the system
// requires cannot be switched off.
//
// tGlobalsTableDescr: the table such a client browses, the settings as a table of one row.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"

class tDataModel;
class tDataModelAgent;

// The model's settings as a table of one row: a clone of the model's DDGLB table held to its
// first record, whose record (and layout, record 0) is the model's settings record itself, not
// a record descriptor of its own. No row is added or deleted. Owner: its holders (the client
// that browses it). Made only over an open model (its DDGLB table is there). Invariant: model_
// is counted for the object's life.
class tGlobalsTableDescr : public tTableDescr {
 public:
  explicit tGlobalsTableDescr(tDataModel* model);
  ~tGlobalsTableDescr() override;

  int32_t Count() override { return Row() > 0 ? 1 : 0; }
  int32_t First() override { return Row(); }
  int32_t Last() override { return Row(); }
  int32_t Skip(int32_t record, int32_t count) override;
  int32_t SkipBack(int32_t record, int32_t count) override { return Skip(record, count); }
  int32_t PosFromRatio(float) override { return Row(); }
  float RatioFromPos(int32_t) override { return 0.0f; }
  int32_t Append() override { return -1; }
  bool DeleteAt(int32_t) override { return false; }
  // The settings record for the row and for record 0; null for any other record.
  tDescriptor* GetItem(int32_t record) override;

 private:
  int32_t Row();  // the first DDGLB record, -1 when the table has none

  tDataModel* model_ = nullptr;  // counted
};

// Owner: as its base. Invariant: the descriptor it browses is a tGlobalsTableDescr (or another
// one-row table whose record is the model's settings record).
class tGlobalsBrowserClient : public tDataDictBrowserClient {
 public:
  tGlobalsBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  ~tGlobalsBrowserClient() override;

  // tBrowserClient
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  // tXbaseBrowserClient
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;

  // A physical location in the form locations are compared in: blanks trimmed at both ends,
  // upper case, ended by "\" (so an empty location is "\").
  static tString ComparableLocation(const tStr& location);

 private:
  bool IsColumn(int32_t field, const char* name);
  // Gives every entity whose own physical location is the old model location the new one.
  void CarryLocation(const tStr& oldLocation, const tStr& newLocation);
};
