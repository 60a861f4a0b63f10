/*
 * Edits the referential-integrity mark, version and stored procedures file of the model's
 * containers, one list row per container. Selecting a row first stores the edits into the row they
 * were showing, then loads the new one; the tick box and the version list write to the record as
 * soon as they are used. Records are not kept: RowDbc fetches one by the identifier in ids_
 * whenever it is needed. The sheet drives the page through its hooks, which store pending edits
 * before they check the executables, and the page passes the selected container's name to the
 * other pages in info_. Executable locations go through settings_ to the store, not to the model.
 */
#include "vfp/dialog/vfp_ri_dialog.h"

#include <string>

#include "dictionary/objects/dbc_descr.h"
#include "foundation/file.h"
#include "foundation/file_name.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/dialog_controls.h"
#include "gui/edit.h"
#include "gui/file_dialog.h"
#include "gui/group_box.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "gui/main_view.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "resources/res_ids.h"

namespace {

constexpr uint32_t kIdsCaption = 41270;        // "Stored Procedures & RI"
constexpr uint32_t kIdsDbcColumn = 41271;      // "DBC"
constexpr uint32_t kIdsRiColumn = 37182;       // "RI"
constexpr uint32_t kIdsVersionColumn = 41272;  // "VFP Version"
constexpr uint32_t kIdsRiGroup = 41273;        // "Referential Integrity"
constexpr uint32_t kIdsGenRi = 41274;          // "Generate RI Code when Synchronizing DBC"
constexpr uint32_t kIdsGenerateNow = 41275;    // "Generate Now"
constexpr uint32_t kIdsExeGroup = 41276;       // "VFP .EXE Version used to Compile and Validate"
constexpr uint32_t kIdsVersion = 41277;        // "Version:"
constexpr uint32_t kIdsLocation = 41278;       // "Location:"
constexpr uint32_t kIdsStorProcGroup = 41279;  // "Stored Procedures File"
constexpr uint32_t kIdsOk = 41280;             // "&OK"
constexpr uint32_t kIdsHelp = 35110;           // "&Help"
constexpr uint32_t kIdsBrowseButton = 40549;   // "..."
constexpr uint32_t kIdsEdit = 40550;           // "Edit..."
constexpr uint32_t kIdsExeFilter = 31773;      // "Program Files|*.exe|All Files|*.*|"
constexpr uint32_t kIdsPrgFilter = 31778;      // "Prg Files|*.prg|"
constexpr uint32_t kIdsExeInvalid = 30509;     // "The Vfp%c exe file is invalid"

constexpr int32_t kDbcColumnWidth = 39;  // characters
constexpr int32_t kRiColumnWidth = 7;
constexpr int32_t kVersionColumnWidth = 20;
// RowText writes this mark and AnyGenRi looks for it, so both must use the same character in the
// same column.
constexpr char kGenRiMark = '*';

tTmpStr text_of(uint32_t id) {
  return tTmpStr(tResStr(tResID(id)));
}

tString trimmed_text(tEditLine* edit) {
  return edit != nullptr ? tString(edit->GetText().Trim()) : tString();
}

}  // namespace

// ---- tMainViewVfpSettings ---------------------------------------------------------------------

tString tMainViewVfpSettings::ReadVersionSetting(const tStr& key, const tStr& defaultValue) {
  tMainView* view = main_view();
  // Without a main window a read gives the caller's default, and WriteVersionSetting drops the
  // value.
  if (view == nullptr) return tString(defaultValue);
  // The section is the main window's state: every other reader expects the default one back.
  view->SetIniSection(kVfpVersionSection);
  tString value = view->ReadIniString(key, defaultValue);
  view->SetIniSection("");
  return value;
}

void tMainViewVfpSettings::WriteVersionSetting(const tStr& key, const tStr& value) {
  tMainView* view = main_view();
  if (view == nullptr) return;
  view->SetIniSection(kVfpVersionSection);
  view->WriteIniString(key, value);
  view->SetIniSection("");
}

tString tMainViewVfpSettings::GetCodepage() {
  tMainView* view = main_view();
  return view != nullptr ? tString(view->GetCodepage()) : tString("0");
}

