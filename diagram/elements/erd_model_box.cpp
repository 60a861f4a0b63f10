/*
 * Builds, fits, stores and edits a diagram's title box. A relayout drops the children, reloads the
 * texts from the model and diagram, places labels, rules and panel at provisional spots, and then
 * fits them to the window's painter, which gives the columns their real widths. Drawing takes its
 * styles from GetStyle, while the counted file styles serve the record. All boxes share one
 * context menu bound to a prototype, so a command finds its box through the menu object, which
 * must be set before the command runs.
 */
#include "diagram/elements/erd_model_box.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "diagram/document/erd.h"
#include "diagram/document/erd_cad.h"
#include "diagram/document/erd_view.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/notices/erd_agent.h"
#include "foundation/date_time.h"
#include "foundation/file.h"
#include "graphics/cad_view.h"
#include "graphics/label.h"
#include "graphics/line.h"
#include "graphics/rect_ops.h"
#include "graphics/rectangle.h"
#include "graphics/select_marks.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/handler.h"
#include "gui/menu.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kLabelAlignment = tLabel::kLeft | tLabel::kTop;
// Layout and BuildPicture both use the horizontal margin and must agree on it. The vertical one
// matters only at layout, since a fit moves labels sideways and never up or down.
constexpr int32_t kPanelMarginX = 12;
constexpr int32_t kPanelMarginY = 7;
constexpr float kPanelCornerRatio = 0.12f;

// A static inside the function exists from its first use, so an editor can be installed even while
// other statics are still being set up.
tTitleBoxEditor& title_box_editor() {
  static tTitleBoxEditor editor;
  return editor;
}

// One set serves all boxes. The menu's commands are bound to the prototype, so it has to live as
// long as the menu does.
struct tBoxMenus {
  tRef<tErdModelBox> prototype;
  tRef<tPopUpMenu> menu;
  tRef<tPopUpMenu> sendTo;
};

tBoxMenus& box_menus() {
  static tBoxMenus menus;
  return menus;
}

// Strips spaces and tabs only. The test for an all-blank text is needed, because substr would
// throw on a start of npos.
std::string trimmed(const tStr& text) {
  std::string value(text.Str());
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// A setting of the model's settings record by its field name; empty when there is none.
tTmpStr setting(tGlobalsDescr* settings, const char* name) {
  tString value;
  if (settings == nullptr) return tTmpStr("");
  const int32_t handle = settings->FindText(name);
  if (handle < 0 || !settings->GetField(value, handle)) return tTmpStr("");
  return tTmpStr(value);
}

// The stored "DDMMYYYYhhmmss" as the locale's short date, two blanks and the time; empty for an
// empty value and for a date that cannot be (an impossible date formats as nothing).
tTmpStr save_time_text(const tStr& stored) {
  const std::string value = trimmed(stored);
  if (value.empty()) return tTmpStr("");
  tDateTime when;
  when.local = 1;
  parse_date_time(when, value.c_str());
  const tTmpStr date = format_date(when, "");
  if (date.IsEmpty()) return tTmpStr("");
  // The hour has no leading zero: a stored "05032024070509" shows its time as "7:05:09".
  const tTmpStr time = format_time(when, "H:mm:ss");
  return tTmpStr((std::string(date.Str()) + "  " + time.Str()).c_str());
}

// An optional style: a presence byte, then its record. False when either is cut short (the last
// field of the record, so nothing after it would notice).
template <class tStyle, class tReader>
bool read_optional(tFile& file, tRef<tStyle>& style, tReader readRecord) {
  // A zero byte means no style and is a success: the reference stays null and the answer is true.
  // Callers must therefore judge by the answer and not by the reference.
  char present = 0;
  if (!file.ReadChar(present)) return false;
  if (present == 0) return true;
  style.Reset(readRecord(file));
  return static_cast<bool>(style);
}

// The font reader takes a record cut short as a font with zeros for the missing bytes: the box's
// font ends its record, so a cut there must be seen before it is read.
tFont* read_whole_font_record(tFile& file) {
  // Seeking by 0 from the current place only asks for the position. The bytes left are then
  // compared with the record size of the font layout in use.
  const int64_t at = file.Seek(0, tFile::kCurrent);
  const int64_t size = file.GetSize();
  const int64_t needed = old_font_layout() ? tFont::kOldRecordSize : tFont::kRecordSize;
  if (at < 0 || size < 0 || size - at < needed) return nullptr;
  return read_font_record(file);
}

// Puts a style in a counted slot; null empties it. The new style gains its reference before the
// old one loses its own, so storing the style the slot already holds cannot destroy it.
template <class tStyle>
void keep_counted(tStyle*& slot, tStyle* style) {
  if (style != nullptr) style->AddRef();
  if (slot != nullptr) slot->Release();
  slot = style;
}

}  // namespace

