/*
 * Keeps a free text in a diagram, with an optional frame, own pen and font, and a size that is
 * automatic or set by the user. SetText replaces the inner text object but shows nothing yet;
 * Relayout puts it into the picture with the current styles and flags, so changes to text, style
 * or area must be followed by a layout. Editing goes through one replaceable editor function
 * shared by all texts. The context menu is shared too, bound to a prototype, with the text meant
 * found through MenuObject.
 */
#include "diagram/elements/erd_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagram/document/erd_cad.h"
#include "foundation/file.h"
#include "foundation/stored_bounds.h"
#include "graphics/reading_state.h"
#include "graphics/rect_ops.h"
#include "graphics/rectangle.h"
#include "graphics/rubber_band.h"
#include "graphics/select_marks.h"
#include "graphics/text.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/handler.h"
#include "gui/menu.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "resources/res_ids.h"

namespace {

tFreeTextEditor& free_text_editor() {
  static tFreeTextEditor editor;
  return editor;
}

struct tTextMenus {
  tRef<tErdText> prototype;
  tRef<tPopUpMenu> menu;
  tRef<tPopUpMenu> sendTo;
};

tTextMenus& text_menus() {
  static tTextMenus menus;
  return menus;
}

// The view points into the text and is valid only while that text lives unchanged.
std::string_view view_of(const tStr& text) {
  return {text.Str(), static_cast<size_t>(text.Length())};
}

// Each break the editor shows as carriage return and line feed is stored as a blank and a line
// feed; the editor gets them back as it gave them.
std::string breaks_for_editor(std::string_view text) {
  std::string shown(text);
  // Only a blank directly before a line feed is turned, so "a \nb" becomes "a\r\nb" and a lone
  // line feed stays. Writing at + 1 < size keeps an empty text from wrapping below zero.
  for (size_t at = 0; at + 1 < shown.size(); ++at)
    if (shown[at] == ' ' && shown[at + 1] == '\n') shown[at] = '\r';
  return shown;
}

std::string breaks_from_editor(std::string_view text) {
  std::string stored(text);
  // Swaps byte for byte, so the length stays the same: "a\r\nb" becomes "a \nb".
  for (char& c : stored)
    if (c == '\r') c = ' ';
  return stored;
}

// The old format stores 16 bits, which are widened with their sign; value is left alone when that
// read fails.
bool read_dimension(tFile& file, int32_t& value) {
  if (!display_old_format()) return file.ReadLong(value);
  int16_t narrow = 0;
  if (!file.ReadShort(narrow)) return false;
  value = narrow;
  return true;
}

}  // namespace

// Hands back the former editor so that the caller can restore it. With an empty one EditText
// returns false.
tFreeTextEditor set_free_text_editor(tFreeTextEditor editor) {
  return std::exchange(free_text_editor(), std::move(editor));
}

tErdText::tErdText(int32_t key, const tStr& text, tLocation position, const tArea* area,
                   uint32_t displayFlags, int32_t state)
    : tErdGraphicObj(key, position, displayFlags, state) {
  SetText(text, area);
}

tErdText::tErdText() {
  // Even an empty element gets a text object, because GetText and Relayout use text_ without a
  // test.
  SetText("", nullptr);
}

tErdText::~tErdText() {
  ReleaseTextStyles();
  if (text_ != nullptr) text_->Release();
}

const tString& tErdText::GetText() const {
  return text_->GetText();
}

void tErdText::SetText(const tStr& text, const tArea* area) {
  const std::string_view whole = view_of(text);
  // Cut to the byte limit by utf8_cut. The copy is made before the old object is released, so the
  // argument may be this element's own GetText.
  const std::string kept(whole.substr(0, utf8_cut(whole, kMaxTextBytes)));
  auto* made = new tText(tString(kept.c_str()), {0, 0}, area, 0, false);
  made->AddRef();
  if (text_ != nullptr) text_->Release();
  text_ = made;
}

void tErdText::ReleaseTextStyles() {
  if (ownTextPen_ != nullptr) ownTextPen_->Release();
  if (ownFont_ != nullptr) ownFont_->Release();
  ownTextPen_ = nullptr;
  ownFont_ = nullptr;
}

void tErdText::SetTextPen(tPen* pen) {
  // Counted before the old pen is released, so setting the same pen again cannot destroy it in
  // between.
  if (pen != nullptr) pen->AddRef();
  if (ownTextPen_ != nullptr) ownTextPen_->Release();
  ownTextPen_ = pen;
  GetState().SetPen(pen);
}

