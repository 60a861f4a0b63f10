/*
 * Turns the layouts held in the meta dictionary into a model's dictionary tables and into tabs of
 * two browser windows. OpenDictTable is the usual way in for a table: it falls back on
 * CreateDictTable when the file is missing, and otherwise copies the table and passes it to
 * CheckTableLayout. BuildColumnCache has to run before the inheritance and column getters answer
 * anything but their defaults. ShowBrowser fills a window through AddMetaTab, and the close
 * callback leads to OnBrowserClosed, which stores the tab and drops the reference. Most paths
 * clear the shared database error before returning, because CreateDictTable takes a non-zero code
 * as its own failure.
 */
#include "agents/model/meta_dict_agent.h"

#include "agents/model/browser_windows.h"
#include "agents/model/data_model_list_agent.h"
#include "foundation/file_name.h"
#include "foundation/record_descr.h"
#include "foundation/structure_descr.h"
#include "foundation/table_descr.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/db_error.h"
#include "model/dict_table.h"
#include "model/globals.h"
#include "model/meta_dict.h"
#include "model/meta_record_descr.h"
#include "model/meta_report.h"

namespace {

constexpr int32_t kDdGlbIndex = 0;

// Column names of the cached DDFLD columns, in FieldColumn order.
constexpr const char* kFieldColumnNames[tMetaDictAgent::kFieldColumnCount] = {
    "I_ENTITY", "IDENTIFIER", "NUMBER",   "P_KEY",   "NAME",      "TYPE",    "I_TYPE",   "LEN",
    "DEC",      "I_DOMAIN",   "IMPORTED", "LOGICAL", "REDUNDANT", "PH_NAME", "OLD_NAME", "COUNTER"};

// An unknown column and a failed read both give empty text, so callers can't tell either from a
// blank field.
tTmpStr trimmed_field(tDescriptor& row, tTableDescr& table, const char* name) {
  tString text;
  const int32_t field = table.FieldNumber(name);
  if (field <= 0 || !row.GetField(text, field)) return tTmpStr("");
  return tTmpStr(tString(text.Trim()).Str());
}

// Mode 0 for program and computed columns; otherwise by the INHERIT letter.
int32_t inherit_mode(const tStr& category, const tStr& inherit) {
  // The category is tested first and overrides the letter: category X with INHERIT A still gives
  // kInheritNever. A letter other than A or N, in either case, ends as kInheritDefault.
  const tString upperCategory = tString(category).Upper();
  if (upperCategory == tStr("X") || upperCategory == tStr("I")) return tMetaDictAgent::kInheritNever;
  const tString letter = tString(inherit).Upper();
  if (letter == tStr("A")) return tMetaDictAgent::kInheritAlways;
  if (letter == tStr("N")) return tMetaDictAgent::kInheritNever;
  return tMetaDictAgent::kInheritDefault;
}

// Walks the DDM rows of a dictionary table: the inheritance mode of each column (from 1), and,
// when names is given, the position of each named column.
std::vector<int32_t> read_columns(const char* tableName, const char* const* names, int32_t nameCount,
                                  int32_t* positions) {
  // The leading 0 fills the unused slot 0, so that a column's number is also its index. Without a
  // DDM table the result is this one entry, meaning no columns.
  std::vector<int32_t> modes = {0};
  tTableDescr* ddm = tMetaTable::GetDdmTable();
  if (ddm == nullptr) return modes;
  tRef<tMetaTableDescr> rows(new tMetaTableDescr(tStr(tableName)));
  for (int32_t record = rows->First(); record != -1; record = rows->Skip(record, 1)) {
    tRef<tDescriptor> row(ddm->GetItem(record));
    if (!row) continue;
    const tString name = tString(trimmed_field(*row, *ddm, "NAME")).Upper();
    modes.push_back(
        inherit_mode(trimmed_field(*row, *ddm, "CATEGORY"), trimmed_field(*row, *ddm, "INHERIT")));
    // The mode has just been pushed, so size minus one is this row's column number: after the
    // third row the size is 4 and the position is 3. Names that never turn up leave their
    // positions entry untouched, so the caller must preset it. With nameCount 0 the loop doesn't
    // run and positions may be null.
    for (int32_t which = 0; which < nameCount; ++which) {
      if (name == tStr(names[which])) positions[which] = static_cast<int32_t>(modes.size()) - 1;
    }
  }
  // An error left over from the walk would otherwise make a later CreateDictTable discard a good
  // table.
  clear_db_error();
  return modes;
}

// The marks of a meta window.
constexpr int32_t kReadOnlyMark = 7;
constexpr int32_t kColumnLayoutNumbers[2] = {1620, 240};
constexpr int32_t kIndexLayoutNumbers[2] = {1630, 245};
constexpr const char* kReadOnlySuffix = " [Read-only]";

// Clears the caller's pointer before the release, so code that runs during Release already finds
// it null. A second call does nothing.
void release(tClassX*& object) {
  tClassX* held = object;
  object = nullptr;
  if (held != nullptr) held->Release();
}

}  // namespace

