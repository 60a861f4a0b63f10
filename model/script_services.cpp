#include "model/script_services.h"

#include <string>
#include <string_view>

#include "dictionary/objects/script_descr.h"
#include "foundation/file.h"
#include "foundation/table_descr.h"
#include "gui/text/message_box.h"
#include "gui/text/res_str.h"
#include "model/code_documents.h"
#include "model/data_model.h"
#include "model/dbms_descr.h"
#include "model/globals.h"
#include "model/meta_dict.h"
#include "model/trig_template.h"
#include "platform/text/text_case.h"
#include "resources/res_ids.h"

namespace {

tTemplateEngine* installedEngine = nullptr;
tTemplateEngineMaker engineMaker = nullptr;
tScriptHost* installedHost = nullptr;

constexpr int32_t kIniValueLimit = 255;

// A settings-file switch of the default section ("on", "1", "yes", "true").
bool setting_on(const char* key) {
  if (installedHost == nullptr) return false;
  const tString value = tString(tString(installedHost->ReadIniString("", key, "")).Trim()).Upper();
  return value == tStr("ON") || value == tStr("1") || value == tStr("YES") || value == tStr("TRUE") ||
         value == tStr("T") || value == tStr("Y");
}

// The text with the first occurrence of the macro (any case) replaced by the folder, a
// separator appended unless the folder ends with one; the rest keeps its case.
tTmpStr expand_macro(const tStr& text, const char* macro, const tStr& folder) {
  const std::string source(text.Str());
  const std::string upper = text_upper(source);
  const std::size_t at = upper.find(macro);
  // Upper-casing may change byte lengths outside ASCII; the macro is only replaced where the
  // upper-cased copy lines up with the text.
  if (at == std::string::npos || upper.size() != source.size()) return tTmpStr(text);
  std::string replacement(folder.Str());
  if (replacement.empty() || (replacement.back() != '\\' && replacement.back() != '/')) replacement += '\\';
  std::string result =
      source.substr(0, at) + replacement + source.substr(at + std::string_view(macro).size());
  return tTmpStr(result.c_str());
}

}  // namespace

tTemplateEngine* template_engine() {
  // The maker installs the engine it makes (or hands it back for this call only).
  if (installedEngine == nullptr && engineMaker != nullptr) return engineMaker();
  return installedEngine;
}
tTemplateEngineMaker set_template_engine_maker(tTemplateEngineMaker maker) {
  const tTemplateEngineMaker previous = engineMaker;
  engineMaker = maker;
  return previous;
}
tTemplateEngine* set_template_engine(tTemplateEngine* engine) {
  tTemplateEngine* previous = installedEngine;
  installedEngine = engine;
  return previous;
}
tScriptHost* script_host() {
  return installedHost;
}
tScriptHost* set_script_host(tScriptHost* host) {
  tScriptHost* previous = installedHost;
  installedHost = host;
  return previous;
}

tTmpStr append_char(const tStr& text, char character) {
  const char piece[2] = {character, '\0'};
  return tString(text).Concat(piece);
}

bool run_script_into_text(tDataModel* model, const tStr& script, const tStr& templateName,
                          const std::function<void()>& onSuccess, bool* evaluated, bool* cleared) {
  model->CurrentOutputFile = tResStr(IDS_OUTPUT_TO_TEXT);
  tTemplateEngine* engine = template_engine();
  if (engine == nullptr || !engine->RunInitScript(model)) return false;
  model->OutputText = "";
  const bool ok = engine->EvalScript(script, model);
  if (ok) {
    if (onSuccess) onSuccess();
  } else {
    tString message;
    const tString result = engine->GetResult();
    format_res_string(message, IDS_TEMPLATE_ERROR, templateName.Str(), engine->GetErrorLine(), result.Str());
    show_message_box(nullptr, MB_OK, 1, MB_ICONEXCLAMATION, tResStr(IDS_PRODUCT_NAME), "%s", message.Str());
  }
  const bool clearedOk = engine->RunClearScript(model);
  if (evaluated != nullptr) *evaluated = ok;
  if (cleared != nullptr) *cleared = clearedOk;
  return true;
}

// ---------------------------------------------------------------------------------------------
// tDataModel

tTmpStr tDataModel::ExpandPathMacros(const tStr& text) {
  // Mended: the text keeps its case (a path shown to the user keeps its case); the macros are
  // found in any case.
  tString expanded = expand_macro(text, "@MODEL@", GetFolder());
  tGlobals* globals = program_globals();
  expanded =
      expand_macro(expanded, "@DALVO@", globals != nullptr ? tString(globals->DataFolder()) : tString());
  return tTmpStr(expanded);
}

