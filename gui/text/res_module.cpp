/*
 * Keeps one shared library open for the program and copies strings out of the resource table found
 * in it.
 */
#include "gui/text/res_module.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "platform/win32/base/library_file.h"

tResModule& tResModule::Get() {
  static tResModule module;
  return module;
}

bool tResModule::SetLibrary(const char* fileName) {
  const tString name(tString(fileName).Trim());
  if (name.IsEmpty()) {
    Free();
    return true;
  }
  // Each candidate is opened before Free runs, so loading the library already in use raises and
  // then lowers its dlopen count and never unloads it midway.
  for (const std::string& candidate : library_file_candidates(name.Str())) {
    void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) continue;
    Free();
    library_ = library;
    table_ = exported_resource_table(library);
    return true;
  }
  return false;
}

void tResModule::Free() {
  if (library_ != nullptr) dlclose(library_);
  library_ = nullptr;
  table_ = nullptr;
}

int tResModule::LoadString(uint32_t id, char* buffer, int bufferMax) const {
  return copy_resource_string(table_, id, buffer, bufferMax);
}
