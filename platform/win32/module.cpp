#include "platform/win32/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/resource_table.h"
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

std::string lower_ascii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

bool ends_with_nocase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && lower_ascii(text.substr(text.size() - ending.size())) == ending;
}

// "\" as "/", without a drive prefix.
std::string native_path(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    path.erase(0, 2);
  return path;
}

const tResourceTable* exported_table(void* library) {
  void* symbol = dlsym(library, DALVO_RESOURCE_TABLE_FUNCTION);
  if (!symbol) return nullptr;
  auto function = reinterpret_cast<tResourceTableFunction>(symbol);
  const tResourceTable* table = function();
  if (!table || table->version != DALVO_RESOURCE_TABLE_VERSION) return nullptr;
  return table;
}

HINSTANCE__* program_module_locked() {
  static HINSTANCE__* program = [] {
    auto module = std::make_unique<HINSTANCE__>();
    module->library = dlopen(nullptr, RTLD_NOW);
    module->isProgram = true;
    module->references = 1;
    // The program carries no resource table of its own; a table would be found here if it did.
    if (module->library) module->table = exported_table(module->library);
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
};

const tBuiltInLibrary* built_in_library(const std::string& file) {
  const size_t slash = file.rfind('/');
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  for (const tBuiltInLibrary& library : kBuiltInLibraries)
    if (base == library.fileName) return &library;
  return nullptr;
}

HINSTANCE__* find_by_library_locked(void* library) {
  for (auto& module : module_list())
    if (module->library == library) return module.get();
  return nullptr;
}

}  // namespace

std::string library_file_name(std::string_view name) {
  std::string path = native_path(name);
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (ends_with_nocase(base, ".dll")) base.resize(base.size() - 4);
  if (base.empty()) return std::string();
  if (base.find('.') == std::string::npos) base = "lib" + lower_ascii(base) + ".so";
  return folder + base;
}

std::string program_folder() {
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return std::string();
  std::string path(buffer.data(), static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

namespace {

// The shared object's name for a library name, blanks around it dropped; "" for none.
std::string trimmed_library_file(LPCSTR fileName) {
  if (!fileName) return std::string();
  std::string_view name(fileName);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  return library_file_name(name);
}

// Where the loader is asked for the file, in order.
std::vector<std::string> library_candidates(const std::string& file) {
  std::vector<std::string> candidates;
  if (file.find('/') != std::string::npos) {
    candidates.push_back(file);
  } else {
    std::string folder = program_folder();
    if (!folder.empty()) candidates.push_back(folder + "/" + file);
    candidates.push_back(file);  // no slash: dlopen searches the library path only
  }
  return candidates;
}

}  // namespace

std::string library_file_found(LPCSTR fileName) {
  const std::string file = trimmed_library_file(fileName);
  if (file.empty()) return std::string();
  for (const std::string& candidate : library_candidates(file)) {
    if (candidate.find('/') != std::string::npos && access(candidate.c_str(), F_OK) == 0) return candidate;
  }
  return std::string();
}

HMODULE LoadLibraryA(LPCSTR fileName) {
  std::string file = trimmed_library_file(fileName);
  if (file.empty()) return nullptr;
  const std::vector<std::string> candidates = library_candidates(file);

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
    module->table = exported_table(library);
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
  if (!procName || IS_INTRESOURCE(procName)) return nullptr;
  void* library = nullptr;
  {
    std::lock_guard<std::mutex> lock(module_mutex());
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
