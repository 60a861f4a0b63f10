// The indexes client: the index grid's editing rules, its editor buttons, the hand-over of a
// typed key to the index constructor, primary indexes, new index names and deletes.

#include "browsers/indexes_browser_client.h"

#include <cstring>
#include <utility>

#include "dialogs/index_builder_dialog.h"
#include "dictionary/core/entity_descr.h"
#include "dictionary/core/index_descr.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/notices/data_model_agent.h"
#include "gui/browser/browser_field.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/index_parser.h"
#include "resources/res_ids.h"

namespace {

// Each rule here works on a short-lived descriptor of the row's index, usually released before the
// base client writes, deletes or opens an editor on that row. A key is either typed text or built
// from elements: setting EXP_BUILD to true sends the typed key through a parser, and the button
// beside a built key opens the constructor. Buttons and pending text belong to one edit, from
// BeginCellEdit to EndCellEdit. A store that is refused while an edit is ending cannot close that
// editor itself, so it leaves a flag for EndCellEdit to act on.
constexpr uint32_t kIncompleteIndex = 38911;  // a row left without its name or its columns

// The real constructor: made over the owner, loaded, run modally and, unless cancelled, stored.
// A store that fails leaves the rows as far as it got, so every grid is brought up to date.
tIndexBuilderRun run_index_constructor(tWindow* owner, tDataModel* model, int32_t indexId) {
  tIndexBuilderRun run;
  tRef<tIndexBuilderDialog> dialog(new tIndexBuilderDialog(owner, model));
  // When loading fails the dialog is not shown and the run keeps its initial result; Kill below is
  // still reached.
  if (dialog->Load(model, indexId)) {
    run.result = dialog->Execute(false);
    if (run.result != 0 && !dialog->Store(model, indexId, run.othersChanged)) run.othersChanged = true;
  }
  dialog->Kill();
  return run;
}

tIndexBuilderRunner& index_builder_runner() {
  // Built on first use, so it does not depend on the order in which static objects start. While it
  // is empty, OnIdxButton runs the real constructor.
  static tIndexBuilderRunner runner;
  return runner;
}

// Set while the key hand-over shows its information or its question: a change that arrives
// meanwhile (the grid ending the same edit again) is refused without a word.
bool key_message_up = false;

// The message of the key hand-over, with the flag above set while it is up.
void inform_about_key(uint32_t textId) {
  if (main_view() == nullptr) return;
  // Set around the modal call only, because messages are still handled while the box is up and may
  // end the same edit again.
  key_message_up = true;
  main_view()->ShowInfo(tResStr(tResID(textId)));
  key_message_up = false;
}
bool ask_about_key(uint32_t textId) {
  if (main_view() == nullptr) return false;  // nobody to agree: the typed key stays
  key_message_up = true;
  const bool ok = main_view()->AskOkCancel(tResStr(tResID(textId)), 1);
  key_message_up = false;
  return ok;
}

bool starts_with_letter(const tStr& text, char letter) {
  // Logical values arrive as text, so only the first letter is judged.
  return first_letter(tString(tString(text).Trim())) == letter;
}

}  // namespace

tIndexBuilderRunner set_index_builder_runner(tIndexBuilderRunner runner) {
  // The old runner is handed back so that the caller can put it in place again afterwards.
  tIndexBuilderRunner previous = std::move(index_builder_runner());
  index_builder_runner() = std::move(runner);
  return previous;
}

tIndexesBrowserClient::tIndexesBrowserClient(tTableDescr* table, tDataModelAgent* agent)
    : tDataDictBrowserClient(table, agent) {}

tIndexesBrowserClient::~tIndexesBrowserClient() {
  DestroyIndexButtons();
}

void tIndexesBrowserClient::Cleanup() {
  // The buttons go before the base cleans up; the destructor does the same for a client that is
  // destroyed without Cleanup.
  DestroyIndexButtons();
  tDataDictBrowserClient::Cleanup();
}

// Makes a new descriptor at each call, which the caller must hold in a tRef. It is null without a
// model or for a record that is not valid, so each caller tests it.
tIndexDescr* tIndexesBrowserClient::NewIndex(int32_t record) {
  tDataModel* model = GetModel();
  if (model == nullptr || record <= 0 || !IsValidRecord(record)) return nullptr;
  return new tIndexDescr(model, record);
}

