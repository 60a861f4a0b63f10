/*
 * Turns a failed template run into one line of text and collects it in the log living for that
 * model. Logs enter a shared registry when constructed and leave it when destroyed, and a failure
 * finds its log there by model. Lines wait in the log until WriteToMessages sends them out;
 * without a log they go out at once.
 */
#include "sync/compare/sync_problems.h"

#include <algorithm>
#include <utility>

#include "gui/text/message_lines.h"
#include "gui/text/res_str.h"
#include "model/script_services.h"

namespace {

// "Template %s failed while %s objects were compared (line %d): %s. ..."
constexpr uint32_t kIdsSyncTemplateFailed = 40120;

// The living logs, innermost last.
std::vector<std::pair<tDataModel*, tSyncProblems*>>& living_logs() {
  // Holds bare pointers and owns no log, so an entry must not outlast its log; the destructor sees
  // to that.
  static std::vector<std::pair<tDataModel*, tSyncProblems*>> logs;
  return logs;
}

std::string key_text(const tStr& text) {
  return tString(tString(tString(text).Trim()).Upper()).Str();
}

// The template's name as the warnings of the template runs name one: the keys joined by " - ".
tTmpStr template_name(const tStr& object, const tStr& type, const tStr& property) {
  tString name(tString(tString(object).Trim()).Upper());
  name += " - ";
  name += tString(tString(type).Trim()).Upper();
  // An empty property adds no separator: "trigger", "compare", "" gives "TRIGGER - COMPARE".
  const tString prop(tString(property).Trim());
  if (!prop.IsEmpty()) {
    name += " - ";
    name += prop.Upper();
  }
  return tTmpStr(name);
}

// One line of the messages window: the message's line breaks become blanks.
tTmpStr failure_line(const tStr& object, const tStr& type, const tStr& property, const tStr& kind,
                     const tStr& message, int32_t line) {
  tString flat(message);
  // Replaced before the trim, so breaks at the ends vanish; a CR LF inside leaves two blanks.
  flat.ReplaceChar('\r', ' ');
  flat.ReplaceChar('\n', ' ');
  tString text;
  format_res_string(text, kIdsSyncTemplateFailed, template_name(object, type, property), kind, line,
                    tString(flat.Trim()));
  return tTmpStr(text);
}

}  // namespace

tSyncProblems::tSyncProblems(tDataModel* model) : model_(model) {
  living_logs().emplace_back(model, this);
}

tSyncProblems::~tSyncProblems() {
  auto& logs = living_logs();
  // Searched by model and address rather than popped, so logs may end in any order.
  const auto at = std::find(logs.begin(), logs.end(), std::make_pair(model_, this));
  if (at != logs.end()) logs.erase(at);
}

tSyncProblems* tSyncProblems::Of(tDataModel* model) {
  const auto& logs = living_logs();
  for (auto at = logs.rbegin(); at != logs.rend(); ++at)
    if (at->first == model) return at->second;
  return nullptr;
}

void tSyncProblems::TemplateFailed(const tStr& object, const tStr& type, const tStr& property,
                                   const tStr& kind, const tStr& message, int32_t line) {
  ++failures_;
  // Message and line are not in the key: a template failing again with another message adds no
  // line.
  if (!seen_.emplace(key_text(object), key_text(type), key_text(property), key_text(kind)).second) return;
  lines_.push_back(failure_line(object, type, property, kind, message, line));
}

bool tSyncProblems::WriteToMessages() {
  if (lines_.empty()) return false;
  for (const tString& text : lines_) message_line(text);
  lines_.clear();
  // Lets the same failure give a line again after writing; failures_ keeps its total.
  seen_.clear();
  return true;
}

void note_template_failure(tDataModel* model, const tStr& object, const tStr& type, const tStr& property,
                           const tStr& kind) {
  tTemplateEngine* engine = template_engine();
  const tString message = engine != nullptr ? tString(engine->GetResult()) : tString();
  const int32_t line = engine != nullptr ? engine->GetErrorLine() : 0;
  if (tSyncProblems* log = tSyncProblems::Of(model)) {
    log->TemplateFailed(object, type, property, kind, message, line);
    return;
  }
  message_line(failure_line(object, type, property, kind, message, line));
}
