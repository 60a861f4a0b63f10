// The small services every part of the program shares through the main frame: the active window,
// model and diagram window, the one Tcl interpreter and ODBC object, the outside editor, the
// current tool, the scoped wait cursor and the image list of the tree bitmaps.

#include <string>

#include "agents/model/data_model_list_agent.h"
#include "app/dialogs/install_model_dialogs.h"
#include "app/startup/dalvo_view.h"
#include "codegen/engine/tcl_obj.h"
#include "diagram/document/erd.h"
#include "diagram/document/erd_view.h"
#include "diagram/elements/erd_obj.h"
#include "dictionary/notices/erd_agent.h"
#include "dictionary/notices/missing_windows.h"
#include "graphics/cad_view.h"
#include "gui/bitmap.h"
#include "gui/dalvo_mdi_view.h"
#include "gui/gui.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "model/data_model.h"
#include "model/globals.h"
#include "odbc/odbc_obj.h"

namespace {

// The tree bitmaps, in the order of the tree pane's image table.
constexpr const char* kTreeBitmaps[28] = {
    "T_FOLDCL", "T_FOLDOP", "T_DICCL",  "T_DICOP",  "T_DIAGCL", "T_DIAGOP", "T_DIAG",
    "T_DOM",    "T_ENT",    "T_FIELD",  "T_PK",     "T_FK",     "T_PKFK",   "T_IDX",
    "T_INREL",  "T_OUTREL", "T_ALTKEY", "T_CONSTR", "T_PROC",   "T_DEFAUL", "T_RULE",
    "T_SPACE",  "T_TRIG",   "T_CONNEC", "T_VIEW",   "T_VIEWEL", "T_DOT",    "T_SEQ",
};

tOutsideEditorLauncher editorLauncher = nullptr;

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

tOutsideEditorLauncher set_outside_editor_launcher(tOutsideEditorLauncher launcher) {
  const tOutsideEditorLauncher previous = editorLauncher;
  editorLauncher = launcher;
  return previous;
}

tAppWait::tAppWait() : frame_(main_view() != nullptr ? main_view()->AsView() : nullptr) {
  if (auto* app = dynamic_cast<tAppView*>(frame_)) app->BeginWaitCursor(-1);
}

tAppWait::~tAppWait() {
  if (auto* app = dynamic_cast<tAppView*>(frame_)) app->EndWaitCursor(false);
}

bool tDalvoView::CanClose(tEvent* event) {
  tGlobals* globals = program_globals();
  if (globals != nullptr && models_list_agent_of(globals) != nullptr) {
    pDataModelAgent_tCollect& agents = models_list_agent_of(globals)->Agents();
    for (int32_t position = 1; position <= agents.Count(); ++position) {
      auto* agent = dynamic_cast<tErdAgent*>(agents.At(position));
      if (agent != nullptr && !agent->PrepareClose()) return false;
    }
  }
  return tMDIAppView::CanClose(event);
}

void tDalvoView::ReleaseDbmsDefinitions() {
  tGlobals* globals = program_globals();
  if (globals == nullptr || models_list_agent_of(globals) == nullptr) return;
  pDataModelAgent_tCollect& agents = models_list_agent_of(globals)->Agents();
  for (int32_t position = 1; position <= agents.Count(); ++position) {
    auto* agent = dynamic_cast<tErdAgent*>(agents.At(position));
    if (tDataModel* model = agent != nullptr ? agent->GetDataModel() : nullptr) model->ReleaseDbmsesDescr();
  }
}

tWindow* tDalvoView::ActiveChild() {
  return GetClient() != nullptr ? GetActiveChild() : nullptr;
}

tDataModelAgent* tDalvoView::GetActiveAgent() {
  auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild());
  return child != nullptr ? child->GetAgent() : nullptr;
}

tErdView* tDalvoView::GetActiveErdView() {
  if (tGUI::Get().GetTopModal() != nullptr) return nullptr;  // never while a modal dialog runs
  auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild());
  return child != nullptr ? child->AsErdView() : nullptr;
}

tErd* tDalvoView::GetActiveErd() {
  tErdView* view = GetActiveErdView();
  tCadView* canvas = view != nullptr ? view->GetCanvas() : nullptr;
  return canvas != nullptr ? dynamic_cast<tErd*>(canvas->GetDocument()) : nullptr;
}

void tDalvoView::RefreshActiveChild() {
  if (auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild())) child->Refresh();
}

