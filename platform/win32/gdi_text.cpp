// Fonts and text: LOGFONTA records as Qt fonts (Windows faces mapped to the metric-compatible
// Liberation fonts, no hinting and no kerning so that extents are the same on every machine),
// text output with alignment and background, DrawTextA layout, tabs and text metrics.

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win32/gdi_private.h"

using namespace win32;

namespace {

// These family names also classify a font later: GetTextMetricsA compares the chosen family with
// kMono and kSerif to fill in the pitch and family bits, so the mapping table and that test must
// go on using the same constants.
constexpr const char* kSans = "Liberation Sans";
constexpr double kMaxPixelSize = 10000;  // the largest pixel size a font is made with
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kNarrow = "Liberation Sans Narrow";

// The table is tried first, so a listed name is replaced even where a font of that name is
// installed. A name outside the table is used as given if Qt knows the family, and an empty or
// unknown name falls back to the pitch and family bits.
QString mapped_face(const LOGFONTA& font) {
  struct tFace {
    const char* windowsName;
    const char* family;
  };
  static const tFace faces[] = {{"ms sans serif", kSans},
                                {"microsoft sans serif", kSans},
                                {"ms shell dlg", kSans},
                                {"ms shell dlg 2", kSans},
                                {"arial", kSans},
                                {"helvetica", kSans},
                                {"tahoma", kSans},
                                {"verdana", kSans},
                                {"segoe ui", kSans},
                                {"system", kSans},
                                {"small fonts", kSans},
                                {"ms serif", kSerif},
                                {"times new roman", kSerif},
                                {"times", kSerif},
                                {"courier new", kMono},
                                {"courier", kMono},
                                {"fixedsys", kMono},
                                {"terminal", kMono},
                                {"lucida console", kMono},
                                {"consolas", kMono},
                                {"arial narrow", kNarrow}};
  // The buffer is one byte longer than the record's name field and starts zeroed, so the name is
  // terminated even when the field is filled to its last byte.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, font.lfFaceName, LF_FACESIZE);
  // The comparison below is exact, so entries added to the table must be in lower case.
  const std::string name = lower_ascii(face);
  for (const tFace& entry : faces)
    if (name == entry.windowsName) return entry.family;
  if (!name.empty()) {
    const QString family = QString::fromUtf8(face);
    if (QFontDatabase::hasFamily(family)) return family;
  }
  // The low two bits hold the pitch and the high four the family. Fixed pitch is tested first and
  // wins over the family: FIXED_PITCH with FF_ROMAN gives the mono face, not the serif one.
  const BYTE pitch = font.lfPitchAndFamily & 0x03;
  const BYTE family = font.lfPitchAndFamily & 0xF0;
  if (pitch == FIXED_PITCH || family == FF_MODERN) return kMono;
  if (family == FF_ROMAN) return kSerif;
  return kSans;
}

// The vertical scale without its sign. A mapping whose y axis points up has a negative scale,
// while font sizes and heights need a positive factor.
double font_scale(const tDeviceContext& dc) {
  return std::abs(dc_mapping(dc.state).scaleY);
}

// Rounds up, but ignores an excess below a millionth, so that floating-point noise doesn't add a
// pixel: 14.48 gives 15, while 13.0000001 gives 13.
int ceil_int(double value) {
  return static_cast<int>(std::ceil(value - 1e-6));
}

// Values are in device units; the API functions divide by the mapping's scale before they hand
// them to a caller.
struct tTextMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;
  int externalLeading = 0;
  double averageWidth = 0;
};

tTextMetrics measure(const QFont& font) {
  const QFontMetricsF metrics(font);
  tTextMetrics result;
  result.ascent = ceil_int(metrics.ascent());
  result.descent = ceil_int(metrics.descent());
  // The height is the sum of the rounded parts, so a baseline at top + ascent leaves exactly
  // descent below it. An ascent of 14.5 and a descent of 3.4 give 15 + 4 = 19, not 18.
  result.height = result.ascent + result.descent;
  result.externalLeading = std::max(0, static_cast<int>(std::lround(metrics.leading())));
  result.averageWidth = std::round(metrics.averageCharWidth());
  // A tiny font can round to an average of 0. The fallback keeps the value at 1 or more, because
  // tab widths are multiples of it.
  if (result.averageWidth <= 0) result.averageWidth = std::max(1.0, metrics.horizontalAdvance('x'));
  return result;
}

