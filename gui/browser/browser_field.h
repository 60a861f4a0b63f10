#pragma once
// The field kinds of the record grid: how one column's stored values look and are edited.
// tBrowserField (plain character text) is the base; tNumField, tLogicalField, tDateField,
// tMemoField and tComboField add numbers, check boxes, dates, long texts and value lists. A
// kind opens, moves, reads, writes and destroys the in-cell editor of gui/browser/browser_editors.h.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "platform/win32/gdi.h"

class tBrowserClient;
class tBrowserComboBox;
class tBrowserEditComboBox;
class tBrowserMemo;
class tKeyStroke;
class tPainter;
class tPushButton;
class tStrStr;
class tWindow;
struct tEvent;

// The program-wide texts of the logical kind; stored values are "T" and "F".
extern const char* const TrueText;
extern const char* const FalseText;

// Owner: the grid source's column description (one counted reference). Invariants: editor_ is
// the one open in-cell editor of this column (counted) or null; the editor holds this field
// counted and forgets itself here when it is cleaned up, so editor_ never names a dead window;
// programChange_ is set from a program write into the editor until its change notice is handled.
class tBrowserField : public tClassX {
 public:
  static constexpr int32_t kClassId = 1090008;
  explicit tBrowserField(int32_t width);
  ~tBrowserField() override;
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;

  // The virtual table of the kinds, in this order.
  virtual char GetKind() { return 'C'; }
  virtual void GetEmptyText(tString& text);
  virtual bool SetEditorText(const tStr& text);
  virtual bool GetEditorText(tString& text);
  virtual bool ParseInput(const tStr& typed, tString& value);
  virtual bool FormatValue(const tStr& value, tString& display);
  virtual bool GetDisplayText(const tStr& value, tString& text);
  virtual bool IsValidInput(const tStr&) { return true; }
  virtual bool IsValidValue(const tStr&) { return true; }
  virtual tWindow* CreateEditor(const tRect& area, tWindow* parent, const tStr& initial, COLORREF background,
                                int32_t alignment);
  virtual tWindow* CreateViewer(const tRect& area, tWindow* parent, const tStr& display, COLORREF background,
                                int32_t alignment);
  virtual tWindow* GetEditControl() { return editor_; }
  virtual void DestroyEditor();
  virtual bool EditorHasFocus();
  virtual bool FocusEditor();
  virtual void MoveEditor(const tRect& area);
  virtual bool DrawCell(const tRect&, const tStr&, tPainter*, int32_t, int32_t, int32_t, tBrowserClient*) {
    return false;
  }
  virtual bool OnEditorKey(tWindow*, const tKeyStroke&, tEvent*) { return false; }
  virtual void OnEditorChanged(tWindow*) {}

  tString EmptyText();
  int32_t GetWidth() const { return width_; }
  void OpenEditor(const tRect& area, tWindow* parent, COLORREF background, int32_t alignment);
  bool ShowValue(const tStr& value);
  // The typed text parsed into a stored value; false (the typed text kept) when it does not parse.
  bool GetEditorValue(tString& value);
  // The change handler bound to line editors.
  bool EditorChanged(tClassX* sender, int32_t value);
  bool IsUserChange() const { return !programChange_; }
  // The editor goes by itself: the reference is given back, the window left alone.
  void ForgetEditor(tWindow* editor);
  tWindow* GetEditor() const { return editor_; }
  void SetEditable(bool editable) { editable_ = editable; }
  bool IsEditable() const { return editable_; }

  int32_t syntaxKind = 0;  // memo fields: non-zero opens a source-editor text window of that kind

 protected:
  void AdoptEditor(tWindow* editor);  // counted
  // A read-only line editor showing the text, caret at the start.
  tWindow* OpenLineViewer(const tRect& area, tWindow* parent, const tStr& display);
  void MarkProgramChange() { programChange_ = true; }

  bool editable_ = true;
  tWindow* editor_ = nullptr;
  int32_t width_;
  bool programChange_ = false;
};

// Numbers: typed text checked against the width, decimals and range, stored right-aligned.
class tNumField : public tBrowserField {
 public:
  static constexpr int32_t kClassId = 1090009;
  tNumField(int32_t width, int32_t decimals);
  int32_t ClassId() const override { return kClassId; }
  char GetKind() override { return 'N'; }
  void GetEmptyText(tString& text) override;
  bool ParseInput(const tStr& typed, tString& value) override;
  bool FormatValue(const tStr& value, tString& display) override;
  bool GetDisplayText(const tStr& value, tString& text) override { return FormatValue(value, text); }
  bool IsValidInput(const tStr& typed) override;
  bool IsValidValue(const tStr& value) override { return IsValidInput(value); }
  // The typing filter: keeps a sign or '.' first, digits and the first '.', caret on the first drop.
  void OnEditorChanged(tWindow* editor) override;
  int32_t GetDecimals() const { return decimals_; }

 private:
  int32_t decimals_;
  int32_t lowest_ = -2147483647;
  int32_t highest_ = 2147483647;
};

