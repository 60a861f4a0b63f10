// The duplicate-name check and the delete of a used object, shared by the object clients.

#include "browsers/named_object_rules.h"

#include "browsers/dalvo_browser_client.h"
#include "dictionary/core/dalvo_table_descr.h"
#include "foundation/table_descr.h"
#include "gui/main_view.h"
#include "gui/text/res_str.h"

namespace {

constexpr int16_t kNoButton = 2;  // a question that deletes what others use defaults to No

}  // namespace

bool accept_unique_name(tTableDescr* set, int32_t record, const tStr& name, uint32_t takenText) {
  auto* objects = dynamic_cast<tDalvoTableDescr*>(set);
  // Mended: an empty name would "already exist" wherever a new row has none yet; the name check
  // that follows refuses it with the reason.
  if (objects == nullptr || trimmed_text(name).IsEmpty()) return true;
  const int32_t found = objects->FindName(name);
  if (found <= 0 || found == record) return true;
  if (tMainView* view = main_view()) {
    tString warning;
    view->ShowWarning(format_res_string(warning, takenText, name));
  }
  return false;
}

bool remove_used_object(tDalvoBrowserClient& client, int32_t record,
                        const std::function<tObjectUse()>& useOf) {
  if (!client.CanModifyRecord(record)) return false;
  const tObjectUse use = useOf();
  if (use.used) {
    tMainView* view = main_view();
    // Nobody to ask: nothing that others use is deleted unasked.
    if (view == nullptr) return false;
    tString question;
    if (!view->AskYesNo(format_res_string(question, use.usedQuestion, use.name), kNoButton)) return false;
  } else if (!client.ConfirmRemove(record)) {
    return false;
  }
  // The descriptor source's delete: the ordinary delete's own confirmation is behind us.
  return client.tDescriptorBrowserClient::RemoveRecord(record);
}