// The metrics of a font object at its current scale, measured once per scale.
tTextMetrics metrics_of(const QFont& font, tGdiObject* object) {
  // Call dc_font for the context first: scaled_font brings fontPixels and qtFont up to the current
  // scale, and this test relies on both. The font itself is compared too, since dc_font may have
  // added letter spacing to its copy; such a font differs from qtFont and is measured again.
  if (object != nullptr && object->metricsKey == object->fontPixels && object->qtFont == font) {
    const auto& cache = object->metrics;
    return {static_cast<int>(cache[0]), static_cast<int>(cache[1]), static_cast<int>(cache[2]),
            static_cast<int>(cache[3]), cache[4]};
  }
  const tTextMetrics result = measure(font);
  if (object != nullptr) {
    // The order of these five values must match the order in which the cached branch above reads
    // them back.
    object->metrics = {static_cast<double>(result.ascent), static_cast<double>(result.descent),
                       static_cast<double>(result.height), static_cast<double>(result.externalLeading),
                       result.averageWidth};
    object->metricsKey = object->fontPixels;
  }
  return result;
}

// Bytes are decoded as UTF-8. A negative length means text up to its terminator; with a length of
// 0 or more no terminator is needed. Null text gives an empty string.
QString text_of(LPCSTR text, int length) {
  if (text == nullptr) return {};
  if (length < 0) length = static_cast<int>(std::strlen(text));
  return QString::fromUtf8(text, length);
}

// A run of text and where it starts, relative to the start of its line.
struct tRun {
  QString text;
  double x = 0;
};

// Splits a line at its tabs; each tab moves to the next stop (stops: positions in device
// units from the line start, then every `every` units).
std::vector<tRun> tabbed_runs(const QFontMetricsF& metrics, const QString& line,
                              const std::vector<double>& stops, double every, double& width) {
  std::vector<tRun> runs;
  double x = 0;
  const QStringList parts = line.split(QLatin1Char('\t'));
  for (int index = 0; index < parts.size(); ++index) {
    if (index > 0) {
      // -1 stands for no listed stop beyond x. The first stop found past x is taken, so the list
      // has to be in ascending order; the small margin keeps a tab from landing on a stop that x
      // has already reached.
      double next = -1;
      for (double stop : stops)
        if (stop > x + 1e-6) {
          next = stop;
          break;
        }
      if (next < 0) {
        // With no positive interval the step is eight average characters.
        const double step = every > 0 ? every : 8 * metrics.averageCharWidth();
        const double base = stops.empty() ? 0 : stops.back();
        // Past the listed stops, positions repeat from the last one. With no stops and a step of
        // 40, x = 50 gives (1 + 1) * 40 = 80, and x = 80 moves on to 120. With a last stop of 100,
        // x = 110 gives 140.
        next = base + (std::floor((x - base) / step) + 1) * step;
        // Rounding in the division can give a stop that isn't beyond x; the tab still has to
        // advance.
        if (next <= x) next = x + step;
      }
      x = next;
    }
    runs.push_back({parts[index], x});
    x += metrics.horizontalAdvance(parts[index]);
  }
  // The width includes the gaps made by tabs, even a tab at the end of the line, because the empty
  // part after it still gets a run.
  width = x;
  return runs;
}

// Draws runs of one line with its top-left corner at (x, top), in device units.
void draw_runs(tDeviceContext& dc, const std::vector<tRun>& runs, double x, double top, double width,
               const QRect& bounds, int underlineIndex) {
  const QFont font = dc_font(dc);
  const tTextMetrics metrics = metrics_of(font, dc.state.font.get());
  const QFontMetricsF fontMetrics(font);
  // lfEscapement counts tenths of a degree, so 900 is a quarter turn.
  const double escapement = dc.state.font ? dc.state.font->logFont.lfEscapement / 10.0 : 0;
  dc_draw(dc, bounds, [&](QPainter& painter) {
    // Rotating about the line's top-left corner turns background, text and underline together. The
    // sign is flipped because GDI counts the angle counterclockwise and QPainter clockwise.
    if (escapement != 0) {
      painter.translate(x, top);
      painter.rotate(-escapement);
      painter.translate(-x, -top);
    }
    // The background has to be filled before the text, or it would cover the glyphs. It spans the
    // whole line width, so the gaps between tabbed runs are filled too.
    if (dc.state.bkMode == OPAQUE)
      painter.fillRect(QRectF(x, top, width, metrics.height), to_qcolor(dc.state.bkColor));
    painter.setFont(font);
    painter.setPen(to_qcolor(dc.state.textColor));
    // drawText takes the baseline, not the top, hence the added ascent.
    for (const tRun& run : runs) painter.drawText(QPointF(x + run.x, top + metrics.ascent), run.text);
    if (underlineIndex >= 0) {
      // The mnemonic of a DrawTextA prefix: a line under one character.
      int offset = underlineIndex;
      for (const tRun& run : runs) {
        if (offset < run.text.size()) {
          const double start = x + run.x + fontMetrics.horizontalAdvance(run.text.left(offset));
          const double end = start + fontMetrics.horizontalAdvance(run.text.mid(offset, 1));
          const double y = top + metrics.ascent + 1;
          painter.fillRect(QRectF(start, y, end - start, 1), to_qcolor(dc.state.textColor));
          break;
        }
        // The extra 1 is the tab that separated this run from the next; it counts in the index but
        // is in neither run. For "ab", a tab and "cd" with index 3, the first run leaves 3 - 3 =
        // 0, which is the "c".
        offset -= static_cast<int>(run.text.size()) + 1;
      }
    }
  });
}

