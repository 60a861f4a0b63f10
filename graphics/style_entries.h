#pragma once
// The entries of the diagram style file: the shared style table written and read entry by entry.
// The shell's style file holds them after its header and version; the diagram documents' style
// section is the same list.
//
// Entries, each through the GUI library's pen, brush or font writer (a presence byte 1 and the
// record, or the byte 0 for an empty slot), in this fixed order of slots and kinds:
//   pens 0, 17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7, 30; brushes 8, 28, 31;
//   fonts 11, 12, 13, 14, 15, 16, 21, 26; brush 32; pens 34, 40; fonts 33, 39; pens 36, 38;
//   fonts 35, 37; pens 41, 42, 43, 44, 45; brush 47; fonts 48, 49, 50, 51; brush 53; font 56;
//   pen 54; brushes 55, 57; pens 58, 59, 60, 61; fonts 63, 64, 65, 66; pen 67; font 70; pen 71;
//   font 72; pen 73; brushes 74 to 81; fonts 82, 83.
// With all entries (the file's current version) the 13 other slots follow, in the order 9, 10,
// 22, 23, 24, 25, 27, 29, 46, 52, 62, 68, 69, each a kind byte (0 empty, 1 pen, 2 brush, 3 font)
// and the record of that kind, so no slot an editor changes is lost between runs.
//
// A colour entry whose slot holds the other colour kind (slot 58 is a brush by default, a pen
// in the list) is written as the listed kind with the object's colour and read back into the
// kind the slot holds.

#include <cstdint>

class tFile;
class tResourceManager;

// Entries of the fixed list, and of the whole form.
inline constexpr int32_t kListedStyleEntries = 71;
inline constexpr int32_t kAllStyleEntries = 84;

// True when every write succeeded.
bool write_style_entries(tFile& file, const tResourceManager& styles, bool allEntries);

// Reads the entries into the table without redrawing; fonts in the older 50-byte layout with
// oldFonts. An entry that is empty in the fixed list, or cut short anywhere, empties its slot and
// ends the reading with false, the slots read before keeping their new values. Slot 30 (the
// selection marks) always becomes a new white pen, whatever the file holds.
bool read_style_entries(tFile& file, tResourceManager& styles, bool allEntries, bool oldFonts);