// True or false, edited with a check box and painted as a check mark.
class tLogicalField : public tBrowserField {
 public:
  static constexpr int32_t kClassId = 1090010;
  tLogicalField() : tBrowserField(5) {}
  int32_t ClassId() const override { return kClassId; }
  char GetKind() override { return 'L'; }
  void GetEmptyText(tString& text) override { text = FalseText; }
  bool SetEditorText(const tStr& text) override;
  bool GetEditorText(tString& text) override;
  bool ParseInput(const tStr& typed, tString& value) override;
  bool FormatValue(const tStr& value, tString& display) override;
  bool GetDisplayText(const tStr& value, tString& text) override { return FormatValue(value, text); }
  bool IsValidInput(const tStr& typed) override;
  bool IsValidValue(const tStr& value) override;
  tWindow* CreateEditor(const tRect& area, tWindow* parent, const tStr& initial, COLORREF background,
                        int32_t alignment) override;
  tWindow* CreateViewer(const tRect& area, tWindow* parent, const tStr& display, COLORREF background,
                        int32_t alignment) override;
  bool DrawCell(const tRect& area, const tStr& value, tPainter* painter, int32_t alignment, int32_t record,
                int32_t field, tBrowserClient* source) override;
  bool OnEditorKey(tWindow* editor, const tKeyStroke& key, tEvent* event) override;
};

// Dates, shown and edited as the stored text.
class tDateField : public tBrowserField {
 public:
  static constexpr int32_t kClassId = 1090011;
  explicit tDateField(int32_t width) : tBrowserField(width) {}
  int32_t ClassId() const override { return kClassId; }
  char GetKind() override { return 'D'; }
  void GetEmptyText(tString& text) override { text = "1 Jan. 1980"; }
  bool GetDisplayText(const tStr& value, tString& text) override { return FormatValue(value, text); }
};

// How a memo cell opens its text in a window: caption, text, read-only, syntax kind (0: plain),
// the owner's window area (in and out); the text comes back in text. True when the window was
// closed other than by Esc. The program installs the real text window; tests install a script.
struct tMemoTextRequest {
  tString caption;
  tString text;
  bool readOnly = false;
  int32_t syntaxKind = 0;
  tRect area;  // the application's memo window area; the window's outer area when it closes
};
using tMemoTextOpener = bool (*)(tMemoTextRequest& request);
// Installs the opener (null: none, the memo button does nothing); returns the previous one.
tMemoTextOpener set_memo_text_opener(tMemoTextOpener opener);

// Long texts: a memo editor with the "&ED" button that opens the text window (also Alt+M).
class tMemoField : public tBrowserField {
 public:
  static constexpr int32_t kClassId = 1090012;
  static constexpr int32_t kButtonWidth = 24;  // the program's tool size
  tMemoField(int32_t width, const tStr& title);
  int32_t ClassId() const override { return kClassId; }
  char GetKind() override { return 'M'; }
  bool GetDisplayText(const tStr& value, tString& text) override { return FormatValue(value, text); }
  tWindow* CreateEditor(const tRect& area, tWindow* parent, const tStr& initial, COLORREF background,
                        int32_t alignment) override;
  tWindow* CreateViewer(const tRect& area, tWindow* parent, const tStr& display, COLORREF background,
                        int32_t alignment) override;
  void DestroyEditor() override;
  void MoveEditor(const tRect& area) override;
  bool OnEditorKey(tWindow* editor, const tKeyStroke& key, tEvent* event) override;
  bool OpenTextWindow(tClassX* sender = nullptr, int32_t value = 0);
  tPushButton* GetButton() const { return button_; }
  const tString& GetTitle() const { return title_; }

 private:
  tPushButton* button_ = nullptr;  // counted
  tString title_;
};

// A closed or open list of values: stored values and display texts in step.
class tComboField : public tBrowserField {
 public:
  static constexpr int32_t kClassId = 1090013;
  static constexpr int32_t kStoredList = 1;
  static constexpr int32_t kDisplayList = 2;
  tComboField(const tStrStr& values, int32_t width, bool freeText);
  int32_t ClassId() const override { return kClassId; }
  char GetKind() override { return 'S'; }
  void GetEmptyText(tString& text) override;
  bool SetEditorText(const tStr& text) override;
  bool GetEditorText(tString& text) override;
  bool ParseInput(const tStr& typed, tString& value) override;
  bool FormatValue(const tStr& value, tString& display) override;
  bool GetDisplayText(const tStr& value, tString& text) override { return FormatValue(value, text); }
  bool IsValidInput(const tStr& typed) override;
  bool IsValidValue(const tStr& value) override;
  tWindow* CreateEditor(const tRect& area, tWindow* parent, const tStr& initial, COLORREF background,
                        int32_t alignment) override;
  tWindow* GetEditControl() override;
  void MoveEditor(const tRect& area) override;
  virtual tWindow* GetComboBox();

  void AddValue(const tStr& value, const tStr& display);
  bool SetValues(const tStrStr& values);
  int32_t GetValueCount() { return values_.Count(); }
  // The first position (1-based) of the trimmed text in the chosen list; 0 when none.
  int32_t FindValue(const tStr& text, int32_t list);
  bool IsFreeText() const { return freeText_; }

 private:
  void AddPairs(const tStrStr& values);
  tRect WidenedArea(const tRect& area, tWindow* combo);
  tStringList values_;
  tStringList displays_;
  bool freeText_;
};
