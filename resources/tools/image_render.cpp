// image_render: renders the image sources of resources/images into the files a resource library
// holds, and writes the catalogs that name them.
//
//   image_render <images.txt> <icon theme folder> <output folder> [<contact sheet.png>]
//
// images.txt (format at its top) lists every bitmap, tool strip, cursor and icon with its size,
// transparent colour and source: an SVG drawing of ours beside the list, or "theme:<name>", an
// icon of the freedesktop icon theme by its standard name (the theme's own pixels at that size,
// else its scalable drawing). The list is checked against resources/res_images.h, the names the
// code loads, before anything is written: a missing or unknown name, a strip with another image
// count, a bitmap of another size or key stops the run with "<file>:<line>: error: ..." and exit
// status 1. Written into the output folder: one .bmp, .cur or .ico per resource, library.txt and
// program.txt (catalogs for catalog_compile: the resource library's images and the program's
// own), and hicolor/<n>x<n>/apps/dalvo.png of the program's icon for the desktop. The contact
// sheet shows every image (each strip in its three states, cursors with their hot spot) with its
// name under it, enlarged twice, on a chequered ground where it is transparent.

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/res_images.h"

namespace {

using res_images::kMagenta;
using res_images::kNoKey;
using res_images::kWhite;

struct tRenderError {
  std::string message;
};

enum class tKind { Strip, Bitmap, Cursor, Icon };

// One image of a strip: its source and what it shows (for the contact sheet).
struct tStripImage {
  std::string source;
  std::string label;
};

// One entry of the list.
struct tEntry {
  tKind kind = tKind::Bitmap;
  bool program = false;            // in the program's own set, not in the library
  std::vector<std::string> names;  // a strip: normal, disabled, hot; else one
  int width = 0;
  int height = 0;
  uint32_t key = kNoKey;    // 0xRRGGBB, the same as the loader's for magenta and white
  QRgb matte = 0xFFFFFFFF;  // what half-transparent edge pixels are laid over
  QPoint hotSpot;
  std::string loader;
  std::string source;               // all but strips
  std::vector<tStripImage> images;  // strips
  std::string where;
};

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> result;
  std::istringstream input(line);
  std::string word;
  while (input >> word) {
    if (word[0] == '#') break;
    result.push_back(word);
  }
  return result;
}

int number(const std::string& text, const char* what, int low, int high) {
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw tRenderError{std::string("expected ") + what + ", found '" + text + "'"};
  const int value = std::stoi(text);
  if (value < low || value > high)
    throw tRenderError{std::string(what) + " " + text + " is outside " + std::to_string(low) + " to " +
                       std::to_string(high)};
  return value;
}

uint32_t key_value(const std::string& text) {
  if (text == "magenta") return kMagenta;
  if (text == "white") return kWhite;
  if (text == "none") return kNoKey;
  throw tRenderError{"key is magenta, white or none, found '" + text + "'"};
}

std::string key_text(uint32_t key) {
  return key == kMagenta ? "magenta" : key == kWhite ? "white" : key == kNoKey ? "none" : "?";
}

QRgb matte_value(const std::string& text) {
  bool ok = false;
  const uint value = QString::fromStdString(text).toUInt(&ok, 16);
  if (text.size() != 6 || !ok) throw tRenderError{"matte is six hex digits RRGGBB, found '" + text + "'"};
  return 0xFF000000u | value;
}

// The options name=value of a header line; the words left over in order.
std::vector<std::string> take_options(const std::vector<std::string>& line,
                                      std::map<std::string, std::string>& options) {
  std::vector<std::string> rest;
  for (size_t index = 1; index < line.size(); ++index) {
    const size_t equals = line[index].find('=');
    if (equals == std::string::npos || line[index].rfind("theme:", 0) == 0) {
      rest.push_back(line[index]);
      continue;
    }
    const std::string name = line[index].substr(0, equals);
    if (options.count(name)) throw tRenderError{"option '" + name + "' given twice"};
    options[name] = line[index].substr(equals + 1);
  }
  return rest;
}

std::string take(std::map<std::string, std::string>& options, const std::string& name, bool required = true) {
  auto found = options.find(name);
  if (found == options.end()) {
    if (required) throw tRenderError{"'" + name + "=' is missing"};
    return std::string();
  }
  std::string value = found->second;
  options.erase(found);
  return value;
}