void tErdText::SetFont(tFont* font) {
  if (font != nullptr) font->AddRef();
  if (ownFont_ != nullptr) ownFont_->Release();
  ownFont_ = font;
}

// Builds the picture anew. Font and wrapping are set before the layout, which depends on them, and
// the frame and marks follow because they are measured from the laid-out text.
void tErdText::Relayout() {
  RemoveAll();
  GetState().SetPen(dynamic_cast<tPen*>(GetStyle(kTextPenIndex)));
  text_->GetState().SetFont(dynamic_cast<tFont*>(GetStyle(kFontIndex)));
  text_->SetWrap((GetFlags() & kTextWrap) != 0);
  if ((GetFlags() & kTextFixedArea) != 0)
    text_->LayoutInArea();
  else
    text_->LayoutLines();
  Add(text_);
  if ((GetFlags() & kTextFrame) != 0) AddFrame();
  if (marks_ != nullptr) {
    marks_->SetRect(GetOwnBounds());
    marks_->PlaceHandles();
  }
}

void tErdText::AddFrame() {
  const tRect bounds = GetOwnBounds();
  const tGState style(GetState().GetPen(), GetState().GetBrush(), nullptr, nullptr);
  // Inserted first so that the frame lies behind the text and its fill does not cover it. With a
  // margin of 4, bounds (0, 0, 100, 20) get a frame of (-4, -4, 108, 28).
  InsertFirst(new tRectangle({bounds.x - kFrameMargin, bounds.y - kFrameMargin,
                              bounds.width + 2 * kFrameMargin, bounds.height + 2 * kFrameMargin},
                             style, true, false));
}

bool tErdText::EndResize(tCadView*, tLocation, tEvent*) {
  if (sizingBand_ == nullptr) return false;
  // Copied before the band is dropped in the next step.
  const tRect band = sizingBand_->GetRect();
  SetSizingBand(nullptr);
  activeHandle_ = kNoHandle;
  SetState(kSelected);
  const tLocation offset = GetOffset();
  tLocation position{band.x, band.y};
  // The band is in diagram coordinates, the text area relative to the offset. With a frame the
  // band is the frame's outer edge, so the area shrinks: band (50, 40, 120, 60), offset (50, 40)
  // and a margin of 4 give area (4, 4, 112, 52).
  tRect area{band.x - offset.x, band.y - offset.y, band.width, band.height};
  const bool framed = (GetFlags() & kTextFrame) != 0;
  if (framed)
    area = {area.x + kFrameMargin, area.y + kFrameMargin, area.width - 2 * kFrameMargin,
            area.height - 2 * kFrameMargin};
  text_->SetArea(area);
  if ((GetFlags() & kTextFixedArea) != 0)
    Relayout();
  else
    AddFlags(kTextFixedArea);
  // The position belongs to the text, not the frame; in the same example it is (54, 44), which
  // puts the frame back on the band.
  if (framed) position = {position.x + kFrameMargin, position.y + kFrameMargin};
  MoveTo(position);
  return true;
}

bool tErdText::Write(tFile& file) {
  if (!tErdGraphicObj::Write(file)) return false;
  write_pen(file, ownTextPen_);
  bool written = file.LastError() == 0;
  // The call stands before "&& written" here and below, so every field is attempted after a
  // failure and the failure is still reported.
  written = write_font(file, ownFont_) && written;
  const std::string_view text = view_of(GetText());
  const size_t length = utf8_cut(text, kMaxTextBytes);
  written = file.WriteShort(static_cast<int16_t>(length)) && written;
  if (length > 0) written = file.Write(text.data(), static_cast<uint32_t>(length)) && written;
  const tRect* area = text_->GetArea();
  // An automatic size is written as 0 by 0, which Read turns back into no area.
  written = file.WriteLong(area != nullptr ? area->width : 0) && written;
  written = file.WriteLong(area != nullptr ? area->height : 0) && written;
  return written;
}

