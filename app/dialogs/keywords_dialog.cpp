/*
 * Lists the model's database key words and lets the user switch off the warning for one of them.
 * The constructor reads the rows once, adds one line per word and remembers each word's record
 * number in rows_. A line's text holds both word and state, and OnSelect and KeywordAt take it
 * apart again. OnToggle finds the record by the word, writes the new state to the shared table at
 * once and rebuilds the line.
 */
#include "app/dialogs/keywords_dialog.h"

#include "foundation/one_to_many_descr.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/header_list.h"
#include "gui/list_box.h"
#include "model/data_dict.h"
#include "model/data_model.h"

namespace {

constexpr const char* kDisabledMark = "*";

}  // namespace

tKeywordsDialog::tKeywordsDialog(tWindow* parent, tDataModel* model)
    : tModelDialog(parent, tRect{87, 33, 221, 146}, "Database Key Words", kHelpTopic), model_(model) {
  model_->AddRef();
  list_ = new tListBox(tRect{0, 0, 10, 10}, this, true, true, false, true);
  // This reference is the dialog's own, separate from the list's place in the header list; Cleanup
  // gives it back.
  list_->AddRef();
  header_ = new tHeaderList(Units(7, 7, 207, 111), this, list_, nullptr);
  header_->AddColumn("Key Word", 40);
  header_->AddColumn("Disabled", 20);
  header_->SyncColumns(false);
  header_->Show();
  list_->SetHandlers(this, make_handler(&tKeywordsDialog::OnSelect), nullptr, 0);
  disable_ =
      AddCheckBox("Disable Warning", nullptr, 7, 125, 74, 10, make_handler(&tKeywordsDialog::OnToggle));
  AddButton("&OK", 110, 125, 50, 14, make_handler(&tModelDialog::OnAcceptButton), true);
  AddButton("&Help", 164, 125, 50, 14, make_handler(&tModelDialog::OnHelp));

  tRef<t1toManyDescr> rows(model_->NewKeywordsDescr());
  if (rows) {
    const int32_t wordField = rows->FieldNumber("KEYWORD");
    const int32_t activeField = rows->FieldNumber("ACTIVE");
    for (int32_t record = rows->First(); record > 0; record = rows->Skip(record, 1)) {
      tRef<tDescriptor> row(rows->GetItem(record));
      tString word;
      tString active;
      // A row that cannot be read, or has no word to give, is left out of the list.
      if (!row || !row->GetField(word, wordField)) continue;
      row->GetField(active, activeField);
      word = word.Trim();
      // The first record of a word wins. A repeat adds no line, so a listed word stands for
      // exactly one record number.
      if (!rows_.emplace(word.Str(), record).second) continue;
      // A value other than "F" in ACTIVE counts as warning active, so a blank field shows no mark.
      list_->AddString(LineFor(word, !(tString(active.Trim()) == tStr("F"))));
    }
  }
  last_error().Take();
  list_->SetFocus();
  if (list_->GetCount() > 0) list_->SetSelection(1);
  OnSelect(nullptr, 0);
  CenterInParent();
}

tKeywordsDialog::~tKeywordsDialog() {
  if (model_ != nullptr) model_->Release();
}

void tKeywordsDialog::Cleanup() {
  if (list_ != nullptr) {
    // The handlers are detached before the release so that the list cannot call back into a dialog
    // being taken down. Clearing list_ makes a second Cleanup skip this block.
    list_->SetHandlers(nullptr, nullptr, nullptr, 0);
    list_->Release();
  }
  list_ = nullptr;
  tModelDialog::Cleanup();
}

tTmpStr tKeywordsDialog::LineFor(const tStr& keyword, bool warningActive) {
  // The tab parts the two columns. SELECT becomes "SELECT", tab and nothing while its warning is
  // active, and "SELECT", tab, "*" once disabled.
  return tString(keyword).Concat("\t").Concat(warningActive ? "" : kDisabledMark);
}

tTmpStr tKeywordsDialog::KeywordAt(int32_t position) {
  const tString line = list_->GetItemText(position);
  const int32_t tab = line.FindChar('\t');
  // In "SELECT", tab, "*" the tab is at index 6, so Left(6) gives back the word. A line without a
  // tab is taken whole.
  return tString(tab < 0 ? line.Trim() : tString(line.Left(tab)).Trim());
}

bool tKeywordsDialog::OnSelect(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  // With nothing selected the box is cleared and disabled, since there is no word for it to act
  // on.
  if (position <= 0) {
    disable_->SetCheck(false);
    disable_->Enable(false);
    return true;
  }
  const tString line = list_->GetItemText(position);
  const int32_t tab = line.FindChar('\t');
  disable_->SetCheck(tab >= 0 && tString(line.Mid(tab + 1)) == tStr(kDisabledMark));
  disable_->Enable(true);
  return true;
}

bool tKeywordsDialog::OnToggle(tClassX*, int32_t) {
  const int32_t position = list_->GetSelection();
  if (position <= 0) return true;
  const tString word = KeywordAt(position);
  // Mended: the warning states used to sit in a list of their own beside the sorted list,
  // which parted from the lines; each line now carries its state, and each word its own row
  // (two words differing only in case no longer share the first one's row).
  const auto found = rows_.find(word.Str());
  if (found == rows_.end()) return true;
  tTableDescr* table = tDataDict::GetSharedTable(kSharedKeywords);
  tRef<tDescriptor> row(table != nullptr ? table->GetItem(found->second) : nullptr);
  if (!row) return true;
  const bool disabled = disable_->GetCheck();
  // ACTIVE says whether to warn, the reverse of the check box: ticking Disable Warning stores "F".
  row->PutField(disabled ? "F" : "T", table->FieldNumber("ACTIVE"));
  // The row is flushed before the table, so the changed field has reached the table when that is
  // written out.
  row->Flush();
  table->Flush();
  last_error().Take();
  // The state is part of the line's text, so the line is deleted and added anew. The word before
  // the tab is unchanged, so sorting brings the line back to its old position, which is selected
  // again.
  list_->DeleteItem(position);
  list_->AddString(LineFor(word, !disabled));
  list_->SetSelection(position);
  OnSelect(nullptr, 0);
  return true;
}