tString tIndexesBrowserClient::ColumnName(int32_t field) {
  // Trimmed and in upper case, so the rules can compare with plain literals.
  return tString(GetFieldName(field)).Trim().Upper();
}

// ---------------------------------------------------------------------------------------------
// Rows

int32_t tIndexesBrowserClient::NewRecord() {
  const int32_t record = tDataDictBrowserClient::NewRecord();
  // Once a row was added, a button left from an earlier edit would stand beside the wrong row.
  if (record != 0) DestroyButton(idxButton_);
  return record;
}

void tIndexesBrowserClient::RecordAdded(int32_t record) {
  // The base goes first, because the entity id read below is taken from the row as the base leaves
  // it.
  tDataDictBrowserClient::RecordAdded(record);
  tRef<tIndexDescr> index(NewIndex(record));
  if (!index) return;
  tRef<tEntityDescr> entity(new_entity_by_id(GetModel(), index->GetEntityId()));
  // The dBase family names an index file after its table; the other systems keep no tag.
  if (entity && entity->IsDbfFamily())
    index->PutField(entity->GetName(), index->FindText("NAME"));
  else
    index->PutField("", index->FindText("TAG"));
  // Written now, since the descriptor is released when the method returns.
  index->Flush();
}

bool tIndexesBrowserClient::RemoveRecord(int32_t record) {
  tRef<tIndexDescr> index(NewIndex(record));
  // A row without a descriptor is not refused here; the base decides about it.
  if (index && index->IsEntityAttached()) {
    Warn(IDS_TREE_ATTACHED_INDEX);
    return false;
  }
  // Let go before the delete, so that this method holds no descriptor of a row that is being
  // removed.
  index.Reset(nullptr);
  return tDataDictBrowserClient::RemoveRecord(record);
}

bool tIndexesBrowserClient::ConfirmRemove(int32_t record) {
  tRef<tIndexDescr> index(NewIndex(record));
  if (!index) return false;
  // A refusal by the index itself ends here, before any question is put.
  if (!index->CanDelete()) return false;
  // No delete without the user's word: without a main view there is nobody to ask.
  tMainView* view = main_view();
  if (view == nullptr) return false;
  // The question is asked unless the setting was turned off. With it off, a plain index goes at
  // once, while one with relationship id 12 is still asked about.
  const bool confirmLine = view->ReadIniBool("confirm_line", true);
  // A primary or foreign index takes flags of its entity or relationship with it: that is asked
  // whatever the setting says.
  if (!confirmLine && !index->IsPrimary() && index->GetRelationId() == 0) return true;
  tString question;
  GetRemoveQuestion(record, question);
  // The text is complete, so the row is not held while the question waits for an answer.
  index.Reset(nullptr);
  return view->AskOkCancel(question, 1);
}

void tIndexesBrowserClient::GetRemoveQuestion(int32_t record, tString& text) {
  tRef<tIndexDescr> index(NewIndex(record));
  if (!index) {
    tDataDictBrowserClient::GetRemoveQuestion(record, text);
    return;
  }
  const bool primary = index->IsEntityPrimary();
  const bool foreign = index->GetRelationId() != 0;
  // The combined case has to be tested first, or the primary text alone would hide that a foreign
  // index goes too.
  if (primary && foreign)
    text = tResStr(tResID(IDS_TREE_DELETE_PI_AND_FI));
  else if (primary)
    text = tResStr(tResID(IDS_TREE_DELETE_PRIMARY_INDEX));
  else if (foreign)
    text = tResStr(tResID(IDS_INDEXES_DELETE_FOREIGN));
  else
    format_res_string(text, IDS_TREE_DELETE_INDEX, index->GetTitle());
}

tDalvoBrowserClient* tIndexesBrowserClient::Clone() {
  auto* clone = new tIndexesBrowserClient(GetDescriptor(), GetAgent());
  // The constructor takes only the table and the agent, so the numbering scope has to be copied by
  // hand.
  clone->SetNumberingScope(GetNumberingTag(), GetNumberingKeyField());
  return clone;
}

// ---------------------------------------------------------------------------------------------
// Columns