// Removes DrawTextA prefixes: "&&" is "&", "&x" underlines x. Returns the underlined index.
QString strip_prefixes(const QString& text, int& underlineIndex) {
  QString result;
  underlineIndex = -1;
  for (int index = 0; index < text.size(); ++index) {
    // A lone "&" at the very end has nothing to mark and stays in the text.
    if (text[index] == QLatin1Char('&') && index + 1 < text.size()) {
      ++index;
      // Only the first marked character is kept as the underlined one. The index is taken from the
      // result, not the source, so removed prefixes don't shift it: "A&&B &C" becomes "A&B C" with
      // index 4.
      if (text[index] != QLatin1Char('&') && underlineIndex < 0)
        underlineIndex = static_cast<int>(result.size());
    }
    result += text[index];
  }
  return result;
}

// The selected font at the context's scale, without the context's character extra.
QFont scaled_font(const tDeviceContext& dc) {
  // A font must be selected in the context, as the object is used without a null check. It caches
  // one Qt font, so contexts that share the object at different scales rebuild it in turn.
  tGdiObject* object = dc.state.font.get();
  const double scale = font_scale(dc);
  const LOGFONTA& logFont = object->logFont;
  const double wanted = scale * 1000 + logFont.lfHeight;  // key: scale and height
  if (object->fontPixels == wanted) return object->qtFont;
  QFont font(mapped_face(logFont));
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(logFont.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias
                                                                    : QFont::PreferDefault);
  // FW_DONTCARE is 0 and would otherwise be clamped to the thinnest weight, so it is replaced by
  // the normal one first.
  font.setWeight(static_cast<QFont::Weight>(
      std::clamp<LONG>(logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight, 100, 900)));
  font.setItalic(logFont.lfItalic != 0);
  font.setUnderline(logFont.lfUnderline != 0);
  font.setStrikeOut(logFont.lfStrikeOut != 0);
  double pixels = 0;
  if (logFont.lfHeight < 0) {
    // For example, a height of -13 at scale 1.5 gives 19.5, which is rounded to 20 pixels below.
    pixels = -static_cast<double>(logFont.lfHeight) * scale;  // the character (em) height
  } else {
    // A cell height: ascent plus descent.
    const double cell = (logFont.lfHeight == 0 ? 16.0 : static_cast<double>(logFont.lfHeight)) * scale;
    // Qt sizes a font by its em, so the ratio of em to cell is read from the same font at 100
    // pixels. If ascent plus descent is 115 there, a cell of 16 gives 16 * 100 / 115 = 13.9,
    // rounded to 14. A height of 0 is taken as a cell of 16 logical units.
    font.setPixelSize(100);
    const QFontMetricsF reference(font);
    const double ratio = 100.0 / (reference.ascent() + reference.descent());
    pixels = cell * ratio;
  }
  // Any height a font record holds is taken: the size is computed in doubles and bounded before
  // it becomes an int.
  if (!std::isfinite(pixels)) pixels = 1;
  // The lower bound matters as much as the upper: a small scale can round the size to 0, and Qt
  // needs a pixel size above zero.
  font.setPixelSize(static_cast<int>(std::clamp(std::round(pixels), 1.0, kMaxPixelSize)));
  if (logFont.lfWidth > 0) {
    // A requested average width stretches the font.
    const QFontMetricsF natural(font);
    // Measured after the final size is set, because the stretch is a percentage of this font's own
    // width: a requested 10 against a natural 8 at scale 1 gives 125.
    const double average = natural.averageCharWidth();
    if (average > 0)
      font.setStretch(
          static_cast<int>(std::clamp(std::round(100.0 * logFont.lfWidth * scale / average), 1.0, 4000.0)));
  }
  // Font and key are stored together; the early return above trusts the key to describe qtFont.
  object->qtFont = font;
  object->fontPixels = wanted;
  return font;
}

}  // namespace

