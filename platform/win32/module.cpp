#include "platform/win32/module.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/base/resource_table.h"
#include "platform/win32/help.h"
#include "platform/win32/rich_edit.h"

// A loaded library behind a module handle: the dlopen handle, the resource table it exports and
// the number of LoadLibraryA calls not yet matched by FreeLibrary. Owned by the module list.
struct HINSTANCE__ {
  void* library = nullptr;                // dlopen handle; the program's own for the program module
  const tResourceTable* table = nullptr;  // null: no resources
  std::string fileName;                   // library_file_name of the name it was loaded by
  uint32_t references = 0;
  bool isProgram = false;
  bool builtIn = false;  // a system library the layer itself stands for: nothing to dlopen
};

namespace {

std::mutex& module_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::unique_ptr<HINSTANCE__>>& module_list() {
  static std::vector<std::unique_ptr<HINSTANCE__>> modules;
  return modules;
}

HINSTANCE__* program_module_locked() {
  static HINSTANCE__* program = [] {
    auto module = std::make_unique<HINSTANCE__>();
    module->library = dlopen(nullptr, RTLD_NOW);
    module->isProgram = true;
    module->references = 1;
    // A program linked with a resource set of its own exports its table function (dalvo does).
    if (module->library) module->table = exported_resource_table(module->library);
    HINSTANCE__* raw = module.get();
    module_list().push_back(std::move(module));
    return raw;
  }();
  return program;
}

// System libraries whose content is part of the layer, by the shared-object name they map to.
struct tBuiltInLibrary {
  const char* fileName;
  void (*load)();
};
constexpr tBuiltInLibrary kBuiltInLibraries[] = {
    {"libriched20.so", [] { register_rich_edit_class(2); }},
    {"libriched32.so", [] { register_rich_edit_class(1); }},
    {"hhctrl.ocx", [] {}},  // HTML Help: its entry points are the layer's help calls
};

// Entry points of the built-in libraries that callers take by ordinal.
struct tBuiltInExport {
  const char* fileName;
  WORD ordinal;
  FARPROC procedure;
};
const tBuiltInExport kBuiltInExports[] = {
    {"hhctrl.ocx", 14, reinterpret_cast<FARPROC>(&HtmlHelpA)},
};

const tBuiltInLibrary* built_in_library(const std::string& file) {
  const size_t slash = file.rfind('/');
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  for (const tBuiltInLibrary& library : kBuiltInLibraries)
    if (strcasecmp(base.c_str(), library.fileName) == 0) return &library;
  return nullptr;
}

HINSTANCE__* find_by_library_locked(void* library) {
  for (auto& module : module_list())
    if (module->library == library) return module.get();
  return nullptr;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName) return nullptr;
  const std::vector<std::string> candidates = library_file_candidates(fileName);
  if (candidates.empty()) return nullptr;
  const std::string& file = candidates.back();  // the name's own file, without the program's folder

  if (const tBuiltInLibrary* builtIn = built_in_library(file)) {
    const size_t slash = file.rfind('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    {
      std::lock_guard<std::mutex> lock(module_mutex());
      program_module_locked();
      for (auto& module : module_list())
        if (module->builtIn && module->fileName == base) {
          ++module->references;
          return module.get();
        }
    }
    builtIn->load();  // registers window classes: outside the lock
    std::lock_guard<std::mutex> lock(module_mutex());
    auto module = std::make_unique<HINSTANCE__>();
    module->fileName = base;
    module->references = 1;
    module->builtIn = true;
    HINSTANCE__* raw = module.get();
    module_list().push_back(std::move(module));
    return raw;
  }

  std::lock_guard<std::mutex> lock(module_mutex());
  program_module_locked();
  for (const std::string& candidate : candidates) {
    void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) continue;
    if (HINSTANCE__* known = find_by_library_locked(library)) {
      // dlopen counted this load too; FreeLibrary gives each reference back.
      ++known->references;
      return known;
    }
    auto module = std::make_unique<HINSTANCE__>();
    module->library = library;
    module->table = exported_resource_table(library);
    module->fileName = file;
    module->references = 1;
    HINSTANCE__* raw = module.get();
    module_list().push_back(std::move(module));
    return raw;
  }
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  std::lock_guard<std::mutex> lock(module_mutex());
  auto& modules = module_list();
  auto found =
      std::find_if(modules.begin(), modules.end(), [module](auto& entry) { return entry.get() == module; });
  if (found == modules.end()) return FALSE;
  if (module->isProgram) return TRUE;
  if (!module->builtIn) dlclose(module->library);
  if (--module->references == 0) modules.erase(found);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!procName) return nullptr;
  void* library = nullptr;
  {
    std::lock_guard<std::mutex> lock(module_mutex());
    if (module && module->builtIn) {
      if (!IS_INTRESOURCE(procName)) return nullptr;
      const auto ordinal = static_cast<WORD>(reinterpret_cast<uintptr_t>(procName));
      for (const tBuiltInExport& entry : kBuiltInExports)
        if (strcasecmp(module->fileName.c_str(), entry.fileName) == 0 && entry.ordinal == ordinal)
          return entry.procedure;
      return nullptr;
    }
    if (IS_INTRESOURCE(procName)) return nullptr;  // shared objects export by name only
    library = module ? module->library : program_module_locked()->library;
  }
  // A built-in library exports nothing (a null handle would search every library).
  if (!library) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(library, procName));
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  std::lock_guard<std::mutex> lock(module_mutex());
  if (!moduleName) return program_module_locked();
  std::string file = library_file_name(moduleName);
  size_t slash = file.rfind('/');
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  for (auto& module : module_list()) {
    if (module->isProgram) continue;
    const std::string& known = module->fileName;
    size_t knownSlash = known.rfind('/');
    if ((knownSlash == std::string::npos ? known : known.substr(knownSlash + 1)) == base) return module.get();
  }
  return nullptr;
}

const tResourceTable* module_resource_table(HMODULE module) {
  std::lock_guard<std::mutex> lock(module_mutex());
  return module ? module->table : program_module_locked()->table;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (!fileName || size == 0) return 0;
  std::string path;
  {
    std::lock_guard<std::mutex> lock(module_mutex());
    HINSTANCE__* program = program_module_locked();
    if (!module) module = program;
    auto& modules = module_list();
    if (std::none_of(modules.begin(), modules.end(), [module](auto& entry) { return entry.get() == module; }))
      return 0;
    if (module->isProgram) {
      std::vector<char> buffer(4096);
      const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
      if (length > 0) path.assign(buffer.data(), static_cast<size_t>(length));
    } else if (module->library) {
      link_map* map = nullptr;
      if (dlinfo(module->library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) path = map->l_name;
    }
    if (path.empty()) path = module->fileName;
  }
  // As on Windows: a path that does not fit is cut to size - 1 characters, the result being size.
  if (path.size() >= size) {
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    return size;
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}