// Order matters: ShowBrowser takes 16 consecutive rows from row 0 or row 16 and uses the row
// number as the tab's identifier. Row 16 is therefore the index window's first tab, DDENT, and a
// row inserted in the first half would push a layout tab into the other window. The two halves
// don't list the same tables: DDGLB is only in the first and DDCOD only in the second.
const tMetaTabRow kMetaTabTable[kMetaTabRows] = {
    {31601, "DDGLB", "bddm", 31625},    {31602, "DDENT", "bddm", 31626},
    {31603, "DDIDX", "bddm", 31627},    {31604, "DDFLD", "bddmfld", 31628},
    {31605, "DDREL", "bddm", 31629},    {31606, "DDSUB", "bddm", 31630},
    {31607, "DDVEW", "bddm", 31631},    {31608, "DDVEL", "bddm", 31632},
    {31609, "DDCON", "bddm", 31633},    {31610, "DDAK ", "bddm", 31634},
    {31611, "DDTRG", "bddm", 31635},    {31612, "DDCNT", "bddm", 31636},
    {31613, "DDPRC", "bddm", 31637},    {31614, "DDCHK", "bddm", 31638},
    {31615, "DDTSP", "bddm", 31639},    {31616, "DDSEQ", "bddm", 31640},
    {31617, "DDENT", "bddmidx", 31626}, {31618, "DDIDX", "bddmidx", 31627},
    {31619, "DDFLD", "bddmidx", 31628}, {31821, "DDREL", "bddmidx", 31629},
    {31822, "DDSUB", "bddmidx", 31630}, {31823, "DDVEW", "bddmidx", 31631},
    {31824, "DDVEL", "bddmidx", 31632}, {31825, "DDCON", "bddmidx", 31633},
    {31826, "DDCOD", "bddmidx", 31641}, {31827, "DDAK ", "bddmidx", 31634},
    {31828, "DDTRG", "bddmidx", 31635}, {31829, "DDCNT", "bddmidx", 31636},
    {31830, "DDPRC", "bddmidx", 31637}, {31831, "DDCHK", "bddmidx", 31638},
    {31832, "DDTSP", "bddmidx", 31639}, {31833, "DDSEQ", "bddmidx", 31640},
};

tMetaDictAgent::tMetaDictAgent() = default;

tMetaDictAgent::tMetaDictAgent(const tStr& dataFolder)
    : metaDict_(new tMetaDict(dataFolder)), dataFolder_(dataFolder) {
  // This count is the agent's own and is given back in the destructor.
  metaDict_->AddRef();
}

tMetaDictAgent::~tMetaDictAgent() {
  release(layoutBrowser_);
  release(indexBrowser_);
  if (metaDict_ != nullptr) metaDict_->Release();
}

void tMetaDictAgent::Cleanup() {
  CloseBrowsers();
  tClassX::Cleanup();
}

void tMetaDictAgent::ShowLayoutBrowser() {
  ShowBrowser(false);
}

void tMetaDictAgent::ShowIndexBrowser() {
  ShowBrowser(true);
}

