#pragma once
// The application's text windows over tTextWindow: tExprWindow (an expression of a logical view,
// F3 inserts a column), tCodeWindow (template code with a script preview), tFileEditWindow (the
// program's own editor for a model's text file) and tPickerWindow (F3 completes the word at the
// caret with a dictionary object's name).
//
// The choosers they open belong to the object editing dialogs and the logical views, which are
// not built yet: each is reached through a factory installed here (none until those exist, so
// F3 does nothing and the tool button is greyed; tests install scripted ones).

#include <cstdint>
#include <functional>

#include "foundation/file_name.h"
#include "foundation/string.h"
#include "gui/dialog.h"
#include "gui/text_window.h"

class tDataModel;
class tDataModelAgent;
class tStringList;

// A chooser run modally by a text window; once accepted, its chosen text is what is inserted.
class tChooserDialog : public tDialog {
 public:
  using tDialog::tDialog;
  virtual tString GetChosenText() = 0;
};

// "Select Dictionary Object" (parent, model agent, the word at the caret).
using tPickFieldDialogFactory = std::function<tChooserDialog*(tWindow*, tDataModelAgent*, const tStr&)>;
// "Column Selection" of a logical view (parent, model agent, logical view, the name text).
using tAddFieldsDialogFactory =
    std::function<tChooserDialog*(tWindow*, tDataModelAgent*, tClassX* logicalView, const tStr&)>;
// The logical view's collection of the column references of an expression.
using tExpressionColumnsCollector = std::function<void(tClassX* logicalView, const tStr& text, tStringList*)>;
// Each returns the previous one; an empty function uninstalls.
tPickFieldDialogFactory set_pick_field_dialog_factory(tPickFieldDialogFactory factory);
tAddFieldsDialogFactory set_add_fields_dialog_factory(tAddFieldsDialogFactory factory);
tExpressionColumnsCollector set_expression_columns_collector(tExpressionColumnsCollector collector);

// Runs a chooser, inserts its chosen text at the caret and gives the focus back to the text.
// completeWord: the chosen text completes a word of that length before the caret when it begins
// with it (case ignored).
void insert_chosen_text(tTextWindow* window, tChooserDialog* chooser, int32_t caret, int32_t wordStart = -1,
                        int32_t wordEnd = -1);

// Owner: its user. The logical view is counted; the agent is not.
class tExprWindow : public tTextWindow {
 public:
  static constexpr uint16_t kF3 = 114;
  tExprWindow(tWindow* parent, const tStr& title, const tRect& area, tClassX* logicalView,
              tDataModelAgent* agent, const tStr& nameText, bool minimizeBox, bool readOnly, bool wordWrap,
              bool plain, void* textSource = nullptr);
  ~tExprWindow() override;
  bool OnClose(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool PickColumns(tClassX* = nullptr, int32_t = 0);

 private:
  tDataModelAgent* agent_;
  tString nameText_;
  tClassX* logicalView_ = nullptr;  // counted
};

// Owner: its user. The model is counted (may be null).
class tCodeWindow : public tTextWindow {
 public:
  tCodeWindow(tDataModel* model, tWindow* parent, const tStr& title, const tRect& area, bool minimizeBox,
              bool readOnly, bool wordWrap, bool plain, void* textSource = nullptr);
  ~tCodeWindow() override;
  bool Preview(tClassX* = nullptr, int32_t = 0);

 private:
  tDataModel* model_ = nullptr;  // counted
};

// Owner: its user, which destroys it unshown when Open refuses the file.
class tFileEditWindow : public tTextWindow {
 public:
  static constexpr uint16_t kCtrlS = 0x253;
  tFileEditWindow(tDataModel* model, tWindow* parent, const tStr& title, const tRect& area, bool minimizeBox,
                  bool readOnly, void* textSource = nullptr);
  ~tFileEditWindow() override;
  bool OnClose(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool Open(const tStr& fileName);
  bool Save(tClassX* = nullptr, int32_t = 0);
  const tFileName& GetFileName() const { return fileName_; }

 private:
  tDataModel* model_ = nullptr;  // counted
  tFileName fileName_;
};

// Owner: its user. The agent is not counted.
class tPickerWindow : public tTextWindow {
 public:
  static constexpr uint16_t kF3 = 114;
  tPickerWindow(tWindow* parent, const tStr& title, const tRect& area, tDataModelAgent* agent, bool readOnly,
                void* textSource = nullptr);
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  bool PickObject(tClassX* = nullptr, int32_t = 0);
  static bool IsWordChar(char character);
  // The word around the caret of a text: [start, end) byte positions.
  static void FindWord(const std::string& text, int32_t caret, int32_t& start, int32_t& end);

 private:
  tDataModelAgent* agent_;
};