void tIndexesBrowserClient::AddField(tXbaseBrowserField* field) {
  // Zero means not added yet. The first joined column triggers the computed one, which therefore
  // stands just before it and is added once; a grid without joined columns gets none.
  if (fiColumn_ == 0 && IsJoinedColumn(field)) {
    AddComputedColumn(
        {kFiColumn, 'L', "Fi", IDS_INDEXES_FI_TITLE, IDS_INDEXES_FI_TITLE, 1, kFiDisplayWidth, true});
    fiColumn_ = kFiColumn;
  }
  tDataDictBrowserClient::AddField(field);
}

tXbaseBrowserField* tIndexesBrowserClient::MakeField(int32_t fieldNumber, tDescriptor* description) {
  tXbaseBrowserField* field = tDataDictBrowserClient::MakeField(fieldNumber, description);
  // The name is read from the new column itself, as ColumnName works from a position in the field
  // list.
  if (field != nullptr && tString(field->name).Upper() == tStr("ID_PAR_FLD")) {
    field->values = "XX|XXX|";  // the real list is made each time the editor opens
    field->displayWidth = kParentFieldDisplayWidth;
  }
  return field;
}

bool tIndexesBrowserClient::CanEditCell(int32_t record, int32_t field) {
  if (IsReadOnly() || !tDataDictBrowserClient::CanEditCell(record, field)) return false;
  tRef<tIndexDescr> index(NewIndex(record));
  // Without an index descriptor the rules below have nothing to test, and the base's yes stands.
  if (!index) return true;
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description == nullptr) return false;
  if (index->IsEntityAttached()) {
    // For an attached entity the field's own description decides column by column, so one column
    // may be locked while its neighbour stays open.
    tRef<tDescriptor> meta(index->GetItem(description->fieldNumber));
    if (meta && field_is_true(meta.Get(), "READ_ONLY")) return false;
  }
  const tString name = ColumnName(field);
  if (name == tStr("P_INDEX")) {
    // The primary flag can be edited only on an index that belongs to a relationship, and then
    // only if that relationship is unnormalized.
    if (index->GetRelationId() == 0) return false;
    tRef<tRelationDescr> relation(new_relation_by_id(GetModel(), index->GetRelationId()));
    return relation && relation->IsUnnormalized();
  }
  // Locked only when all three hold: a primary index, a Visual FoxPro one, and a stored type of
  // "C".
  if (name == tStr("TYPE"))
    return !(index->IsPrimary() && index->IsVfp() && field_text(index->GetComponent(0), "TYPE") == tStr("C"));
  // A typed key may be handed to the constructor on any system, but a built key can be turned back
  // into a typed one only for Xbase.
  if (name == tStr("EXP_BUILD")) return !index->IsExpBuild() || index->IsXbase();
  return true;
}

void tIndexesBrowserClient::GetCellValue(int32_t record, int32_t field, tString& text) {
  tXbaseBrowserField* description = GetFieldDescription(field);
  if (description != nullptr && description->fieldNumber == kFiColumn) {
    tRef<tIndexDescr> index(NewIndex(record));
    // Nothing is stored for this column; it follows from the relationship id, and a row without an
    // index shows "F".
    text = index && index->GetRelationId() != 0 ? "T" : "F";
    return;
  }
  const tString name = ColumnName(field);
  // The cell holds field identifiers, which are turned into names for display.
  if (name == tStr("INCLUDED")) {
    tString stored;
    tDataDictBrowserClient::GetCellValue(record, field, stored);
    stored = tString(stored.Trim());
    text = stored.IsEmpty() ? tString() : GetFieldNamesText(stored);
    return;
  }
  // While the editor is opening, the stored identifier passes through unchanged to the base; at
  // other times the parent field's name is shown instead.
  if (name == tStr("ID_PAR_FLD") && !IsOpeningEditor() && GetModel() != nullptr) {
    tString stored;
    tDataDictBrowserClient::GetCellValue(record, field, stored);
    const int32_t fieldId = static_cast<int32_t>(tSubStr(stored.Trim()).ToLong());
    // An empty or zero identifier looks up nothing and shows as blank, as does one whose field is
    // not found.
    tRef<tDescriptor> parentField(fieldId > 0 ? GetModel()->GetFieldById(fieldId) : nullptr);
    text = parentField ? tString(field_text(parentField.Get(), "NAME")) : tString();
    return;
  }
  tDataDictBrowserClient::GetCellValue(record, field, text);
}