void tMainViewVfpSettings::SetCodepage(const tStr& code) {
  if (tMainView* view = main_view()) view->SetCodepage(code);
}

// ---- tVfpRiDialog -----------------------------------------------------------------------------

tVfpRiDialog::tVfpRiDialog(tWindow* parent, tDataModel* model, tVfpSettingsStore* store)
    : tTabDialog(tRect{0, 0, kWidth, kHeight}, parent, true),
      model_(model),
      ownStore_(store == nullptr ? std::make_unique<tMainViewVfpSettings>() : nullptr),
      store_(store != nullptr ? store : ownStore_.get()),
      settings_(*store_) {
  // The reference is given back in the destructor. When the caller passes no store, the page owns
  // one over the main window's settings.
  if (model_ != nullptr) model_->AddRef();
  SetText(text_of(kIdsCaption));
  SetHelpTopic(kHelpTopic);
  dbcbuildVersion_ = settings_.DbcBuildVersion();
  BuildControls();
  // The letters are added in array order, so list position n is letter n-1. VersionPosition and
  // OnVersion both count on this.
  for (const char* letter = kVfpVersionLetters; *letter != '\0'; ++letter)
    version_->AddString(tString(std::string(1, *letter).c_str()));
  FillList();
  CenterInParent();
  list_->SetFocus();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  // With no row remembered, the StoreSelected at the start of OnListSelect finds no record, so
  // this first call only fills the controls.
  rememberedRow_ = 0;
  OnListSelect();
}

tVfpRiDialog::~tVfpRiDialog() {
  if (model_ != nullptr) model_->Release();
}

// The handlers come off first, so that neither control can call into the page while it is being
// taken down. The list is released here because BuildControls took a reference of its own; the
// other controls are left to the base class as children.
void tVfpRiDialog::Cleanup() {
  if (list_ != nullptr) {
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
    list_ = nullptr;
  }
  if (version_ != nullptr) version_->SetHandlers(nullptr, nullptr, nullptr, 0);
  version_ = nullptr;
  tTabDialog::Cleanup();
}

void tVfpRiDialog::BuildControls() {
  tDialogControls make(this);
  // Edits and the combo are not made by the helper: inside a group box they are placed relative
  // to the box.
  auto in_group = [this](tGroupBox* group, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Both areas are in the page's coordinates, so subtracting the box's corner makes one relative
    // to the box. The location edit at (52, 169) in the group at (7, 142) ends up about 45 units
    // right of and 27 units below the group's corner.
    tRect area = DialogUnitsToArea(x, y, width, height);
    const tRect box = group->GetAreaInParent();
    area.x -= box.x;
    area.y -= box.y;
    return area;
  };

  list_ = new tListBox(tRect{0, 0, 10, 10}, this, false, false, false, true);
  // This reference is the one that Cleanup releases; without it that Release would take away one
  // the page does not own.
  list_->AddRef();
  headerList_ = new tHeaderList(DialogUnitsToArea(7, 7, 276, 96), this, list_, nullptr);
  headerList_->AddColumn(text_of(kIdsDbcColumn), kDbcColumnWidth);
  headerList_->AddColumn(text_of(kIdsRiColumn), kRiColumnWidth);
  headerList_->AddColumn(text_of(kIdsVersionColumn), kVersionColumnWidth);
  headerList_->SyncColumns(false);
  headerList_->Show();
  // The second handler opens the stored procedures file from the list, by the same path as the
  // "Edit..." button.
  list_->SetHandlers(this, make_handler(&tVfpRiDialog::OnListSelect),
                     make_handler(&tVfpRiDialog::OnEditStorProc), 0);

  riGroup_ = make.Group(7, 108, 276, 30, text_of(kIdsRiGroup));
  genRi_ = make.Check(14, 121, 190, 10, text_of(kIdsGenRi), make_handler(&tVfpRiDialog::OnGenRi));
  generateNow_ =
      make.Push(213, 119, 62, 14, text_of(kIdsGenerateNow), make_handler(&tVfpRiDialog::OnGenerateNow));

  exeGroup_ = make.Group(7, 142, 276, 44, text_of(kIdsExeGroup));
  versionLabel_ = make.Label(14, 154, 36, 10, text_of(kIdsVersion));
  version_ = new tComboBox(in_group(exeGroup_, 52, 153, 40, 12), exeGroup_, false);
  version_->dropDownCount = 6;
  version_->SetHandlers(this, make_handler(&tVfpRiDialog::OnVersion), nullptr, 0);
  locationLabel_ = make.Label(14, 170, 36, 10, text_of(kIdsLocation));
  locationEdit_ = new tEditLine(in_group(exeGroup_, 52, 169, 198, 12), exeGroup_);
  browseExe_ =
      make.Push(254, 168, 20, 14, text_of(kIdsBrowseButton), make_handler(&tVfpRiDialog::OnBrowseExe));

  storProcGroup_ = make.Group(7, 189, 276, 26, text_of(kIdsStorProcGroup));
  storProcEdit_ = new tEditLine(in_group(storProcGroup_, 14, 200, 186, 12), storProcGroup_);
  browseStorProc_ =
      make.Push(204, 199, 20, 14, text_of(kIdsBrowseButton), make_handler(&tVfpRiDialog::OnBrowseStorProc));
  editStorProc_ = make.Push(228, 199, 48, 14, text_of(kIdsEdit), make_handler(&tVfpRiDialog::OnEditStorProc));
  make.EndGroup();

  // The button goes through NotifyChanged and not straight to the sheet, so text still in the
  // edits is stored before the sheet applies its pages.
  okButton_ = make.Push(179, 218, 50, 14, text_of(kIdsOk), make_handler(&tVfpRiDialog::NotifyChanged));
  okButton_->SetDefault(true);
  helpButton_ = make.Help(233, 218, 50, 14, text_of(kIdsHelp));
}