// An open window is only raised and set to its remembered tab; its tabs and read-only state stay
// as they were made. Otherwise a window is made, filled, given its callback and shown last.
void tMetaDictAgent::ShowBrowser(bool indexLayout) {
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr) return;
  // A reference to the member, not a copy, so the assignment below and the close callback both act
  // on the agent's own pointer.
  tClassX*& window = indexLayout ? indexBrowser_ : layoutBrowser_;
  const int32_t rememberedTab = indexLayout ? indexBrowserTab_ : layoutBrowserTab_;
  if (window != nullptr) {
    windows->BringToTop(window);
    windows->SelectTab(window, rememberedTab);
    return;
  }
  tClassX* made = windows->MakeTabBrowser("", nullptr);
  if (made == nullptr) return;
  made->AddRef();
  window = made;
  tGlobals* globals = program_globals();
  tDataModelListAgent* models = models_list_agent_of(globals);
  // Must be set before the loop below, since AddMetaTab reads it for each tab's title and
  // read-only flag.
  readOnlyMark_ = models != nullptr && models->HasOpenModel() ? kReadOnlyMark : 0;
  const int32_t first = indexLayout ? kMetaLayoutTabs : 0;
  for (int32_t row = first; row < first + kMetaLayoutTabs; ++row) {
    const tMetaTabRow& tab = kMetaTabTable[row];
    AddMetaTab(window, row, tResStr(tab.titleId), tab.table, tab.layout, tResStr(tab.captionId), indexLayout);
  }
  // The callback gets the address of the member so that closing the window can null it, which lets
  // the next call make a new window.
  windows->SetCloseCallback(window, [this, &window](tClassX* closing) { OnBrowserClosed(closing, &window); });
  windows->SelectTab(window, rememberedTab);
  windows->Show(window);
}

void tMetaDictAgent::AddMetaTab(tClassX* window, int32_t tabId, const tStr& title, const tStr& tableName,
                                const tStr& layoutName, const tStr& caption, bool indexLayout) {
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr || window == nullptr) return;
  tRef<tTableDescr> rows;
  if (indexLayout) {
    if (metaDict_ != nullptr) metaDict_->GetIdxTable();
    rows.Reset(new tMetaIdxTableDescr(tableName));
  } else {
    rows.Reset(new tMetaTableDescr(tableName));
  }
  // Trimmed and upper-cased for the fieldLayout comparison only, as names in the tab table can be
  // padded, like "DDAK ". The row descriptions above get the name as passed.
  const tString table = tString(tString(tableName).Trim()).Upper();
  tMetaTab tab;
  tab.id = tabId;
  tab.readOnlyMark = readOnlyMark_;
  const int32_t* numbers = indexLayout ? kIndexLayoutNumbers : kColumnLayoutNumbers;
  tab.number1 = numbers[0];
  tab.number2 = numbers[1];
  tab.title = readOnlyMark_ != 0 ? tString(title).Concat(kReadOnlySuffix) : tString(title);
  tab.caption = tString(caption);
  tGlobals* globals = program_globals();
  // The folder given to the constructor serves only when there is no globals object.
  const tString folder = globals != nullptr ? globals->DataFolder() : dataFolder_;
  // Layout name "bddm" gives the file bddm.brw in that folder.
  tab.layoutFile = tString(folder).WithBackslash().Concat(layoutName).Concat(".brw");
  tab.rows = rows.Get();
  tab.indexLayout = indexLayout;
  tab.readOnly = readOnlyMark_ != 0;
  tab.fieldLayout = table == tStr("DDFLD") || table == tStr("DDVEL");
  windows->AddMetaTab(window, tab);
  clear_db_error();
}

bool tMetaDictAgent::IsEditing() const {
  return readOnlyMark_ == 0 && (layoutBrowser_ != nullptr || indexBrowser_ != nullptr);
}

void tMetaDictAgent::CloseBrowsers() {
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr) return;
  // A window that closes clears its reference through the callback; hold it for the request.
  for (tClassX* window : {layoutBrowser_, indexBrowser_}) {
    if (window == nullptr) continue;
    tRef<tClassX> held(window);
    windows->SendClose(window);
  }
}

void tMetaDictAgent::OnBrowserClosed(tClassX* window, tClassX** reference) {
  tBrowserWindows* windows = browser_windows();
  // The tab has to be read, and the window compared with layoutBrowser_, before the release at the
  // end: that clears the member and may drop the last reference to the window.
  const int32_t selected = windows != nullptr && window != nullptr ? windows->GetSelectedTab(window) : 0;
  if (window != nullptr && window == layoutBrowser_)
    layoutBrowserTab_ = selected;
  else
    indexBrowserTab_ = selected;
  if (reference != nullptr) release(*reference);
}

void tMetaDictAgent::BuildColumnCache() {
  // read_columns writes only the positions it finds, so without this reset a column gone from the
  // layout would keep its number from an earlier build.
  for (int32_t& column : fieldColumns_) column = 0;
  fieldInherit_ = read_columns("DDFLD", kFieldColumnNames, kFieldColumnCount, fieldColumns_);
  viewFieldInherit_ = read_columns("DDVEL", nullptr, 0, nullptr);
}