// ---------------------------------------------------------------------------------------------
// Storing a cell

bool tIndexesBrowserClient::SetCellValue(int32_t record, int32_t field, const tStr& text) {
  if (key_message_up) return false;
  tRef<tIndexDescr> index(NewIndex(record));
  tDataModelAgent* agent = GetAgent();
  // The agent is told before anything is written, while the row still gives its entity.
  if (index && agent != nullptr) agent->OnEntityChanged(index->GetEntityId());
  const tString name = ColumnName(field);
  if (index && name == tStr("EXP_BUILD") && starts_with_letter(text, 'T')) {
    // The key is converted before the flag is stored. If the conversion is refused, EXP_BUILD
    // keeps its old value and the key stays a typed one.
    if (!HandKeyToConstructor(record, index.Get())) return false;
  } else if (index && name == tStr("P_INDEX")) {
    if (starts_with_letter(text, 'T')) {
      if (!index->MakeEntityPrimary()) return false;
      // Becoming primary is recorded at the entity, so other rows may change as well and all
      // browsers are redrawn.
      RedrawBrowsers();
    } else {
      // Mended: only an entity that names this index as its primary one lets go of it.
      index->ReleaseEntityPrimary();
    }
  } else if (index && name == tStr("NAME")) {
    // The system of the index's entity sets the naming rules; a bad name is refused before the
    // base sees it.
    if (!GetModel()->IsValidName(text, index->GetEntityDbms(), false)) {
      Warn(IDS_INDEXES_INVALID_NAME);
      return false;
    }
  }
  // Released before the base writes the same row.
  index.Reset(nullptr);
  return tDataDictBrowserClient::SetCellValue(record, field, text);
}

bool tIndexesBrowserClient::HandKeyToConstructor(int32_t record, tIndexDescr* index) {
  // Only a key whose stored flag begins with "F" needs parsing. For any other the answer is true
  // at once, and the caller just stores the flag.
  if (!starts_with_letter(field_text(index->GetComponent(0), "EXP_BUILD"), 'F')) return true;
  const tString key = index->GetIndexKey();
  if (key.IsEmpty()) return true;
  tRef<tIndexParser> parser(new tIndexParser(index, GetModel()));
  // The parser needs the fields loaded before it can recognize them in the key.
  parser->LoadFields();
  if (!parser->Parse(key)) {
    inform_about_key(IDS_INDEXES_KEY_NOT_RECOGNIZED);
    DropEditor();
    return false;
  }
  // The parser understood the key but would write it differently, so the user must agree.
  // Cancelling keeps the typed key and drops the edit.
  if (!parser->IsUnchanged() && !ask_about_key(IDS_INDEXES_KEY_ADJUSTED)) {
    DropEditor();
    return false;
  }
  const bool stored = parser->StoreElements();
  // The parser was made over this index and is released before the index is written.
  parser.Reset(nullptr);
  index->Flush();
  // The row is repainted even when storing the elements failed, so that the grid shows what the
  // record now holds.
  RedrawRecordInBrowsers(record);
  return stored;
}

// ---------------------------------------------------------------------------------------------
// The cell editor and its buttons

