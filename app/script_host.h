#pragma once
// The GUI side of the model's script services and repair runs: tAppScriptHost answers the
// model's script seam with the main view's settings and text window, the text-with-buttons
// dialog, the program's file editor and the outside editor; tRepairProgressWindow shows a repair
// run in the kit's progress dialog. install_script_host and the progress window are what the
// start-up installs; tests use them with the recording main view.

#include <cstdint>

#include "app/progress_window.h"
#include "foundation/string.h"
#include "model/model_repair.h"
#include "model/script_services.h"

class tProgressDialog;
class tWindow;

class tAppScriptHost : public tScriptHost {
 public:
  tTmpStr GetIniKeys(const tStr& section) override;
  tTmpStr ReadIniString(const tStr& section, const tStr& key, const tStr& defaultValue) override;
  void ShowTextWindow(const tStr& caption, const tStr& text, bool readOnly, bool highlighted,
                      void* sourceDoc) override;
  int32_t AskWithButtons(const tStr& caption, const tStr& message, const tStr& labels) override;
  bool EditInFileWindow(tDataModel* model, const tStr& fileName, void* ownerDialog, bool readOnly,
                        void* sourceDoc) override;
  void OpenInEditor(const tStr& fileName) override;
};

// The program's file editor window for the file (null model: a file of no model), owned by owner,
// shown modally at the stored placement "text_window", which it keeps; false when the window
// refused the file. Every "edit this file" of the program without an outside editor ends here.
bool edit_in_file_window(tDataModel* model, const tStr& fileName, tWindow* owner, bool readOnly,
                         void* sourceDoc);

// Installs the one host of the program (made on first call); returns it.
tAppScriptHost* install_script_host();

// A modal text window at a stored placement ("notes_window"), filled, run and destroyed; the
// main view's ShowTextWindow is this.
void show_modal_text_window(tWindow* parent, const tStr& caption, const tStr& text, bool readOnly, bool plain,
                            void* sourceDoc, const tStr& placement);

// Owner: the caller of tModelRepair::SetProgress. The program's progress window, centred on the
// main window, from Show to Hide; a run cannot be stopped, so it has no Cancel button.
class tRepairProgressWindow : public tRepairProgress {
 public:
  void Show(const tStr& caption) override { window_.Start(caption); }
  void SetMessage(const tStr& text) override;
  void SetPercent(int32_t percent) override;
  void Hide() override { window_.End(); }
  tProgressDialog* GetDialog() const { return window_.GetDialog(); }

 private:
  tProgressWindow window_{true};
};
