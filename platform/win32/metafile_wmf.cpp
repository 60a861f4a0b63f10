// Windows metafile bits of an enhanced metafile: our own recordings carry a small, known set of
// EMF records, each of which has a 16-bit counterpart.

#include <QString>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/win32/metafile.h"

namespace {

// Turns the 32-bit records of an enhanced metafile into 16-bit ones: GetWinMetaFileBits fetches
// the bytes, convert walks them once through tRecordView, and tWmfWriter collects the output and
// puts the header in front at the end. A 16-bit create record names no slot, because a player
// gives the new object the lowest free one. The writer's slots and convert's handle map must
// therefore change in step with the create and delete records, in the same order. Records without
// a case are left out. A handle with the bit below set is taken as a stock object.
constexpr uint32_t kStockFlag = 0x80000000u;

// Builds the 16-bit records. Owner: one conversion. Invariant: slots_ marks the object table
// entries in use; a new object takes the lowest free one, as players expect.
class tWmfWriter {
 public:
  // The size counts 16-bit words and includes the three words of size and function: five parameter
  // words give 8, and the bare end record gives 3.
  void Record(uint16_t function, const std::vector<uint16_t>& words) {
    const auto size = static_cast<uint32_t>(3 + words.size());
    Word(static_cast<uint16_t>(size & 0xFFFF));
    Word(static_cast<uint16_t>(size >> 16));
    Word(function);
    for (uint16_t word : words) Word(word);
    maxRecord_ = std::max(maxRecord_, size);
  }

  // Call once for each create record, in the order written. With slots 0, 1 and 2 in use and 1
  // freed, the next object gets 1; the table grows only when no slot is free.
  uint16_t NewObject() {
    auto free = std::find(slots_.begin(), slots_.end(), false);
    if (free == slots_.end()) free = slots_.insert(slots_.end(), false);
    *free = true;
    return static_cast<uint16_t>(free - slots_.begin());
  }
  void FreeObject(uint16_t slot) {
    if (slot < slots_.size()) slots_[slot] = false;
  }

  // Call once, last: it appends the end record itself. That has to come before the header is
  // built, since the header holds the total size and the largest record.
  std::vector<BYTE> Finish() {
    Record(0x0000, {});  // EOF
    std::vector<uint16_t> header{1, 9, 0x0300};
    // In words: 9 for the header plus the body, so an otherwise empty picture gives 9 + 3 = 12
    // words, or 24 bytes.
    const auto total = static_cast<uint32_t>(9 + body_.size() / 2);
    header.push_back(static_cast<uint16_t>(total & 0xFFFF));
    header.push_back(static_cast<uint16_t>(total >> 16));
    // Freed slots stay in the vector, so this is the largest number of objects alive at once,
    // which is the table size a player must reserve.
    header.push_back(static_cast<uint16_t>(slots_.size()));
    header.push_back(static_cast<uint16_t>(maxRecord_ & 0xFFFF));
    header.push_back(static_cast<uint16_t>(maxRecord_ >> 16));
    header.push_back(0);
    std::vector<BYTE> bytes;
    for (uint16_t word : header) {
      bytes.push_back(static_cast<BYTE>(word & 0xFF));
      bytes.push_back(static_cast<BYTE>(word >> 8));
    }
    bytes.insert(bytes.end(), body_.begin(), body_.end());
    return bytes;
  }

 private:
  void Word(uint16_t word) {
    body_.push_back(static_cast<BYTE>(word & 0xFF));
    body_.push_back(static_cast<BYTE>(word >> 8));
  }