// The tabs separate the three columns: a marked container SALES of version 6 gives "SALES", tab,
// "*", tab, "6". Without the mark the two tabs stand side by side, and AnyGenRi relies on that
// layout. A container without a version shows a space.
tString tVfpRiDialog::RowText(tDbcDescr* dbc) {
  if (dbc == nullptr) return tString();
  const char letter = dbc->GetVfpVer();
  std::string text(tString(dbc->GetName()).Str());
  text += '\t';
  if (dbc->IsGenRi()) text += kGenRiMark;
  text += '\t';
  text += letter == '\0' ? ' ' : letter;
  return tString(text.c_str());
}

// Rebuilds rows and identifiers together. Skipped containers get neither, so row numbers are not
// record numbers: if the second of three records is the free tables, the third one becomes row 2
// and element 1 of ids_. A caller that reloads the rows must also reset rememberedRow_, which
// would otherwise point at whatever container now has that number.
void tVfpRiDialog::FillList() {
  list_->Clear();
  ids_.Clear();
  if (model_ == nullptr) return;
  tRef<tDbcsDescr> containers(new tDbcsDescr(model_));
  for (int32_t record = containers->First(); record > 0; record = containers->Skip(record, 1)) {
    tRef<tDbcDescr> container(static_cast<tDbcDescr*>(containers->GetItem(record)));
    if (!container || container->IsFreeTables()) continue;
    const int32_t row = list_->AddString(RowText(container.Get()));
    // The identifier goes where AddString reports the row, which keeps the two in step even if the
    // list does not put it last.
    ids_.InsertAt(container->GetIdentifier(), row > 0 ? row - 1 : -1);
  }
  last_error().Take();
}

// The row is checked against ids_, so 0 (no selection) and numbers past the end give null without
// a lookup. The caller owns the result, and the callers here put it in a tRef.
tDbcDescr* tVfpRiDialog::RowDbc(int32_t row) {
  if (model_ == nullptr || row <= 0 || row > ids_.Count()) return nullptr;
  tDescriptor* found = model_->GetDbcById(static_cast<int32_t>(ids_.Get(row - 1)));
  auto* dbc = dynamic_cast<tDbcDescr*>(found);
  // A descriptor of another type is not handed on, so its reference has to be released here.
  if (dbc == nullptr && found != nullptr) found->Release();
  last_error().Take();
  return dbc;
}

tDbcDescr* tVfpRiDialog::SelectedDbc() {
  return list_ != nullptr ? RowDbc(list_->GetSelection()) : nullptr;
}

