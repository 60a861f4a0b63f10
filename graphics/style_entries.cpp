/*
 * Saves the pens, brushes and fonts of a resource manager to a file and reads them back by
 * position. Entries of kListed carry a presence byte but neither kind nor index, so the order and
 * kinds of that table are part of the file format; entries of kOthers start with a kind byte
 * instead. On both paths as_kind turns a pen into a brush or back where the slot and the table
 * disagree. Nothing written here tells whether the kOthers entries follow, so the reader must pass
 * the same allEntries as the writer.
 */
#include "graphics/style_entries.h"

#include "foundation/file.h"
#include "graphics/resource_manager.h"
#include "gui/brush.h"
#include "gui/font.h"
#include "gui/pen.h"

namespace {

// The values are written to the file as the kind byte of the kOthers entries, so changing one
// breaks existing files.
enum tKind : char { kNone = 0, kPen = 1, kBrush = 2, kFont = 3 };

struct tEntry {
  tKind kind;
  int32_t index;
};

// Together with kOthers this covers the indexes 0 to 83 once each, 71 here and 13 there. Dropping
// a row without lowering kListedStyleEntries would leave a {kNone, 0} entry at the end.
constexpr tEntry kListed[kListedStyleEntries] = {
    {kPen, 0},    {kPen, 17},   {kPen, 18},   {kPen, 19},   {kPen, 20},   {kPen, 1},    {kPen, 2},
    {kPen, 3},    {kPen, 4},    {kPen, 5},    {kPen, 6},    {kPen, 7},    {kPen, 30},   {kBrush, 8},
    {kBrush, 28}, {kBrush, 31}, {kFont, 11},  {kFont, 12},  {kFont, 13},  {kFont, 14},  {kFont, 15},
    {kFont, 16},  {kFont, 21},  {kFont, 26},  {kBrush, 32}, {kPen, 34},   {kPen, 40},   {kFont, 33},
    {kFont, 39},  {kPen, 36},   {kPen, 38},   {kFont, 35},  {kFont, 37},  {kPen, 41},   {kPen, 42},
    {kPen, 43},   {kPen, 44},   {kPen, 45},   {kBrush, 47}, {kFont, 48},  {kFont, 49},  {kFont, 50},
    {kFont, 51},  {kBrush, 53}, {kFont, 56},  {kPen, 54},   {kBrush, 55}, {kBrush, 57}, {kPen, 58},
    {kPen, 59},   {kPen, 60},   {kPen, 61},   {kFont, 63},  {kFont, 64},  {kFont, 65},  {kFont, 66},
    {kPen, 67},   {kFont, 70},  {kPen, 71},   {kFont, 72},  {kPen, 73},   {kBrush, 74}, {kBrush, 75},
    {kBrush, 76}, {kBrush, 77}, {kBrush, 78}, {kBrush, 79}, {kBrush, 80}, {kBrush, 81}, {kFont, 82},
    {kFont, 83},
};

constexpr int32_t kOthers[kAllStyleEntries - kListedStyleEntries] = {9,  10, 22, 23, 24, 25, 27,
                                                                     29, 46, 52, 62, 68, 69};

constexpr int32_t kSelectionMarks = 30;

// A null pointer stays null through the casts and gives kNone, so empty slots need no check by the
// caller.
tKind kind_of(const tClassX* object) {
  if (dynamic_cast<const tPen*>(object) != nullptr) return kPen;
  if (dynamic_cast<const tBrush*>(object) != nullptr) return kBrush;
  if (dynamic_cast<const tFont*>(object) != nullptr) return kFont;
  return kNone;
}

// The object as the kind asked for: itself, or for a pen asked as a brush (and back) a new solid
// one of its colour that the caller owns; null for any other mismatch.
tClassX* as_kind(tClassX* object, tKind kind) {
  const tKind actual = kind_of(object);
  if (actual == kind) return object;
  if (actual == kPen && kind == kBrush)
    return new tBrush(static_cast<tPen*>(object)->GetColor(), tBrush::kSolid);
  if (actual == kBrush && kind == kPen)
    return new tPen(static_cast<tBrush*>(object)->GetColor(), PS_SOLID, 0);
  return nullptr;
}

// Writes the record of the kind, with the presence byte as the GUI library writes it.
bool write_listed(tFile& file, tClassX* slot, tKind kind) {
  // An object that cannot be converted, such as a font where a pen is listed, goes to the writer
  // as null, just like an empty slot.
  tRef<tClassX> object(slot != nullptr ? as_kind(slot, kind) : nullptr);
  switch (kind) {
    case kPen:
      write_pen(file, static_cast<tPen*>(object.Get()));
      break;
    case kBrush:
      write_brush(file, static_cast<tBrush*>(object.Get()));
      break;
    default:
      return write_font(file, static_cast<tFont*>(object.Get()));
  }
  return file.LastError() == 0;
}

bool write_tagged(tFile& file, tClassX* slot) {
  const tKind kind = kind_of(slot);
  if (!file.WriteChar(static_cast<char>(kind))) return false;
  switch (kind) {
    case kPen:
      return static_cast<tPen*>(slot)->Write(file);
    case kBrush:
      return static_cast<tBrush*>(slot)->Write(file);
    case kFont:
      return static_cast<tFont*>(slot)->Write(file);
    default:
      return true;
  }
}

// The GUI library's font reader takes a short record with zeros: a style file cut inside a font
// is damaged, so the whole record must be there.
bool font_record_follows(tFile& file) {
  const int64_t position = file.Seek(0, tFile::kCurrent);
  const int64_t size = file.GetSize();
  // The size follows the font layout switch, so read_style_entries sets that before it reads the
  // first record.
  const int64_t recordSize = old_font_layout() ? tFont::kOldRecordSize : tFont::kRecordSize;
  return position >= 0 && size >= 0 && size - position >= recordSize;
}

tClassX* read_record(tFile& file, tKind kind) {
  switch (kind) {
    case kPen:
      return read_pen_record(file);
    case kBrush:
      return read_brush_record(file);
    case kFont:
      return font_record_follows(file) ? read_font_record(file) : nullptr;
    default:
      return nullptr;
  }
}

// A listed entry: presence byte 1 and the record, or null.
tClassX* read_listed(tFile& file, tKind kind) {
  char present = 0;
  if (!file.ReadChar(present) || present == 0) return nullptr;
  return read_record(file, kind);
}

// Stores the object read into the slot in the kind the slot holds (see as_kind); false for null.
bool store(tResourceManager& styles, int32_t index, tClassX* read) {
  tRef<tClassX> object(read);
  if (read == nullptr) {
    styles.SetResource(index, nullptr, false, false);
    return false;
  }
  tClassX* current = styles.GetResource(index);
  // The kind already in the slot wins over the file's: a brush in a slot listed as a pen is
  // written as a pen and comes back as a solid brush of the same colour. An empty slot takes the
  // object as read, and so does a slot whose kind it cannot be turned into.
  const tKind wanted = current != nullptr ? kind_of(current) : kind_of(read);
  tRef<tClassX> stored(as_kind(read, wanted));
  styles.SetResource(index, stored.Get() != nullptr ? stored.Get() : read, false, false);
  return true;
}

}  // namespace