// Slot 0 and numbers past the last column count as not inherited. With four entries, columns 1 to
// 3 are valid and 4 gives kInheritNever, as does every column before the cache is built.
int32_t tMetaDictAgent::GetInheritMode(int32_t column) const {
  if (column <= 0 || column >= static_cast<int32_t>(fieldInherit_.size())) return kInheritNever;
  return fieldInherit_[static_cast<size_t>(column)];
}

int32_t tMetaDictAgent::GetViewFieldInheritMode(int32_t column) const {
  if (column <= 0 || column >= static_cast<int32_t>(viewFieldInherit_.size())) return kInheritNever;
  return viewFieldInherit_[static_cast<size_t>(column)];
}

int32_t tMetaDictAgent::GetFieldColumn(FieldColumn which) const {
  if (which < 0 || which >= kFieldColumnCount) return 0;
  return fieldColumns_[which];
}

// Returns null when the meta dictionary isn't open, the index has no layout, the layout can't be
// built or the new table fails to open. The error code is cleared on the paths that tried to
// build.
tDictTable* tMetaDictAgent::CreateDictTable(int32_t index, const tStr& folder) {
  if (metaDict_ == nullptr || !metaDict_->IsOpen()) return nullptr;
  tMetaTable* layout = metaDict_->GetTableAt(index);
  if (layout == nullptr) return nullptr;
  tRef<tFieldsDescr> fields(new tFieldsDescr);
  tRef<tIndexesDescr> tags(new tIndexesDescr);
  if (!layout->BuildLayout(*fields, *tags)) {
    clear_db_error();
    return nullptr;
  }
  // The new handle keeps a count of 0 for the caller; a failed one is released through a holder.
  tDictTable* table =
      new tDictTable(folder, tString(tString(layout->Name()).Trim()), fields.Get(), tags.Get());
  bool failed = db_error_code() != 0 || !table->GetDescr()->IsOpen();
  // The DDGLB table must not stay empty: it gets one row carrying the current model version. If
  // that row can't be appended, the whole table counts as failed.
  if (!failed && index == kDdGlbIndex) {
    tTableDescr* descr = table->GetDescr();
    const int32_t record = descr->Append();
    failed = record <= 0;
    if (!failed) {
      tRef<tDescriptor> row(descr->GetItem(record));
      row->PutField(tStr(tDataModel::kCurrentVersion), descr->FieldNumber("DALVO_VER"));
      descr->Flush();
    }
  }
  // The outcome is already saved in failed, so the code can be cleared before the table is
  // returned or discarded.
  clear_db_error();
  if (failed) {
    tRef<tDictTable> discard(table);
    return nullptr;
  }
  return table;
}

// A null result has two meanings, told apart by refused: true means the table was copied but its
// layout check failed, false means it could not be opened, copied or created.
tDictTable* tMetaDictAgent::OpenDictTable(int32_t index, const tStr& modelFolder, const tStr& workFolder,
                                          bool& refused, bool force) {
  refused = false;
  if (metaDict_ == nullptr || !metaDict_->IsOpen()) return nullptr;
  tMetaTable* layout = metaDict_->GetTableAt(index);
  if (layout == nullptr) return nullptr;
  const tString name = tString(tString(layout->Name()).Trim());
  const tString folder = tString(modelFolder).WithBackslash();
  // Only the .DBF file decides whether the table exists. A missing one is reported and created
  // empty in the work folder, not in the model folder.
  if (!tFileName(tString(folder).Concat(name).Concat(".DBF")).FileExists()) {
    meta_report_line(format_string("Table %s was missing.", name.Str()));
    return CreateDictTable(index, workFolder);
  }
  tDictTable* table = new tDictTable(modelFolder, name);
  const bool copied = table->CopyToWorkFolder(workFolder);
  // The check runs only after a successful copy, so a failed copy leaves refused false.
  refused = copied && !CheckTableLayout(index, table, modelFolder, force);
  if (!copied || refused) {
    tRef<tDictTable> discard(table);
    return nullptr;
  }
  return table;
}

// A missing meta dictionary, table or layout also gives false, which OpenDictTable reports as a
// refusal once the copy has succeeded.
bool tMetaDictAgent::CheckTableLayout(int32_t layoutIndex, tDictTable* table, const tStr& modelFolder,
                                      bool force) {
  if (metaDict_ == nullptr || table == nullptr) return false;
  tMetaTable* layout = metaDict_->GetTableAt(layoutIndex);
  return layout != nullptr && layout->CheckTable(table, modelFolder, force);
}
