// tModelAgent: the launchers of a whole model's editors: the table of browser kinds, the
// descriptor each kind browses, the tabbed dictionary browser with its tab plan, the
// model-defaults browser and the model's modal code dialogs.

#include <array>

#include "agents/edit_dialogs.h"
#include "agents/model/browser_windows.h"
#include "agents/model_agent.h"
#include "dictionary/core/entities_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/globals_descr.h"
#include "dictionary/core/indexes_descr.h"
#include "dictionary/core/relations_descr.h"
#include "dictionary/core/sub_cat.h"
#include "dictionary/objects/alternate_descr.h"
#include "dictionary/objects/connection_descr.h"
#include "dictionary/objects/ent_trigger_descr.h"
#include "dictionary/objects/meta_default_descr.h"
#include "dictionary/objects/procedure_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "platform/os/path.h"

namespace {

// When a kind has a tab in the dictionary browser.
enum class tTabRule : int32_t {
  kAlways,
  kConnections,  // Visual FoxPro models; SQL models with the setting "VFP_VIEWS" on
  kDbmsFlag,     // the flag of the model's database system begins with "T"
  kSqlModel,
  kNoTab,  // shown in a window of its own
};

// One row of the browser kinds.
struct tBrowserKind {
  // The key for find_kind, kTabOrder and the switch in NewDictionaryDescr. The numbers have gaps,
  // so a kind is never an index into the table.
  int32_t kind;
  uint32_t caption;  // catalog text with %s for the model name
  int32_t options;
  const char* layout;  // base name of the layout file
  int32_t helpTopic;
  int32_t number;  // the browser's second number
  const char* client;
  uint32_t label;  // the tab label (0: no tab)
  tTabRule rule;
  // Read only under kDbmsFlag; the rows with another rule leave it empty.
  const char* flag;  // the DBMS flag of kDbmsFlag
};

// A new kind needs a row and a larger array size here, a case in NewDictionaryDescr and, if it is
// to be a tab, a place in kTabOrder. Kind 23 is the one row absent from that order. Client names
// are not unique: 18 and 19 share one, as do 20 and 21.
constexpr std::array<tBrowserKind, 19> kBrowserKinds = {{
    {1, 31501, 6, "bglbs", 201, 201, "tGlobalsBrowserClient", 31880, tTabRule::kAlways, ""},
    {2, 31502, 2, "bents", 202, 100, "tEntitiesBrowserClient", 31881, tTabRule::kAlways, ""},
    {3, 31503, 2, "bidxs", 204, 1510, "tIndexesBrowserClient", 31883, tTabRule::kAlways, ""},
    {4, 31504, 2, "bflds", 203, 1500, "tFieldsBrowserClient", 31882, tTabRule::kAlways, ""},
    {5, 31505, 2, "brels", 207, 102, "tRelationsBrowserClient", 31884, tTabRule::kAlways, ""},
    {6, 31506, 2, "bsubs", 205, 103, "tSubCatsBrowserClient", 31885, tTabRule::kAlways, ""},
    {7, 31507, 2, "blogvh", 206, 113, "tViewHeaderBrowserClient", 31892, tTabRule::kAlways, ""},
    {10, 31512, 0, "bdomain", 214, 1550, "tDomainsBrowserClient", 31890, tTabRule::kAlways, ""},
    {11, 31513, 0, "bconect", 212, 1560, "tConnectionBrowserClient", 31893, tTabRule::kConnections, ""},
    {15, 31541, 2, "baltkey", 215, 1520, "tAKBrowserClient", 31886, tTabRule::kDbmsFlag, "S_AK"},
    {16, 31547, 6, "btrigger", 216, 1530, "tTriggersBrowserClient", 31887, tTabRule::kDbmsFlag, "S_TRIGGER"},
    {17, 31548, 0, "bprocs", 217, 1540, "tProceduresBrowserClient", 31889, tTabRule::kDbmsFlag, "S_PROCEDUR"},
    {18, 31543, 0, "btspace", 221, 1600, "tTspsBrowserClient", 31898, tTabRule::kDbmsFlag, "S_TABLESPA"},
    {19, 31544, 0, "btstor", 222, 1610, "tTspsBrowserClient", 31897, tTabRule::kDbmsFlag, "S_STORAGE"},
    {20, 31549, 0, "bchk", 218, 1570, "tChecksBrowserClient", 31894, tTabRule::kDbmsFlag, "S_RULE"},
    {21, 31550, 0, "bdefault", 219, 1580, "tChecksBrowserClient", 31895, tTabRule::kSqlModel, ""},
    {22, 31551, 2, "bcnstrs", 220, 1590, "tConstraintsBrowserClient", 31888, tTabRule::kDbmsFlag, "M_CHECK"},
    {23, 31554, 6, "bmetadef", 223, 1700, "tMetaDefaultsBrowserClient", 0, tTabRule::kNoTab, ""},
    {24, 31555, 0, "bseqnc", 224, 1710, "tSequencesBrowserClient", 31896, tTabRule::kDbmsFlag, "S_SEQUENCE"},
}};

// The tabs of the dictionary browser, in their order.
constexpr std::array<int32_t, 18> kTabOrder = {1,  10, 2,  4,  3,  5,  6,  7,  15,
                                               16, 22, 17, 20, 21, 24, 18, 19, 11};

// Takes the place of the table's label for kind 17 when the database system has the flag "S_FUNC".
constexpr uint32_t kProceduresFunctionsLabel = 31899;  // "Procedures / Functions"
constexpr int32_t kModelDefaultsKind = 23;
constexpr int32_t kProceduresKind = 17;
constexpr int32_t kViewsKind = 7;
constexpr int32_t kTriggersKind = 16;

// Null for a number without a row, such as 8; the callers use that as their test for a valid kind.
const tBrowserKind* find_kind(int32_t kind) {
  for (const tBrowserKind& row : kBrowserKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

tString text(uint32_t number) {
  return tResStr(tResID(number));
}

}  // namespace

tTmpStr browser_layout_file(const tStr& baseName) {
  // A name from a model or a database that is no plain file name would lead outside the data
  // folder: the browser then starts from a fresh layout instead.
  if (!is_safe_file_name(baseName.Str())) return tTmpStr("");
  tGlobals* globals = program_globals();
  tString folder = globals != nullptr ? globals->DataFolder() : tString();
  // An empty folder gives a null pointer, so no character before the start of the text is read and
  // no slash is added. The folder "C:/data" and the name "bents" give "C:/data/bents.brw"; with
  // "C:/data/" the slash is not doubled, and without a folder the result is the relative
  // "bents.brw".
  const char* end = folder.IsEmpty() ? nullptr : folder.Str() + folder.Length() - 1;
  if (end != nullptr && *end != '/' && *end != '\\') folder += "/";
  folder += baseName;
  folder += ".brw";
  return tTmpStr(folder);
}

// Some kinds return a descriptor obtained from the model, others one made by this call. Callers
// put the result into a tRef at once, which covers both cases, and must allow for null.
tDescriptor* tModelAgent::NewDictionaryDescr(int32_t kind) {
  // Done before the checks, so it takes place even when the call returns null.
  set_program_folder_current();
  if (model_ == nullptr || find_kind(kind) == nullptr) return nullptr;
  switch (kind) {
    case 1:
      // The model settings record as the one row of its tab.
      return model_->GetGlobalsDescr();
    case 2:
      return new tEntitiesDescr(model_);
    case 3:
      return model_->NewEntityIndexesDescr(0);
    case 4: {
      tEntityFieldsDescr* fields = model_->NewEntityFieldsDescr(0);
      // The fields are the one kind that gets further set-up before being returned, hence the null
      // test here.
      if (fields != nullptr) fields->SetDisplay(true);
      return fields;
    }
    case 5:
      return new tRelationsDescr(model_, 0);
    case 6:
      return new tSubCatsDescr(model_, 0);
    case 7:
      return model_->NewEntityLogViewsDescr(0);
    case 10:
      return model_->GetDomainsDescr();
    case 11:
      return new tConectionsDescr(model_);
    case 15:
      return new tAlternatesDescr(model_, 0);
    case 16:
      return new tEntTriggersDescr(model_, 0);
    case 17:
      return new tProceduresDescr(model_);
    case 18:
      return model_->GetTableSpacesDescr();
    case 19:
      return model_->GetStoragesDescr();
    case 20:
      return model_->GetRulesDescr();
    case 21:
      return model_->GetDefaultsDescr();
    case 22:
      return model_->GetConstraintsDescr();
    case 23:
      return model_->GetMetaDefaultsDescr();
    case 24:
      return model_->GetSequencesDescr();
    default:
      return nullptr;
  }
}

// Joins the fixed values of the kind's row with the values of this model. The rows are passed on
// as given, null included; this method neither makes nor checks them. An unknown kind returns a
// tab with nothing filled in.
tModelTab tModelAgent::NewDictionaryTab(int32_t kind, tDescriptor* rows) {
  const tBrowserKind* row = find_kind(kind);
  tModelTab tab;
  if (row == nullptr) return tab;
  tab.kind = kind;
  tab.label = row->label != 0 ? text(row->label) : tString();
  // Only the settings tab shows one record; its descriptor is the model's globals record.
  tab.singleRecord = kind == 1;
  tab.layoutFile = browser_layout_file(row->layout);
  format_res_string(tab.caption, row->caption, GetModelName());
  tab.helpTopic = row->helpTopic;
  tab.number = row->number;
  tab.options = row->options;
  tab.client = row->client;
  // Indexes and fields are the two kinds given an order of their own, both with I_ENTITY as the
  // key field. The other kinds keep whatever tModelTab starts with.
  if (kind == 3) {
    tab.orderTag = "DDIDXENN";
    tab.orderKeyField = "I_ENTITY";
  } else if (kind == 4) {
    tab.orderTag = "DDFLDENN";
    tab.orderKeyField = "I_ENTITY";
  }
  if (kind == kProceduresKind) tab.clientFlag = 1;
  if (kind == kModelDefaultsKind) tab.clientFlag = 1;
  tab.rows = rows;
  return tab;
}

// Decides by the rule in the kind's row and makes no descriptor, so it can be asked before the
// rows are built. The caller passes vfpViews in, and one reading of the setting serves all tabs of
// a browser.
bool tModelAgent::HasDictionaryTab(int32_t kind, bool vfpViews) {
  const tBrowserKind* row = find_kind(kind);
  if (row == nullptr || model_ == nullptr) return false;
  tGlobalsDescr* globals = model_->GetGlobalsDescr();
  switch (row->rule) {
    case tTabRule::kAlways:
      return true;
    case tTabRule::kNoTab:
      return false;
    case tTabRule::kSqlModel:
      return globals != nullptr && globals->IsSqlModel();
    case tTabRule::kConnections:
      // A Visual FoxPro model has the tab whatever the setting says; an SQL model has it only with
      // vfpViews on, and other models go without it.
      return globals != nullptr && (globals->IsVfp() || (globals->IsSqlModel() && vfpViews));
    case tTabRule::kDbmsFlag: {
      tDbmsesDescr* systems = model_->GetDbmsesDescr();
      if (systems == nullptr || globals == nullptr) return false;
      // The system's name is trimmed before the lookup. A system that is not found counts as
      // lacking the flag, so the tab is left out.
      const tRef<tDbmsDescr> system(systems->GetDbmsDescr(tString(tString(globals->GetDbms()).Trim())));
      return system && system->Flag(row->flag);
    }
  }
  return false;
}

// False means only that there is no model. True does not prove that a window is shown: it also
// comes back when there is no window service or the browser could not be made. A tabKind of -1
// keeps the tab remembered from an earlier call or from the last closing.
bool tModelAgent::ShowDictionaryBrowser(int32_t tabKind, int32_t record) {
  if (model_ == nullptr) return false;
  // Stored before the browser is looked for, so the wish is kept even if no browser can be made
  // now.
  if (tabKind != -1) dictionaryTab_ = tabKind;
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr) return true;
  // An open browser is used again as it stands; tabs, tools and callbacks are set up only when it
  // is made.
  if (dictionaryBrowser_ == nullptr) {
    tClassX* made = windows->MakeTabBrowser("", this);
    if (made == nullptr) return true;
    // The agent takes a reference of its own for as long as dictionaryBrowser_ points to the
    // browser.
    made->AddRef();
    dictionaryBrowser_ = made;
    windows->SetChangeCallback(made, [this](bool keep) { FinishUpdate(keep); });
    windows->SetCloseCallback(made, [this](tClassX* closing) {
      // The selected tab is read before OnBrowserClosed is handed the member, while the browser
      // can still be asked and still matches it. The next opening then returns to that tab.
      if (closing == dictionaryBrowser_ && browser_windows() != nullptr)
        dictionaryTab_ = browser_windows()->GetSelectedTab(closing);
      OnBrowserClosed(closing, &dictionaryBrowser_);
    });
    // The tabs are fixed now: a change of "VFP_VIEWS" or of the system shows at the next make.
    const bool vfpViews = main_view() != nullptr && main_view()->ReadIniBool("VFP_VIEWS", false);
    tGlobalsDescr* globals = model_->GetGlobalsDescr();
    const bool vfp = globals != nullptr && globals->IsVfp();
    tDbmsesDescr* systems = model_->GetDbmsesDescr();
    // Looked up once for the "S_FUNC" label below; HasDictionaryTab does a lookup of its own for
    // each kind that depends on a flag.
    const tRef<tDbmsDescr> system(systems != nullptr && globals != nullptr
                                      ? systems->GetDbmsDescr(tString(tString(globals->GetDbms()).Trim()))
                                      : nullptr);
    for (const int32_t kind : kTabOrder) {
      // Tested before NewDictionaryDescr, so no descriptor is made for a tab that will not be
      // shown.
      if (!HasDictionaryTab(kind, vfpViews)) continue;
      tDescriptor* rows = NewDictionaryDescr(kind);
      // The model's cached descriptors hold their own reference; a new one is the tab's.
      const tRef<tDescriptor> held(rows);
      tModelTab tab = NewDictionaryTab(kind, rows);
      if (kind == kProceduresKind && system && system->Flag("S_FUNC"))
        tab.label = text(kProceduresFunctionsLabel);
      windows->AddModelTab(made, tab);
      // Adds one tool to the tab of the current kind. The number -1 gives an entry without label
      // or operation, and each group below begins with one.
      const auto tool = [&](int32_t number, uint32_t label, const char* operation) {
        tModelTool entry;
        entry.tabKind = kind;
        entry.number = number;
        if (number != -1) entry.label = text(label);
        entry.operation = operation;
        windows->AddModelTool(made, entry);
      };
      if (kind == kViewsKind) {
        tool(-1, 0, "");
        tool(13, 32956, "execute view");
        // Visual FoxPro models get no tool for editing a view, only the one that executes it.
        if (!vfp) tool(11, 32958, "edit view");
      } else if (kind == kTriggersKind) {
        tool(-1, 0, "");
        tool(19, 32954, "preview");
        tool(17, 32955, "default");
      } else if (kind == kProceduresKind) {
        tool(-1, 0, "");
        tool(19, 32954, "preview");
      }
    }
  }
  // Tabs exist only after the building above, so the selection waits until here. It also comes
  // before the record, because GoToRecord is given no tab. A value of 0 means no tab was asked for
  // or remembered.
  if (dictionaryTab_ != 0) windows->SelectTab(dictionaryBrowser_, dictionaryTab_);
  if (record > 0) windows->GoToRecord(dictionaryBrowser_, record);
  windows->Show(dictionaryBrowser_);
  return true;
}

// The counterpart of ShowDictionaryBrowser for kind 23, which has a window of its own and no tab
// to choose. The return value follows the same rule: false only without a model.
bool tModelAgent::ShowModelDefaults(int32_t record) {
  if (model_ == nullptr) return false;
  tBrowserWindows* windows = browser_windows();
  if (windows == nullptr) return true;
  if (modelDefaults_ == nullptr) {
    tDescriptor* rows = NewDictionaryDescr(kModelDefaultsKind);
    // Keeps the rows alive while the browser is made and frees a reference this call owns if
    // making it fails.
    const tRef<tDescriptor> held(rows);
    const tModelTab contents = NewDictionaryTab(kModelDefaultsKind, rows);
    tClassX* made = windows->MakeSingleBrowser(tSingleBrowser::kTableAndForm, contents, this);
    if (made == nullptr) return true;
    made->AddRef();
    modelDefaults_ = made;
  }
  // Set at every call, also for a window already open, whereas the dictionary browser gets its
  // callbacks once.
  windows->SetChangeCallback(modelDefaults_, [this](bool keep) { FinishUpdate(keep); });
  windows->SetCloseCallback(modelDefaults_,
                            [this](tClassX* closing) { OnBrowserClosed(closing, &modelDefaults_); });
  windows->Show(modelDefaults_);
  if (record > 0) windows->GoToRecord(modelDefaults_, record);
  return true;
}

// The common path of the code dialogs below. It returns 0 when there is no dialog service or no
// model, and otherwise the dialog's own result, unchanged. The scriptFile text goes in and may
// come back altered; only SubmitScript makes use of it.
int32_t tModelAgent::RunCodeDialog(tCodeDialog dialog, int32_t mode, tString& scriptFile) {
  tCodeDialogs* dialogs = edit_dialogs().codeDialogs;
  if (dialogs == nullptr || model_ == nullptr) return 0;
  return dialogs->Run(dialog, model_, mode, scriptFile);
}

void tModelAgent::EditTriggerElements() {
  tString unused;
  RunCodeDialog(tCodeDialog::kTriggerElements, 0, unused);
}

void tModelAgent::SubmitScript() {
  // RunCodeDialog makes the same tests, but too late for this method, which reads a setting from
  // the model first.
  if (model_ == nullptr || edit_dialogs().codeDialogs == nullptr) return;
  const tString remembered = model_->GetSetting("SQL_U_FILE");
  // The dialog works on a copy, so the old value is still there to compare with afterwards.
  tString scriptFile = remembered;
  RunCodeDialog(tCodeDialog::kSubmitScript, 0, scriptFile);
  // Whatever button ended the dialog, a new script file is remembered; the same one writes
  // nothing. The field is SQL_U_FILE: the settings record has no other for it.
  if (!(tString(scriptFile.Trim()) == remembered)) model_->PutSetting("SQL_U_FILE", scriptFile);
}

// The one launcher here that lets its caller choose the mode; the others pass 0.
int32_t tModelAgent::EditDdlElements(int32_t mode) {
  tString unused;
  return RunCodeDialog(tCodeDialog::kDdlElements, mode, unused);
}

int32_t tModelAgent::EditProcedureTemplates() {
  tString unused;
  return RunCodeDialog(tCodeDialog::kProcedureTemplates, 0, unused);
}

int32_t tModelAgent::EditTriggerTemplates() {
  tString unused;
  return RunCodeDialog(tCodeDialog::kTriggerTemplates, 0, unused);
}

// The null test must come first, because AutoCheckIntegrity uses the model without testing it.
// Passing false leaves the entity view checks out of a run. The gate holds the dialog back only
// when a run's result is kIntegrityErrors, and the method then returns 0.
int32_t tModelAgent::EditScripts() {
  // A model the automatic check finds faulty runs no job until the user lets work go on.
  if (model_ == nullptr || !AutoCheckIntegrity(false)) return 0;
  tString unused;
  return RunCodeDialog(tCodeDialog::kScriptJobs, 0, unused);
}

int32_t tModelAgent::EditDelphiModules() {
  tString unused;
  return RunCodeDialog(tCodeDialog::kDelphiModules, 0, unused);
}
