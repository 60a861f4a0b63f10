#include "compare/dialog/discrepancy_dialog.h"

#include <algorithm>

#include "graphics/resource_manager.h"
#include "gui/button.h"
#include "gui/choosers.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/rich_edit.h"
#include "gui/text/res_str.h"
#include "gui/text_diff_control.h"
#include "gui/view.h"
#include "sync/dialog/odbc_sync_dialog.h"

namespace {

// The catalog's texts of the dialog.
constexpr uint32_t kDialogCaption = 40750;       // "Discrepancy Description"
constexpr uint32_t kObjectLabelText = 40751;     // "Object:"
constexpr uint32_t kAttributeLabelText = 40752;  // "Attribute:"
constexpr uint32_t kFontButtonText = 40753;      // "Font..."
constexpr uint32_t kModeButtonText = 40754;      // "Mode"
constexpr uint32_t kCloseButtonText = 40755;     // "&Close"
constexpr uint32_t kModelCaption = 40756;        // "Value in Model"
constexpr uint32_t kDatabaseCaption = 40757;     // "Value in DataBase"

// The labels' left margin, in dialog units; the edit lines and the difference view keep it on
// the right too.
constexpr int32_t kMarginUnits = 7;
// Pixels between the difference view and what is above and below it.
constexpr int32_t kViewGap = 9;

tTmpStr text(uint32_t id) {
  return tTmpStr(tResStr(tResID(id)));
}

tResourceManager* styles() {
  tMainView* view = main_view();
  return view != nullptr ? view->GetStyles() : nullptr;
}

// The difference view's font of the shared style table, null when the table has none there.
tFont* shared_font() {
  tResourceManager* table = styles();
  tClassX* style = table != nullptr ? table->GetResource(tDiscrepancyDialog::kFontStyleIndex) : nullptr;
  return style != nullptr && style->ClassId() == tFont::kClassId ? static_cast<tFont*>(style) : nullptr;
}

}  // namespace

tTmpStr tDiscrepancyDialog::ObjectText(const tStr& kind, const tStr& parentName, const tStr& name) {
  tString object(kind);
  object += tStr(" : ");
  if (!parentName.IsEmpty()) {
    const tString parent(parentName);
    object += parent.Trim();
    object += tStr(".");
  }
  object += name;
  return tTmpStr(object);
}

tDiscrepancyDialog::tDiscrepancyDialog(tWindow* parent, const tDiscrepancyTexts& texts)
    : tDialog(tRect{53, 96, 465, 250}, parent),
      firstCaption_(texts.firstCaption.IsEmpty() ? text(kModelCaption) : tTmpStr(texts.firstCaption)),
      secondCaption_(texts.secondCaption.IsEmpty() ? text(kDatabaseCaption) : tTmpStr(texts.secondCaption)) {
  SetText(text(kDialogCaption));
  tDialogControls make(this);
  make.Label(kMarginUnits, 9, 27, 9, text(kObjectLabelText));
  object_ = new tEditLine(make.Area(38, 7, 195, 13), this);
  object_->SetReadOnly(true);
  attributeLabel_ = make.Label(kMarginUnits, 30, 30, 9, text(kAttributeLabelText));
  attribute_ = new tEditLine(make.Area(38, 28, 195, 13), this);
  attribute_->SetReadOnly(true);
  font_ = make.Push(296, 229, 50, 14, text(kFontButtonText), make_handler(&tDiscrepancyDialog::OnFont));
  mode_ = make.Push(351, 229, 50, 14, text(kModeButtonText), make_handler(&tDiscrepancyDialog::OnMode));
  close_ =
      make.Push(408, 229, 50, 14, text(kCloseButtonText), make_handler(&tDiscrepancyDialog::OnCloseClicked));
  close_->SetDefault(true);

  // 95 % of the main window's client area wide, the buttons keeping their distance from the right
  // edge. A main window narrower than the dialog (or minimised) leaves it as made, so that the
  // controls keep their places.
  tMainView* view = main_view();
  if (tView* frame = view != nullptr ? view->AsView() : nullptr) {
    tRect area = GetArea();
    const int32_t growth = frame->GetLocalArea().width * 95 / 100 - area.width;
    if (growth > 0) {
      area.width += growth;
      SetArea(area);
      for (tPushButton* button : {font_, mode_, close_}) {
        tRect place = button->GetAreaInParent();
        place.x += growth;
        button->SetArea(place);
      }
    }
  }

  const tRect client = GetLocalArea();
  const int32_t margin = DialogUnitsToPixels(kMarginUnits);
  object_->SetText(ObjectText(texts.kind, texts.parentName, texts.name));
  attribute_->SetText(texts.title);
  for (tEditLine* line : {object_, attribute_}) {
    tRect place = line->GetAreaInParent();
    place.width = std::max(0, client.width - margin - place.x);
    line->SetArea(place);
  }

  const tRect label = attributeLabel_->GetAreaInParent();
  const int32_t top = label.y + label.height + kViewGap;
  const int32_t bottom = close_->GetAreaInParent().y - kViewGap;
  const tRect viewArea{margin, top, std::max(0, client.width - 2 * margin), std::max(0, bottom - top)};
  diff_ = new tTextDiffControl(this, viewArea, true, firstCaption_, secondCaption_);
  if (tFont* font = shared_font()) diff_->SetFont(font);
  diff_->SetTexts(texts.firstText, texts.secondText, texts.caseSensitive, texts.ignoreBlanks);
  if (parent != nullptr) CenterInParent();
}

bool tDiscrepancyDialog::OnCloseClicked(tClassX*, int32_t) {
  Accept();
  return true;
}

bool tDiscrepancyDialog::OnMode(tClassX*, int32_t) {
  diff_->ToggleLayout();
  return true;
}

bool tDiscrepancyDialog::OnFont(tClassX*, int32_t) {
  // The chooser starts from the font the panes show.
  COLORREF colour = 0;
  tRef<tFont> current(diff_->GetFirstPane()->GetCharFormat(colour, false));
  tRef<tFont> chosen(pick_font(this, current.Get()));
  if (!chosen) return true;
  diff_->SetFont(chosen.Get());
  if (tResourceManager* table = styles()) table->SetResource(kFontStyleIndex, chosen.Get(), false, false);
  return true;
}

void run_discrepancy_dialog(tWindow* parent, const tDiscrepancyTexts& texts) {
  tRef<tDiscrepancyDialog> dialog(new tDiscrepancyDialog(parent, texts));
  dialog->Execute(false);
  dialog->Kill();
}

void install_discrepancy_dialog() {
  tOdbcSyncDialog::Windows().compare = [](tOdbcSyncDialog& dialog, const tSyncCompareRequest& request) {
    tDiscrepancyTexts texts;
    texts.firstText = request.modelValue;
    texts.secondText = request.databaseValue;
    texts.kind = request.kind;
    texts.name = request.name;
    texts.title = request.title;
    texts.parentName = request.parentName;
    texts.parentKind = request.parentKind;
    texts.caseSensitive = false;
    texts.ignoreBlanks = true;
    run_discrepancy_dialog(&dialog, texts);
  };
}
