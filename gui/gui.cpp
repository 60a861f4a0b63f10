#include "gui/gui.h"

#include "foundation/string.h"
#include "gui/text/res_module.h"
#include "platform/win32/module.h"

tGUI::tGUI(HINSTANCE instance) : instance_(instance), resourceModule_(instance) {}

tGUI& tGUI::Get() {
  static tGUI gui(GetModuleHandleA(nullptr));
  return gui;
}

bool tGUI::SetResourceLibrary(const char* fileName) {
  const tString name(tString(fileName).Trim());
  if (name.IsEmpty()) {
    FreeResourceLibrary();
    return true;
  }
  HMODULE library = LoadLibraryA(name.Str());
  if (!library) return false;
  FreeResourceLibrary();
  resourceModule_ = library;
  // The catalog texts come from the same library (read without windows).
  tResModule::Get().SetLibrary(name.Str());
  return true;
}

void tGUI::FreeResourceLibrary() {
  if (resourceModule_ != instance_) FreeLibrary(resourceModule_);
  resourceModule_ = instance_;
  tResModule::Get().Free();
}