  std::vector<BYTE> body_;
  std::vector<bool> slots_;
  uint32_t maxRecord_ = 0;
};

uint16_t lo(uint32_t value) {
  return static_cast<uint16_t>(value & 0xFFFF);
}
uint16_t hi(uint32_t value) {
  return static_cast<uint16_t>(value >> 16);
}

// Reads little-endian fields of one record, 0 past its end.
struct tRecordView {
  const BYTE* data;
  size_t size;
  uint32_t U32(size_t offset) const {
    // A field that only partly fits also reads as 0. The cases below lean on this for records
    // shorter than their layout.
    if (offset + 4 > size) return 0;
    uint32_t value = 0;
    std::memcpy(&value, data + offset, 4);
    return value;
  }
  // Keeps the sign of values from -32768 to 32767: -5 is 0xFFFFFFFB and becomes 0xFFFB, still -5
  // in 16 bits.
  uint16_t S16(size_t offset) const { return lo(U32(offset)); }  // a 32-bit coordinate, cut to 16
  BYTE U8(size_t offset) const { return offset < size ? data[offset] : 0; }
};

std::vector<BYTE> convert(const std::vector<char>& emf, int mapMode) {
  tWmfWriter wmf;
  std::map<uint32_t, uint16_t> objects;  // EMF handle (or stock id) to table slot
  const auto* bytes = reinterpret_cast<const BYTE*>(emf.data());
  for (size_t offset = 0; offset + 8 <= emf.size();) {
    tRecordView r{bytes + offset, 0};
    uint32_t size = 0;
    std::memcpy(&size, bytes + offset + 4, 4);
    // A size under 8 could not hold the type and size fields, and 0 would keep the loop on the
    // same record forever. What was converted up to here is still finished and returned.
    if (size < 8 || offset + size > emf.size()) break;
    r.size = size;
    // Advanced before the switch, so a break out of any case simply goes on to the next record.
    offset += size;
    switch (r.U32(0)) {
      case 1: {  // header: the picture's bounds become the window
        const auto left = static_cast<int32_t>(r.U32(8));
        const auto top = static_cast<int32_t>(r.U32(12));
        const auto right = static_cast<int32_t>(r.U32(16));
        const auto bottom = static_cast<int32_t>(r.U32(20));
        wmf.Record(0x0103, {static_cast<uint16_t>(mapMode)});
        // 16-bit records take their parameters in reverse, so y comes before x here and bottom,
        // right, top, left in the shapes below.
        wmf.Record(0x020B, {lo(static_cast<uint32_t>(top)), lo(static_cast<uint32_t>(left))});
        // The bounds include their last row and column: left 10 and right 109 give a width of 100.
        wmf.Record(0x020C, {lo(static_cast<uint32_t>(bottom - top + 1)),
                            lo(static_cast<uint32_t>(right - left + 1))});
        break;
      }
      case 18:  // SETBKMODE
        wmf.Record(0x0102, {lo(r.U32(8)), 0});
        break;
      case 19:  // SETPOLYFILLMODE
        wmf.Record(0x0106, {lo(r.U32(8)), 0});
        break;
      case 22:  // SETTEXTALIGN
        wmf.Record(0x012E, {lo(r.U32(8)), 0});
        break;
      case 24:  // SETTEXTCOLOR
        wmf.Record(0x0209, {lo(r.U32(8)), hi(r.U32(8))});
        break;
      case 38: {  // CREATEPEN
        // The pen width is a point in the EMF record; only its x counts, and the y word is written
        // as 0.
        wmf.Record(0x02FA, {lo(r.U32(12)), lo(r.U32(16)), 0, lo(r.U32(24)), hi(r.U32(24))});
        objects[r.U32(8)] = wmf.NewObject();
        break;
      }
      case 39: {  // CREATEBRUSHINDIRECT
        wmf.Record(0x02FC, {lo(r.U32(12)), lo(r.U32(16)), hi(r.U32(16)), lo(r.U32(20))});
        objects[r.U32(8)] = wmf.NewObject();
        break;
      }
      case 82: {  // EXTCREATEFONTINDIRECTW: the 16-bit LOGFONT with an 8-bit face name
        std::vector<uint16_t> words{lo(r.U32(12)), lo(r.U32(16)), lo(r.U32(20)), lo(r.U32(24)),
                                    lo(r.U32(28))};
        for (size_t i = 0; i < 8; i += 2)
          words.push_back(static_cast<uint16_t>(r.U8(32 + i) | (r.U8(33 + i) << 8)));
        BYTE face[32]{};
        // Stops at 31 characters so that the last byte stays 0 and ends the name.
        for (size_t i = 0; i < 31; ++i) {
          const uint16_t c = static_cast<uint16_t>(r.U8(40 + 2 * i) | (r.U8(41 + 2 * i) << 8));
          if (c == 0) break;
          face[i] = c < 256 ? static_cast<BYTE>(c) : '?';
        }
        for (size_t i = 0; i < 32; i += 2)
          words.push_back(static_cast<uint16_t>(face[i] | (face[i + 1] << 8)));
        wmf.Record(0x02FB, words);
        objects[r.U32(8)] = wmf.NewObject();
        break;
      }
      case 37: {  // SELECTOBJECT; stock null pen and brush become objects of their own
        const uint32_t handle = r.U32(8);
        // A stock object is created at its first selection and found in the map afterwards, so
        // repeated selections share one slot. Stock handles other than these two write nothing,
        // and the previous selection stays.
        if ((handle & kStockFlag) != 0 && objects.find(handle) == objects.end()) {
          if (handle == 0x80000008u)
            wmf.Record(0x02FA, {5, 0, 0, 0, 0});
          else if (handle == 0x80000005u)
            wmf.Record(0x02FC, {1, 0, 0, 0});
          else
            break;
          objects[handle] = wmf.NewObject();
        }
        auto found = objects.find(handle);
        if (found != objects.end()) wmf.Record(0x012D, {found->second});
        break;
      }
      case 40: {  // DELETEOBJECT
        auto found = objects.find(r.U32(8));
        if (found == objects.end()) break;
        // The slot is freed only along with its delete record, so the writer and a player agree on
        // which slot the next create takes.
        wmf.Record(0x01F0, {found->second});
        wmf.FreeObject(found->second);
        objects.erase(found);
        break;
      }
      case 42:    // ELLIPSE
      case 43: {  // RECTANGLE
        wmf.Record(r.U32(0) == 42 ? 0x0418 : 0x041B, {r.S16(20), r.S16(16), r.S16(12), r.S16(8)});
        break;
      }
      case 3:    // POLYGON
      case 4: {  // POLYLINE
        // The count is limited to the points the record has room for: 60 bytes hold at most (60 -
        // 28) / 8 = 4. Under 28 bytes the count field reads as 0, so the wrapped subtraction does
        // not matter.
        const uint32_t count = std::min<uint32_t>(r.U32(24), static_cast<uint32_t>((r.size - 28) / 8));
        std::vector<uint16_t> words{lo(count)};
        for (uint32_t i = 0; i < count; ++i) {
          words.push_back(r.S16(28 + 8 * i));
          words.push_back(r.S16(32 + 8 * i));
        }
        wmf.Record(r.U32(0) == 3 ? 0x0324 : 0x0325, words);
        break;
      }
      case 7:    // POLYPOLYLINE: one polyline each
      case 8: {  // POLYPOLYGON
        const uint32_t polygons = r.U32(24);
        const uint32_t points = r.U32(28);
        if (32 + 4ull * polygons + 8ull * points > r.size) break;
        // The points of all polygons follow the counts in one run, so this offset carries on from
        // one polygon to the next.
        size_t point = 32 + 4 * polygons;
        // Layout for the polygon case: number of polygons, then every count, then every point.
        // Polylines use the separate list below, one record for each.
        std::vector<uint16_t> all{lo(polygons)};
        for (uint32_t p = 0; p < polygons; ++p) all.push_back(lo(r.U32(32 + 4 * p)));
        for (uint32_t p = 0; p < polygons; ++p) {
          const uint32_t count = r.U32(32 + 4 * p);
          std::vector<uint16_t> one{lo(count)};
          for (uint32_t i = 0; i < count; ++i, point += 8) {
            one.push_back(r.S16(point));
            one.push_back(r.S16(point + 4));
            all.push_back(r.S16(point));
            all.push_back(r.S16(point + 4));
          }
          if (r.U32(0) == 7) wmf.Record(0x0325, one);
        }
        if (r.U32(0) == 8) wmf.Record(0x0538, all);
        break;
      }
      case 84: {  // EXTTEXTOUTW: the text in 8 bits, its advances in 16
        const uint32_t count = r.U32(44);
        const uint32_t text = r.U32(48);
        const uint32_t dx = r.U32(72);
        if (text + 2ull * count > r.size || (dx != 0 && dx + 4ull * count > r.size)) break;
        // The options word is 0, which tells a player that no rectangle stands between it and the
        // text.
        std::vector<uint16_t> words{r.S16(40), r.S16(36), lo(count), 0};
        std::vector<BYTE> chars;
        for (uint32_t i = 0; i < count; ++i) {
          const uint16_t c = static_cast<uint16_t>(r.U8(text + 2 * i) | (r.U8(text + 2 * i + 1) << 8));
          chars.push_back(c < 256 ? static_cast<BYTE>(c) : '?');
        }
        // Padding to a whole word makes the advances start on a word: three characters take two
        // words, then three advances follow.
        if (chars.size() % 2 != 0) chars.push_back(0);
        for (size_t i = 0; i < chars.size(); i += 2)
          words.push_back(static_cast<uint16_t>(chars[i] | (chars[i + 1] << 8)));
        if (dx != 0)
          for (uint32_t i = 0; i < count; ++i) words.push_back(lo(r.U32(dx + 4 * i)));
        wmf.Record(0x0A32, words);
        break;
      }
      case 81: {  // STRETCHDIBITS
        const uint32_t bmi = r.U32(48);
        const uint32_t bmiSize = r.U32(52);
        const uint32_t bits = r.U32(56);
        const uint32_t bitsSize = r.U32(60);
        if (bmi + bmiSize > r.size || bits + bitsSize > r.size || bits != bmi + bmiSize) break;
        // Raster operation, colour usage, then source height, width, y and x, then the same four
        // for the destination.
        std::vector<uint16_t> words{lo(r.U32(68)), hi(r.U32(68)), lo(r.U32(64)), r.S16(44),
                                    r.S16(40),     r.S16(36),     r.S16(32),     r.S16(76),
                                    r.S16(72),     r.S16(28),     r.S16(24)};
        // Bitmap header and pixels are copied as one block, which is why the check above requires
        // the pixels to start right where the header ends.
        std::vector<BYTE> dib(r.data + bmi, r.data + bits + bitsSize);
        if (dib.size() % 2 != 0) dib.push_back(0);
        for (size_t i = 0; i < dib.size(); i += 2)
          words.push_back(static_cast<uint16_t>(dib[i] | (dib[i + 1] << 8)));
        wmf.Record(0x0F43, words);
        break;
      }
      default:
        break;
    }
  }
  return wmf.Finish();
}

}  // namespace

// Asking for the size runs the whole conversion, as the length is known only once all records are
// written. The reference context is not used. A buffer that is too small is left untouched.
UINT GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer, int mapMode, HDC) {
  const UINT emfSize = GetEnhMetaFileBits(metafile, 0, nullptr);
  if (emfSize == 0) return 0;
  std::vector<char> emf(emfSize);
  GetEnhMetaFileBits(metafile, emfSize, reinterpret_cast<BYTE*>(emf.data()));
  const std::vector<BYTE> wmf = convert(emf, mapMode);
  const auto needed = static_cast<UINT>(wmf.size());
  if (buffer == nullptr) return needed;
  if (size < needed) return 0;
  std::memcpy(buffer, wmf.data(), needed);
  return needed;
}
