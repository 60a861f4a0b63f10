#pragma once
// The edit controls: tEdit (binds the text-changed handler and wraps the "edit" protocol),
// tEditLine (the single-line field, optionally a password) and tEditBox (multi-line).
// Positions are 0-based characters, read in full (never cut to 16 bits).

#include <cstdint>

#include "foundation/string.h"
#include "gui/handler.h"
#include "gui/window.h"

// Owner: its holders, like every window; the change handler's target is counted until rebound
// or the edit is cleaned up. The handler runs on every change of the text (EN_UPDATE), before
// the control shows it, and never without a target.
class tEdit : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030012;

  explicit tEdit(tWindow* parent);  // no window: derived classes (or an attach) give it one
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;

  virtual bool HasSelection();
  // The selection's start and end; returns the end.
  virtual int32_t GetSelection(int32_t& start, int32_t& end);
  virtual void SetSelection(int32_t start, int32_t end);
  virtual void Changed();

  void SetChangeHandler(tClassX* target, tHandler handler, int32_t value) {
    handler_.Set(target, handler, value);
  }
  const tHandlerBinding& GetChangeHandler() const { return handler_; }

  void SelectAll();
  void ClearSelection();
  void SetCaret(int32_t position);  // an empty selection there, scrolled into view
  int32_t GetCaret();               // -1 while a range is selected
  void ReplaceSelection(const tStr& text);
  void Clear();
  void Cut();
  void Copy();
  void Paste();
  bool CanPaste();
  bool CanUndo();
  void Undo();
  void SetReadOnly(bool readOnly);
  bool IsReadOnly();
  void SetLimit(int32_t characters);
  // The warning shown whenever typing or pasting meets the limit and the text is cut there; ""
  // (the default) cuts without a word.
  void SetLimitNotice(const tStr& text) { limitNotice_ = tString(text); }
  bool IsModified();
  void SetMargins(int32_t left, int32_t right);

 private:
  tHandlerBinding handler_;
  tString limitNotice_;
};

// The multi-line edit; the rich edit derives from it.
class tEditBox : public tEdit {
 public:
  static constexpr int32_t kClassId = 1030013;

  explicit tEditBox(tWindow* parent) : tEdit(parent) {}  // no window: for derived classes
  tEditBox(const tRect& area, tWindow* parent, bool wrap, bool unlimited);
  int32_t ClassId() const override { return kClassId; }

  int32_t GetFirstVisibleLine();  // from 1
  void ScrollLines(int32_t columns, int32_t lines);
};

// The single-line field of the dialogs.
class tEditLine : public tEdit {
 public:
  static constexpr int32_t kClassId = 1030026;

  tEditLine(const tRect& area, tWindow* parent, bool password = false);
  int32_t ClassId() const override { return kClassId; }
  // Selects the whole text and takes the focus, unless it has the focus already.
  void SetFocus() override;
};