bool tIndexesBrowserClient::BeginCellEdit(int32_t record, int32_t field, const tRect& area, tBrowser* browser,
                                          COLORREF background, int32_t alignment) {
  // One edit at a time: the buttons and the pending text have room for a single cell.
  if (GetEditedField() != 0) return false;
  const tString name = ColumnName(field);
  tRef<tIndexDescr> index(NewIndex(record));
  const bool builtKey = index && name == tStr("INDEX_KEY") && index->IsExpBuild();
  const bool included = name == tStr("INCLUDED");
  tRect cell = area;
  tRect buttonArea = area;
  // The cell gives up part of its width to the button; other columns keep the whole area for their
  // editor.
  if (builtKey || included) SplitButtonArea(cell, buttonArea, 3, 2);
  if (index && name == tStr("ID_PAR_FLD")) {
    tString list = "|";
    list += tResStr(tResID(IDS_CHOICE_NONE));
    list += "|";
    list += GetEntityFieldList(index->GetEntityId());
    // Built anew for this row's entity, with the choice of none first, and set before the base
    // opens the editor that uses it.
    SetValueList(field, list);
  }
  // -1 means not asked yet. The limit is read at the first edit of a name and kept; without a
  // systems table it is 0.
  if (index && name == tStr("NAME") && indexNameLimit_ == -1) {
    tDbmsesDescr* dbmses = GetModel()->GetDbmsesDescr();
    indexNameLimit_ = dbmses != nullptr ? dbmses->GetIndexNameLen(index->GetEntityDbms()) : 0;
  }
  index.Reset(nullptr);

  // The buttons are made only after the editor has opened, so a refused edit leaves none behind.
  if (!tDataDictBrowserClient::BeginCellEdit(record, field, cell, browser, background, alignment))
    return false;

  tXbaseBrowserField* description = GetFieldDescription(field);
  tBrowserField* kind = description != nullptr ? description->kind : nullptr;
  // Null when the column is edited by another kind of control, hence the tests before each use.
  auto* edit = kind != nullptr ? dynamic_cast<tEdit*>(kind->GetEditControl()) : nullptr;
  if (builtKey) {
    DestroyButton(idxButton_);
    idxButton_ = MakeEditorButton(buttonArea, browser, IDS_INDEXES_IDX_BUTTON,
                                  make_handler(&tIndexesBrowserClient::OnIdxButton), record);
    // Such a key changes only through the constructor.
    if (edit != nullptr) edit->SetReadOnly(true);
  }
  if (included) {
    DestroyButton(keysButton_);
    keysButton_ = MakeEditorButton(buttonArea, browser, IDS_INDEXES_KEYS_BUTTON,
                                   make_handler(&tIndexesBrowserClient::OnKeysButton), record);
    if (edit != nullptr) edit->SetReadOnly(true);
    // The cell stores either nothing (no pick) or the identifiers the picker chose.
    pendingText_ = "";
    // Starting from the editor's own text means that ending the edit without a pick stores the
    // same value again.
    if (kind != nullptr) kind->GetEditorText(pendingText_);
  }
  if (name == tStr("NAME")) LimitNameEditor(edit, indexNameLimit_);
  return true;
}

uint32_t tIndexesBrowserClient::GetRequiredColumns(std::vector<const char*>& columns) {
  // The assignment replaces whatever the caller's list held; the returned number is the message
  // for a row lacking one of these.
  columns = {"NAME", "INDEX_KEY"};
  return kIncompleteIndex;
}

bool tIndexesBrowserClient::EndCellEdit(bool discard, bool leavingRecord) {
  // The pending identifiers must reach the editor before the base reads it, as that text is what
  // gets stored.
  if (keysButton_ != nullptr && ColumnName(GetEditedField()) == tStr("INCLUDED")) {
    tXbaseBrowserField* description = GetFieldDescription(GetEditedField());
    if (description != nullptr && description->kind != nullptr)
      description->kind->SetEditorText(pendingText_);
  }
  // Storing a cell can show a message and so end the same edit again from within. Only the
  // outermost call resets the flags and does the dropping.
  const bool nested = endingEdit_;
  endingEdit_ = true;
  if (!nested) dropEditor_ = false;
  bool ended = tDataDictBrowserClient::EndCellEdit(discard, leavingRecord);
  // Second pass, now discarding. For example, EXP_BUILD is set to "T", the parser rejects the key,
  // DropEditor sets the flag, the first pass returns false, and this one closes the editor without
  // storing.
  if (!nested && !ended && dropEditor_) ended = tDataDictBrowserClient::EndCellEdit(true, leavingRecord);
  if (!nested) {
    endingEdit_ = false;
    dropEditor_ = false;
  }
  // The buttons stay while a field is still being edited, because they belong to that editor.
  if (ended && GetEditedField() == 0) DestroyIndexButtons();
  return ended;
}

void tIndexesBrowserClient::DropEditor() {
  // A key can also be handed over with no editor open, and then there is nothing to drop.
  if (GetEditedField() == 0) return;
  if (endingEdit_)
    dropEditor_ = true;  // the running EndCellEdit drops it once this refusal is back
  else
    EndCellEdit(true, false);
}

