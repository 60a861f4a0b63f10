#pragma once
// The application GUI object, so far only what the resources need of it: the program's own module
// and the resource module from which named resources are loaded; the catalog texts of the same
// library are read through tResModule (gui/text/res_module.h), which this object keeps in step.

#include "platform/win32/base/win_types.h"

// One for the whole program, reached through tGUI::Get. Owns the resource library it loaded.
// Invariant: the resource module is the program's own module or a library this object loaded and
// has not freed.
class tGUI {
 public:
  explicit tGUI(HINSTANCE instance);
  tGUI(const tGUI&) = delete;
  tGUI& operator=(const tGUI&) = delete;
  ~tGUI() { FreeResourceLibrary(); }

  // The program-wide object, made on first use with the program's own module.
  static tGUI& Get();

  HINSTANCE GetInstance() const { return instance_; }
  HMODULE GetResourceModule() const { return resourceModule_; }

  // Makes the library of that name (trimmed) the resource module, for windows and texts alike. A library that
  // cannot be loaded keeps the current one and gives false; on success the previous library is freed unless
  // it is the program itself. An empty name frees the library and makes the program the resource module
  // again.
  bool SetResourceLibrary(const char* fileName);

  // Frees the resource library, unless it is the program itself (the program end does this).
  void FreeResourceLibrary();

 private:
  HINSTANCE instance_;
  HMODULE resourceModule_;
};
