#pragma once
// tDialog: the base of every dialog, built on the empty template with its controls made in
// code, with its own modal loop and keyboard navigation. tTextBox: the static label.
// The modal-run seam: a test installs scripts that run when a dialog enters its loop.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/app_view.h"
#include "gui/modal_owner.h"

// Owner: its holders. Invariants: while modal it is the current dialog and on the GUI's modal
// stack; the owner it disabled is enabled again when it leaves the loop or is cleaned up.
class tDialog : public tPopUpView {
 public:
  static constexpr int32_t kClassId = 1030009;

  // The area is in dialog units; a child dialog when popUp is false.
  tDialog(const tRect& area, tWindow* parent, bool popUp = true);
  int32_t ClassId() const override { return kClassId; }
  void Cleanup() override;
  bool HandleEvent(tEvent* event) override;
  void DefaultHandler(tEvent*) override {}
  bool OnClose(tEvent* event) override;
  bool OnKeyDown(const tKeyStroke& key, tEvent* event) override;
  void Show() override;

  virtual void OnAccept() {}
  virtual void OnCancel() { result_ = 0; }

  // Runs the dialog modally; with release the dialog's window and links go when it ends (the
  // object with its last reference). The result: 1 accepted, 0 cancelled.
  int32_t Execute(bool release);
  int32_t Accept();  // 0 when CanClose refuses
  static bool AcceptHandler(tDialog* target, tWindow* sender, int32_t value);
  static bool HelpHandler(tDialog* target, tWindow* sender, int32_t value);

  tRect DialogUnitsToArea(int32_t x, int32_t y, int32_t width, int32_t height);
  tRect DialogUnitsRectToArea(const tRect& area) {
    return DialogUnitsToArea(area.x, area.y, area.width, area.height);
  }
  int32_t DialogUnitsToPixels(int32_t units);
  int32_t DialogUnitsToPixelsY(int32_t units);
  static int32_t CharsToUnitsX(int32_t characters) { return characters * 4; }
  static int32_t CharsToUnitsY(int32_t characters) { return characters * 8; }

  int32_t GetResult() const { return result_; }
  void SetResult(int32_t result) { result_ = result; }
  bool IsModal() const;
  tWindow* GetDisabledOwner() const { return disabledOwner_; }

 private:
  void EnterModal();
  void LeaveModal();
  void EndRun();         // accept or close: leave the loop, or destroy a modeless dialog
  void CenterOnOwner();  // a run's start or first show: a dialog nothing placed is centred on its owner

  int32_t result_ = 1;
  tWindow* disabledOwner_ = nullptr;
  bool release_ = false;
  bool endLoop_ = false;
  tDialog* previous_ = nullptr;  // counted
  int32_t savedWaitCount_ = 0;
  tModalFocus focus_;
  bool unplaced_ = false;  // still where its creation put it, as far as known
  int32_t createdX_ = 0;
  int32_t createdY_ = 0;
};

// The innermost running modal dialog, null when none.
tDialog* current_dialog();

// A static text control; it never takes the focus, and Alt with its mnemonic letter focuses the
// control after it.
class tTextBox : public tWindow {
 public:
  static constexpr int32_t kClassId = 1030008;
  tTextBox(const tRect& area, tWindow* parent);
  int32_t ClassId() const override { return kClassId; }
  bool TakeFocus(bool) override { return false; }
  bool HandleMnemonic(const tKeyStroke& key, tEvent* event) override;
};

// The modal-run seam. While a tModalScripts lives, each dialog entering its loop runs the next
// script (read its controls, type, click, accept or close it); the loop then goes on until the
// dialog ends, and one left running when no input waits any more is closed (cancelled). A run
// without a script is closed at once. Every run is recorded.
struct tModalRun {
  std::string caption;
  bool scripted = false;
  int32_t result = 0;
  int32_t depth = 0;  // 1 for a dialog run from no other dialog
};
class tModalScripts {
 public:
  using tScript = std::function<void(tDialog&)>;
  explicit tModalScripts(std::vector<tScript> scripts = {});
  ~tModalScripts();
  tModalScripts(const tModalScripts&) = delete;
  tModalScripts& operator=(const tModalScripts&) = delete;

  void Add(tScript script) { scripts_.push_back(std::move(script)); }
  const std::vector<tModalRun>& Runs() const { return runs_; }
  size_t ScriptsLeft() const { return scripts_.size() - next_; }

  // Used by tDialog::Execute.
  static tModalScripts* Installed();
  bool TakeScript(tScript& script);
  void Record(const tModalRun& run) { runs_.push_back(run); }

 private:
  std::vector<tScript> scripts_;
  size_t next_ = 0;
  std::vector<tModalRun> runs_;
  tModalScripts* previous_ = nullptr;
};