void tIndexesBrowserClient::MoveCellEditor(const tRect& area) {
  tRect cell = area;
  // Each visible button takes its share of the cell first, and the editor gets what is left,
  // matching the split made in BeginCellEdit.
  if (idxButton_ != nullptr && !idxButton_->IsHidden()) PlaceButton(cell, idxButton_, 3, 2);
  if (keysButton_ != nullptr && !keysButton_->IsHidden()) PlaceButton(cell, keysButton_, 3, 2);
  tDataDictBrowserClient::MoveCellEditor(cell);
}

void tIndexesBrowserClient::DestroyIndexButtons() {
  DestroyButton(idxButton_);
  DestroyButton(keysButton_);
}

bool tIndexesBrowserClient::OnIdxButton(tClassX*, int32_t value) {
  if (idxButton_ == nullptr) return true;
  // The edited row comes first; otherwise the value passed with the click is used, as the button
  // was made with its record.
  const int32_t record = GetEditedRecord() > 0 ? GetEditedRecord() : value;
  const int32_t field = GetEditedField();
  tRef<tIndexDescr> index(NewIndex(record));
  if (!index) return true;
  const int32_t indexId = index->GetId();
  // Only the id is kept, so no descriptor of this row is held while the constructor changes the
  // same index.
  index.Reset(nullptr);

  // Mended: the constructor belonged to the main window, which took the keyboard when it
  // closed and covered the browser; it belongs to the browser and gives its editor the focus back.
  tWindow* owner = DialogOwner();
  const tIndexBuilderRun run = index_builder_runner() ? index_builder_runner()(owner, GetModel(), indexId)
                                                      : run_index_constructor(owner, GetModel(), indexId);
  // The window may be gone by now, so its handle is tested before it is activated.
  if (owner != nullptr && owner->GetHandle() != nullptr) SetActiveWindow(owner->GetHandle());
  if (GetEditedField() != 0) FocusCellEditor(-1);
  if (run.result == 0) return true;
  // Changes beyond this index can affect other rows, which a repaint of one row would not show.
  if (run.othersChanged)
    RepositionBrowsers(true);
  else
    RedrawRecordInBrowsers(record);
  tXbaseBrowserField* description = field != 0 ? GetFieldDescription(field) : nullptr;
  // The editor still shows the key from before the constructor ran. It is refreshed only if the
  // same field is open, so that another cell's editor is not overwritten.
  if (description != nullptr && description->kind != nullptr && GetEditedField() == field) {
    tString text;
    GetCellValue(record, field, text);
    description->kind->SetEditorText(tString(text.Trim()));
  }
  if (run.result == kTypedKeyResult) {
    const int32_t expBuild = FindField("EXP_BUILD");
    if (expBuild > 0) {
      // "F" skips the parser in SetCellValue, so this cannot start another hand-over. If the grid
      // does not show the column, the flag is written straight into the index's record below.
      SetCellValue(record, expBuild, "F");
    } else {
      tRef<tIndexDescr> row(NewIndex(record));
      if (row) put_field_text(row->GetComponent(0), "EXP_BUILD", "F");
    }
    tBrowser* grid = GetEditingBrowser();
    // Counted across EndCellEdit, because the client may let go of its editing browser when the
    // edit ends, and the grid is still needed afterwards.
    if (grid != nullptr) grid->AddRef();
    EndCellEdit(false, false);
    if (grid != nullptr) {
      grid->Reposition(true);
      grid->Release();
    }
  }
  return true;
}

bool tIndexesBrowserClient::OnKeysButton(tClassX*, int32_t value) {
  if (keysButton_ == nullptr) return true;
  const int32_t record = GetEditedRecord() > 0 ? GetEditedRecord() : value;
  tRef<tIndexDescr> index(NewIndex(record));
  if (!index) return true;
  const int32_t entityId = index->GetEntityId();
  index.Reset(nullptr);
  // The picked identifiers are not final yet: the cell takes them from pendingText_ when
  // EndCellEdit runs.
  PickFieldIds(GetRecord(record), "INCLUDED", entityId, tResStr(tResID(IDS_INDEXES_INCLUDED_FIELDS)),
               kIncludedHelpContext);
  return true;
}