void size_value(const std::string& text, int& width, int& height) {
  const size_t cross = text.find('x');
  if (cross == std::string::npos) {
    width = height = number(text, "size", 1, 1024);
    return;
  }
  width = number(text.substr(0, cross), "width", 1, 1024);
  height = number(text.substr(cross + 1), "height", 1, 1024);
}

std::vector<tEntry> read_list(const std::string& fileName) {
  std::ifstream input(fileName);
  if (!input) throw tRenderError{fileName + ": error: cannot open the image list"};
  std::vector<tEntry> entries;
  std::string line;
  int lineNumber = 0;
  while (std::getline(input, line)) {
    ++lineNumber;
    const std::string where = fileName + ":" + std::to_string(lineNumber);
    try {
      const std::vector<std::string> items = words(line);
      if (items.empty()) continue;
      const bool indented = line[0] == ' ' || line[0] == '\t';
      if (indented) {
        // An image of the strip above: index, source, what it shows.
        if (entries.empty() || entries.back().kind != tKind::Strip)
          throw tRenderError{"an indented image line belongs under a strip"};
        tEntry& strip = entries.back();
        const int index = number(items[0], "image index", 0, 255);
        if (index != static_cast<int>(strip.images.size()))
          throw tRenderError{"image " + items[0] + " out of order: expected image " +
                             std::to_string(strip.images.size())};
        if (items.size() < 2) throw tRenderError{"image " + items[0] + " has no source"};
        tStripImage image{items[1], ""};
        for (size_t word = 2; word < items.size(); ++word) image.label += (word > 2 ? " " : "") + items[word];
        strip.images.push_back(image);
        continue;
      }
      tEntry entry;
      entry.where = where;
      std::string kind = items[0];
      if (kind.rfind("program-", 0) == 0) {
        entry.program = true;
        kind = kind.substr(8);
      }
      std::map<std::string, std::string> options;
      const std::vector<std::string> rest = take_options(items, options);
      entry.loader = take(options, "by");
      const std::string matte = take(options, "matte", false);
      if (kind == "strip" && !entry.program) {
        entry.kind = tKind::Strip;
        if (rest.size() != 3) throw tRenderError{"a strip names its normal, disabled and hot bitmap"};
        entry.names = rest;
        size_value(take(options, "size"), entry.width, entry.height);
        entry.key = key_value(take(options, "key"));
        entry.matte = matte.empty() ? qRgb(0xEE, 0xEA, 0xEA) : matte_value(matte);
      } else if (kind == "bitmap" || kind == "cursor" || kind == "icon") {
        entry.kind = kind == "bitmap" ? tKind::Bitmap : kind == "cursor" ? tKind::Cursor : tKind::Icon;
        if (rest.size() != 2) throw tRenderError{"expected a name and a source after the options"};
        entry.names = {rest[0]};
        entry.source = rest[1];
        if (entry.kind == tKind::Bitmap) {
          size_value(take(options, "size"), entry.width, entry.height);
          entry.key = key_value(take(options, "key"));
          entry.matte = matte.empty() ? 0xFFFFFFFF : matte_value(matte);
        } else if (entry.kind == tKind::Cursor) {
          entry.width = entry.height = res_images::kCursorSize;
          const std::string hot = take(options, "hot");
          const size_t comma = hot.find(',');
          if (comma == std::string::npos) throw tRenderError{"hot= is x,y"};
          entry.hotSpot = QPoint(number(hot.substr(0, comma), "hot spot x", 0, entry.width - 1),
                                 number(hot.substr(comma + 1), "hot spot y", 0, entry.height - 1));
        }
      } else {
        throw tRenderError{
            "expected strip, bitmap, cursor or icon (bitmap and icon also as program-), found '" + items[0] +
            "'"};
      }
      if (!options.empty()) throw tRenderError{"unknown option '" + options.begin()->first + "='"};
      for (const tEntry& other : entries)
        for (const std::string& name : other.names)
          for (const std::string& mine : entry.names)
            if (name == mine && other.kind == entry.kind && other.program == entry.program)
              throw tRenderError{"'" + mine + "' is already listed at " + other.where};
      entries.push_back(entry);
    } catch (const tRenderError& error) {
      throw tRenderError{where + ": error: " + error.message};
    }
  }
  for (const tEntry& entry : entries)
    if (entry.kind == tKind::Strip && entry.images.empty())
      throw tRenderError{entry.where + ": error: strip " + entry.names[0] + " has no images"};
  return entries;
}