bool tErdText::Read(tFile& file) {
  if (!tErdGraphicObj::Read(file)) return false;
  // Held locally until the whole record has been read, so a failure further down leaves the
  // element's pen, font and text as they were.
  tRef<tPen> pen(read_pen(file));
  tRef<tFont> font(read_font(file));
  int16_t length = 0;
  if (!file.ReadShort(length) || length < 0) return false;
  std::string bytes(static_cast<size_t>(length), '\0');
  if (length > 0 && file.Read(bytes.data(), static_cast<uint32_t>(length)) != static_cast<uint32_t>(length))
    return false;
  int32_t width = 0;
  int32_t height = 0;
  if (!read_dimension(file, width) || !read_dimension(file, height)) return false;
  // Mended: a negative width with a huge height laid out billions of empty lines.
  width = bound_stored_extent(width);
  height = bound_stored_extent(height);
  // Bytes that are not valid UTF-8 are taken as Windows-1252. The conversion can lengthen the
  // text, and SetText cuts it to the limit again.
  if (!utf8_valid(bytes)) bytes = windows1252_to_utf8(bytes);
  SetTextPen(pen.Get());
  SetFont(font.Get());
  const tArea area{width, height};
  // The 64-bit product cannot overflow; one side of 0 is enough to mean automatic size.
  SetText(tString(bytes.c_str()), int64_t{width} * height != 0 ? &area : nullptr);
  return true;
}

tClassX* tErdText::GetOwnStyle(int32_t index) {
  if (index == kTextPenIndex) return ownTextPen_;
  if (index == kFontIndex) return ownFont_;
  return nullptr;
}

// A null style or one of the wrong type clears the own style; false means the index is not one
// this element keeps.
bool tErdText::TakeOwnStyle(int32_t index, tClassX* style) {
  if (index == kTextPenIndex)
    SetTextPen(dynamic_cast<tPen*>(style));
  else if (index == kFontIndex)
    SetFont(dynamic_cast<tFont*>(style));
  else
    return false;
  return true;
}

void tErdText::ReleaseStyles() {
  ReleaseTextStyles();
}

bool tErdText::EditText() {
  // The editor may run for long; this keeps the element alive even if the diagram drops it
  // meanwhile.
  tRef<tErdText> held(this);
  const tFreeTextEditor& editor = free_text_editor();
  if (!editor) return false;
  tString edited(breaks_for_editor(view_of(GetText())).c_str());
  // False from the editor leaves the text untouched.
  if (!editor(edited)) return false;
  SetText(tString(breaks_from_editor(view_of(edited)).c_str()), nullptr);
  if (owner_ == nullptr) {
    Relayout();
    return true;
  }
  owner_->RefreshObject(this);
  owner_->Refresh(true);
  return true;
}

bool tErdText::OnEdit(tClassX*, int32_t) {
  // The handler runs on the prototype, so the text to edit comes from MenuObject and not from
  // this.
  auto* text = dynamic_cast<tErdText*>(MenuObject());
  if (text == nullptr) return false;
  text->EditText();
  return true;
}

tPopUpMenu* tErdText::BuildContextMenu() {
  tTextMenus& menus = text_menus();
  // Built once and then reused until ReleaseMenu.
  if (menus.menu) return menus.menu.Get();
  if (!menus.prototype) menus.prototype.Reset(new tErdText);
  tErdText* target = menus.prototype.Get();
  menus.sendTo.Reset(new tPopUpMenu);
  AppendSendToItems(menus.sendTo.Get(), target);
  tRef<tPopUpMenu> menu(new tPopUpMenu);
  menu->AppendItem(tResStr(IDS_TEXT_EDIT), target, make_handler(&tErdText::OnEdit), 0);
  menu->AppendSeparator();
  menu->AppendItem(tResStr(IDS_TEXT_FONT), target, make_handler(&tErdObj::OnMenuFont),
                   kFontIndex * kStyleCount + kTextPenIndex);
  menu->AppendItem(tResStr(IDS_SHAPE_DELETE), target, make_handler(&tErdText::OnDelete), 0);
  menu->AppendItem(tResStr(IDS_SHAPE_USE_DEFAULTS), target, make_handler(&tErdObj::OnMenuUseDefaults), 0);
  menu->AppendSeparator();
  menu->AppendSubMenu(menus.sendTo.Get(), tResStr(IDS_SHAPE_SEND_TO));
  menu->AppendSeparator();
  menu->AppendItem(tResStr(IDS_SHAPE_ALIGN), target, make_handler(&tErdObj::OnMenuAlign), 0);
  menus.menu = menu;
  return menus.menu.Get();
}

tPopUpMenu* tErdText::GetContextMenu() {
  tPopUpMenu* menu = BuildContextMenu();
  SetMenuObject(this);
  return menu;
}

void tErdText::ReleaseMenu() {
  tTextMenus& menus = text_menus();
  // The menus go before the prototype, because their items point at it as target.
  menus.menu.Reset(nullptr);
  menus.sendTo.Reset(nullptr);
  menus.prototype.Reset(nullptr);
}