QFont win32::dc_font(const tDeviceContext& dc) {
  // The spacing goes onto a copy. It belongs to the context, not to the font object, so the cached
  // qtFont must stay without it.
  QFont font = scaled_font(dc);
  // The character extra widens every advance: measuring and drawing see the same spacing.
  if (dc.state.charExtra != 0)
    font.setLetterSpacing(QFont::AbsoluteSpacing, dc.state.charExtra * std::abs(dc_mapping(dc.state).scaleX));
  return font;
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (font == nullptr) return nullptr;
  auto object = make_object(tGdiObject::tKind::Font);
  // The record is copied, so the caller's may go away after the call. No Qt font is made here;
  // scaled_font does that at first use, when the context's scale is known.
  object->logFont = *font;
  object->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(object->handle);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = static_cast<BYTE>(italic);
  font.lfUnderline = static_cast<BYTE>(underline);
  font.lfStrikeOut = static_cast<BYTE>(strikeOut);
  font.lfCharSet = static_cast<BYTE>(charSet);
  font.lfOutPrecision = static_cast<BYTE>(outPrecision);
  font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The record starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a longer name is cut
  // and still terminated. Without a name the face stays empty and pitchAndFamily decides the font.
  if (faceName != nullptr) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&font);
}

BOOL GetTextMetricsA(HDC handle, LPTEXTMETRICA result) {
  auto dc = find_dc(handle);
  if (dc == nullptr || result == nullptr) return FALSE;
  const QFont font = dc_font(*dc);
  const tTextMetrics metrics = metrics_of(font, dc->state.font.get());
  const QFontMetricsF fontMetrics(font);
  // The lower limits keep the divisions below finite when a mapping has a scale of 0. Heights and
  // widths are converted apart because the two axes can differ: a device height of 32 at a
  // vertical scale of 2 is reported as 16.
  const double scale = std::max(1e-9, font_scale(*dc));
  const double scaleX = std::max(1e-9, std::abs(dc_mapping(dc->state).scaleX));
  auto logicalY = [scale](double value) { return static_cast<LONG>(std::lround(value / scale)); };
  auto logicalX = [scaleX](double value) { return static_cast<LONG>(std::lround(value / scaleX)); };
  const LOGFONTA& logFont = dc->state.font->logFont;
  std::memset(result, 0, sizeof *result);
  result->tmHeight = logicalY(metrics.height);
  result->tmAscent = logicalY(metrics.ascent);
  result->tmDescent = logicalY(metrics.descent);
  // Internal leading is the part of the cell above the em size, not below 0.
  result->tmInternalLeading = logicalY(std::max(0, metrics.height - font.pixelSize()));
  result->tmExternalLeading = logicalY(metrics.externalLeading);
  result->tmAveCharWidth = logicalX(metrics.averageWidth);
  result->tmMaxCharWidth = logicalX(fontMetrics.maxWidth());
  result->tmWeight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
  result->tmDigitizedAspectX = 96;
  result->tmDigitizedAspectY = 96;
  result->tmFirstChar = 0x20;
  result->tmLastChar = 0xFF;
  result->tmDefaultChar = 0x1F;
  result->tmBreakChar = 0x20;
  result->tmItalic = logFont.lfItalic;
  result->tmUnderlined = logFont.lfUnderline;
  result->tmStruckOut = logFont.lfStrikeOut;
  const QString family = font.family();
  const bool fixed = family == QLatin1String(kMono);
  // TMPF_FIXED_PITCH (bit 0) is set for variable-pitch fonts; TMPF_TRUETYPE is bit 2.
  BYTE family_bits = fixed ? FF_MODERN : (family == QLatin1String(kSerif) ? FF_ROMAN : FF_SWISS);
  // The results are 0x34 for the mono family, 0x15 for the serif one and 0x25 for the rest.
  result->tmPitchAndFamily = static_cast<BYTE>(family_bits | 0x04 | (fixed ? 0 : 0x01));
  result->tmCharSet = logFont.lfCharSet;
  return TRUE;
}