// The list against the names the code loads.
void check_names(const std::vector<tEntry>& entries, const std::string& listName) {
  std::vector<std::string> errors;
  std::set<std::string> known;
  auto find = [&](tKind kind, bool program, const std::string& name) -> const tEntry* {
    for (const tEntry& entry : entries)
      if (entry.kind == kind && entry.program == program && entry.names[0] == name) return &entry;
    return nullptr;
  };
  auto mark = [&](tKind kind, bool program, const std::string& name) {
    known.insert(std::to_string(static_cast<int>(kind)) + (program ? "p" : "l") + name);
  };
  for (const res_images::tToolStrip& strip : res_images::kToolStrips) {
    mark(tKind::Strip, false, strip.normal);
    const tEntry* entry = find(tKind::Strip, false, strip.normal);
    if (!entry) {
      errors.push_back("strip " + std::string(strip.normal) + " is loaded by the code but not listed");
      continue;
    }
    if (entry->names[1] != strip.disabled || entry->names[2] != strip.hot)
      errors.push_back(entry->where + ": strip " + strip.normal + " has the states " + entry->names[1] +
                       " and " + entry->names[2] + ", the code loads " + strip.disabled + " and " +
                       strip.hot);
    if (static_cast<int>(entry->images.size()) != strip.images)
      errors.push_back(entry->where + ": strip " + strip.normal + " has " +
                       std::to_string(entry->images.size()) + " images, its buttons need " +
                       std::to_string(strip.images));
    if (entry->width != strip.size || entry->height != strip.size || entry->key != strip.key)
      errors.push_back(entry->where + ": strip " + strip.normal + " is " + std::to_string(entry->width) +
                       " pixels keyed " + key_text(entry->key) + ", the code expects " +
                       std::to_string(strip.size) + " keyed " + key_text(strip.key));
  }
  auto check_bitmap = [&](const res_images::tBitmapName& bitmap, bool program) {
    mark(tKind::Bitmap, program, bitmap.name);
    const tEntry* entry = find(tKind::Bitmap, program, bitmap.name);
    if (!entry) {
      errors.push_back(std::string(program ? "program " : "") + "bitmap " + bitmap.name +
                       " is loaded by the code but not listed");
      return;
    }
    if (entry->width != bitmap.width || entry->height != bitmap.height || entry->key != bitmap.key)
      errors.push_back(entry->where + ": bitmap " + bitmap.name + " is " + std::to_string(entry->width) +
                       "x" + std::to_string(entry->height) + " keyed " + key_text(entry->key) +
                       ", the code expects " + std::to_string(bitmap.width) + "x" +
                       std::to_string(bitmap.height) + " keyed " + key_text(bitmap.key));
  };
  for (const res_images::tBitmapName& bitmap : res_images::kBitmaps) check_bitmap(bitmap, false);
  for (const res_images::tBitmapName& bitmap : res_images::kProgramBitmaps) check_bitmap(bitmap, true);
  auto check_named = [&](tKind kind, bool program, const char* name, const char* what) {
    mark(kind, program, name);
    if (!find(kind, program, name))
      errors.push_back(std::string(program ? "program " : "") + what + " " + name +
                       " is loaded by the code but not listed");
  };
  for (const char* cursor : res_images::kCursors) check_named(tKind::Cursor, false, cursor, "cursor");
  for (const char* icon : res_images::kIcons) check_named(tKind::Icon, false, icon, "icon");
  for (const char* icon : res_images::kProgramIcons) check_named(tKind::Icon, true, icon, "icon");
  for (const tEntry& entry : entries)
    if (!known.count(std::to_string(static_cast<int>(entry.kind)) + (entry.program ? "p" : "l") +
                     entry.names[0]))
      errors.push_back(entry.where + ": " + entry.names[0] + " is not named in resources/res_images.h");
  if (errors.empty()) return;
  // An error of a listed entry starts with its place; the others are the list's.
  std::string message;
  for (const std::string& error : errors) {
    const bool placed = error.rfind(listName + ":", 0) == 0;
    const size_t colon = placed ? error.find(": ") : std::string::npos;
    message += placed ? error.substr(0, colon) + ": error: " + error.substr(colon + 2)
                      : listName + ": error: " + error;
    message += "\n";
  }
  message.pop_back();
  throw tRenderError{message};
}

