#include "gui/text/res_library.h"

#include <string>

#include "gui/text/res_module.h"
#include "gui/text/res_str.h"
#include "platform/win32/base/library_check.h"
#include "platform/win32/base/library_file.h"
#include "resources/res_ids.h"

tResLibraryState open_resource_library(const char* fileName) {
  // A damaged library can crash the system loader itself: it is checked against the sum file
  // the resource build wrote before the loader sees it, and refused like a missing one.
  const std::string file = library_file_found(fileName != nullptr ? fileName : "");
  if (!file.empty() && !resource_library_intact(file)) return tResLibraryState::NotLoaded;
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
