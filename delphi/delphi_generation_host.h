#pragma once
// What the Delphi generation needs of the window it runs from, as one narrow interface: the
// messages window, the conversion of a text form file into a binary one, the module choice of
// "Generate Files", the project settings and the wait cursor. The Data Modules dialog implements
// it with the main view and its own windows; a test implements it with a recording double.
// Warnings go through the message-box seam, the progress window through the model's agent.

#include <cstdint>
#include <vector>

#include "foundation/string.h"

// One line of the module choice: the module's name, its identifier and whether it is selected.
struct tDelphiModuleChoiceItem {
  tString name;
  int32_t moduleId = 0;
  bool selected = false;
};

// The buttons of the module choice, numbered as its button text lists them; kChoiceClosed is the
// answer of a choice closed without a button, kChoiceAgain asks for the choice once more.
enum tDelphiChoiceButton : int32_t {
  kChoiceAgain = -1,
  kChoiceClosed = 0,
  kChoiceOk = 1,
  kChoiceCancel = 2,
  kChoiceSelectAll = 3,
  kChoiceUnselectAll = 4,
  kChoiceInvert = 5,
};

class tDelphiGenerationHost {
 public:
  virtual ~tDelphiGenerationHost() = default;

  // The messages window: emptied, asked whether it received text since then, brought up; a line
  // (an empty one is an empty line) and a text appended as it stands.
  virtual void ClearMessages() = 0;
  virtual bool HasNewMessages() = 0;
  virtual void ShowMessages() = 0;
  virtual void AddMessageLine(const tStr& text) = 0;
  virtual void AddMessage(const tStr& text) = 0;

  // Writes the binary form file from the text form file (native paths); "" when it was written,
  // otherwise the message that says why not.
  virtual tTmpStr ConvertForm(const tStr& textFile, const tStr& binaryFile) = 0;

  // Shows the module choice modally over the items (in the order given; the choice shows them
  // sorted by name) and returns the button that closed it (tDelphiChoiceButton). The host writes
  // the user's selection back into the items' selected flags before it returns and keeps the
  // vector's order.
  virtual int32_t RunModuleChoice(std::vector<tDelphiModuleChoiceItem>& items) = 0;

  // Keeps the project file and folder the dialog shows in the model.
  virtual void SaveProjectSettings() = 0;

  // The wait cursor of a generation without a progress window; the calls nest.
  virtual void BeginWait() {}
  virtual void EndWait() {}
};
