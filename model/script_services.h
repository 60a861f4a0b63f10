#pragma once
// The outside things the model's script services reach: the template engine (the one
// interpreter of the program) and the main view's side of scripts (settings file, text window,
// the text-and-buttons question, the file editors). Both are installed by the layers that own
// them; until then nothing runs and nothing is shown.
// Also the engine sequence shared by the script preview and the DDL script fragments.

#include <cstdint>
#include <functional>

#include "foundation/string.h"

class tDataModel;

// The template engine as the model core uses it.
class tTemplateEngine {
 public:
  virtual ~tTemplateEngine() = default;
  // Loads the system scripts when needed and runs the start script for the model.
  virtual bool RunInitScript(tDataModel* model) = 0;
  // Evaluates the script with the model as the one template commands work on.
  virtual bool EvalScript(const tStr& script, tDataModel* model) = 0;
  virtual bool RunClearScript(tDataModel* model) = 0;
  // The interpreter's result (after an error, the message) and its error line.
  virtual tTmpStr GetResult() = 0;
  virtual int32_t GetErrorLine() = 0;
  // Global variables that templates read and set (the comparisons hand values over this way).
  // An engine without variables keeps none and answers "".
  virtual void SetVariable(const tStr& name, const tStr& value) {
    (void)name;
    (void)value;
  }
  virtual tTmpStr GetVariable(const tStr& name) {
    (void)name;
    return tTmpStr();
  }
};
tTemplateEngine* template_engine();
tTemplateEngine* set_template_engine(tTemplateEngine* engine);  // returns the previous one
// Makes the program's engine the first time one is asked for while none is installed (the
// start-up installs it, so that a template may run before any generator made the engine).
using tTemplateEngineMaker = tTemplateEngine* (*)();
tTemplateEngineMaker set_template_engine_maker(tTemplateEngineMaker maker);  // returns the previous one

// The main view's side of the script services.
class tScriptHost {
 public:
  virtual ~tScriptHost() = default;
  // Settings file: the key names of a section, each followed by "|"; a value (section "" is the
  // default section).
  virtual tTmpStr GetIniKeys(const tStr& section) = 0;
  virtual tTmpStr ReadIniString(const tStr& section, const tStr& key, const tStr& defaultValue) = 0;
  // Shows a text modally at the placement "notes_window"; highlighted in the source editor with
  // the source document, or plain in a rich edit.
  virtual void ShowTextWindow(const tStr& caption, const tStr& text, bool readOnly, bool highlighted,
                              void* sourceDoc) = 0;
  // The text-and-buttons dialog (caption the product name, first button default): the button
  // pressed counted from 1, 0 when closed otherwise.
  virtual int32_t AskWithButtons(const tStr& caption, const tStr& message, const tStr& labels) = 0;
  // The program's own file editor, modal; false when it refused the file.
  virtual bool EditInFileWindow(tDataModel* model, const tStr& fileName, void* ownerDialog, bool readOnly,
                                void* sourceDoc) = 0;
  // The outside editor (or the default one), not waited for.
  virtual void OpenInEditor(const tStr& fileName) = 0;
};
tScriptHost* script_host();
tScriptHost* set_script_host(tScriptHost* host);  // returns the previous one

// Runs a script into the model's output text: output file name "##^##", start script, output
// emptied, evaluation; on success onSuccess runs (the output text is in model->OutputText), on
// failure the warning 33004 names the template, the error line and the message; then the
// clean-up script. False when no engine is installed or the start script failed (nothing else
// ran then); otherwise true, with evaluated and cleared telling how the two runs went.
bool run_script_into_text(tDataModel* model, const tStr& script, const tStr& templateName,
                          const std::function<void()>& onSuccess, bool* evaluated = nullptr,
                          bool* cleared = nullptr);

// A copy of the text with one character appended.
tTmpStr append_char(const tStr& text, char character);
