/*
 * Looks up strings and named resources in a module's resource table. An HRSRC is the address of an
 * entry inside that table and an HGLOBAL the address of the entry's bytes, so nothing is allocated
 * here and there is nothing to free. Control runs from FindResourceA through LoadResource to
 * LockResource, while SizeofResource reads the length from the same entry.
 */
#include "platform/win32/resource.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/win32/base/resource_table.h"
#include "platform/win32/module.h"

namespace {

// A resource name as the table stores it: "#<decimal>" for numbers, upper case for texts.
std::string table_name(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string text(name);
  if (text.size() >= 2 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    // Going through the number drops leading zeros, so "#007" and the number 7 both become "#7".
    // The loop stops once the value passes 0xFFFF, so a long run of digits cannot overflow it.
    uint32_t number = 0;
    for (size_t index = 1; index < text.size() && number <= 0xFFFFu; ++index)
      number = number * 10 + static_cast<uint32_t>(text[index] - '0');
    // Above 0xFFFF no resource can have the number: the text stays a name that matches nothing numbered.
    if (number <= 0xFFFFu) return "#" + std::to_string(number);
  }
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax < 1) return 0;
  return copy_resource_string(module_resource_table(module), id, buffer, bufferMax);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  // A type given as text is refused, as the entries are compared by type number.
  if (!name || !type || !IS_INTRESOURCE(type)) return nullptr;
  const tResourceTable* table = module_resource_table(module);
  if (!table) return nullptr;
  const uint32_t typeNumber = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(type));
  const std::string wanted = table_name(name);
  for (uint32_t index = 0; index < table->namedCount; ++index) {
    const tResNamedEntry& entry = table->named[index];
    if (entry.type == typeNumber && wanted == entry.name) {
      return reinterpret_cast<HRSRC>(const_cast<tResNamedEntry*>(&entry));
    }
  }
  return nullptr;
}

// The module is not needed: the handle already points at the entry.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  const auto* entry = reinterpret_cast<const tResNamedEntry*>(resource);
  return const_cast<unsigned char*>(entry->data);
}

LPVOID LockResource(HGLOBAL data) {
  return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) return 0;
  return reinterpret_cast<const tResNamedEntry*>(resource)->size;
}
