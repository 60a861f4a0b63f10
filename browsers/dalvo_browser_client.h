#pragma once
// tDalvoBrowserClient: the data source behind every grid and form window in which the user edits
// the rows of a model's dictionary tables. On the descriptor grid source it adds what every
// dictionary grid shares: a read-only mode, the "&Vals" and "&File"/"&Dir" buttons of the cell
// editor, the automatic numbering of the NUMBER column among a row's siblings, a TITLE that
// follows NAME, value checks by column, a confirmed delete, sorting on a column through a
// temporary index tag in the model's work folder and the predefined sort orders of the meta
// index dictionary, date columns in the "date_format" picture, a position handler for the
// composite browsers, and the empty operations the per-kind clients fill in.
//
// The grid library's names are kept: GetCellValue / SetCellValue read and store a cell's text,
// BuildFields loads the columns, RecordAdded fills a new row, SearchOtherField answers a
// type-ahead on a column that cannot be searched.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "gui/browser/descriptor_browser_client.h"
#include "gui/handler.h"

class tBrowser;
class tBrowserField;
class tCollect;
class tDataModel;
class tPushButton;
class tStringList;
class tTableDescr;
class tXbTag;
class tWindow;

// Owner: its holders (the client factory, the browser windows) and every attached grid.
// Invariants: valuesButton_ and pickButton_ exist only while a cell editor is open (counted, made
// by BeginCellEdit, destroyed by EndCellEdit and Cleanup); savedTag_ holds the descriptor's tag
// from before the first temporary sort, valid while a temporary sort is active (sort field not
// -1) and savedTagSet_ is true; sortIndexFile_ is the index file (without extension) of the
// temporary tag, always inside the model's work folder, "" when none is open; openingEditor_ is
// true only while BeginCellEdit runs.
class tDalvoBrowserClient : public tDescriptorBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030006;
  // The editor buttons: the values button takes the right 36 pixels of the cell, a path picker
  // the right 32; moved buttons are 3 × height / 2 wide, at most 45.
  static constexpr int32_t kValuesButtonWidth = 36;
  static constexpr int32_t kPickButtonWidth = 32;
  static constexpr int32_t kMaxButtonWidth = 45;
  static constexpr int32_t kLongestSortKey = 240;  // the engine's longest key
  static constexpr uint16_t kValuesHelpContext = 250;
  static constexpr uint32_t kShowHelpOption = 16;  // OFN_SHOWHELP
  static constexpr uint32_t kRefusalShown = 0xFFFFFFFFu;

  explicit tDalvoBrowserClient(tTableDescr* table);
  ~tDalvoBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // tBrowserClient
  int32_t NewRecord() override;
  bool RemoveRecord(int32_t record) override;
  // A deleted row is no row of the model, though the table still holds it.
  bool IsValidRecord(int32_t record) override;
  bool CanModifyRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool IsNumberedField(int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  void MoveCellEditor(const tRect& area) override;
  void PositionChanged(int32_t record, int32_t field, tBrowser* browser) override;
  // The grid's sort request; the result of the request is SortColumn's.
  void SortOnField(int32_t field, tBrowser* browser) override;
  // tXbaseBrowserClient
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  COLORREF GetReadOnlyColors(COLORREF& background) override;
  // tDescriptorBrowserClient
  void BuildFields() override;
  void RecordAdded(int32_t record) override;  // numbers the new row
  void SearchOtherField(int32_t record, int32_t field) override;

  // Added to the virtual table, in this order; the per-kind clients override them.
  virtual tDalvoBrowserClient* Clone() = 0;  // a new client of the same class over the same descriptor
  virtual bool ConfirmRemove(int32_t record);
  virtual void GetRemoveQuestion(int32_t record, tString& text);
  virtual void GetRemoveRefusal(int32_t record, tString& text);
  virtual bool ConfirmUnlink(int32_t /*record*/) { return false; }
  virtual bool IsValidValue(const tStr& text, int32_t record, const tStr& fieldName);
  virtual bool IsValidTypedValue(char type, const tStr& text, bool emptyAllowed);
  virtual bool CanEditValueList(int32_t /*record*/, const tStr& /*valueList*/) { return true; }
  virtual bool IsRecordLinked(int32_t /*record*/) { return false; }
  virtual bool HasSortOrders();
  virtual bool SpareSlot82() { return false; }
  // The records numbered together with the record Renumber works on: the client's own
  // descriptor without a numbering scope, else a new one-to-many set over the client's table
  // (the caller takes the first reference); null when there is none.
  virtual tTableDescr* GetSiblingsDescr();
  virtual void ListSortOrders(tStringList* names, tStringList* titles);
  virtual bool SelectSortOrder(const tStr& tagName, tBrowser* browser);
  virtual tString GetSortOrder();
  virtual tString GetSortIndexFile();
  virtual void ShowDescription(int32_t /*record*/, int32_t /*field*/) {}
  virtual void PreviewCode(int32_t /*record*/) {}
  virtual void ResetTemplate(int32_t /*record*/) {}
  virtual void ShowDetails(int32_t /*record*/) {}
  virtual void Requery(int32_t /*record*/, tBrowser* /*browser*/) {}
  virtual void ShowSql(int32_t /*record*/, tWindow* /*window*/) {}
  virtual void EditDefinition(int32_t /*record*/, tWindow* /*window*/) {}
  virtual int32_t GetRelationCount() { return 0; }
  virtual bool SelectRelation(int32_t /*relation*/, tDescriptor* /*masterRecord*/) { return false; }
  virtual int32_t GetCurrentRelation() { return 1; }
  virtual tString GetRelationName() { return tString(); }
  virtual tString GetTableCaption() { return tString(); }
  virtual void FollowRelation(tTableDescr* /*detail*/, int32_t /*record*/) {}
  virtual int32_t GoBack() { return -1; }
  virtual tCollect* GetRelationList() { return nullptr; }
  virtual bool CanFollowRelations() { return false; }
  // A line the form shows under the record's values, "" for none: what the user should know
  // before editing the record (a value that the record's other settings make unused).
  virtual tString GetRecordNote(int32_t /*record*/) { return tString(); }

  // A temporary sort on the column: true when the rows are now sorted on it (see the .cpp).
  bool SortColumn(int32_t field, tBrowser* browser);
  // The composite browser told of every change of the current row: called as (target, this
  // client, value); a null target removes it.
  void SetPositionHandler(tClassX* target, tHandler handler, int32_t value);
  // The sibling set of the numbering: the tag and key field of the one-to-many set over the
  // client's table that holds a record's siblings; "" = the whole descriptor is one set.
  void SetNumberingScope(const tStr& tagName, const tStr& keyField);
  // A second numbering column, renumbered like NUMBER.
  void SetNumberField(const tStr& name);
  // Moves the record to the number among its siblings and numbers the set 1, 2, 3 ... again.
  bool Renumber(int32_t record, int32_t number, bool refresh);
  // Closes the temporary index file and clears the descending flag.
  void RestoreTag();
  // A new value list (code and label pairs, each part closed by "|") for the field's combo
  // editor; an open editor selects the edited text's entry again.
  void SetValueList(int32_t field, const tStr& valueList);
  bool OnValuesButton(tClassX* sender = nullptr, int32_t value = 0);
  bool OnPickPathButton(tClassX* sender = nullptr, int32_t value = 0);
  // Whether the edited list keeps every code of the stored one (same number of parts); when not,
  // the edited list becomes the stored one.
  static bool SameValueCodes(const tStr& storedList, tString& editedList);
  // The button width numerator × height / denominator, at most 45, taken off the right of the
  // cell rectangle into the button rectangle.
  static void SplitButtonArea(tRect& cell, tRect& button, int32_t numerator, int32_t denominator);
  // SplitButtonArea, then the button hidden, moved there and shown again.
  static void PlaceButton(tRect& cell, tPushButton* button, int32_t numerator, int32_t denominator);

  // The model whose work folder receives the temporary index files; null disables sorting.
  void SetModel(tDataModel* model) { model_ = model; }
  tDataModel* GetModel() const { return model_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool IsReadOnly() const { return readOnly_; }
  void SetSortOrdersAllowed(bool allowed) { hasSortOrders_ = allowed; }
  const tString& GetNumberingTag() const { return numberingTag_; }
  const tString& GetNumberingKeyField() const { return numberingKeyField_; }
  const tString& GetNumberField() const { return numberField_; }
  const tString& GetSortIndexPath() const { return sortIndexFile_; }
  tPushButton* GetValuesButton() const { return valuesButton_; }
  tPushButton* GetPickButton() const { return pickButton_; }
  bool IsPickingFile() const { return pickFile_; }
  const tString& GetFileFilter() const { return fileFilter_; }
  void SetFileFilter(const tStr& filter) { fileFilter_ = tString(filter); }

 protected:
  // Drops the cached record and flushes the descriptor.
  void ReleaseRecord() { Flush(); }
  // The record object of the record, cached until another record is asked for (not counted).
  tDescriptor* GetRecord(int32_t record) { return GetRecordDescr(record); }
  // The trimmed text of a named column of the record; "" when the client has no such column.
  tString CellText(int32_t record, const tStr& fieldName);
  // The table field number behind the column, 0 when none.
  int32_t TableFieldOf(int32_t field);
  bool IsOpeningEditor() const { return openingEditor_; }
  void DestroyButtons();
  // A push button of the open cell editor: over the area of the grid, captioned with the catalog
  // text, bound to the handler of this client with the value; counted, for DestroyButton.
  tPushButton* MakeEditorButton(const tRect& area, tBrowser* browser, uint32_t caption, tHandler handler,
                                int32_t value);
  // Unbinds, destroys and releases an editor button; the pointer becomes null.
  static void DestroyButton(tPushButton*& button);
  // The kind (editor) of the open cell editor's column, null when none is open.
  tBrowserField* EditedKind();
  // The window a dialog this client opens belongs to: the top-level window of the editing
  // grid (a browser window), else the main window; null when there is neither.
  tWindow* DialogOwner();
  // The columns a row of this client must hold before the grid leaves it, and the catalog text
  // that refuses a row without them; 0 (the default) when a row may be left as it is.
  virtual uint32_t GetRequiredColumns(std::vector<const char*>& /*columns*/) { return 0; }
  // For IsValidValue: refuses the value (false) and names the catalog text SetCellValue shows
  // for it; kRefusalShown when the check showed its own message. A refusal without a text shows
  // the general one.
  bool Refuse(uint32_t textId);
  // The descriptor source's store of a text (the record's field write, the grids repositioned),
  // refusing with a warning a text longer than its column.
  bool StoreText(int32_t record, int32_t field, const tStr& text);
  // A column of the client's own that is no field of its table: its number (above
  // tXbaseBrowserField::kComputedFields), kind, name, title and widths. A client adds its
  // computed columns once, just before the first joined column ("->" in the name).
  struct tComputedColumn {
    uint16_t number;
    char type;
    const char* name;
    uint32_t title;        // catalog text
    uint32_t description;  // catalog text, 0 for none
    int32_t width;         // characters the value holds
    int32_t displayWidth;  // average characters of the grid column
    bool readOnly;
  };
  // Whether the column shows a field of a joined table.
  static bool IsJoinedColumn(const tXbaseBrowserField* field);
  // Appends the column (its value list given, "" for free input); its position in the list.
  int32_t AddComputedColumn(const tComputedColumn& column, const tStr& values = "");
  // Shows a warning with the catalog text (nothing without a main view).
  static void Warn(uint32_t textId);
  static void Inform(uint32_t textId);

  bool readOnly_ = false;
  bool openingEditor_ = false;
  bool hasSortOrders_ = true;
  bool pickFile_ = false;
  tString fileFilter_;  // the picker's filter list, last character the separator; "" all files

 private:
  // The NUMBER column (or numberField_) as a field index, 0 when the client has none.
  int32_t NumberingField();
  bool StoreNumber(int32_t record, int32_t field, const tStr& text);
  bool StoreName(int32_t record, int32_t field, const tStr& text);

  uint32_t refusal_ = 0;                 // the text of the last refusal of IsValidValue
  int32_t siblingsRecord_ = 0;           // the record whose siblings Renumber asks for
  tPushButton* valuesButton_ = nullptr;  // counted
  tPushButton* pickButton_ = nullptr;    // counted
  int32_t valuesField_ = 0;
  bool valuesFieldKnown_ = false;
  tXbTag* savedTag_ = nullptr;  // the engine's tag (not counted), null: record order
  bool savedTagSet_ = false;
  tString sortIndexFile_;
  tHandlerBinding position_;  // positionTarget (counted), positionHandler, positionValue
  tString numberingTag_;
  tString numberingKeyField_;
  tString numberField_;
  tDataModel* model_ = nullptr;  // not counted: the browser window's model outlives it
};

// The text without its leading and trailing blanks, as the clients compare and store cells.
tString trimmed_text(const tStr& text);
// The whole number a stored or already checked cell holds (decimals cut), 0 when it holds
// none; a typed value is checked by IsValidValue before it is read so.
int32_t number_of(const tStr& text);
// The text with its ASCII letters in upper case (column and field names).
std::string ascii_upper(std::string text);
