#include "app/script_host.h"

#include "app/outside_editor.h"
#include "app/text_windows.h"
#include "gui/app_view.h"
#include "gui/main_view.h"
#include "gui/text_check_dialog.h"
#include "gui/text_window.h"
#include "gui/view.h"

namespace {

constexpr int32_t kQuestionWidth = 50;  // characters of the generated-script question's lines

tRect placement_of(const tStr& name) {
  tRect area = main_view() ? main_view()->GetPlacement(name) : tRect{};
  if (area.width <= 0 || area.height <= 0)
    area = tRect{tTextWindow::kCentred, tTextWindow::kCentred, 560, 400};
  return area;
}

}  // namespace

tTmpStr tAppScriptHost::GetIniKeys(const tStr& section) {
  tMainView* view = main_view();
  return tTmpStr(view ? view->ReadIniKeyList(section) : tString());
}

tTmpStr tAppScriptHost::ReadIniString(const tStr& section, const tStr& key, const tStr& defaultValue) {
  tMainView* view = main_view();
  if (!view) return tTmpStr(tString(defaultValue));
  view->SetIniSection(section);
  tString value = view->ReadIniString(key, defaultValue);
  view->SetIniSection("");
  return tTmpStr(std::move(value));
}

void tAppScriptHost::ShowTextWindow(const tStr& caption, const tStr& text, bool readOnly, bool highlighted,
                                    void* sourceDoc) {
  if (tMainView* view = main_view())
    view->ShowTextWindow(caption, text, readOnly, 0, !highlighted, static_cast<tSourceDoc*>(sourceDoc));
}

int32_t tAppScriptHost::AskWithButtons(const tStr& caption, const tStr& message, const tStr& labels) {
  return show_text_with_buttons(nullptr, caption, message, labels, 1, false, kQuestionWidth);
}

bool tAppScriptHost::EditInFileWindow(tDataModel* model, const tStr& fileName, void* ownerDialog,
                                      bool readOnly, void* sourceDoc) {
  return edit_in_file_window(model, fileName, static_cast<tWindow*>(ownerDialog), readOnly, sourceDoc);
}

bool edit_in_file_window(tDataModel* model, const tStr& fileName, tWindow* owner, bool readOnly,
                         void* sourceDoc) {
  if (tAppView* frame = app_view()) frame->EndWaitCursor(true);
  tRef<tFileEditWindow> window(
      new tFileEditWindow(model, owner, fileName, placement_of("text_window"), false, readOnly, sourceDoc));
  const bool opened = window->Open(fileName);
  if (opened) {
    window->ExecuteModal(false);
    if (tMainView* view = main_view()) view->SetPlacement("text_window", window->GetOuterArea());
  }
  window->Kill();
  return opened;
}

void tAppScriptHost::OpenInEditor(const tStr& fileName) {
  if (tMainView* view = main_view())
    view->OpenInEditor(view->AsView(), fileName);
  else
    open_in_outside_editor(nullptr, fileName);
}

tAppScriptHost* install_script_host() {
  static tAppScriptHost host;
  set_script_host(&host);
  return &host;
}

void show_modal_text_window(tWindow* parent, const tStr& caption, const tStr& text, bool readOnly, bool plain,
                            void* sourceDoc, const tStr& placement) {
  tRef<tTextWindow> window(
      new tTextWindow(parent, caption, placement_of(placement), false, readOnly, true, plain, sourceDoc));
  window->AppendText(text);
  window->ExecuteModal(false);
  window->Kill();
}

void tRepairProgressWindow::SetMessage(const tStr& text) {
  window_.SetMessage(text);
  window_.Pump();
}

void tRepairProgressWindow::SetPercent(int32_t percent) {
  window_.SetPercent(percent);
  window_.Pump();
}