void tDalvoView::ZoomInActiveChild() {
  if (auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild())) child->ZoomIn();
}

void tDalvoView::ZoomOutActiveChild() {
  if (auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild())) child->ZoomOut();
}

void tDalvoView::SetActiveDisplayOption(int32_t kind, int32_t value) {
  const tAppWait wait;
  if (auto* child = dynamic_cast<tDalvoMDIView*>(ActiveChild())) child->SetDisplayOption(kind, value);
}

void tDalvoView::SetToolState(int32_t tool) {
  // The sub-category and relationship tools (2 to 5) pick their boxes afresh.
  if (tool >= 2 && tool <= 5) {
    if (tErd* erd = GetActiveErd()) erd->ClearAllSelection();
  }
  currentTool_ = tool;
}

namespace {

// The object's document opens it with the browse code remembered for the model agent; the views
// of an entity open in the logical-view browser.
bool browse_with_code(tDalvoView& frame, tErdObj* object, char code, bool windowBuilt = true) {
  tErdCad* owner = object != nullptr ? object->GetOwner() : nullptr;
  tErd* document = owner != nullptr ? owner->AsErd() : nullptr;
  if (document == nullptr || !windowBuilt) return false;
  frame.SetBrowseCode(code);
  document->OpenObject(object);
  return true;
}

}  // namespace

bool tDalvoView::BrowseDescription(tErdObj* object) {
  return browse_with_code(*this, object, '?');
}

bool tDalvoView::BrowseViews(tErdObj* object) {
  return browse_with_code(*this, object, '5', is_window_built(tWindowKind::kLogicalViewBrowser));
}

bool tDalvoView::BrowsePhysicalData(tErdObj* object) {
  return browse_with_code(*this, object, '=');
}

tTclObj* tDalvoView::GetTclObj() {
  // The program's one interpreter, which generation and the model's own template runs use too.
  if (tclObj_ == nullptr) {
    tclObj_ = program_tcl_obj();
    tclObj_->AddRef();
  }
  return tclObj_;
}

tOdbcObj* tDalvoView::GetOdbcObj() {
  // The program's one ODBC object: the connection the agents open is the one the generators'
  // submits and the table-data windows run on (a frame's own object left those unconnected).
  if (odbcObj_ == nullptr) {
    odbcObj_ = odbc_object();
    odbcObj_->AddRef();
  }
  return odbcObj_;
}

void tDalvoView::ReleaseOdbcObj() {
  if (odbcObj_ == nullptr) return;
  odbcObj_->Release();
  odbcObj_ = nullptr;
  // The frame is the program: its connections close with it.
  release_odbc_object();
}

// Mended: the file goes to the launcher as one argument, so a name with blanks stays whole; the
// program named by the settings, else the program's own file editor window (the program's
// default names a Windows editor that is not here).
void tDalvoView::OpenInEditor(tWindow* owner, const tStr& fileName) {
  const std::string editor = settings_.external_editor.Str();
  const std::string program =
      settings_.use_external_editor && !trimmed(editor).empty() ? editor : std::string();
  if (editorLauncher == nullptr) {
    ShowWarning(tString(("No outside editor can be started for " + std::string(fileName.Str())).c_str()));
    return;
  }
  editorLauncher(owner != nullptr ? owner : this, program, fileName.Str(), settings_.data_directory.Str());
}

void tDalvoView::BuildTreeImageList() {
  if (treeImages_ != nullptr) ImageList_Destroy(treeImages_);
  treeImages_ = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 28, 0);
  for (size_t position = 0; position < treeImageIndexes_.size(); ++position) {
    tRef<tBitMap> bitmap(new tBitMap(tResID(kTreeBitmaps[position])));
    treeImageIndexes_[position] =
        bitmap->GetHandle() != nullptr
            ? ImageList_AddMasked(treeImages_, bitmap->GetHandle(), RGB(255, 0, 255))
            : -1;
  }
}

int32_t tDalvoView::GetTreeImageIndex(int32_t position) const {
  if (position < 1 || position > static_cast<int32_t>(treeImageIndexes_.size())) return -1;
  return treeImageIndexes_[static_cast<size_t>(position - 1)];
}

bool tDalvoView::CmdArchives(tClassX*, int32_t) {
  auto* agent = dynamic_cast<tErdAgent*>(GetActiveAgent());
  tDataModel* model = agent != nullptr ? agent->GetModel() : nullptr;
  run_archives_dialog(model);
  return true;
}