// The text is replaced by deleting the row and inserting it again at the same number, so ids_ and
// rememberedRow_ stay valid. Deleting the row also takes its selection with it, hence the
// SetSelection.
void tVfpRiDialog::RewriteRow(int32_t row) {
  tRef<tDbcDescr> dbc(RowDbc(row));
  if (!dbc) return;
  list_->DeleteItem(row);
  list_->AddString(RowText(dbc.Get()), row);
  list_->SetSelection(row);
}

// The order matters. Going from row 2 to row 3, rememberedRow_ is still 2 when StoreSelected runs,
// so the edits go to the container they came from. Only then are they overwritten with row 3's
// values, and 3 is remembered last. Showing before storing would write row 3's file name into row
// 2's container.
bool tVfpRiDialog::OnListSelect(tClassX*, int32_t) {
  StoreSelected();
  UpdateControls();
  ShowSelected();
  ShowGenRi();
  rememberedRow_ = list_->GetSelection();
  return true;
}

// Works on the remembered row, not the selected one, since the list has already moved on when
// OnListSelect calls it. The version and the mark are not stored here because their own handlers
// write them at once. With no remembered row it does nothing.
void tVfpRiDialog::StoreSelected() {
  tRef<tDbcDescr> dbc(RowDbc(rememberedRow_));
  if (!dbc) return;
  const tString storProc = storProcEdit_->GetText();
  const tString stored = dbc->GetStorProc();
  // The record is written only when the text differs, so merely walking through the list changes
  // no container.
  if (!(storProc == stored)) {
    dbc->PutField(storProc, dbc->FindText("STORPROC"));
    dbc->Flush();
  }
  // Mended: the builder's own version (and a blank one) had its kept location overwritten by the
  // edit, which is empty and disabled for it.
  const char letter = dbc->GetVfpVer();
  if (settings_.HasOwnExe(letter)) settings_.StoreExeLocation(letter, locationEdit_->GetText());
  last_error().Take();
}

void tVfpRiDialog::ShowSelected() {
  tRef<tDbcDescr> dbc(SelectedDbc());
  if (!dbc) {
    storProcEdit_->SetText("");
    locationEdit_->SetText("");
    return;
  }
  storProcEdit_->SetText(dbc->GetStorProc());
  ShowExeLocation();
  const int32_t position = tVfpSettings::VersionPosition(dbc->GetVfpVer());
  if (position > 0) version_->SetSelection(position);
}

void tVfpRiDialog::ShowGenRi() {
  tRef<tDbcDescr> dbc(SelectedDbc());
  if (dbc) genRi_->SetCheck(dbc->IsGenRi());
}

// A location may still be kept under the key of the builder's own version. It is not shown,
// because that version uses no separate executable and the edit is disabled for it.
void tVfpRiDialog::ShowExeLocation() {
  tRef<tDbcDescr> dbc(SelectedDbc());
  if (!dbc) return;
  const char letter = dbc->GetVfpVer();
  locationEdit_->SetText(settings_.HasOwnExe(letter) ? tString(settings_.ExeLocation(letter)) : tString());
}

// Reads the text of the rows and not the records, so a changed mark counts only once its row has
// been rewritten.
bool tVfpRiDialog::AnyGenRi() {
  // Mended: the mark was looked for anywhere after the first character, so a "*" in a container's
  // name counted; it is looked for in its own column.
  for (int32_t row = 1; row <= list_->GetCount(); ++row) {
    const std::string text = list_->GetItemText(row).Str();
    const size_t tab = text.find('\t');
    // In "SALES", tab, tab, "6" the character after the first tab is the second tab, so the row is
    // unmarked. The length test covers a text that ends at its first tab.
    if (tab != std::string::npos && tab + 1 < text.size() && text[tab + 1] == kGenRiMark) return true;
  }
  return false;
}

