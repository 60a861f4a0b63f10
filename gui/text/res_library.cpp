#include "gui/text/res_library.h"

#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "resources/res_ids.h"

tResLibraryState open_resource_library(const char* fileName) {
  if (!tResModule::Get().SetLibrary(fileName)) return tResLibraryState::NotLoaded;
  const tResStr version{tResID(IDS_VERSION)};
  if (version.Compare(kResLibraryRevision) != 0) return tResLibraryState::VersionMismatch;
  return tResLibraryState::Ready;
}

const char* resource_library_fatal_text(tResLibraryState state) {
  switch (state) {
    case tResLibraryState::Ready:
      return nullptr;
    case tResLibraryState::NotLoaded:  // the program then holds no version string: same message
    case tResLibraryState::VersionMismatch:
      return "FATAL: Version mismatch between DALVORC.DLL and DALVO.EXE!";
  }
  return nullptr;
}
