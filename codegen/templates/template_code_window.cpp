#include "codegen/templates/template_code_window.h"

#include <cstring>

#include "app/text_windows.h"
#include "codegen/templates/template_table_lock.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"
#include "gui/view.h"
#include "model/data_model.h"

namespace {

constexpr uint32_t kCodeTitle = 34354;  // "Code of Template: %s %s"
constexpr const char* kNotesWindow = "notes_window";
// Where a window opens when the main window remembers no area for it (the shell's default).
constexpr tRect kDefaultArea{340, 280, 300, 200};

bool is_notes_window(const tStr& setting) {
  return std::strcmp(setting.Str(), kNotesWindow) == 0;
}

tRect remembered_area(tMainView* view, const tStr& setting) {
  if (view == nullptr) return kDefaultArea;
  // The notes window's area is a member of the main view; the others are stored settings.
  const tRect area = is_notes_window(setting) ? view->GetNotesWindowArea() : view->GetPlacement(setting);
  return area.width > 0 && area.height > 0 ? area : kDefaultArea;
}

void remember_area(tMainView* view, const tStr& setting, const tRect& area) {
  if (view == nullptr) return;
  if (is_notes_window(setting))
    view->SetNotesWindowArea(area);
  else
    view->SetPlacement(setting, area);
}

}  // namespace

tTmpStr template_code_title(const tStr& templateName, bool readOnly) {
  tString title;
  const tString suffix = readOnly ? tString(read_only_suffix()) : tString();
  format_res_string(title, kCodeTitle, templateName.Str(), suffix.Str());
  return title;
}

tTemplateCodeResult run_template_code_window(const tTemplateCodeRequest& request) {
  tMainView* view = main_view();
  tWindow* parent = view != nullptr ? view->AsView() : nullptr;
  const tString title = request.title.IsEmpty()
                            ? tString(template_code_title(request.templateName, request.readOnly))
                            : request.title;
  const tRect area = remembered_area(view, request.areaSetting);
  const bool highlight = view == nullptr || view->ReadIniBool("SYNTAX_HIGHLIGHT", true);
  // The source editor takes the model's template document for its colouring, or a document of
  // its own when the model has none.
  void* source = highlight && request.model != nullptr ? request.model->GetSourceDoc(true) : nullptr;
  const bool plain = !highlight;

  tRef<tTextWindow> window;
  if (request.contextObject > 0)
    window.Reset(
        new tCodeWindow(request.model, parent, title, area, false, request.readOnly, false, plain, source));
  else
    window.Reset(new tTextWindow(parent, title, area, false, request.readOnly, false, plain, source));
  window->AppendText(request.code);

  tTemplateCodeResult result;
  result.accepted = window->ExecuteModal(false);
  result.text = window->GetText();
  remember_area(view, request.areaSetting, window->GetOuterArea());
  result.write = !request.readOnly && (result.accepted || request.writeAfterEscape);
  window->Kill();
  return result;
}
