#pragma once
// tResModule: the resource library the catalog texts are read from, loaded without the windowing
// layer, so that the headless libraries and their tests read the same texts the program shows.

#include <cstdint>

#include "foundation/string.h"

struct tResourceTable;

// One for the whole program, reached through tResModule::Get. Owns the library it loaded.
// Invariant: table_ is the table of library_, or null (no library: every text is empty).
// The GUI object loads its resource module for windows (dialogs, images) by the same name.
class tResModule {
 public:
  tResModule() = default;
  tResModule(const tResModule&) = delete;
  tResModule& operator=(const tResModule&) = delete;
  ~tResModule() { Free(); }

  static tResModule& Get();

  // Loads the library of that name (trimmed; a bare name is looked for beside the program first)
  // and reads its texts from then on. A library that cannot be loaded keeps the current one and
  // gives false; an empty name frees the library (no texts) and gives true.
  bool SetLibrary(const char* fileName);
  void Free();
  bool IsLoaded() const { return library_ != nullptr; }

  // Copies string number id into buffer (at most bufferMax - 1 bytes, cut at a UTF-8 character
  // boundary, and a NUL); the bytes copied, 0 for a missing string or no library.
  int LoadString(uint32_t id, char* buffer, int bufferMax) const;

 private:
  void* library_ = nullptr;  // dlopen handle
  const tResourceTable* table_ = nullptr;
};