// Three conditions are at work: the generate button needs a mark in some row, the general controls
// need a selected row, and the location controls also need a version other than the builder's.
// Call it after a change to the selection, the version or a mark.
void tVfpRiDialog::UpdateControls() {
  const bool selected = list_->GetSelection() > 0;
  tRef<tDbcDescr> dbc(selected ? SelectedDbc() : nullptr);
  // Mended: a blank version enabled the location, whose text then had no key to go under.
  const bool other = dbc && settings_.HasOwnExe(dbc->GetVfpVer());
  generateNow_->Enable(AnyGenRi());
  genRi_->Enable(selected);
  version_->Enable(selected);
  versionLabel_->Enable(selected);
  storProcEdit_->Enable(selected);
  browseStorProc_->Enable(selected);
  editStorProc_->Enable(selected);
  locationLabel_->Enable(other);
  locationEdit_->Enable(other);
  browseExe_->Enable(other);
}

bool tVfpRiDialog::OnGenRi(tClassX*, int32_t) {
  const int32_t row = list_->GetSelection();
  tRef<tDbcDescr> dbc(RowDbc(row));
  if (!dbc) return true;
  const bool ticked = genRi_->GetCheck();
  if (ticked != dbc->IsGenRi()) {
    dbc->PutField(ticked ? "T" : "F", dbc->FindText("GEN_RI"));
    dbc->Flush();
    last_error().Take();
  }
  // The row is rewritten before UpdateControls because AnyGenRi reads the list. The other way
  // round, ticking the first container would leave "Generate Now" disabled.
  RewriteRow(row);
  UpdateControls();
  return true;
}

bool tVfpRiDialog::OnVersion(tClassX*, int32_t) {
  const int32_t position = version_->GetSelection();
  const int32_t row = list_->GetSelection();
  tRef<tDbcDescr> dbc(RowDbc(row));
  // sizeof counts the terminating zero, so one less is the number of letters and the highest valid
  // position.
  if (position <= 0 || position > static_cast<int32_t>(sizeof kVfpVersionLetters) - 1 || !dbc) return true;
  const char chosen = kVfpVersionLetters[position - 1];
  const char old = dbc->GetVfpVer();
  if (chosen == old) return true;
  // The edit still holds the old version's location, so it must be kept before ShowExeLocation
  // replaces it. With builder version 6, a change from 7 to 6 stores the text under 7 and then
  // empties the edit.
  if (settings_.HasOwnExe(old))
    settings_.StoreExeLocation(old, locationEdit_->GetText());  // as StoreSelected
  dbc->PutField(tString(std::string(1, chosen).c_str()), dbc->FindText("VFP_VER"));
  dbc->Flush();
  last_error().Take();
  ShowExeLocation();
  UpdateControls();
  RewriteRow(row);
  return true;
}

// The dialog opens on the folder and file now in the edit, and cancelling keeps the text. The
// choice only reaches the edit; it is stored by the next StoreSelected.
void tVfpRiDialog::BrowseInto(tEditLine* edit, uint32_t filterText) {
  const tFileName current(edit->GetText());
  tRef<tFileDialog> dialog(new tFileDialog(this, tResStr(IDS_BROWSE), current.GetPath()));
  dialog->SetFileName(current.GetFileName());
  dialog->SetFilter(tResStr(tResID(filterText)), 1);
  if (dialog->ChooseOpenFile()) edit->SetText(dialog->GetFileName());
  edit->SetFocus();
}

bool tVfpRiDialog::OnBrowseExe(tClassX*, int32_t) {
  BrowseInto(locationEdit_, kIdsExeFilter);
  return true;
}

bool tVfpRiDialog::OnBrowseStorProc(tClassX*, int32_t) {
  BrowseInto(storProcEdit_, kIdsPrgFilter);
  return true;
}

bool tVfpRiDialog::OnEditStorProc(tClassX*, int32_t) {
  if (model_ == nullptr || list_->GetSelection() <= 0) return true;
  const tString name = trimmed_text(storProcEdit_);
  // No name, no file: an empty one would be made nowhere in particular.
  if (name.IsEmpty()) return true;
  // A missing file is created empty so that the editor has something to open. If that fails, the
  // user is told and no editor opens.
  if (!tFileName(name).Exists()) {
    tFile file(name);
    if (!file.Create()) {
      tString message;
      format_res_string(message, IDS_CANNOT_SAVE_FILE, name.Str());
      show_warning_box(message);
      last_error().Take();
      return true;
    }
    // Closed before EditFile, so the page does not hold the file open while it is edited.
    file.Close();
  }
  model_->EditFile(name, this, false, nullptr);
  return true;
}

