#pragma once
// tLogicalViewBrowserClient: the client of one column list of a logical view (its select list,
// its GROUP BY list or its ORDER BY list) over the view's column records (DDVEL). Each list
// numbers its rows in its own column (NUMBER, GROUP, ORDER); a new row goes to the end of the
// list, and removing a row takes it out of this list only, deleting the column when no part of
// the view uses it any more. Before its first column it shows the column's source ("Entity.Field"
// or "View.Column"), before its first joined column ("->") the path the column is reached
// through, with a button that describes that path; an expression column's text is edited in the
// expression window behind the "&Expr" button.
//
// The logical-view editor (the expression window over a view, the views dialog, the window of a
// view's SQL) is reached through tViewEditorSeam, which the editor installs once it is part of
// the program and a test answers.

#include <cstdint>
#include <functional>

#include "browsers/data_dict_browser_client.h"
#include "foundation/string.h"

class tDataModelAgent;
class tLogView;
class tPushButton;
class tTableDescr;
class tVFieldDescr;
class tWindow;
class tLogicalViewBrowserClient;

// What the view clients hand on to the logical-view editor. An empty function (the state while
// the editor is not part of the program) shows the user a message that says so.
struct tViewEditorSeam {
  // The "&Expr" button: the record's EXPR edited in the expression window, the view's columns
  // brought in line with the new expression and EXPR written; true when it was changed.
  std::function<bool(tLogicalViewBrowserClient* client, int32_t record)> editExpression;
  // The views dialog of the entity opened on the view (viewId negated, as the dialog takes it).
  std::function<void(tDataModelAgent* agent, int32_t entityId, int32_t viewId)> editViews;
  // The window of the view's SQL; the window is repainted when it closes.
  std::function<void(tDataModelAgent* agent, int32_t viewId, tWindow* window)> showViewSql;
};
// Installs the seam; returns the previous one.
tViewEditorSeam set_view_editor_seam(tViewEditorSeam seam);
const tViewEditorSeam& view_editor_seam();
// The message that the logical-view editor is not part of this version (a catalog text).
void tell_view_editor_missing(uint32_t textId);

// Owner: its holders (the views' column dialog, the browser windows) and every attached grid.
// Invariants: view_ is counted for the client's whole life and listKind_ is the list it showed
// when the client was made; pathButton_ exists only while the path column's editor is open and
// exprButton_ only while an editable EXPR editor is open (both counted, destroyed when the
// editor closes); the computed columns are added at most once and their positions (0 until
// added) stay for the client's life.
class tLogicalViewBrowserClient : public tDataDictBrowserClient {
 public:
  static constexpr int32_t kClassId = 200030023;
  // Numbers of the computed columns (above tXbaseBrowserField::kComputedFields).
  static constexpr uint16_t kColumnColumn = 20086;
  static constexpr uint16_t kPathColumn = 20598;

  tLogicalViewBrowserClient(tTableDescr* table, tDataModelAgent* agent, tLogView* view);
  ~tLogicalViewBrowserClient() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // tBrowserClient
  int32_t NewRecord() override;
  bool RemoveRecord(int32_t record) override;
  bool CanEditCell(int32_t record, int32_t field) override;
  bool BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser, COLORREF background,
                     int32_t alignment) override;
  bool EndCellEdit(bool discard, bool leavingRecord) override;
  void MoveCellEditor(const tRect& area) override;
  void SortOnField(int32_t field, tBrowser* browser) override;
  // tXbaseBrowserClient
  void AddField(tXbaseBrowserField* field) override;
  void GetCellValue(int32_t record, int32_t field, tString& text) override;
  bool SetCellValue(int32_t record, int32_t field, const tStr& text) override;
  // tDescriptorBrowserClient
  tXbaseBrowserField* MakeField(int32_t fieldNumber, tDescriptor* description) override;
  // tDalvoBrowserClient
  tDalvoBrowserClient* Clone() override;

  // "&Path": a box that describes the path from the view's base entity to the edited row's
  // column. "&Expr": the expression editor of the edited row (tViewEditorSeam).
  bool OnPathButton(tClassX* sender = nullptr, int32_t value = 0);
  bool OnExprButton(tClassX* sender = nullptr, int32_t record = 0);

  // The text the "&Path" box shows for the record; "" when the row is reached without a path.
  tString PathText(int32_t record);
  // Whether the view reaches the record's column through a join path the model knows.
  bool HasPath(int32_t record);

  tLogView* GetView() const { return view_; }
  int32_t GetListKind() const { return listKind_; }
  const char* GetListNumberField() const;
  int32_t GetPathColumn() const { return pathColumn_; }
  int32_t GetColumnColumn() const { return columnColumn_; }
  tPushButton* GetPathButton() const { return pathButton_; }
  tPushButton* GetExprButton() const { return exprButton_; }

 private:
  // The view column record of the row (the cached record; not counted), or null.
  tVFieldDescr* ColumnOf(int32_t record);
  tString ColumnName(int32_t field);
  // Whether the model gives automatic primary keys and the row's entity field is a key field.
  bool IsKeyOfAutoKeys(tVFieldDescr* row);
  void DestroyEditorButtons();

  tLogView* view_ = nullptr;           // counted
  tPushButton* pathButton_ = nullptr;  // counted
  tPushButton* exprButton_ = nullptr;  // counted
  int32_t pathColumn_ = 0;             // positions in the field list, 0 until added
  int32_t columnColumn_ = 0;
  int32_t listKind_ = 0;  // kViewSelectList, kViewGroupList or kViewOrderList
};