void tDataModel::LoadUserScripts() {
  if (installedHost == nullptr) return;
  const tResStr section(IDS_TEMPLATES_SECTION);
  const tStrStr keys(installedHost->GetIniKeys(section));
  auto* scripts = static_cast<tScriptsDescr*>(GetScriptsDescr());
  if (tString(keys.Trim()).IsEmpty() || scripts == nullptr) return;
  const tString dbms = tString(tString(GetSetting("DBMS")).Trim()).Upper();
  for (int keyNumber = 1; keyNumber <= keys.Count(); ++keyNumber) {
    const tString title(keys.Field(keyNumber));
    if (title.IsEmpty() || scripts->FindByTitle(title) > 0) continue;
    tStrStr value(tString(installedHost->ReadIniString(section, title, "")).Left(kIniValueLimit));
    if (value.IsEmpty() || value.Str()[value.Length() - 1] != ',') value += ",";
    const int fields = value.Count();
    const tString filter = tString(tString(value.Field(1)).Trim()).Upper();
    if (!filter.IsEmpty() && !(filter == dbms)) continue;
    const int32_t record = scripts->Append();
    if (record <= 0) continue;
    tRef<tScriptDescr> row(static_cast<tScriptDescr*>(scripts->GetItem(record)));
    put_field_text(row.Get(), "TITLE", title);
    if (fields >= 2) put_field_text(row.Get(), "TEMPLATE", ExpandPathMacros(tString(value.Field(2))));
    if (fields >= 3) put_field_text(row.Get(), "SCRIPT", ExpandPathMacros(tString(value.Field(3))));
    const char* const coded[] = {"MODE", "ACTION"};
    for (int index = 0; index < 2 && fields >= 4 + index; ++index) {
      const tString label = tString(tString(value.Field(4 + index)).Trim()).Upper();
      const tString code = row->GetValueCode(coded[index], label);
      if (!code.IsEmpty()) put_field_text(row.Get(), coded[index], code);
    }
    row->Flush();
    scripts->Flush();
  }
  last_error().Take();
}

bool tDataModel::PreviewScript(const tStr& script) {
  bool cleared = false;
  const bool started = run_script_into_text(
      this, script, "",
      [this] {
        if (installedHost != nullptr)
          installedHost->ShowTextWindow(tResStr(IDS_PREVIEW), OutputText, true,
                                        setting_on("SYNTAX_HIGHLIGHT"), nullptr);
      },
      nullptr, &cleared);
  return started && cleared;
}

int32_t tDataModel::ShowGeneratedScript(const tStr& message, const tStr& labels, const tStr& fileName) {
  tRef<tFile> file(new tFile(fileName));
  if (file->Open(tFile::kRead | tFile::kShareRead | tFile::kShareWrite) && file->GetSize() == 0) {
    file->Close();
    show_message_box(nullptr, MB_OK, 1, MB_ICONINFORMATION, tResStr(IDS_PRODUCT_NAME), "%s",
                     tResStr(IDS_SCRIPT_EMPTY).Str());
    return 0;
  }
  file->Close();
  last_error().Take();
  // A file that cannot be opened is not reported as empty: the chosen action decides.
  if (installedHost == nullptr) return 0;
  return installedHost->AskWithButtons(tResStr(IDS_PRODUCT_NAME), message, labels);
}

bool tDataModel::UsesInternalEditor() {
  const bool outsideEditor =
      setting_on("use_external_editor") &&
      !tString(tString(installedHost->ReadIniString("", "external_editor", "")).Trim()).IsEmpty();
  return !outsideEditor && setting_on("SYNTAX_HIGHLIGHT");
}

// Deviation: without an outside editor the file opens in the program's own file window even
// with highlighting off, where the other system started its plain-text editor: no desktop opener
// is assumed here, and a text the user opens to read stays in the program's windows.
bool tDataModel::EditFile(const tStr& fileName, void* ownerDialog, bool readOnly, void* sourceDoc) {
  if (installedHost == nullptr) return false;
  const bool outsideEditor =
      setting_on("use_external_editor") &&
      !tString(tString(installedHost->ReadIniString("", "external_editor", "")).Trim()).IsEmpty();
  if (!outsideEditor)
    return installedHost->EditInFileWindow(this, fileName, ownerDialog, readOnly, sourceDoc);
  installedHost->OpenInEditor(fileName);
  return false;
}

namespace {

// A DBMS mark without blanks and tabs at either end.
tString trimmed_mark(const tStr& text) {
  std::string mark(text.Str());
  const size_t first = mark.find_first_not_of(" \t");
  if (first == std::string::npos) return tString();
  const size_t last = mark.find_last_not_of(" \t");
  return tString(mark.substr(first, last - first + 1).c_str());
}

}  // namespace

void tDataModel::SetLexerMarkers() {
  tDbmsesDescr* dbmses = GetDbmsesDescr();
  if (codeDocuments_ == nullptr || dbmses == nullptr) return;
  tRef<tDbmsDescr> row(dbmses->GetDbmsDescr(GetSetting("DBMS")));
  if (!row) return;
  const tString lineComment = trimmed_mark(row->Text("CMNT_MARK"));
  const tString blockStart = trimmed_mark(row->Text("CMNT_BEGIN"));
  const tString blockEnd = trimmed_mark(row->Text("CMNT_END"));
  const tString quote = trimmed_mark(row->Text("STR_MARK"));
  if (!lineComment.IsEmpty()) codeDocuments_->SetLineComment(lineComment);
  if (!blockStart.IsEmpty()) codeDocuments_->SetBlockCommentStart(blockStart);
  if (!blockEnd.IsEmpty()) codeDocuments_->SetBlockCommentEnd(blockEnd);
  if (!quote.IsEmpty()) codeDocuments_->SetStringQuote(quote.Str()[0]);
}