int GetTextFaceA(HDC handle, int bufferMax, LPSTR buffer) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return 0;
  // This is the family after mapping, so a font created as "Arial" reports "Liberation Sans".
  const QByteArray family = dc_font(*dc).family().toUtf8();
  // Without a buffer the result is the size needed, terminator included: 16 for "Liberation Sans".
  // With a buffer it is the number of bytes copied, terminator not counted.
  if (buffer == nullptr) return static_cast<int>(family.size()) + 1;
  if (bufferMax < 1) return 0;
  const int length = std::min(static_cast<int>(family.size()), bufferMax - 1);
  std::memcpy(buffer, family.constData(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

int SetTextCharacterExtra(HDC handle, int extra) {
  tDeviceContext* dc = find_dc(handle);
  // The error value is the smallest int, because 0 is an ordinary spacing and couldn't be told
  // from a failure.
  if (dc == nullptr) return static_cast<int>(0x80000000u);
  const int previous = dc->state.charExtra;
  // The value is kept in logical units; dc_font scales it when a font is next asked for.
  dc->state.charExtra = extra;
  return previous;
}

int GetTextCharacterExtra(HDC handle) {
  tDeviceContext* dc = find_dc(handle);
  return dc != nullptr ? dc->state.charExtra : static_cast<int>(0x80000000u);
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, LPSIZE size) {
  auto dc = find_dc(handle);
  // Null text is accepted when no characters are asked for; the extent is then 0 wide and still
  // one line high.
  if (dc == nullptr || size == nullptr || (text == nullptr && length > 0)) return FALSE;
  const QFont font = dc_font(*dc);
  const QFontMetricsF metrics(font);
  const tDcMapping mapping = dc_mapping(dc->state);
  const double width = metrics.horizontalAdvance(text_of(text, length));
  size->cx = static_cast<LONG>(std::lround(width / std::abs(mapping.scaleX)));
  size->cy = static_cast<LONG>(
      std::lround(metrics_of(font, dc->state.font.get()).height / std::abs(mapping.scaleY)));
  return TRUE;
}

BOOL ExtTextOutA(HDC handle, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                 const INT* dx) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return FALSE;
  QRect clip;
  if (rect != nullptr) {
    clip = to_device_rect(*dc, *rect);
    // The rectangle is filled on its own, before the text and even when there is none, so a call
    // with empty text can serve as a plain fill.
    if (options & ETO_OPAQUE) {
      dc_draw(*dc, clip, [&](QPainter& painter) { painter.fillRect(clip, to_qcolor(dc->state.bkColor)); });
    }
  }
  if (text == nullptr || length == 0) return TRUE;
  const QString string = text_of(text, static_cast<int>(length));
  const QFont font = dc_font(*dc);
  const QFontMetricsF metrics(font);
  const tTextMetrics textMetrics = metrics_of(font, dc->state.font.get());
  const tDcMapping mapping = dc_mapping(dc->state);
  std::vector<tRun> runs;
  double width = 0;
  if (dx != nullptr) {
    // One advance per character, in logical units.
    const std::u32string characters = string.toStdU32String();
    // One dx entry is used for each decoded character, so a character of several UTF-8 bytes takes
    // a single entry. With dx of 10 and 12 at scale 2 the runs start at 0 and 20, and the width is
    // 44.
    for (size_t index = 0; index < characters.size(); ++index) {
      runs.push_back({QString::fromStdU32String(characters.substr(index, 1)), width});
      width += dx[index] * std::abs(mapping.scaleX);
    }
  } else {
    runs.push_back({string, 0});
    width = metrics.horizontalAdvance(string);
  }
  const UINT align = dc->state.textAlign;
  POINT origin{x, y};
  // With TA_UPDATECP the x and y arguments are ignored in favour of the current position.
  if (align & TA_UPDATECP) origin = dc->state.position;
  const QPointF point = mapping.ToDevice(origin.x, origin.y);
  double left = point.x();
  // TA_CENTER contains the TA_RIGHT bit, so it must be compared in full and tested first;
  // otherwise centred text would be placed as right-aligned.
  if ((align & TA_CENTER) == TA_CENTER)
    left -= width / 2;
  else if (align & TA_RIGHT)
    left -= width;
  double top = point.y();
  // The same holds here, as TA_BASELINE contains the TA_BOTTOM bit.
  if ((align & TA_BASELINE) == TA_BASELINE)
    top -= textMetrics.ascent;
  else if (align & TA_BOTTOM)
    top -= textMetrics.height;
  // Glyphs may reach outside their advance box, as slanted ones do, so the box grows by one text
  // height on each side.
  QRect bounds =
      QRectF(left, top, width, textMetrics.height)
          .toAlignedRect()
          .adjusted(-textMetrics.height, -textMetrics.height, textMetrics.height, textMetrics.height);
  // Rotated text leaves the upright box computed above, so the whole surface is allowed instead.
  if (dc->state.font->logFont.lfEscapement != 0) bounds = QRect(QPoint(0, 0), dc->Target()->size());
  if (rect != nullptr && (options & ETO_CLIPPED)) bounds &= clip;
  draw_runs(*dc, runs, left, top, width, bounds, -1);
  if (align & TA_UPDATECP)
    dc->state.position.x +=
        static_cast<LONG>(std::lround(width / mapping.scaleX) *
                          ((align & TA_RIGHT) && !((align & TA_CENTER) == TA_CENTER) ? -1 : 1));
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  // The length becomes unsigned below, where a negative one would turn into a huge count.
  if (length < 0) return FALSE;
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

// Measuring and drawing share this code, so the extent reported for a text is the one it is laid
// out with.
static LONG tabbed_text(HDC handle, int x, int y, LPCSTR text, int length, int tabCount, const INT* tabStops,
                        int tabOrigin, bool draw) {
  auto dc = find_dc(handle);
  if (dc == nullptr) return 0;
  const QFont font = dc_font(*dc);
  const QFontMetricsF metrics(font);
  const tTextMetrics textMetrics = metrics_of(font, dc->state.font.get());
  const tDcMapping mapping = dc_mapping(dc->state);
  const double scaleX = std::abs(mapping.scaleX);
  std::vector<double> stops;
  double every = 8 * textMetrics.averageWidth;
  const double originShift = (x - tabOrigin) * scaleX;  // stops count from tabOrigin
  if (tabCount == 1 && tabStops != nullptr) {
    // A single stop is an interval that repeats, not a position. An interval of 0 falls back to
    // eight average characters in tabbed_runs.
    every = std::abs(tabStops[0]) * scaleX;
  } else if (tabCount > 1 && tabStops != nullptr) {
    // Several stops are positions counted from tabOrigin, while runs are placed relative to x, so
    // the difference is taken off. With x = 20, tabOrigin = 0 and scale 1, a stop at 100 lies 80
    // into the line.
    for (int index = 0; index < tabCount; ++index)
      stops.push_back(std::abs(tabStops[index]) * scaleX - originShift);
    every = 0;
  }
  double width = 0;
  const auto runs = tabbed_runs(metrics, text_of(text, length), stops, every, width);
  if (draw) {
    const QPointF point = mapping.ToDevice(x, y);
    const QRect bounds =
        QRectF(point.x(), point.y(), width, textMetrics.height).toAlignedRect().adjusted(-4, -4, 4, 4);
    draw_runs(*dc, runs, point.x(), point.y(), width, bounds, -1);
  }
  const auto logicalWidth = static_cast<WORD>(std::lround(width / scaleX));
  const auto logicalHeight = static_cast<WORD>(std::lround(textMetrics.height / std::abs(mapping.scaleY)));
  // Width goes into the low word and height into the high word, 16 bits each: 120 by 16 gives
  // 0x00100078.
  return static_cast<LONG>(MAKELONG(logicalWidth, logicalHeight));
}

LONG TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int length, int tabCount, const INT* tabStops,
                    int tabOrigin) {
  return tabbed_text(dc, x, y, text, length, tabCount, tabStops, tabOrigin, true);
}

DWORD GetTabbedTextExtentA(HDC dc, LPCSTR text, int length, int tabCount, const INT* tabStops) {
  return static_cast<DWORD>(tabbed_text(dc, 0, 0, text, length, tabCount, tabStops, 0, false));
}

int DrawTextExA(HDC handle, LPSTR text, int length, LPRECT rect, UINT format, DRAWTEXTPARAMS* params) {
  auto dc = find_dc(handle);
  if (dc == nullptr || rect == nullptr || text == nullptr) return 0;
  // Tab stops every tabChars average characters: from DRAWTEXTPARAMS when given, else from the
  // high byte of the format with DT_TABSTOP, which then holds no other flags. With a record
  // the flags of that byte (DT_NOCLIP, DT_CALCRECT, DT_NOPREFIX ...) keep their meaning.
  int tabChars = 8;
  if (params != nullptr) {
    if (params->iTabLength > 0) tabChars = params->iTabLength;
  } else if (format & DT_TABSTOP) {
    tabChars = static_cast<int>((format >> 8) & 0xFF);
    // The count has to be cleared from the format, or its bits would be read as flags. In 0x04C0
    // the count is 4, the same bit as DT_CALCRECT, and the text would be measured instead of
    // drawn.
    format &= ~0xFF00u;
  }
  const UINT sourceLength = static_cast<UINT>(length < 0 ? std::strlen(text) : static_cast<size_t>(length));
  const QFont font = dc_font(*dc);
  const QFontMetricsF metrics(font);
  const tTextMetrics textMetrics = metrics_of(font, dc->state.font.get());
  const tDcMapping mapping = dc_mapping(dc->state);
  QRect area = to_device_rect(*dc, *rect);
  const double scaleX = std::abs(mapping.scaleX);
  // Margins are logical units inside the rectangle.
  const int leftMargin = params != nullptr ? params->iLeftMargin : 0;
  const int rightMargin = params != nullptr ? params->iRightMargin : 0;
  area.adjust(static_cast<int>(std::lround(leftMargin * scaleX)), 0,
              -static_cast<int>(std::lround(rightMargin * scaleX)), 0);
  const double lineHeight =
      textMetrics.height + ((format & DT_EXTERNALLEADING) ? textMetrics.externalLeading : 0);
  const double tabWidth = (format & DT_EXPANDTABS) ? std::max(1, tabChars) * textMetrics.averageWidth : 0;

  QString all = text_of(text, length);
  int underline = -1;
  // Prefixes go before any measuring or line breaking, so widths exclude them and the underline
  // index refers to the same string as the start of each line.
  if (!(format & DT_NOPREFIX)) all = strip_prefixes(all, underline);
  if (format & DT_HIDEPREFIX) underline = -1;

  // Breaking, shortening and alignment all measure through this, with the same tab width that the
  // drawing loop uses, so a line is drawn as wide as it was measured.
  auto width_of = [&](const QString& line) {
    if (!(format & DT_EXPANDTABS)) return metrics.horizontalAdvance(line);
    double width = 0;
    tabbed_runs(metrics, line, {}, tabWidth, width);
    return width;
  };

  // Break into lines: at line ends (unless single line), then between words when asked.
  struct tLine {
    QString text;
    int start;  // index of the first character in `all`
  };
  std::vector<tLine> lines;
  if (format & DT_SINGLELINE) {
    QString single = all;
    // The pair is replaced first so that it becomes one space rather than two.
    single.replace(QLatin1String("\r\n"), QLatin1String(" "));
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    single.replace(QLatin1Char('\r'), QLatin1Char(' '));
    lines.push_back({single, 0});
  } else {
    int start = 0;
    // The loop runs one step past the last character to add the final line, so empty text still
    // gives one empty line. For "ab\r\ncd" the lines start at 0 and 4, as the "\n" of the pair is
    // skipped.
    for (int index = 0; index <= all.size(); ++index) {
      const bool end = index == all.size();
      if (!end && all[index] != QLatin1Char('\n') && all[index] != QLatin1Char('\r')) continue;
      lines.push_back({all.mid(start, index - start), start});
      if (!end && all[index] == QLatin1Char('\r') && index + 1 < all.size() &&
          all[index + 1] == QLatin1Char('\n'))
        ++index;
      start = index + 1;
    }
  }
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && area.width() > 0) {
    std::vector<tLine> wrapped;
    for (const tLine& line : lines) {
      QString current;
      int currentStart = line.start;
      int position = 0;
      const QString& source = line.text;
      while (position < source.size()) {
        // The next word with its leading spaces.
        int wordEnd = position;
        while (wordEnd < source.size() && source[wordEnd] == QLatin1Char(' ')) ++wordEnd;
        while (wordEnd < source.size() && source[wordEnd] != QLatin1Char(' ')) ++wordEnd;
        const QString word = source.mid(position, wordEnd - position);
        // A word goes onto an empty line whatever its width, so one wider than the area gets a
        // line of its own and isn't split.
        if (!current.isEmpty() && width_of(current + word) > area.width()) {
          wrapped.push_back({current, currentStart});
          QString trimmed = word;
          int skipped = 0;
          while (skipped < trimmed.size() && trimmed[skipped] == QLatin1Char(' ')) ++skipped;
          current = trimmed.mid(skipped);
          // The start skips the spaces dropped at the break, which keeps the underline on the
          // right character. If "one two three" breaks before "three", the word begins at 7 with
          // its space and the new line starts at 8.
          currentStart = line.start + position + skipped;
        } else {
          current += word;
        }
        position = wordEnd;
      }
      // Adds the last piece, and also keeps an empty source line as an empty line.
      wrapped.push_back({current, currentStart});
    }
    lines = wrapped;
  }
  if ((format & DT_END_ELLIPSIS) || (format & DT_WORD_ELLIPSIS) || (format & DT_PATH_ELLIPSIS)) {
    for (tLine& line : lines) {
      if (width_of(line.text) <= area.width()) continue;
      // Characters are dropped from a copy until the rest fits together with the dots; if nothing
      // fits, the dots alone remain. The caller's text isn't changed.
      QString cut = line.text;
      while (!cut.isEmpty() && width_of(cut + QLatin1String("...")) > area.width()) cut.chop(1);
      line.text = cut + QLatin1String("...");
    }
  }

  double widest = 0;
  for (const tLine& line : lines) widest = std::max(widest, width_of(line.text));
  const double totalHeight = lineHeight * static_cast<double>(lines.size());
  double top = area.top();
  // Vertical alignment applies to single-line text only. In an area with top 10 and height 50, a
  // line of 16 starts at 27 when centred and at 44 at the bottom; the added 1 is there because
  // QRect::bottom() is the last row inside.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = area.top() + (area.height() - totalHeight) / 2;
    else if (format & DT_BOTTOM)
      top = area.bottom() + 1 - totalHeight;
  }
  const double scaleY = std::abs(mapping.scaleY);
  if (format & DT_CALCRECT) {
    // The width is rounded up so that the text fits when the caller passes the rectangle back.
    // With left 10, margins of 5 and 5, a widest line of 45 and scale 2, right becomes 10 + 5 + 23
    // + 5 = 43. Nothing is drawn in this mode.
    rect->right = rect->left + leftMargin + static_cast<LONG>(std::ceil(widest / scaleX)) + rightMargin;
    rect->bottom = rect->top + static_cast<LONG>(std::lround(totalHeight / scaleY));
    if (params != nullptr) params->uiLengthDrawn = sourceLength;
    return static_cast<int>(std::lround(totalHeight / scaleY));
  }
  const QRect bounds = (format & DT_NOCLIP) ? QRect(QPoint(0, 0), dc->Target()->size()) : area;
  double y = top;
  for (const tLine& line : lines) {
    const double lineWidth = width_of(line.text);
    double x = area.left();
    if (format & DT_CENTER)
      x = area.left() + (area.width() - lineWidth) / 2;
    else if (format & DT_RIGHT)
      x = area.right() + 1 - lineWidth;
    double width = 0;
    const auto runs = (format & DT_EXPANDTABS) ? tabbed_runs(metrics, line.text, {}, tabWidth, width)
                                               : std::vector<tRun>{{line.text, 0}};
    int lineUnderline = -1;
    // The index counts through the whole text, so it is drawn only on the line that holds it,
    // after subtracting that line's start.
    if (underline >= line.start && underline < line.start + line.text.size())
      lineUnderline = underline - line.start;
    // Centring can give half units, so the corner is rounded to whole device units.
    draw_runs(*dc, runs, std::round(x), std::round(y), lineWidth, bounds, lineUnderline);
    y += lineHeight;
  }
  if (params != nullptr) params->uiLengthDrawn = sourceLength;
  // For a centred or bottom line the result runs from the top of the area to the bottom of the
  // text: in the example of a 16-high line centred in 50, it is 17 + 16 = 33 at scale 1.
  const double drawnBottom = (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE)
                                 ? (top - area.top()) + totalHeight
                                 : totalHeight;
  return static_cast<int>(std::lround(drawnBottom / scaleY));
}

int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  // Dropping const is possible because DrawTextExA only reads the text. The null record makes it
  // take the tab length from the format.
  return DrawTextExA(dc, const_cast<LPSTR>(text), length, rect, format, nullptr);
}