// ----- rendering

class tRenderer {
 public:
  tRenderer(std::string folder, std::string theme) : folder_(std::move(folder)), theme_(std::move(theme)) {}

  // The source drawn at width x height, ARGB; transparent where nothing is drawn.
  QImage Render(const std::string& source, int width, int height, const std::string& where) const {
    std::string path;
    if (source.rfind("theme:", 0) == 0) {
      const std::string name = source.substr(6);
      if (width == height) {
        // The theme's own pixels at this size, drawn for it, are sharper than a scaled drawing.
        const QString sized =
            QString::fromStdString(theme_ + "/" + std::to_string(width) + "x" + std::to_string(width));
        for (const QFileInfo& context :
             QDir(sized).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
          const QString png = context.filePath() + "/" + QString::fromStdString(name) + ".png";
          QImage image;
          if (QFileInfo::exists(png) && image.load(png) && image.width() == width && image.height() == height)
            return image.convertToFormat(QImage::Format_ARGB32);
        }
      }
      const QString scalable = QString::fromStdString(theme_ + "/scalable");
      for (const QFileInfo& context :
           QDir(scalable).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString svg = context.filePath() + "/" + QString::fromStdString(name) + ".svg";
        if (QFileInfo::exists(svg)) path = svg.toStdString();
      }
      if (path.empty())
        throw tRenderError{where + ": error: the icon theme " + theme_ + " has no icon '" + name + "'"};
    } else {
      path = folder_ + "/" + source;
    }
    QSvgRenderer svg(QString::fromStdString(path));
    if (!svg.isValid()) throw tRenderError{where + ": error: cannot read the drawing '" + path + "'"};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      svg.render(&painter, QRectF(0, 0, width, height));
    }
    return image.convertToFormat(QImage::Format_ARGB32);
  }

  // The drawing of a state of its own, "<stem>_d.svg" or "<stem>_h.svg" beside the source.
  std::string StateSource(const std::string& source, const char* suffix) const {
    if (source.rfind("theme:", 0) == 0 || source.size() < 4) return std::string();
    const std::string own = source.substr(0, source.size() - 4) + suffix + ".svg";
    return QFileInfo::exists(QString::fromStdString(folder_ + "/" + own)) ? own : std::string();
  }

 private:
  std::string folder_;
  std::string theme_;
};

QRgb key_rgb(uint32_t key) {
  return 0xFF000000u | key;
}

// An opaque colour that is not the key, nearest to the colour.
QRgb off_key(QRgb colour, uint32_t key) {
  if (key == kNoKey || (colour & 0xFFFFFFu) != key) return colour | 0xFF000000u;
  return key == kWhite ? qRgb(0xFE, 0xFE, 0xFE) : qRgb(0xFE, 0x00, 0xFE);
}

// Every pixel opaque: the mostly transparent ones the key (or the matte without a key), the
// others laid over the matte and kept off the key.
QImage keyed(const QImage& drawn, uint32_t key, QRgb matte) {
  QImage image(drawn.size(), QImage::Format_RGB32);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const QRgb pixel = drawn.pixel(x, y);
      const int alpha = qAlpha(pixel);
      if (key != kNoKey && alpha < 110) {
        image.setPixel(x, y, key_rgb(key));
        continue;
      }
      auto mix = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
      const QRgb laid = qRgb(mix(qRed(pixel), qRed(matte)), mix(qGreen(pixel), qGreen(matte)),
                             mix(qBlue(pixel), qBlue(matte)));
      image.setPixel(x, y, off_key(laid, key));
    }
  return image;
}

