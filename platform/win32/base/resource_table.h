#pragma once
// What a resource library hands to the loader: one table of its strings and named resources,
// returned by the one C function it exports (DALVO_RESOURCE_TABLE_FUNCTION). The layout is shared
// by the generated library source and the loader of platform/win32; DALVO_RESOURCE_TABLE_VERSION
// changes whenever it does, and the loader refuses a table of another version.

#include <cstdint>

#define DALVO_RESOURCE_TABLE_FUNCTION "dalvo_resource_table"
inline constexpr uint32_t DALVO_RESOURCE_TABLE_VERSION = 1;

extern "C" {

// One string of the string table. text is UTF-8, NUL-terminated, length bytes long.
struct tResStringEntry {
  uint32_t id;
  uint32_t length;
  const char* text;
};

// One named resource: its type number (RT_DIALOG ...), its name (upper case) and its bytes.
struct tResNamedEntry {
  uint32_t type;
  const char* name;
  const unsigned char* data;
  uint32_t size;
};

// The table. Strings are sorted by ascending id, each id once.
struct tResourceTable {
  uint32_t version;
  uint32_t stringCount;
  const tResStringEntry* strings;
  uint32_t namedCount;
  const tResNamedEntry* named;
};

using tResourceTableFunction = const tResourceTable* (*)();
}
