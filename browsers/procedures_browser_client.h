#pragma once
// tProceduresBrowserClient: the data source of the grid of a model's stored procedures and
// functions (table DDPRC), all of them or one entity's. A procedure's code comes from where its
// ACTION says: "I" none, "T" the procedure template chosen in I_TEMPLATE (shown by name) or the
// procedure's own TEMPLATE text, "C" the procedure's own CODE run through the system's DDL
// template for creating a procedure. The client previews that code through the template
// engine, shows the owning entity by title, keeps names unique in the model and numbers the
// procedures across the whole model.

#include <cstdint>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tProcedureDescr;
class tTableDescr;

// Owner: as its base. Invariant: allProcedures_ is fixed at construction; when false the client
// shows one entity's procedures and offers neither the NUMBER column nor an editable I_ENTITY.
class tProceduresBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030040;

  // Before anything else the model's procedures are matched against their templates (once per
  // open model): a procedure whose template is gone keeps its code and loses the reference.
  tProceduresBrowserClient(tTableDescr* table, tDataModelAgent* agent, int32_t allProcedures);
  ~tProceduresBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }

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
  void RecordAdded(int32_t record) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  void GetRemoveQuestion(int32_t record, tString& text) override;
  tTableDescr* GetSiblingsDescr() override;
  void PreviewCode(int32_t record) override;

  bool ShowsAllProcedures() const { return allProcedures_ != 0; }
  // The choice lists of I_ENTITY (the entities by title) and of I_TEMPLATE (the procedure
  // templates of the model's system): "0|None|", then identifier (5 wide), "|", name, "|".
  tString EntityList();
  tString TemplateList();

 private:
  tProcedureDescr* ProcedureOf(int32_t record);  // the cached record, null when none
  bool IsColumn(int32_t field, const char* name);

  int32_t allProcedures_ = 0;
};
