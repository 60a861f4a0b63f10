#pragma once
// What the models-list agent asks of the application shell above it: the model list and "Save
// Model As" dialogs, the "Model Diagrams" dialog of a model open already, the text window of an
// integrity check's findings, the main frame's list of recently used models with the working
// folders its crash handler keeps, and the program's settings. The shell installs its windows here; a test
// installs answers.

#include <cstdint>

#include "foundation/string.h"

class tDataModelListAgent;
class tErdAgent;

// The defaults answer as if the user cancelled and keep no list: a build without the shell's
// windows opens, deletes and saves nothing by dialog. Owner: whoever installs it keeps it alive
// while it is installed.
class tModelListShell {
 public:
  static constexpr int32_t kOpenMode = 0;
  static constexpr int32_t kDeleteMode = 1;

  virtual ~tModelListShell() = default;
  // The model list in open or delete mode: the chosen model's name; false when cancelled.
  virtual bool ChooseModel(int32_t mode, tString& chosen) {
    (void)mode;
    (void)chosen;
    return false;
  }
  // "Save Model As": a new name and folder, both checked by the dialog; false when cancelled.
  virtual bool AskSaveAs(tString& name, tString& folder) {
    (void)name;
    (void)folder;
    return false;
  }
  // "Model Diagrams" of a model that is open already.
  virtual void ShowModelDiagrams(tErdAgent* agent) { (void)agent; }
  // The findings of an integrity check in a read-only text window, shown modally until closed.
  virtual void ShowFindings(const tStr& caption, const tStr& text) {
    (void)caption;
    (void)text;
  }
  // Shows the messages window (after the upgrade notice of an open).
  virtual void ShowMessages() {}
  // Whether the messages window received text since it was last cleared.
  virtual bool HasNewMessages() { return false; }
  // The recently used models: a name to the front, or out of the list.
  virtual void AddRecentModel(const tStr& name) { (void)name; }
  virtual void RemoveRecentModel(const tStr& name) { (void)name; }
  // A model was opened, created, closed or saved under another name: the list's open agents
  // changed.
  virtual void OpenModelsChanged(tDataModelListAgent& list) { (void)list; }
  // A value of the program's settings (the main section of the settings file); empty when the
  // key is not set.
  virtual tTmpStr ReadProgramSetting(const tStr& key) {
    (void)key;
    return tTmpStr("");
  }
};

// The installed shell (the default one when none is).
tModelListShell& model_list_shell();
// Installs a shell (null: the default); returns the previous one.
tModelListShell* set_model_list_shell(tModelListShell* shell);
