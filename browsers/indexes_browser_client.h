#pragma once
// tIndexesBrowserClient: the data source of the index grids (DDIDX) of one model, over all its
// indexes or over those of one entity. On the dictionary-table client it carries the index
// rules: which cells may be edited for which index, the "&Idx" button that opens the index
// constructor for a key built by it and the "&Keys" button that picks the included fields, the
// check of a typed key when it is handed to the constructor, the making of a primary index, the
// naming of a new index, and the refusals and questions around deleting one. A computed column
// "Fi" tells foreign indexes apart.

#include <cstdint>
#include <functional>
#include <vector>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModel;
class tIndexDescr;
class tPushButton;
class tWindow;

// What a run of the index constructor over one index gave: the dialog's result (0 cancelled;
// tIndexesBrowserClient::kTypedKeyResult when the key is no longer built by the constructor;
// any other value accepted) and, once the dialog stored the key, whether rows other than the
// index's own changed too (the entity's primary index, the relationship's foreign index).
struct tIndexBuilderRun {
  int32_t result = 0;
  bool othersChanged = false;
};
// Runs the constructor on the index as the "&Idx" button does: loaded with the index, run
// modally and, unless cancelled, the constructed key stored. Installed by a test to answer as
// the dialog would; the default one runs the real dialog over the owner window.
using tIndexBuilderRunner =
    std::function<tIndexBuilderRun(tWindow* owner, tDataModel* model, int32_t indexId)>;
// Installs the runner (an empty one restores the dialog); returns the previous one.
tIndexBuilderRunner set_index_builder_runner(tIndexBuilderRunner runner);

// Owner: as its base. Invariants: idxButton_ exists only while the INDEX_KEY editor of a key
// built by the constructor is open, keysButton_ only while the INCLUDED editor is open (each
// counted, made by BeginCellEdit and destroyed when the editor closes, when a row is added and
// at Cleanup); fiColumn_ is 0 until the "Fi" column is added, once, right before the first
// joined column; indexNameLimit_ is -1 until the first NAME edit reads the longest index name
// of that index's database system.
class tIndexesBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030022;
  static constexpr uint16_t kFiColumn = 19558;  // the computed column's number
  static constexpr int32_t kFiDisplayWidth = 8;
  static constexpr int32_t kTypedKeyResult = 28245;       // constructor result: a typed key from now on
  static constexpr uint16_t kIncludedHelpContext = 1005;  // the included-fields picker
  static constexpr int32_t kParentFieldDisplayWidth = 30;

  tIndexesBrowserClient(tTableDescr* table, tDataModelAgent* agent);
  ~tIndexesBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // tBrowserClient
  int32_t NewRecord() override;
  bool RemoveRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  uint32_t GetRequiredColumns(std::vector<const char*>& columns) override;
  void MoveCellEditor(const tRect& area) override;
  // tXbaseBrowserClient
  void AddField(tXbaseBrowserField* field) override;
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  void RecordAdded(int32_t record) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;
  bool ConfirmRemove(int32_t record) override;
  void GetRemoveQuestion(int32_t record, tString& text) override;

  // The handlers of the editor buttons; the value is the edited row.
  bool OnIdxButton(tClassX* sender, int32_t value);
  bool OnKeysButton(tClassX* sender, int32_t value);

  tPushButton* GetIdxButton() const { return idxButton_; }
  tPushButton* GetKeysButton() const { return keysButton_; }
  int32_t GetFiColumn() const { return fiColumn_; }
  int32_t GetIndexNameLimit() const { return indexNameLimit_; }

 private:
  // The index record of a row (new, counted by the holder), or null.
  tIndexDescr* NewIndex(int32_t record);
  // The upper-cased name of the column.
  tString ColumnName(int32_t field);
  // The constructor is handed a typed key: its text parsed back into members in the
  // constructor's own form. False (the value refused) when it does not parse or the user keeps
  // the typed form.
  bool HandKeyToConstructor(int32_t record, tIndexDescr* index);
  // Closes the open editor without storing, also when asked from inside its own EndCellEdit.
  void DropEditor();
  void DestroyIndexButtons();

  tPushButton* idxButton_ = nullptr;   // counted
  tPushButton* keysButton_ = nullptr;  // counted
  int32_t fiColumn_ = 0;
  int32_t indexNameLimit_ = -1;
  bool endingEdit_ = false;  // this client's EndCellEdit runs
  bool dropEditor_ = false;  // a refusal asked for the editor to close without storing
};
