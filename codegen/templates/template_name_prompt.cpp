#include "codegen/templates/template_name_prompt.h"

#include "gui/edit_dialog.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"

namespace {

constexpr uint32_t kInvalidName = 32215;     // "Invalid Name"
constexpr uint32_t kNameExists = 34352;      // "Template  named '%s' already exists"
constexpr uint32_t kDeleteTemplate = 34353;  // "Delete Template '%s' ?"
constexpr int32_t kNameWidth = 30;           // average characters
constexpr int32_t kNameLimit = 80;           // characters

void warn(const tStr& text) {
  if (tMainView* view = main_view()) view->ShowWarning(text);
}

}  // namespace

bool prompt_template_name(tWindow* parent, const tStr& caption, tString& name,
                          const tTemplateNameExists& exists) {
  tString text(name);
  for (;;) {
    // The edit dialog writes the text back only on OK, so a refused text is shown again as typed.
    if (!edit_text_dialog(parent, 1, kNameWidth, caption, text, false, kNameLimit, 0)) return false;
    // Deviation: a text of blanks only is refused as empty; as a name it would list as a blank
    // line and could never be told apart from another blank one.
    if (tString(text.Trim()).IsEmpty()) {
      warn(tResStr(tResID(kInvalidName)));
      continue;
    }
    // Mended: the set's names are compared trimmed, so the typed one is too; a padded copy of a
    // name would otherwise pass and list as a second line of the same name.
    if (exists && exists(tString(text.Trim()))) {
      tString message;
      format_res_string(message, kNameExists, text.Str());
      warn(message);
      continue;
    }
    name = text;
    return true;
  }
}

bool confirm_template_delete(const tStr& name) {
  tMainView* view = main_view();
  if (view == nullptr) return false;
  tString message;
  format_res_string(message, kDeleteTemplate, name.Str());
  return view->AskOkCancel(message, 1);
}