bool tVfpRiDialog::OnGenerateNow(tClassX*, int32_t) {
  // Stores first, because the loop reads the file names from the records and would miss one that
  // was just typed.
  StoreSelected();
  if (model_ == nullptr) return true;
  tNumList ids(false);
  tStringList files;
  for (int32_t row = 1; row <= ids_.Count(); ++row) {
    tRef<tDbcDescr> dbc(RowDbc(row));
    if (!dbc || !dbc->IsGenRi()) continue;
    // The two lists are filled in step, so entry n of files belongs to entry n of ids. All marked
    // rows are included, whatever the selection.
    ids.Push(dbc->GetIdentifier());
    files.Add(tString(dbc->GetStorProc()));
  }
  model_->GenerateVfpRiCode(ids, files);
  return true;
}

// True when no executable is missing or when the user presses OK to go on regardless; Cancel keeps
// the sheet where it is. Only the first version found missing is named.
bool tVfpRiDialog::ValidateExes() {
  const char letter = vfp_version_missing_exe(model_, settings_);
  if (letter == '\0') return true;
  tString message;
  format_res_string(message, kIdsExeInvalid, static_cast<int32_t>(letter));
  // The message goes in as an argument of "%s", so a percent sign in it is not read as a format.
  return show_message_box(GetHandle(), MB_OKCANCEL, 2, MB_ICONWARNING, tResStr(IDS_PRODUCT_NAME), "%s",
                          message.Str()) == IDOK;
}

void tVfpRiDialog::OnPageHidden(tPropertySheetDialog* sheet) {
  tRef<tDbcDescr> dbc(SelectedDbc());
  info_.name = dbc ? tString(dbc->GetName()) : tString();
  if (!dbc) return;
  // The sheet gets a pointer to the member info_, not to a local, so it stays valid after this
  // call for as long as the page exists. With no container selected, the sheet keeps the record it
  // had.
  if (tDbcSheetDialog* owner = as_dbc_sheet(sheet)) owner->SetInfo(&info_);
}

void tVfpRiDialog::OnPageShown(tPropertySheetDialog* sheet) {
  tDbcSheetDialog* owner = as_dbc_sheet(sheet);
  tDbcInfo* record = owner != nullptr ? owner->GetInfo() : nullptr;
  if (record == nullptr) return;
  if (record->changed != 0) {
    FillList();
    rememberedRow_ = 0;
    // Until a row is selected again the edits show no container, so nothing stale is shown or
    // typed into.
    UpdateControls();
    ShowSelected();
  }
  // Another page may have left no name; the list then stays as it is.
  if (record->name.IsEmpty()) return;
  for (int32_t row = 1; row <= ids_.Count(); ++row) {
    tRef<tDbcDescr> dbc(RowDbc(row));
    if (!dbc || !(tString(dbc->GetName()) == tStr(record->name))) continue;
    list_->SetSelection(row);
    // If the rows were not reloaded, this first stores the edits into the row remembered from
    // before, then shows the container picked on the other page.
    OnListSelect();
    return;
  }
}

bool tVfpRiDialog::CanLeavePage(tPropertySheetDialog*) {
  // Stored before the check, so that a location just typed already counts as set.
  StoreSelected();
  return ValidateExes();
}

bool tVfpRiDialog::CanApply(tPropertySheetDialog* sheet, bool) {
  StoreSelected();
  // The question is asked only when this page is in front. When another page is, CanLeavePage has
  // already asked it on the way out, and asking again would repeat the message.
  const bool current = sheet != nullptr && sheet->GetPage(sheet->GetCurrentPage()) == this;
  return current ? ValidateExes() : true;
}

bool tVfpRiDialog::NotifyChanged(tClassX*, int32_t) {
  StoreSelected();
  AcceptSheet();
  return true;
}

// No store is passed, so the page makes its own over the main window's settings.
tVfpRiDialog* make_vfp_ri_page(tWindow* parent, tDataModel* model) {
  return new tVfpRiDialog(parent, model);
}