bool write_style_entries(tFile& file, const tResourceManager& styles, bool allEntries) {
  for (const tEntry& entry : kListed) {
    if (!write_listed(file, styles.GetResource(entry.index), entry.kind)) return false;
  }
  if (!allEntries) return true;
  for (int32_t index : kOthers) {
    if (!write_tagged(file, styles.GetResource(index))) return false;
  }
  return true;
}

bool read_style_entries(tFile& file, tResourceManager& styles, bool allEntries, bool oldFonts) {
  // The layout switch outlives this call, so its old value is put back at the end. The loops leave
  // by break, not return, so that this happens after a failure too.
  const bool wasOld = old_font_layout();
  set_old_font_layout(oldFonts);
  bool whole = true;
  for (const tEntry& entry : kListed) {
    // An absent listed entry ends the reading just as a damaged one does: its slot is emptied, the
    // entries before it keep what was read and those after it keep their old objects.
    if (!store(styles, entry.index, read_listed(file, entry.kind))) {
      whole = false;
      break;
    }
    // The file's record is read first all the same, which leaves the position right for the next
    // entry; then a solid white pen takes its place.
    if (entry.index == kSelectionMarks) {
      styles.SetResource(kSelectionMarks, new tPen(RGB(255, 255, 255), PS_SOLID, 0), false, false);
    }
  }
  if (whole && allEntries) {
    for (int32_t index : kOthers) {
      char kind = kNone;
      if (!file.ReadChar(kind) || kind < kNone || kind > kFont) {
        styles.SetResource(index, nullptr, false, false);
        whole = false;
        break;
      }
      // Here kind 0 is a valid empty slot and reading goes on, unlike an absent entry of kListed.
      if (kind == kNone) {
        styles.SetResource(index, nullptr, false, false);
      } else if (!store(styles, index, read_record(file, static_cast<tKind>(kind)))) {
        whole = false;
        break;
      }
    }
  }
  set_old_font_layout(wasOld);
  return whole;
}