// Answering the replaced editor lets a caller put it back later.
tTitleBoxEditor set_title_box_editor(tTitleBoxEditor editor) {
  return std::exchange(title_box_editor(), std::move(editor));
}

tErdModelBox::tErdModelBox(int32_t key, tLocation position, int32_t state)
    : tErdGraphicObj(key, position, 0, state) {}

tErdModelBox::tErdModelBox() = default;

tErdModelBox::~tErdModelBox() {
  ReleaseFileStyles();
  if (boldFont_ != nullptr) boldFont_->Release();
}

void tErdModelBox::ReleaseFileStyles() {
  keep_counted(filePen_, static_cast<tPen*>(nullptr));
  keep_counted(fileBrush_, static_cast<tBrush*>(nullptr));
  keep_counted(fileFont_, static_cast<tFont*>(nullptr));
}

// Any link from the owner to the settings may be missing. The texts that depend on it then come
// out empty, apart from the version, while the captions still load from the resources.
void tErdModelBox::LoadTexts() {
  tErd* diagram = owner_ != nullptr ? owner_->AsErd() : nullptr;
  tErdAgent* agent = diagram != nullptr ? diagram->GetAgent() : nullptr;
  tDataModel* model = agent != nullptr ? agent->GetModel() : nullptr;
  tGlobalsDescr* settings = model != nullptr ? model->GetGlobalsDescr() : nullptr;
  modelName_ = model != nullptr ? tStr(model->GetName()) : tStr("");
  modelTitle_ = setting(settings, "M_TITLE");
  company_ = setting(settings, "COMPANY");
  designer_ = setting(settings, "DESIGNER");
  version_ = setting(settings, "VERSION");
  if (trimmed(version_).empty()) version_ = "0";
  saveTime_ = save_time_text(setting(settings, "SAVE_TIME"));
  diagramName_ = diagram != nullptr ? tStr(diagram->GetName()) : tStr("");
  displayName_ = diagram != nullptr ? diagram->GetDisplayName() : tTmpStr("");
  modelCaption_ = tResStr(IDS_TITLE_MODEL);
  diagramCaption_ = tResStr(IDS_TITLE_DIAGRAM);
  displayCaption_ = tResStr(IDS_TITLE_DISPLAY);
  companyCaption_ = tResStr(IDS_TITLE_COMPANY);
  designerCaption_ = tResStr(IDS_TITLE_DESIGNER);
  versionCaption_ = tResStr(IDS_TITLE_VERSION);
}

// Works on a copy, since setting bold on style 56 itself would change every other user of that
// font. The slot holds the only lasting reference, so the answered pointer is good until the next
// call replaces it.
tFont* tErdModelBox::BoldFont() {
  auto* font = dynamic_cast<tFont*>(GetStyle(kFontIndex));
  tRef<tFont> bold(font != nullptr ? new tFont(*font->GetLogFont()) : new tFont);
  bold->SetBold(true);
  keep_counted(boldFont_, bold.Get());
  return boldFont_;
}

// Adds the label, notes its role for the later fit, and answers the y just below it. The height
// comes from the font where there is one, so an empty text still takes a full row.
int32_t tErdModelBox::AddLabel(const tStr& text, tLocation point, tFont* font, tRole role) {
  const tGState style(dynamic_cast<tPen*>(GetStyle(kTextPenIndex)),
                      dynamic_cast<tBrush*>(GetStyle(kPanelBrushIndex)), font, nullptr);
  auto* label = new tLabel(text, point, style, kLabelAlignment, false, kLabelWidthLimit);
  label->Measure();
  Add(label);
  labels_.push_back({label, role});
  const int32_t height = font != nullptr ? font->GetCharSize().height : label->GetSize().height;
  return point.y + height;
}

// The length of 20 is provisional; BuildPicture stretches the rule to its column's width.
void tErdModelBox::AddRule(int32_t x, int32_t y) {
  const tGState style(dynamic_cast<tPen*>(GetStyle(kTextPenIndex)), nullptr, nullptr, nullptr);
  auto* rule = new tLine(x, y, x + 20, y, style);
  Add(rule);
  rules_.push_back(rule);
}

