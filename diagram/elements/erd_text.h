#pragma once
// tErdText: a block of text a user places on a diagram (a note, a heading, a caption). A free
// shape with a text colour (own pen, style 25) and a font (style 26) instead of the shapes' pen
// and brush; laid out freely one line per line, or inside a stored area with or without word
// wrap, optionally over a frame. Edited in the "Edit Text" window through the free-text editor.

#include <cstdint>
#include <functional>

#include "diagram/elements/erd_graphic_obj.h"
#include "foundation/string.h"

class tFont;
class tText;

// Display-flag bits of a free text.
inline constexpr uint32_t kTextFixedArea = 2;
inline constexpr uint32_t kTextWrap = 4;
inline constexpr uint32_t kTextFrame = 8;

// What edits a free text: shows the text (line breaks as carriage return and line feed) in the
// modal "Edit Text" window and answers true with the edited text when the user confirms. The
// application installs the window's implementation; without one nothing is edited. Answers the
// editor it replaced.
using tFreeTextEditor = std::function<bool(tString& text)>;
tFreeTextEditor set_free_text_editor(tFreeTextEditor editor);

// Owner: as tErdObj. Invariants: text_ is never null (replaced, never changed in place); the
// stored text is at most kMaxTextBytes long, cut at a character boundary.
class tErdText : public tErdGraphicObj {
 public:
  static constexpr int32_t kClassId = 200010012;
  static constexpr int32_t kTextPenIndex = 25;
  static constexpr int32_t kFontIndex = 26;
  static constexpr int32_t kFrameMargin = 5;
  static constexpr int32_t kMaxTextBytes = 32767;  // the record's signed 16-bit length

  tErdText(int32_t key, const tStr& text, tLocation position, const tArea* area, uint32_t displayFlags,
           int32_t state);
  tErdText();
  ~tErdText() override;

  int32_t ClassId() const override { return kClassId; }
  int32_t GetKind() override { return kErdText; }
  bool IsResizable() override { return false; }
  void Relayout() override;
  bool EndResize(tCadView* view, tLocation point, tEvent* event) override;
  bool Write(tFile& file) override;
  bool Read(tFile& file) override;
  // Styles as every free shape's, on the own text pen (25) and font (26).
  tClassX* GetOwnStyle(int32_t index) override;
  void ReleaseStyles() override;
  tPopUpMenu* BuildContextMenu() override;
  tPopUpMenu* GetContextMenu() override;

  // A new text picture of the text (cut to kMaxTextBytes) at (0, 0), with the area or none (the
  // natural extent of the text).
  void SetText(const tStr& text, const tArea* area);
  // Opens the editor on the text; a confirmed edit becomes the text at its natural extent and
  // the diagram lays the text out again and redraws. False when nothing changed.
  bool EditText();
  void AddFrame();

  bool OnEdit(tClassX* sender, int32_t value);
  bool OnDelete(tClassX* sender, int32_t value) { return tErdGraphicObj::OnDelete(sender, value); }
  static void ReleaseMenu();

  tText* GetTextPicture() const { return text_; }
  const tString& GetText() const;

 protected:
  void GetOwnStyleIndexes(int32_t& first, int32_t& second) const override {
    first = kTextPenIndex;
    second = kFontIndex;
  }
  // The pen goes into the state; the font waits for the re-layout, which gives it to the text.
  bool TakeOwnStyle(int32_t index, tClassX* style) override;

 private:
  void ReleaseTextStyles();
  void SetTextPen(tPen* pen);
  void SetFont(tFont* font);

  tFont* ownFont_ = nullptr;    // counted
  tPen* ownTextPen_ = nullptr;  // counted
  tText* text_ = nullptr;       // counted
};