// A state derived from the normal image pixel by pixel; the key stays.
template <typename tChange>
QImage derived_state(const QImage& image, uint32_t key, tChange change) {
  QImage result = image;
  for (int y = 0; y < result.height(); ++y)
    for (int x = 0; x < result.width(); ++x) {
      const QRgb pixel = result.pixel(x, y);
      if ((pixel & 0xFFFFFFu) != key) result.setPixel(x, y, off_key(change(pixel), key));
    }
  return result;
}

// The disabled state: grey, lighter, flatter.
QImage disabled_state(const QImage& image, uint32_t key) {
  return derived_state(image, key, [](QRgb pixel) {
    const int grey = (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
    const int light = 96 + grey * 140 / 255;
    return qRgb(light, light, light);
  });
}

// The hot state: brighter and more saturated.
QImage hot_state(const QImage& image, uint32_t key) {
  return derived_state(image, key, [](QRgb pixel) {
    QColor colour = QColor::fromRgb(pixel).toHsv();
    // Greys and near-whites stay unsaturated: a tint there reads as dirt.
    const int saturation = colour.hsvSaturation() < 40 ? colour.hsvSaturation()
                                                       : std::min(255, colour.hsvSaturation() * 5 / 4 + 8);
    const int value = std::min(255, colour.value() * 11 / 10 + 14);
    colour.setHsv(colour.hsvHue(), saturation, value);
    return colour.rgb();
  });
}

// ----- files

void put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// BITMAPINFOHEADER of a bottom-up image.
void put_info_header(std::string& out, int width, int height, int bits, uint32_t imageBytes) {
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, static_cast<uint32_t>(bits));
  put32(out, 0);  // BI_RGB
  put32(out, imageBytes);
  put32(out, 2835);  // 72 dots per inch
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
}

// A 24-bit BMP file: the exact colours, no alpha.
std::string bmp_file(const QImage& image) {
  const int stride = (image.width() * 3 + 3) / 4 * 4;
  const uint32_t pixels = static_cast<uint32_t>(stride * image.height());
  std::string out = "BM";
  put32(out, 14 + 40 + pixels);
  put32(out, 0);
  put32(out, 14 + 40);
  put_info_header(out, image.width(), image.height(), 24, pixels);
  for (int y = image.height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      row += static_cast<char>(qBlue(pixel));
      row += static_cast<char>(qGreen(pixel));
      row += static_cast<char>(qRed(pixel));
    }
    row.resize(static_cast<size_t>(stride), '\0');
    out += row;
  }
  return out;
}

// The image of an icon or cursor file entry: a 32-bit DIB of twice the height, then the AND
// mask (set where the image is transparent), both bottom-up.
std::string icon_image(const QImage& image) {
  const int width = image.width();
  const int height = image.height();
  const int maskStride = (width + 31) / 32 * 4;
  std::string out;
  put_info_header(out, width, height * 2, 32,
                  static_cast<uint32_t>(width * height * 4 + maskStride * height));
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = image.pixel(x, y);
      put32(out,
            qAlpha(pixel) == 0 ? 0u : (static_cast<uint32_t>(qAlpha(pixel)) << 24) | (pixel & 0xFFFFFFu));
    }
  for (int y = height - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(maskStride), '\0');
    for (int x = 0; x < width; ++x)
      if (qAlpha(image.pixel(x, y)) == 0)
        row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    out += row;
  }
  return out;
}

// An .ico (kind 1) or .cur (kind 2) file of the images; a cursor's entry carries its hot spot.
std::string icon_file(const std::vector<QImage>& images, int kind, QPoint hotSpot) {
  std::string out;
  put16(out, 0);
  put16(out, static_cast<uint32_t>(kind));
  put16(out, static_cast<uint32_t>(images.size()));
  std::vector<std::string> bodies;
  for (const QImage& image : images) bodies.push_back(icon_image(image));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (size_t index = 0; index < images.size(); ++index) {
    out += static_cast<char>(images[index].width() & 0xFF);  // 256 is written 0
    out += static_cast<char>(images[index].height() & 0xFF);
    out += '\0';  // no palette
    out += '\0';
    if (kind == 2) {
      put16(out, static_cast<uint32_t>(hotSpot.x()));
      put16(out, static_cast<uint32_t>(hotSpot.y()));
    } else {
      put16(out, 1);   // planes
      put16(out, 32);  // bits per pixel
    }
    put32(out, static_cast<uint32_t>(bodies[index].size()));
    put32(out, offset);
    offset += static_cast<uint32_t>(bodies[index].size());
  }
  for (const std::string& body : bodies) out += body;
  return out;
}