// Must run after the labels and rules, because the panel is sized from their bounds. Contents of
// 200 by 70 at the origin give a panel at -12, -7 of 224 by 84. The outline takes the panel's
// colour, so no separate edge shows.
void tErdModelBox::AddBackground() {
  RecalcBounds();
  const tRect bounds = GetOwnBounds();
  auto* brush = dynamic_cast<tBrush*>(GetStyle(kPanelBrushIndex));
  tRef<tPen> outline(new tPen(brush != nullptr ? brush->GetColor() : RGB(255, 255, 255), PS_SOLID, 0));
  panel_ = new tRectangle({bounds.x - kPanelMarginX, bounds.y - kPanelMarginY,
                           bounds.width + 2 * kPanelMarginX, bounds.height + 2 * kPanelMarginY},
                          tGState(outline.Get(), brush, nullptr, nullptr), true, true);
  panel_->SetCornerRatio(kPanelCornerRatio);
  InsertFirst(panel_);
}

void tErdModelBox::Layout() {
  auto* font = dynamic_cast<tFont*>(GetStyle(kFontIndex));
  tFont* bold = BoldFont();
  // The rows hold references to the box's own strings, so they serve only within this call and
  // after LoadTexts has filled them.
  struct tRow {
    const tString& leftCaption;
    const tString& leftValue;
    const tString* rightCaption;  // null: the right text is a free label
    const tString& rightValue;
  };
  const tRow rows[] = {{modelCaption_, modelName_, nullptr, modelTitle_},
                       {diagramCaption_, diagramName_, &displayCaption_, displayName_},
                       {designerCaption_, designer_, &companyCaption_, company_},
                       {versionCaption_, version_, nullptr, saveTime_}};
  int32_t y = 0;
  // Captions and values start at the same x here; the fit moves them apart. With a font 13 high,
  // the first row ends at 13, its rules lie at 15 and the next row starts at 17.
  for (size_t index = 0; index < std::size(rows); ++index) {
    const tRow& row = rows[index];
    AddLabel(row.leftCaption, {0, y}, bold, kLeftCaption);
    AddLabel(row.leftValue, {0, y}, font, kLeftValue);
    if (row.rightCaption != nullptr) AddLabel(*row.rightCaption, {kRightColumn, y}, bold, kRightCaption);
    const int32_t bottom =
        AddLabel(row.rightValue, {kRightColumn, y}, font, row.rightCaption != nullptr ? kRightValue : kFree);
    if (index + 1 == std::size(rows)) break;
    const int32_t ruleY = bottom + 2;
    // The left rule is added before the right one; BuildPicture tells them apart by even and odd
    // positions.
    AddRule(0, ruleY);
    AddRule(kRightColumn, ruleY);
    y = ruleY + 2;
  }
  AddBackground();
}

// Cancels the corner of the box's own bounds so that the panel, not the first label, lands on the
// position: with bounds starting at x -12 and a position of 100, the offset is 112.
void tErdModelBox::ResetOffset() {
  const tRect bounds = GetOwnBounds();
  const tLocation position = GetPosition();
  SetOffset(position.x - bounds.x, position.y - bounds.y);
}

void tErdModelBox::Relayout() {
  // RemoveAll drops the children that labels_, rules_ and panel_ point to, so these are emptied
  // before anything can follow a stale pointer.
  RemoveAll();
  labels_.clear();
  rules_.clear();
  panel_ = nullptr;
  LoadTexts();
  GetState().SetBrush(dynamic_cast<tBrush*>(GetStyle(kPanelBrushIndex)));
  Layout();
  if (marks_ != nullptr) {
    marks_->SetRect(GetOwnBounds());
    marks_->PlaceHandles();
  }
  ResetOffset();
  FitToWindow();
}

// Without a window, canvas or painter the provisional places from Layout stay. A painter that was
// obtained has to be handed back to the canvas.
void tErdModelBox::FitToWindow() {
  tErdView* window = owner_ != nullptr ? owner_->GetView() : nullptr;
  tCadView* canvas = window != nullptr ? window->GetCanvas() : nullptr;
  if (canvas == nullptr) return;
  tPainter* painter = canvas->GetDiagramPainter();
  if (painter == nullptr) return;
  BuildPicture(*painter);
  canvas->ReleaseDiagramPainter(painter);
}

