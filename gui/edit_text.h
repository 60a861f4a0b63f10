#pragma once
// The text holder of the text windows: either a rich edit or the source editor's view, and a
// byte that says which. Its constructor belongs to the program's start-up module, which knows
// the source editor; the library knows the view only as a window.

#include <cstdint>

#include "foundation/class_x.h"
#include "gui/geometry.h"

class tRichEdit;
class tWindow;

// Owner: the text window that made it. Invariant: exactly the field that which_ names is set
// (counted) until the clean-up releases both.
class tEditText : public tClassX {
 public:
  static constexpr uint8_t kRichEdit = 1;
  static constexpr uint8_t kEditView = 0;

  // With rich set a tRichEdit (word wrap as given, scroll bars on), else the source editor's
  // view over the token table. Defined by the start-up module.
  tEditText(bool rich, const tRect& area, tWindow* parent, bool wordWrap, const void* tokenTable);
  ~tEditText() override;
  void Cleanup() override;

  bool IsRich() const { return which_ == kRichEdit; }
  tRichEdit* GetRichEdit() const { return richEdit_; }
  tWindow* GetEditView() const { return editView_; }
  // The one that is held, as a window.
  tWindow* GetWindow() const;

 protected:
  void HoldRichEdit(tRichEdit* edit);
  void HoldEditView(tWindow* view);

 private:
  tRichEdit* richEdit_ = nullptr;  // counted
  tWindow* editView_ = nullptr;    // counted
  uint8_t which_ = kEditView;
};