// Writes the file unless it already holds exactly these bytes (so that dependants stay built).
void write_file(const std::string& path, const std::string& bytes) {
  {
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
      std::ostringstream held;
      held << existing.rdbuf();
      if (held.str() == bytes) return;
    }
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file.flush()) throw tRenderError{temporary + ": error: cannot write"};
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) throw tRenderError{path + ": error: cannot replace"};
}

// ----- the contact sheet

// What the sheet shows for one resource: its images side by side (the states of a strip one
// under the other), its name.
struct tSheetItem {
  std::string caption;
  std::vector<QImage> rows;  // ARGB, transparent where the resource is
  std::vector<QPoint> hotSpots;
  std::string section;
  QRgb ground = 0;  // the ground to show it on; 0: chequered
};

QImage transparent_key(const QImage& image, uint32_t key) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  if (key == kNoKey) return result;
  for (int y = 0; y < result.height(); ++y)
    for (int x = 0; x < result.width(); ++x)
      if ((result.pixel(x, y) & 0xFFFFFFu) == key) result.setPixel(x, y, 0);
  return result;
}

QImage contact_sheet(const std::vector<tSheetItem>& items) {
  constexpr int kWidth = 1600;
  // Small images enlarged twice, so that a person sees their pixels; large ones as they are.
  auto scale_of = [](const tSheetItem& item) { return item.rows.front().height() > 100 ? 1 : 2; };
  constexpr int kGap = 14;
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  QFont heading("DejaVu Sans");
  heading.setPixelSize(15);
  heading.setBold(true);
  const QFontMetrics metrics(font);
  // Lay out first, then paint on an image of the height found.
  struct tPlaced {
    const tSheetItem* item;
    QPoint at;
    QSize size;
  };
  std::vector<tPlaced> placed;
  std::vector<std::pair<std::string, int>> headings;
  int x = kGap;
  int y = kGap;
  int rowHeight = 0;
  std::string section;
  for (const tSheetItem& item : items) {
    int width = 0;
    int height = 0;
    const int kScale = scale_of(item);
    for (const QImage& row : item.rows) {
      width = std::max(width, row.width() * kScale);
      height += row.height() * kScale + 4;
    }
    width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(item.caption)));
    height += metrics.height() + 2;
    if (item.section != section) {
      if (x > kGap) y += rowHeight + kGap;
      x = kGap;
      rowHeight = 0;
      section = item.section;
      headings.push_back({section, y});
      y += 24;
    }
    if (x + width > kWidth - kGap && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    placed.push_back({&item, QPoint(x, y), QSize(width, height)});
    x += width + kGap;
    rowHeight = std::max(rowHeight, height);
  }
  QImage sheet(kWidth, y + rowHeight + kGap, QImage::Format_RGB32);
  sheet.fill(qRgb(0xFA, 0xFA, 0xFA));
  QPainter painter(&sheet);
  painter.setPen(QColor(0x20, 0x20, 0x20));
  painter.setFont(heading);
  for (const auto& [text, top] : headings) painter.drawText(kGap, top + 17, QString::fromStdString(text));
  painter.setFont(font);
  for (const tPlaced& place : placed) {
    int top = place.at.y();
    const int kScale = scale_of(*place.item);
    for (size_t index = 0; index < place.item->rows.size(); ++index) {
      const QImage& row = place.item->rows[index];
      const QRect area(place.at.x(), top, row.width() * kScale, row.height() * kScale);
      // A chequered ground shows where the image is transparent.
      if (place.item->ground != 0) painter.fillRect(area, QColor::fromRgb(place.item->ground));
      for (int cy = area.top(); place.item->ground == 0 && cy <= area.bottom(); cy += 4)
        for (int cx = area.left(); cx <= area.right(); cx += 4)
          painter.fillRect(QRect(cx, cy, 4, 4).intersected(area),
                           ((cx - area.left()) / 4 + (cy - area.top()) / 4) % 2 ? QColor(0xCC, 0xCC, 0xCC)
                                                                                : QColor(0xFF, 0xFF, 0xFF));
      painter.drawImage(area, row);
      if (index < place.item->hotSpots.size()) {
        const QPoint hot = area.topLeft() + place.item->hotSpots[index] * kScale + QPoint(1, 1);
        painter.setPen(QPen(QColor(0xE0, 0x00, 0x00), 1));
        painter.drawLine(hot - QPoint(5, 0), hot + QPoint(5, 0));
        painter.drawLine(hot - QPoint(0, 5), hot + QPoint(0, 5));
        painter.setPen(QColor(0x20, 0x20, 0x20));
      }
      top += area.height() + 4;
    }
    painter.drawText(place.at.x(), top + metrics.ascent(), QString::fromStdString(place.item->caption));
  }
  return sheet;
}

