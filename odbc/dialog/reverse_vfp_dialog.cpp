#include "odbc/dialog/reverse_vfp_dialog.h"

#include <string_view>

#include "foundation/file_name.h"
#include "gui/button.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/file_dialog.h"
#include "gui/group_box.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"

namespace {

constexpr uint32_t kReverseEngineer = 32960;  // "Reverse Engineer"
constexpr uint32_t kSelectFolder = 30297;     // "Select Folder"
constexpr uint32_t kDbcFilter = 31772;        // "DataBase Files|*.dbc|All Files|*.*|"
constexpr uint32_t kLocationEmpty = 39720;    // "DBC / Free Tables location cannot be empty"
constexpr uint32_t kLocationMissing = 39721;  // "DBC / Free Tables location does not exist"

// True when the text names an existing file or folder. Mended: a text with wildcards passed the
// test whenever some file matched it, and the caller then took the pattern for a container.
bool location_exists(const tString& location) {
  const std::string_view text(location.Str());
  if (text.find_first_of("*?") != std::string_view::npos) return false;
  return tFileName(location).Exists();
}

void warn(uint32_t textId) {
  if (tMainView* view = main_view()) view->ShowWarning(tResStr(textId));
}

}  // namespace

tReverseVfpDialog::tReverseVfpDialog(tWindow* owner) : tDialog(tRect{0, 0, 209, 84}, owner) {
  SetText(tStr("Reverse Engineer Visual FoxPro"));
  const auto units = [this](int32_t x, int32_t y, int32_t width, int32_t height) {
    return DialogUnitsToArea(x, y, width, height);
  };

  modeGroup_ = new tGroupBox(units(7, 7, 194, 28), this);
  modeGroup_->SetText(tResStr(kReverseEngineer));
  // Placed relative to the group, whose members they become, so that they exclude only each
  // other.
  container_ = new tRadioButton(units(24, 11, 78, 10), this);
  container_->SetText(tStr("Visual FoxPro DBC"));
  // Wider than the classic 52 units: this toolkit's font runs wider, and the last letter of the
  // caption was cut off.
  freeTables_ = new tRadioButton(units(117, 11, 60, 10), this);
  freeTables_->SetText(tStr("Free Tables"));
  modeGroup_->AddMember(container_);
  modeGroup_->AddMember(freeTables_);
  container_->SetHandler(this, make_handler(&tReverseVfpDialog::OnMode), 0);
  freeTables_->SetHandler(this, make_handler(&tReverseVfpDialog::OnMode), 0);

  auto* label = new tTextBox(units(8, 44, 32, 9), this);
  label->SetText(tStr("Location:"));
  location_ = new tEditLine(units(43, 42, 142, 13), this);
  browse_ = new tPushButton(units(186, 42, 15, 13), this);
  browse_->SetText(tStr("..."));
  browse_->SetHandler(this, make_handler(&tReverseVfpDialog::OnBrowse), 0);

  tDialogControls controls(this);
  ok_ = controls.Push(44, 63, 50, 14, tStr("&OK"), make_handler(&tReverseVfpDialog::OnOk));
  ok_->SetDefault(true);
  cancel_ = controls.Cancel(98, 63, 50, 14);
  help_ = controls.Help(152, 63, 50, 14);

  container_->SetCheck(true);
  containerMode_ = true;
  SetHelpTopic(kHelpTopic);
  CenterInParent();
}

bool tReverseVfpDialog::GetChoice(tString& location) const {
  location = accepted_ ? chosenLocation_ : tString();
  return accepted_ && chosenContainer_;
}

bool tReverseVfpDialog::OnMode(tClassX*, int32_t) {
  const bool container = container_->GetCheck();
  if (container != containerMode_) location_->SetText(tStr(""));
  containerMode_ = container;
  return true;
}

tRef<tFileDialog> tReverseVfpDialog::MakeChooser() {
  const tString location(location_->GetText());
  if (!container_->GetCheck())
    return tRef<tFileDialog>(new tFileDialog(this, tResStr(kSelectFolder), location));
  // A location that names a file starts the chooser in its folder with the file chosen; the
  // chooser takes its start as a folder.
  const tFileName name(location);
  const bool file = !location.IsEmpty() && !name.DirExists();
  tRef<tFileDialog> chooser(new tFileDialog(this, tStr(""), file ? tString(name.GetPath()) : location));
  chooser->SetFilter(tResStr(kDbcFilter), 1);
  if (file) chooser->SetFileName(location);
  return chooser;
}

bool tReverseVfpDialog::OnBrowse(tClassX*, int32_t) {
  tRef<tFileDialog> chooser = MakeChooser();
  // The folder browser always answers; a cancelled one leaves the name empty.
  const bool chosen = container_->GetCheck() ? chooser->ChooseOpenFile() : chooser->ChooseFolder();
  if (chosen && !chooser->GetFileName().IsEmpty()) location_->SetText(chooser->GetFileName());
  location_->SetFocus();
  return true;
}

bool tReverseVfpDialog::OnOk(tClassX*, int32_t) {
  const tString location(location_->GetText());
  if (location.IsEmpty()) {
    warn(kLocationEmpty);
    location_->SetFocus();
    return true;
  }
  if (!location_exists(location)) {
    warn(kLocationMissing);
    location_->SetFocus();
    return true;
  }
  chosenLocation_ = location;
  chosenContainer_ = container_->GetCheck();
  accepted_ = true;
  if (Accept() == 0) accepted_ = false;
  return true;
}