// The first pass finds the widest label of each role, the second moves the labels. With captions
// 50 and values 80 on the left, and captions 45, values 70 and free texts 130 on the right, the
// right column starts at 130 + 21 = 151, its values at 196, and the rules run from 0 to 130 and
// from 151 to 281.
void tErdModelBox::BuildPicture(tPainter& painter) {
  if (labels_.empty()) return;
  // Indexed by tRole, as is xs below; a new role needs a place in both arrays.
  int32_t widest[5] = {};
  for (const tPlacedLabel& placed : labels_) {
    placed.label->MeasureWith(painter);
    widest[placed.role] = std::max(widest[placed.role], placed.label->GetShownWidth());
  }
  const int32_t leftCaptions = widest[kLeftCaption];
  const int32_t left = leftCaptions + widest[kLeftValue];
  const int32_t rightCaptions = widest[kRightCaption];
  // A free text spans the caption and value columns together, so it competes with their sum.
  const int32_t right = std::max(rightCaptions + widest[kRightValue], widest[kFree]);
  const int32_t rightColumn = left + kColumnGap;
  bool first = true;
  tRect labelsBox;
  for (const tPlacedLabel& placed : labels_) {
    const int32_t xs[5] = {0, leftCaptions, rightColumn, rightColumn + rightCaptions, rightColumn};
    tLabel* label = placed.label;
    // The label keeps its y and gets a new x. It is measured again afterwards, because its box is
    // read next.
    label->Init(label->GetText(), {xs[placed.role], label->GetPoint().y}, kLabelAlignment, false,
                kLabelWidthLimit);
    label->MeasureWith(painter);
    const tRect box = label->GetBox();
    labelsBox = first ? box : rect_union(labelsBox, box);
    first = false;
  }
  for (size_t index = 0; index < rules_.size(); ++index) {
    const int32_t y = rules_[index]->GetFirst().y;
    if (index % 2 == 0)
      rules_[index]->SetCoords(0, y, left, y);
    else
      rules_[index]->SetCoords(rightColumn, y, rightColumn + right, y);
  }
  // Only x and width change; y and height remain those of the layout. Labels from 0 to 281 give x
  // -12 and width 305.
  tRect bounds = GetOwnBounds();
  bounds.x = labelsBox.x - kPanelMarginX;
  bounds.width = labelsBox.width + 2 * kPanelMarginX;
  SetOwnBounds(bounds);
  if (panel_ != nullptr) panel_->SetRect(bounds);
  if (marks_ != nullptr) {
    marks_->SetRect(bounds);
    marks_->PlaceHandles();
  }
  ResetOffset();
}

// Compares the characters and answers the first match in row order, so if the model's name and
// title are equal, the label of the name is found.
tLabel* tErdModelBox::FindLabel(const tStr& text) const {
  for (const tPlacedLabel& placed : labels_)
    if (std::string(placed.label->GetText().Str()) == text.Str()) return placed.label;
  return nullptr;
}

// The order of base, pen, brush and font is the record's format, and Read must follow it.
bool tErdModelBox::Write(tFile& file) {
  if (!tErdGraphicObj::Write(file)) return false;
  write_pen(file, filePen_);
  write_brush(file, fileBrush_);
  const bool font = write_font(file, fileFont_);
  return font && file.LastError() == 0;
}

bool tErdModelBox::Read(tFile& file) {
  if (!tErdGraphicObj::Read(file)) return false;
  // The styles are read into local references and stored only once all three succeed, so a record
  // cut short leaves the box's earlier file styles in place.
  tRef<tPen> pen;
  tRef<tBrush> brush;
  tRef<tFont> font;
  if (!read_optional(file, pen, read_pen_record) || !read_optional(file, brush, read_brush_record) ||
      !read_optional(file, font, read_whole_font_record))
    return false;
  keep_counted(filePen_, pen.Get());
  keep_counted(fileBrush_, brush.Get());
  keep_counted(fileFont_, font.Get());
  return true;
}

bool tErdModelBox::OnResourceChanged(int32_t index) {
  if (index == kTextPenIndex || index == kPanelBrushIndex) {
    Relayout();
    return true;
  }
  if (index != kFontIndex) return false;
  // The box is invalidated while it still has its old bounds, since a new font can change its
  // size.
  if (owner_ != nullptr) owner_->InvalidateObject(this);
  Relayout();
  return false;
}