// ----- the run

// FNV-1a over the bytes of the image files.
class tDigest {
 public:
  void Add(const std::string& bytes) {
    for (unsigned char c : bytes) value_ = (value_ ^ c) * 0x100000001B3ull;
  }
  std::string Text() const {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
    return text;
  }

 private:
  uint64_t value_ = 0xCBF29CE484222325ull;
};

struct tOutput {
  std::string library;  // catalog lines
  std::string program;
  tDigest libraryDigest;
  tDigest programDigest;
  std::vector<tSheetItem> sheet;
};

const char* section_of(const tEntry& entry) {
  if (entry.program) return "The program's own";
  switch (entry.kind) {
    case tKind::Strip:
      return "Tool strips: normal, disabled, hot";
    case tKind::Bitmap:
      return entry.names[0].rfind("T_", 0) == 0 ? "Model tree" : "Bitmaps";
    case tKind::Cursor:
      return "Cursors (hot spot in red)";
    case tKind::Icon:
      return "Icons: 16, 32, 48";
  }
  return "";
}

void render_all(const std::vector<tEntry>& entries, const tRenderer& renderer, const std::string& out,
                tOutput& output) {
  // Writes one resource file and names it in its catalog.
  auto put_resource = [&](const tEntry& entry, const char* keyword, const std::string& name,
                          const std::string& file, const std::string& bytes) {
    write_file(out + "/" + file, bytes);
    (entry.program ? output.programDigest : output.libraryDigest).Add(bytes);
    (entry.program ? output.program : output.library) +=
        std::string(keyword) + " \"" + name + "\" \"" + file + "\"\n";
  };
  for (const tEntry& entry : entries) {
    tSheetItem item;
    item.section = section_of(entry);
    item.caption = entry.names[0];
    if (entry.kind == tKind::Strip) {
      const int size = entry.width;
      const int count = static_cast<int>(entry.images.size());
      QImage states[3];
      for (QImage& state : states) {
        state = QImage(size * count, size, QImage::Format_RGB32);
        state.fill(key_rgb(entry.key));
      }
      for (int index = 0; index < count; ++index) {
        const std::string& source = entry.images[static_cast<size_t>(index)].source;
        const QImage normal = keyed(renderer.Render(source, size, size, entry.where), entry.key, entry.matte);
        const std::string disabledSource = renderer.StateSource(source, "_d");
        const std::string hotSource = renderer.StateSource(source, "_h");
        const QImage disabled =
            disabledSource.empty()
                ? disabled_state(normal, entry.key)
                : keyed(renderer.Render(disabledSource, size, size, entry.where), entry.key, entry.matte);
        const QImage hot = hotSource.empty() ? hot_state(normal, entry.key)
                                             : keyed(renderer.Render(hotSource, size, size, entry.where),
                                                     entry.key, entry.matte);
        const QImage* parts[3] = {&normal, &disabled, &hot};
        for (int state = 0; state < 3; ++state) {
          QPainter painter(&states[state]);
          painter.drawImage(index * size, 0, *parts[state]);
        }
      }
      for (int state = 0; state < 3; ++state) {
        const std::string file = entry.names[static_cast<size_t>(state)] + ".bmp";
        put_resource(entry, "bitmap", entry.names[static_cast<size_t>(state)], file, bmp_file(states[state]));
        item.rows.push_back(transparent_key(states[state], entry.key));
      }
      item.caption += "  (" + std::to_string(count) + ")";
    } else if (entry.kind == tKind::Bitmap) {
      const QImage image = keyed(renderer.Render(entry.source, entry.width, entry.height, entry.where),
                                 entry.key, entry.matte);
      const std::string file = entry.names[0] + ".bmp";
      put_resource(entry, "bitmap", entry.names[0], file, bmp_file(image));
      if (entry.matte != 0xFFFFFFFF) item.ground = entry.matte;
      item.rows.push_back(transparent_key(image, entry.key));
    } else if (entry.kind == tKind::Cursor) {
      QImage image = renderer.Render(entry.source, entry.width, entry.height, entry.where);
      // A cursor is shown where it is fairly opaque only: no faint halo around it.
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qAlpha(image.pixel(x, y)) < 40) image.setPixel(x, y, 0);
      const std::string file = entry.names[0] + ".cur";
      put_resource(entry, "cursor", entry.names[0], file, icon_file({image}, 2, entry.hotSpot));
      item.rows.push_back(image);
      item.hotSpots.push_back(entry.hotSpot);
    } else {
      std::vector<QImage> images;
      for (int size : res_images::kIconSizes) {
        // A drawing of its own for a size, "<stem>_<size>.svg", else the one drawing scaled.
        const std::string sized = renderer.StateSource(entry.source, ("_" + std::to_string(size)).c_str());
        images.push_back(renderer.Render(sized.empty() ? entry.source : sized, size, size, entry.where));
      }
      const std::string file = entry.names[0] + (entry.program ? "_program" : "") + ".ico";
      put_resource(entry, "icon", entry.names[0], file, icon_file(images, 1, QPoint()));
      QImage row(16 + 32 + 48 + 16, 48, QImage::Format_ARGB32);
      row.fill(0);
      {
        QPainter painter(&row);
        painter.drawImage(0, 32, images[0]);
        painter.drawImage(24, 16, images[1]);
        painter.drawImage(64, 0, images[2]);
      }
      item.rows.push_back(row);
      if (entry.program) {
        for (size_t index = 0; index < images.size(); ++index) {
          const int size = res_images::kIconSizes[index];
          const QString folder = QString::fromStdString(out) + QString("/hicolor/%1x%1/apps").arg(size);
          QDir().mkpath(folder);
          QByteArray png;
          {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            images[index].save(&buffer, "PNG");
          }
          write_file((folder + "/dalvo.png").toStdString(), png.toStdString());
        }
      }
    }
    output.sheet.push_back(item);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr,
                 "usage: image_render <images.txt> <icon theme folder> <output folder> [<sheet.png>]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A build has no session folder; Qt's note about it is no news. Every other message (a drawing
  // the SVG reader finds fault with) is printed.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!message.startsWith("QStandardPaths:")) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  QGuiApplication application(argc, argv);
  const std::string listName = argv[1];
  const std::string out = argv[3];
  try {
    const std::vector<tEntry> entries = read_list(listName);
    check_names(entries, listName);
    const size_t slash = listName.rfind('/');
    const tRenderer renderer(slash == std::string::npos ? "." : listName.substr(0, slash), argv[2]);
    if (!QDir().mkpath(QString::fromStdString(out)))
      throw tRenderError{out + ": error: cannot make the folder"};
    tOutput output;
    render_all(entries, renderer, out, output);
    // The catalogs carry a digest of the images they name, so that a changed image changes its
    // catalog and the library is built again.
    const std::string header = "# Generated by image_render from " + listName + "; do not edit.\n";
    write_file(out + "/library.txt",
               header + "# images " + output.libraryDigest.Text() + "\n" + output.library);
    write_file(out + "/program.txt",
               header + "# images " + output.programDigest.Text() + "\n" + output.program);
    if (argc == 5) {
      const QImage sheet = contact_sheet(output.sheet);
      if (!sheet.save(QString::fromUtf8(argv[4]), "PNG"))
        throw tRenderError{std::string(argv[4]) + ": error: cannot write"};
    }
  } catch (const tRenderError& error) {
    std::fprintf(stderr, "%s\n", error.message.c_str());
    return 1;
  }
  return 0;
}