// Replaces only the copy kept for the record. A style of the wrong type casts to null and so
// empties the slot; an index outside the three returns before any refresh.
void tErdModelBox::SetStyle(int32_t index, tClassX* style, bool redraw) {
  if (index == kTextPenIndex)
    keep_counted(filePen_, dynamic_cast<tPen*>(style));
  else if (index == kPanelBrushIndex)
    keep_counted(fileBrush_, dynamic_cast<tBrush*>(style));
  else if (index == kFontIndex)
    keep_counted(fileFont_, dynamic_cast<tFont*>(style));
  else
    return;
  RefreshAfterStyleChange(redraw);
}

void tErdModelBox::LoadStyles() {
  keep_counted(filePen_, dynamic_cast<tPen*>(GetStyle(kTextPenIndex)));
  keep_counted(fileBrush_, dynamic_cast<tBrush*>(GetStyle(kPanelBrushIndex)));
  keep_counted(fileFont_, dynamic_cast<tFont*>(GetStyle(kFontIndex)));
}

void tErdModelBox::ReleaseStyles() {
  ReleaseFileStyles();
}

void tErdModelBox::UseDefaultStyles(tClassX*, int32_t) {
  ReleaseStyles();
  if (owner_ != nullptr) owner_->InvalidateObject(this);
  Relayout();
}

// Built on the first call and then reused until ReleaseMenu. It does not set the menu object;
// GetContextMenu does that for each box.
tPopUpMenu* tErdModelBox::BuildContextMenu() {
  tBoxMenus& menus = box_menus();
  if (menus.menu) return menus.menu.Get();
  if (!menus.prototype) menus.prototype.Reset(new tErdModelBox);
  tErdModelBox* target = menus.prototype.Get();
  menus.sendTo.Reset(new tPopUpMenu);
  AppendSendToItems(menus.sendTo.Get(), target);
  tRef<tPopUpMenu> menu(new tPopUpMenu);
  menu->AppendItem(tResStr(IDS_TITLE_EDIT), target, make_handler(&tErdModelBox::OnEdit), 0);
  menu->AppendItem(tResStr(IDS_TITLE_HIDE), target, make_handler(&tErdModelBox::OnHide), 0);
  menu->AppendSeparator();
  menu->AppendSubMenu(menus.sendTo.Get(), tResStr(IDS_SHAPE_SEND_TO));
  menus.menu = menu;
  return menus.menu.Get();
}

tPopUpMenu* tErdModelBox::GetContextMenu() {
  tPopUpMenu* menu = BuildContextMenu();
  SetMenuObject(this);
  return menu;
}

void tErdModelBox::ReleaseMenu() {
  tBoxMenus& menus = box_menus();
  // The menu goes before the submenu and prototype that its items refer to.
  menus.menu.Reset(nullptr);
  menus.sendTo.Reset(nullptr);
  menus.prototype.Reset(nullptr);
}

void tErdModelBox::Open(tErdModelBox* box) {
  if (box == nullptr) return;
  // Keeps the box alive until the menu object is cleared again, even if the edit removes it from
  // the diagram.
  tRef<tErdModelBox> held(box);
  SetMenuObject(box);
  box->OnEdit(nullptr, 0);
  SetMenuObject(nullptr);
}

bool tErdModelBox::OnEdit(tClassX*, int32_t) {
  auto* box = dynamic_cast<tErdModelBox*>(MenuObject());
  if (box == nullptr) return false;
  tRef<tErdModelBox> held(box);
  const tTitleBoxEditor& editor = title_box_editor();
  // A cancelled dialog or a missing editor still counts as a handled command, but nothing is
  // redrawn.
  if (!editor || !editor(*box)) return true;
  // The box may have left the diagram while the dialog ran. The held reference only keeps its
  // memory, so this test comes before its owner is used.
  if (!MenuObjectAlive()) return true;
  box->GetOwner()->RefreshObject(box);
  box->GetOwner()->Refresh(true);
  return true;
}

bool tErdModelBox::OnHide(tClassX*, int32_t) {
  tErdObj* box = MenuObject();
  if (box == nullptr || box->GetOwner() == nullptr) return false;
  // Toggling can make the diagram drop the box, so a reference is held until the call returns.
  tRef<tErdObj> held(box);
  box->GetOwner()->ToggleModelBox();
  return true;
}
