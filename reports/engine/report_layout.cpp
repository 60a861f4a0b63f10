#include "reports/engine/report_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/record_descr.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"
#include "platform/os/path.h"
#include "reports/engine/selection_formula.h"

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsNumericType(char type) {
  return type == 'N' || type == 'F';
}

// One table read whole into memory: field names (upper case), type letters and every record's
// field texts, trailing blanks removed (numbers also without their leading blanks, memos whole).
// Shared by every definition of a layout run that reads the same file.
struct tTableData {
  std::vector<std::string> Names;
  std::vector<char> Types;
  std::vector<std::vector<std::string>> Rows;
};

// A joined record: per table of the definition the record used, or null (no match, or a table not
// joined to the record source).
using tRow = std::vector<const std::vector<std::string>*>;

struct tColumn {
  std::size_t Table = 0;
  std::size_t Field = 0;
  char Type = 'C';
};

constexpr signed char kNoSpecial = -1;

// A laid-out section before it is placed: items relative to the section's top-left corner.
struct tBand {
  std::int32_t Height = 0;
  const tRow* Row = nullptr;  // the record its fields show; page headers and footers take it up
  std::vector<tPageItem> Items;
  // Per item the page-dependent special it shows (a tReportSpecial), kNoSpecial for the others;
  // empty when the band has none.
  std::vector<signed char> Specials;
  // Group headers (indices into the run's repeat headers) printed again above this band when it
  // opens a page.
  std::vector<std::uint32_t> Repeats;
  // Grown beyond its section's height: may be split between its lines when taller than a page.
  bool Grown = false;
};

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The path of `name` in `folder` as it is spelled on disk: the exact name when that exists, else the
// first entry of the folder equal to it case aside (definitions spell "DDENT.DBF" or "ddent.dbf" as
// they like), else as written. Only the name is looked up, never the folder.
std::string OnDisk(const std::string& folder, const std::string& name) {
  const std::string path = JoinPath(folder, name);
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) return path;
  const tFolderNames names(folder);
  const std::string found = names.Find(name);
  return found.empty() ? path : JoinPath(folder, found);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ReadTable(const std::string& alias, const std::string& path, tTableData& out, std::string& error) {
  tRef<tTableDescr> descr(new tTableDescr(path.c_str(), true, false));
  if (!descr->IsOpen()) {
    error = "table " + alias + ": cannot open " + path;
    return false;
  }
  const int32_t count = descr->FieldCount();
  for (int32_t field = 1; field <= count; ++field) {
    out.Names.push_back(Upper(descr->FieldName(field).Str()));
    out.Types.push_back(descr->FieldType(field));
  }
  descr->HideDeleted(true);
  for (int32_t record = descr->First(); record != -1; record = descr->Skip(record, 1)) {
    tRef<tDescriptor> item(descr->GetItem(record));
    auto* fields = dynamic_cast<tRecordDescr*>(item.Get());
    if (fields == nullptr) {
      error = "table " + alias + ": cannot read record " + std::to_string(record) + " of " + path;
      return false;
    }
    std::vector<std::string> row;
    row.reserve(out.Names.size());
    for (int32_t field = 1; field <= count; ++field) {
      // Memo texts are read whole; the binary kinds kept in the memo file print nothing.
      const char type = out.Types[field - 1];
      tString text;
      if ((is_memo_type(type) && type != 'M') || !fields->GetFieldTrimmedRight(text, field)) text = "";
      std::string value(text.Str());
      if (IsNumericType(out.Types[field - 1])) value.erase(0, value.find_first_not_of(' '));
      row.push_back(std::move(value));
    }
    out.Rows.push_back(std::move(row));
  }
  return true;
}

// The pixel size of a PNG or JPEG file, read from its header; nullopt when the file is missing or
// is neither.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PictureSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string head(1024 * 1024, '\0');  // room for large metadata segments before a frame header
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(file.gcount()));
  auto byte = [&head](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(head[at]));
  };
  auto big16 = [&](std::size_t at) { return byte(at) << 8 | byte(at + 1); };
  auto big32 = [&](std::size_t at) { return big16(at) << 16 | big16(at + 2); };
  if (head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && head.compare(12, 4, "IHDR") == 0) {
    const std::uint32_t width = big32(16);
    const std::uint32_t height = big32(20);
    if (width == 0 || height == 0) return std::nullopt;
    return std::make_pair(width, height);
  }
  if (head.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= head.size()) {
    if (byte(at) != 0xFF) return std::nullopt;
    const std::uint32_t marker = byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    const std::uint32_t length = big16(at + 2);
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > head.size()) return std::nullopt;
      const std::uint32_t height = big16(at + 5);
      const std::uint32_t width = big16(at + 7);
      if (width == 0 || height == 0) return std::nullopt;
      return std::make_pair(width, height);
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame header
    at += 2 + length;
  }
  return std::nullopt;
}

// Appends the UTF-8 characters of `word` to lines no wider than `width`, breaking inside the word.
void BreakLongWord(std::string_view word, std::int32_t width, std::string_view font, int points,
                   std::string& line, std::vector<std::string>& lines) {
  std::size_t i = 0;
  while (i < word.size()) {
    std::size_t next = i + 1;
    while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
    const std::string_view character = word.substr(i, next - i);
    if (!line.empty() &&
        TextWidthTwips(line, font, points) + TextWidthTwips(character, font, points) > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += character;
    i = next;
  }
}

// The value wrapped at blanks into lines that fit `width`; line breaks of the value are kept, a
// word wider than the width is broken between its characters. Never empty.
std::vector<std::string> WrapText(std::string_view text, std::int32_t width, std::string_view font,
                                  int points) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      const std::size_t blank = paragraph.find(' ', pos);
      const std::string_view word =
          paragraph.substr(pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos);
      pos = blank == std::string_view::npos ? paragraph.size() : blank + 1;
      if (word.empty()) continue;
      const std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
      if (TextWidthTwips(candidate, font, points) <= width) {
        line = candidate;
        continue;
      }
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      if (TextWidthTwips(word, font, points) <= width)
        line = std::string(word);
      else
        BreakLongWord(word, width, font, points, line, lines);
    }
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// A value without `grow` prints on one line: its line breaks become blanks.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return text;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// The printed form of a stored field value.
std::string Printed(const std::string& stored, char type, const tReportItem& item) {
  if (!item.Words.empty()) {
    const std::size_t begin = stored.find_first_not_of(' ');
    const std::string code = begin == std::string::npos
                                 ? std::string()
                                 : stored.substr(begin, stored.find_last_not_of(' ') + 1 - begin);
    for (const auto& [known, word] : item.Words) {
      if (known == code) return word;
    }
  }
  if (type == 'D') {
    if (stored.size() == 8 &&
        std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return stored.substr(0, 4) + '-' + stored.substr(4, 2) + '-' + stored.substr(6, 2);
    return stored;
  }
  if (type == 'L') {
    if (stored.empty() || stored[0] == '?' || stored[0] == ' ') return {};
    return std::strchr("TtYy", stored[0]) != nullptr ? item.TrueText : item.FalseText;
  }
  return stored;
}

class tReportBody;

// A subreport's definition and its loaded body, kept for the whole layout run.
struct tLoadedSubreport {
  tReportDefinition Definition;
  std::unique_ptr<tReportBody> Body;
};

// The work of one LayoutReport call: tables by path, subreports loaded once by file, pictures
// measured once, the group headers that repeat on continued pages.
struct tLayoutRun {
  const tReportLayoutOptions* Options = nullptr;
  std::map<std::string, std::shared_ptr<const tTableData>> Tables;
  std::map<std::string, std::unique_ptr<tLoadedSubreport>> Subreports;
  std::map<std::string, std::optional<std::pair<std::uint32_t, std::uint32_t>>> Pictures;
  std::vector<std::string> Open;  // subreport files being laid out, to refuse a cycle
  std::vector<tBand> RepeatHeaders;
  std::string PrintDate;
};

// One definition over its tables: the records it selects, in group order, and the sections
// turned into bands.
class tReportBody {
 public:
  tReportBody(const tReportDefinition& definition, std::string folder, tLayoutRun& run)
      : def_(definition), folder_(std::move(folder)), run_(run) {}

  bool Load(std::string& error) {
    // A report without tables has no records: its headers and footers print once (a cover page).
    if (def_.Tables.empty()) return true;
    for (const tReportTable& table : def_.Tables) {
      // A data file name is a name, not a path: the table is read from its location and nowhere else.
      if (table.FileName.empty() || table.FileName.find_first_of("/\\") != std::string::npos ||
          table.FileName == "." || table.FileName == "..") {
        error = "table " + table.Alias + ": the data file name \"" + table.FileName +
                "\" is not a plain file name";
        return false;
      }
      const std::string path = OnDisk(table.Location.empty() ? folder_ : table.Location, table.FileName);
      auto cached = run_.Tables.find(path);
      if (cached == run_.Tables.end()) {
        auto data = std::make_shared<tTableData>();
        if (!ReadTable(table.Alias, path, *data, error)) return false;
        cached = run_.Tables.emplace(path, std::move(data)).first;
      }
      aliases_.push_back(Upper(table.Alias));
      tables_.push_back(cached->second);
    }
    if (!Join(error)) return false;
    if (!Select(error)) return false;
    if (!Sort(error)) return false;
    all_.reserve(rows_.size());
    for (const tRow& row : rows_) all_.push_back(&row);
    return true;
  }

  const std::vector<const tRow*>& AllRows() const { return all_; }

  // The report header, the groups of `rows` with their details and the report footer, in order;
  // `headerBands` tells how many of the first bands are the report header and its subreports.
  bool Body(const std::vector<const tRow*>& rows, std::vector<tBand>& bands, std::size_t& headerBands,
            std::string& error) {
    const tRow* first = rows.empty() ? nullptr : rows.front();
    const tRow* last = rows.empty() ? nullptr : rows.back();
    if (!EmitArea(tReportSectionCode::kReportHeader, first, bands, error)) return false;
    headerBands = bands.size();
    const std::size_t groups = def_.Groups.size();
    // Per group level the repeat header of its current group, or -1.
    std::vector<std::int64_t> open(groups, -1);
    std::vector<std::uint32_t> active;
    auto activeUpTo = [&](std::size_t levels) {
      active.clear();
      for (std::size_t g = 0; g < levels && g < groups; ++g) {
        if (open[g] >= 0) active.push_back(static_cast<std::uint32_t>(open[g]));
      }
    };
    auto emit = [&](std::uint16_t code, const tRow* row) {
      const std::size_t from = bands.size();
      if (!Emit(code, row, bands, error)) return false;
      if (!active.empty()) {
        for (std::size_t b = from; b < bands.size(); ++b) AddRepeats(bands[b], active);
      }
      return true;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const tRow& row = *rows[r];
      std::size_t level = groups;  // the outermost group whose key changes here
      if (r == 0) {
        level = 0;
      } else {
        for (std::size_t g = 0; g < groups; ++g) {
          if (Value(row, groupColumns_[g]) != Value(*rows[r - 1], groupColumns_[g])) {
            level = g;
            break;
          }
        }
      }
      if (r > 0) {
        for (std::size_t g = groups; g > level; --g) {
          activeUpTo(g);
          if (!emit(GroupFooter(g), rows[r - 1])) return false;
          open[g - 1] = -1;
        }
      }
      for (std::size_t g = level; g < groups; ++g) {
        activeUpTo(g);
        const std::size_t from = bands.size();
        if (!emit(GroupHeader(g + 1), &row)) return false;
        const tReportSection* header = def_.FindSection(GroupHeader(g + 1));
        if (header != nullptr && header->Repeat && header->Visible && from < bands.size()) {
          open[g] = static_cast<std::int64_t>(run_.RepeatHeaders.size());
          tBand copy = bands[from];
          copy.Repeats.clear();
          run_.RepeatHeaders.push_back(std::move(copy));
        }
      }
      activeUpTo(groups);
      for (const tReportSection& section : def_.Sections) {
        if (section.Code / 1000 != tReportSectionCode::kDetails / 1000) continue;
        const std::size_t from = bands.size();
        if (!EmitSection(section, &row, bands, error)) return false;
        if (!active.empty()) {
          for (std::size_t b = from; b < bands.size(); ++b) AddRepeats(bands[b], active);
        }
      }
    }
    if (!rows.empty()) {
      for (std::size_t g = groups; g > 0; --g) {
        activeUpTo(g);
        if (!emit(GroupFooter(g), last)) return false;
        open[g - 1] = -1;
      }
    }
    active.clear();
    return EmitArea(tReportSectionCode::kReportFooter, last, bands, error);
  }

  // This report's open repeated headers go before those a subreport's band already has (theirs are
  // inner groups).
  static void AddRepeats(tBand& band, const std::vector<std::uint32_t>& active) {
    band.Repeats.insert(band.Repeats.begin(), active.begin(), active.end());
  }

  // A page header or footer band (empty when hidden or absent); its fields show `row`.
  bool PageBand(std::uint16_t code, const tRow* row, std::vector<tBand>& bands, std::string& error) {
    return Emit(code, row, bands, error);
  }

  const tRow* RowAt(std::size_t index) const { return index < rows_.size() ? &rows_[index] : nullptr; }

  bool Resolve(const tReportFieldRef& ref, tColumn& column, std::string& error) const {
    const std::string table = Upper(ref.Table);
    const std::string field = Upper(ref.Field);
    for (std::size_t t = 0; t < tables_.size(); ++t) {
      if (aliases_[t] != table) continue;
      const auto& names = tables_[t]->Names;
      const auto found = std::find(names.begin(), names.end(), field);
      if (found == names.end()) break;
      column.Table = t;
      column.Field = static_cast<std::size_t>(found - names.begin());
      column.Type = tables_[t]->Types[column.Field];
      return true;
    }
    error = "unknown field " + ref.Table + "." + ref.Field;
    return false;
  }

  static const std::string& Value(const tRow& row, const tColumn& column) {
    static const std::string kNone;
    const std::vector<std::string>* record = row[column.Table];
    return record == nullptr ? kNone : (*record)[column.Field];
  }

  // The rows whose `columns` hold `key` (the values joined by '\x1f'), through an index made on
  // first use for these columns.
  const std::vector<const tRow*>& Linked(const std::vector<tColumn>& columns, const std::string& key) {
    std::string signature;
    for (const tColumn& column : columns)
      signature += std::to_string(column.Table) + ':' + std::to_string(column.Field) + ';';
    auto index = indexes_.find(signature);
    if (index == indexes_.end()) {
      std::unordered_map<std::string, std::vector<const tRow*>> made;
      for (const tRow* row : all_) made[LinkKey(*row, columns)].push_back(row);
      index = indexes_.emplace(signature, std::move(made)).first;
    }
    static const std::vector<const tRow*> kNone;
    const auto found = index->second.find(key);
    return found == index->second.end() ? kNone : found->second;
  }

  // Numbers are compared by value, so that fields of different widths or decimals still link.
  static std::string LinkKey(const tRow& row, const std::vector<tColumn>& columns) {
    std::string key;
    for (const tColumn& column : columns) {
      const std::string& value = Value(row, column);
      if (IsNumericType(column.Type) && !value.empty()) {
        char number[40];
        std::snprintf(number, sizeof number, "%.17g", std::strtod(value.c_str(), nullptr));
        key += number;
      } else {
        key += value;
      }
      key += '\x1f';
    }
    return key;
  }

 private:
  static std::uint16_t GroupHeader(std::size_t group) {
    return static_cast<std::uint16_t>(tReportSectionCode::kGroupHeader + group);
  }
  static std::uint16_t GroupFooter(std::size_t group) {
    return static_cast<std::uint16_t>(tReportSectionCode::kGroupFooter + group);
  }

  // Joins each table to the rows made so far; a row without a match keeps the table empty, a row
  // with several matches is repeated once per match.
  bool Join(std::string& error) {
    std::vector<bool> joined(tables_.size(), false);
    joined[0] = true;
    for (const auto& record : tables_[0]->Rows) {
      tRow row(tables_.size(), nullptr);
      row[0] = &record;
      rows_.push_back(std::move(row));
    }
    for (const tReportJoin& join : def_.Joins) {
      tColumn left;
      tColumn right;
      if (!Resolve(join.Left, left, error) || !Resolve(join.Right, right, error)) return false;
      if (!joined[left.Table] || joined[right.Table]) {
        error = "join " + join.Left.Table + "." + join.Left.Field + " = " + join.Right.Table + "." +
                join.Right.Field + ": the left table must already be joined and the right one not yet";
        return false;
      }
      joined[right.Table] = true;
      std::unordered_map<std::string, std::vector<std::size_t>> index;
      const auto& records = tables_[right.Table]->Rows;
      for (std::size_t r = 0; r < records.size(); ++r) index[records[r][right.Field]].push_back(r);
      std::vector<tRow> next;
      next.reserve(rows_.size());
      for (tRow& row : rows_) {
        const auto found = index.find(Value(row, left));
        if (found == index.end()) {
          next.push_back(std::move(row));
          continue;
        }
        for (const std::size_t r : found->second) {
          tRow copy = row;
          copy[right.Table] = &records[r];
          next.push_back(std::move(copy));
        }
      }
      rows_ = std::move(next);
    }
    return true;
  }

  class tLookup : public tFormulaFieldLookup {
   public:
    explicit tLookup(const tReportBody& body) : body_(body) {}
    std::optional<tFormulaValue> Value(const tReportFieldRef& field) const override {
      tColumn column;
      std::string ignored;
      if (row_ == nullptr || !body_.Resolve(field, column, ignored)) return std::nullopt;
      const std::string& text = tReportBody::Value(*row_, column);
      if (IsNumericType(column.Type)) return tFormulaValue(std::strtod(text.c_str(), nullptr));
      if (column.Type == 'L') return tFormulaValue(!text.empty() && std::strchr("TtYy", text[0]) != nullptr);
      return tFormulaValue(text);
    }
    const tRow* row_ = nullptr;

   private:
    const tReportBody& body_;
  };

  bool Select(std::string& error) {
    std::string parseError;
    const std::optional<tSelectionFormula> formula =
        tSelectionFormula::Parse(def_.SelectionFormula(), parseError);
    if (!formula) {
      error = "selection formula: " + parseError;
      return false;
    }
    if (formula->IsEmpty()) return true;
    for (const tReportFieldRef& field : formula->Fields()) {
      tColumn column;
      if (!Resolve(field, column, error)) return false;
    }
    tLookup lookup(*this);
    std::vector<tRow> kept;
    for (tRow& row : rows_) {
      lookup.row_ = &row;
      std::string ignored;
      const std::optional<bool> selected = formula->Evaluate(lookup, ignored);
      if (selected.value_or(false)) kept.push_back(std::move(row));
    }
    rows_ = std::move(kept);
    return true;
  }

  // Records of one group stay together, groups in ascending key order, records within a group in
  // their table order.
  bool Sort(std::string& error) {
    for (const tReportFieldRef& group : def_.Groups) {
      tColumn column;
      if (!Resolve(group, column, error)) return false;
      groupColumns_.push_back(column);
    }
    if (groupColumns_.empty()) return true;
    std::stable_sort(rows_.begin(), rows_.end(), [this](const tRow& a, const tRow& b) {
      for (const tColumn& column : groupColumns_) {
        const std::string& x = Value(a, column);
        const std::string& y = Value(b, column);
        if (IsNumericType(column.Type)) {
          const double dx = std::strtod(x.c_str(), nullptr);
          const double dy = std::strtod(y.c_str(), nullptr);
          if (dx != dy) return dx < dy;
        } else if (x != y) {
          return x < y;
        }
      }
      return false;
    });
    return true;
  }

  // The report header or footer area: the section of `code` and then every section of the next 999
  // codes (1001..1999 after the report header, 8001..8999 after the report footer), in code order.
  bool EmitArea(std::uint16_t code, const tRow* row, std::vector<tBand>& bands, std::string& error) {
    std::vector<const tReportSection*> area;
    for (const tReportSection& section : def_.Sections) {
      if (section.Code >= code && section.Code <= code + 999) area.push_back(&section);
    }
    std::stable_sort(area.begin(), area.end(),
                     [](const tReportSection* a, const tReportSection* b) { return a->Code < b->Code; });
    for (const tReportSection* section : area) {
      if (!EmitSection(*section, row, bands, error)) return false;
    }
    return true;
  }

  bool Emit(std::uint16_t code, const tRow* row, std::vector<tBand>& bands, std::string& error) {
    for (const tReportSection& section : def_.Sections) {
      if (section.Code == code) return EmitSection(section, row, bands, error);
    }
    return true;
  }

  // Fields of the section resolved once, on first use.
  const std::vector<tColumn>* Columns(const tReportSection& section, std::string& error) {
    auto found = columns_.find(&section);
    if (found != columns_.end()) return &found->second;
    std::vector<tColumn> columns(section.Items.size());
    for (std::size_t i = 0; i < section.Items.size(); ++i) {
      if (section.Items[i].Kind == tReportItemKind::Field &&
          !Resolve(section.Items[i].Field, columns[i], error))
        return nullptr;
    }
    return &columns_.emplace(&section, std::move(columns)).first->second;
  }

  // A picture's rectangle: the item's, narrowed to the image's proportions and centred in it.
  bool FitPicture(const tReportItem& item, tPageItem& placed, std::string& error) {
    const std::string path =
        !item.Text.empty() && item.Text.front() == '/' ? item.Text : OnDisk(folder_, item.Text);
    auto known = run_.Pictures.find(path);
    if (known == run_.Pictures.end()) known = run_.Pictures.emplace(path, PictureSize(path)).first;
    if (!known->second) {
      error = "picture " + item.Text + ": " + path + " is missing or not a PNG or JPEG image";
      return false;
    }
    const auto [pixelsWide, pixelsHigh] = *known->second;
    const std::int64_t width = item.Right - item.Left;
    const std::int64_t height = item.Bottom - item.Top;
    placed.PicturePath = path;
    if (width * pixelsHigh > height * pixelsWide) {  // the rectangle is wider than the image
      const auto fitted = static_cast<std::int32_t>(height * pixelsWide / pixelsHigh);
      placed.Left = item.Left + static_cast<std::int32_t>((width - fitted) / 2);
      placed.Right = placed.Left + fitted;
    } else {
      const auto fitted = static_cast<std::int32_t>(width * pixelsHigh / pixelsWide);
      placed.Top = item.Top + static_cast<std::int32_t>((height - fitted) / 2);
      placed.Bottom = placed.Top + fitted;
    }
    return true;
  }

  static void SetText(tPageItem& placed, const tReportItem& item) {
    placed.Kind = tPageItemKind::Text;
    placed.FontName = item.FontName;
    placed.FontPoints = item.FontPoints;
    placed.Bold = item.Bold;
    placed.Align = item.Align;
    placed.ClipLeft = placed.Left;
    placed.ClipTop = placed.Top;
    placed.ClipRight = placed.Right;
    placed.ClipBottom = placed.Bottom;
  }

  // Whether one of the fields holds a value in the record: a logical field true, a number other
  // than zero, any other value not blank. Without fields, always.
  bool Holds(const std::vector<tReportFieldRef>& fields, const tRow* row, bool& holds, std::string& error) {
    holds = fields.empty();
    if (holds || row == nullptr) return true;
    auto found = conditions_.find(&fields);
    if (found == conditions_.end()) {
      std::vector<tColumn> columns(fields.size());
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!Resolve(fields[i], columns[i], error)) return false;
      }
      found = conditions_.emplace(&fields, std::move(columns)).first;
    }
    for (const tColumn& column : found->second) {
      const std::string& value = Value(*row, column);
      const std::size_t begin = value.find_first_not_of(' ');
      if (begin == std::string::npos) continue;
      if (column.Type == 'L') {
        holds = std::strchr("TtYy", value[begin]) != nullptr;
      } else if (column.Type == 'N' || column.Type == 'F') {
        holds = value.find_first_not_of(" 0.+-") != std::string::npos;
      } else {
        holds = true;
      }
      if (holds) return true;
    }
    return true;
  }

  bool EmitSection(const tReportSection& section, const tRow* row, std::vector<tBand>& bands,
                   std::string& error) {
    if (!section.Visible) return true;
    bool shown = true;
    if (!Holds(section.Conditions, row, shown, error)) return false;
    if (!shown) return true;
    const std::vector<tColumn>* columns = Columns(section, error);
    if (columns == nullptr) return false;
    tBand band;
    band.Height = section.HeightTwips;
    band.Row = row;
    band.Items.reserve(section.Items.size());
    // Grown fields: (original bottom, extra height); items below one move down by its extra.
    // Per item of the section the height its field grew by (0: not grown).
    std::vector<std::int32_t> extraOf(section.Items.size(), 0);
    bool anyGrown = false;
    std::vector<std::size_t> firstOfItem(section.Items.size());
    for (std::size_t i = 0; i < section.Items.size(); ++i) {
      const tReportItem& item = section.Items[i];
      firstOfItem[i] = band.Items.size();
      tPageItem placed;
      placed.Left = item.Left;
      placed.Top = item.Top;
      placed.Right = item.Right;
      placed.Bottom = item.Bottom;
      bool printed = true;
      if (!Holds(item.Conditions, row, printed, error)) return false;
      if (!printed) continue;
      signed char special = kNoSpecial;
      switch (item.Kind) {
        case tReportItemKind::Field: {
          SetText(placed, item);
          const std::string value =
              row == nullptr ? std::string() : Printed(Value(*row, (*columns)[i]), (*columns)[i].Type, item);
          if (!item.Grow) {
            placed.Text = OneLine(value);
            break;
          }
          const std::vector<std::string> lines =
              WrapText(value, item.Right - item.Left, item.FontName, item.FontPoints);
          if (lines.size() == 1) {
            placed.Text = lines.front();
            break;
          }
          const std::int32_t step = LineHeightTwips(item.FontPoints);
          const std::int32_t total = step * static_cast<std::int32_t>(lines.size());
          for (std::size_t k = 0; k < lines.size(); ++k) {
            tPageItem line = placed;
            line.Top = item.Top + step * static_cast<std::int32_t>(k);
            line.Bottom = line.Top + step;
            line.ClipTop = line.Top;
            line.ClipBottom = line.Bottom;
            line.Text = lines[k];
            band.Items.push_back(std::move(line));
          }
          if (total > item.Bottom - item.Top) extraOf[i] = total - (item.Bottom - item.Top);
          anyGrown = true;
          continue;
        }
        case tReportItemKind::Text:
          SetText(placed, item);
          placed.Text = item.Text;
          break;
        case tReportItemKind::Special:
          SetText(placed, item);
          if (item.Special == tReportSpecial::Title)
            placed.Text = run_.Options->Title;
          else if (item.Special == tReportSpecial::Date)
            placed.Text = run_.PrintDate;
          else
            special = static_cast<signed char>(item.Special);
          break;
        case tReportItemKind::Line:
          placed.Kind = tPageItemKind::Line;
          placed.PenTwips = item.PenTwips;
          break;
        case tReportItemKind::Box:
          placed.Kind = tPageItemKind::Box;
          placed.PenTwips = item.PenTwips;
          break;
        case tReportItemKind::Picture:
          placed.Kind = tPageItemKind::Picture;
          if (!FitPicture(item, placed, error)) return false;
          break;
      }
      if (special != kNoSpecial) {
        band.Specials.resize(band.Items.size(), kNoSpecial);
        band.Specials.push_back(special);
      }
      band.Items.push_back(std::move(placed));
    }
    if (!band.Specials.empty()) band.Specials.resize(band.Items.size(), kNoSpecial);
    if (anyGrown) {
      // An item moves down by what every grown field above it (ending at or above its top) pushed
      // down, that field's own move included; taken in order from the top.
      std::vector<std::size_t> order(section.Items.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&section](std::size_t a, std::size_t b) {
        return section.Items[a].Top < section.Items[b].Top;
      });
      std::vector<std::int32_t> shiftOf(section.Items.size(), 0);
      std::int32_t growth = 0;
      for (std::size_t n = 0; n < order.size(); ++n) {
        const std::size_t i = order[n];
        std::int32_t shift = 0;
        for (std::size_t m = 0; m < n; ++m) {
          const std::size_t j = order[m];
          if (extraOf[j] > 0 && section.Items[j].Bottom <= section.Items[i].Top)
            shift = std::max(shift, shiftOf[j] + extraOf[j]);
        }
        shiftOf[i] = shift;
        growth = std::max(growth, shift + extraOf[i]);
        const std::size_t end = i + 1 < section.Items.size() ? firstOfItem[i + 1] : band.Items.size();
        for (std::size_t k = firstOfItem[i]; k < end && shift > 0; ++k) {
          tPageItem& moved = band.Items[k];
          moved.Top += shift;
          moved.Bottom += shift;
          if (moved.Kind == tPageItemKind::Text) {
            moved.ClipTop += shift;
            moved.ClipBottom += shift;
          }
        }
      }
      band.Height += growth;
      band.Grown = true;
    }
    bands.push_back(std::move(band));
    for (const tReportSubreport& subreport : section.Subreports) {
      if (!EmitSubreport(subreport, row, bands, error)) return false;
    }
    return true;
  }

  // A subreport follows its section, laid out from its own definition over its own tables, which are
  // read once per run. With links it shows, for each record placing it, only its records that match
  // the record (found through an index, not a scan).
  bool EmitSubreport(const tReportSubreport& subreport, const tRow* row, std::vector<tBand>& bands,
                     std::string& error) {
    const std::string path = !subreport.File.empty() && subreport.File.front() == '/'
                                 ? subreport.File
                                 : OnDisk(folder_, subreport.File);
    // A definition given by the caller replaces the file's; it is kept apart from the file, which
    // another subreport may still read unchanged.
    auto given = run_.Options->Subreports.end();
    for (auto it = run_.Options->Subreports.begin(); it != run_.Options->Subreports.end(); ++it) {
      if (same_name_nocase(it->first, subreport.Name)) {
        given = it;
        break;
      }
    }
    const bool isGiven = given != run_.Options->Subreports.end();
    const std::string key = isGiven ? std::string(1, '\0') + Upper(subreport.Name) : path;
    if (std::find(run_.Open.begin(), run_.Open.end(), path) != run_.Open.end() ||
        run_.Open.size() >= run_.Options->MaxSubreportDepth) {
      error = "subreport " + subreport.Name + ": " + path + " is nested too deeply or contains itself";
      return false;
    }
    auto loaded = run_.Subreports.find(key);
    if (loaded == run_.Subreports.end()) {
      auto made = std::make_unique<tLoadedSubreport>();
      std::string readError;
      if (isGiven) {
        made->Definition = given->second;
      } else if (!ReadReportDefinition(path, made->Definition, readError)) {
        error = "subreport " + subreport.Name + ": " + readError;
        return false;
      }
      made->Body = std::make_unique<tReportBody>(made->Definition, FolderOf(path), run_);
      if (!made->Body->Load(error)) {
        error = "subreport " + subreport.Name + ": " + error;
        return false;
      }
      loaded = run_.Subreports.emplace(key, std::move(made)).first;
    }
    tReportBody& body = *loaded->second->Body;
    const std::vector<const tRow*>* rows = &body.AllRows();
    if (!subreport.Links.empty()) {
      auto resolved = links_.find(&subreport);
      if (resolved == links_.end()) {
        std::pair<std::vector<tColumn>, std::vector<tColumn>> columns;
        for (const tReportLink& link : subreport.Links) {
          tColumn sub;
          tColumn main;
          if (!body.Resolve(link.Sub, sub, error) || !Resolve(link.Main, main, error)) {
            error = "subreport " + subreport.Name + ": link: " + error;
            return false;
          }
          columns.first.push_back(sub);
          columns.second.push_back(main);
        }
        resolved = links_.emplace(&subreport, std::move(columns)).first;
      }
      static const std::vector<const tRow*> kNone;
      rows = row == nullptr ? &kNone
                            : &body.Linked(resolved->second.first, LinkKey(*row, resolved->second.second));
    }
    if (rows->empty() && loaded->second->Definition.HideWhenEmpty) return true;
    const std::size_t from = bands.size();
    std::size_t headerBands = 0;
    run_.Open.push_back(path);
    const bool ok = body.Body(*rows, bands, headerBands, error);
    run_.Open.pop_back();
    if (!ok) {
      if (!error.starts_with("subreport " + subreport.Name + ": "))
        error = "subreport " + subreport.Name + ": " + error;
      return false;
    }
    // The subreport's records are its own; its bands stand for the section's record on the page.
    for (std::size_t i = from; i < bands.size(); ++i) bands[i].Row = row;
    return true;
  }

  const tReportDefinition& def_;
  std::string folder_;
  tLayoutRun& run_;
  std::vector<std::string> aliases_;  // upper case, per table
  std::vector<std::shared_ptr<const tTableData>> tables_;
  std::vector<tRow> rows_;
  std::vector<const tRow*> all_;
  std::vector<tColumn> groupColumns_;
  std::map<const tReportSection*, std::vector<tColumn>> columns_;
  std::map<const std::vector<tReportFieldRef>*, std::vector<tColumn>> conditions_;
  // Per subreport placed here: its link columns (its own, then this body's).
  std::map<const tReportSubreport*, std::pair<std::vector<tColumn>, std::vector<tColumn>>> links_;
  // Per set of this body's link columns: the rows by their link values.
  std::map<std::string, std::unordered_map<std::string, std::vector<const tRow*>>> indexes_;
};

// Places a band's items at (left, top) on the page; a page-number special shows `pageNumber`, a
// number-of-pages special is noted in `pending` (page index, item index) and filled in at the end.
void Place(const tBand& band, std::int32_t left, std::int32_t top, tReportPages& pages,
           std::vector<std::pair<std::size_t, std::size_t>>& pending) {
  tReportPage& page = pages.back();
  for (std::size_t k = 0; k < band.Items.size(); ++k) {
    tPageItem& placed = page.Items.emplace_back(band.Items[k]);
    placed.Left += left;
    placed.Right += left;
    placed.Top += top;
    placed.Bottom += top;
    if (placed.Kind == tPageItemKind::Text) {
      placed.ClipLeft += left;
      placed.ClipRight += left;
      placed.ClipTop += top;
      placed.ClipBottom += top;
    }
    if (band.Specials.empty() || band.Specials[k] == kNoSpecial) continue;
    if (band.Specials[k] == static_cast<signed char>(tReportSpecial::Page))
      placed.Text = std::to_string(pages.size());
    else
      pending.emplace_back(pages.size() - 1, page.Items.size() - 1);
  }
}

std::int32_t HeightOf(const std::vector<tBand>& bands) {
  std::int32_t height = 0;
  for (const tBand& band : bands) height += band.Height;
  return height;
}

// The largest height up to `room` at which the band can be cut without cutting a line of text; 0
// when there is none.
std::int32_t SplitPoint(const tBand& band, std::int32_t room) {
  std::int32_t y = std::min(room, band.Height);
  bool moved = true;
  while (moved && y > 0) {
    moved = false;
    for (const tPageItem& item : band.Items) {
      if (item.Kind == tPageItemKind::Text && item.Top < y && y < item.Bottom) {
        y = item.Top;
        moved = true;
      }
    }
  }
  return std::max(y, 0);
}

// Cuts a band at `y`: items above go to the first part, items below to the rest (moved up); boxes
// and vertical lines across the cut are drawn in both parts, other items across it in the first.
std::pair<tBand, tBand> Split(const tBand& band, std::int32_t y) {
  std::pair<tBand, tBand> parts;
  for (tBand* part : {&parts.first, &parts.second}) {
    part->Row = band.Row;
    part->Repeats = band.Repeats;
    part->Grown = true;
  }
  parts.first.Height = y;
  parts.second.Height = band.Height - y;
  auto add = [&](tBand& part, const tPageItem& item, std::size_t k) {
    part.Items.push_back(item);
    if (!band.Specials.empty()) {
      part.Specials.resize(part.Items.size() - 1, kNoSpecial);
      part.Specials.push_back(band.Specials[k]);
    }
  };
  auto up = [y](tPageItem item) {
    item.Top -= y;
    item.Bottom -= y;
    if (item.Kind == tPageItemKind::Text) {
      item.ClipTop -= y;
      item.ClipBottom -= y;
    }
    return item;
  };
  for (std::size_t k = 0; k < band.Items.size(); ++k) {
    const tPageItem& item = band.Items[k];
    const std::int32_t high = std::min(item.Top, item.Bottom);
    const std::int32_t low = std::max(item.Top, item.Bottom);
    if (low <= y) {
      add(parts.first, item, k);
    } else if (high >= y) {
      add(parts.second, up(item), k);
    } else if (item.Kind == tPageItemKind::Box ||
               (item.Kind == tPageItemKind::Line && item.Left == item.Right)) {
      tPageItem above = item;
      above.Top = high;
      above.Bottom = y;
      add(parts.first, above, k);
      tPageItem below = item;
      below.Top = y;
      below.Bottom = low;
      add(parts.second, up(below), k);
    } else {
      add(parts.first, item, k);
    }
  }
  for (tBand* part : {&parts.first, &parts.second}) {
    if (!part->Specials.empty()) part->Specials.resize(part->Items.size(), kNoSpecial);
  }
  return parts;
}

}  // namespace

bool LayoutReport(const tReportDefinition& definition, const tReportLayoutOptions& options,
                  tReportPages& pages, std::string& error) {
  pages.clear();
  tLayoutRun run;
  run.Options = &options;
  run.PrintDate = options.PrintDate.empty() ? Today() : options.PrintDate;
  tReportBody body(definition, options.DefinitionFolder, run);
  std::vector<tBand> bands;
  std::size_t headerBands = 0;
  if (!body.Load(error) || !body.Body(body.AllRows(), bands, headerBands, error)) return false;

  tReportPage blank;
  PaperTwips(definition.Paper, definition.Orientation, blank.WidthTwips, blank.HeightTwips);
  blank.Margins = definition.Margins;
  const tReportMargins& m = definition.Margins;
  const std::int32_t top = m.Top;
  const std::int32_t bottom = blank.HeightTwips - m.Bottom;
  if (m.Left < 0 || m.Right < 0 || m.Top < 0 || m.Bottom < 0 || m.Left + m.Right >= blank.WidthTwips ||
      top >= bottom) {
    error = "the margins leave no printable area on the page";
    return false;
  }

  // Page header and footer heights are fixed per report. A page header's fields show the page's
  // first record, a page footer's its last one.
  std::vector<tBand> probe;
  if (!body.PageBand(tReportSectionCode::kPageHeader, body.RowAt(0), probe, error)) return false;
  const std::int32_t headerHeight = HeightOf(probe);
  probe.clear();
  if (!body.PageBand(tReportSectionCode::kPageFooter, body.RowAt(0), probe, error)) return false;
  const std::int32_t footerHeight = HeightOf(probe);
  const std::int32_t bodyBottom = bottom - footerHeight;
  const std::int32_t room = bodyBottom - top - headerHeight;
  // A section taller than a page is a fault of the definition; only a section grown by its values
  // is split over pages.
  for (const tBand& band : bands) {
    if (!band.Grown && band.Height > room) {
      error = "a section of " + std::to_string(band.Height) + " twips is taller than the " +
              std::to_string(std::max(room, 0)) + " twips a page has for it";
      return false;
    }
  }
  if (room <= 0 && !bands.empty()) {
    error = "page header and footer leave no room on the page";
    return false;
  }

  std::vector<std::pair<std::size_t, std::size_t>> pending;
  std::int32_t cursor = top;
  bool pageStart = true;  // nothing but the page header (and repeated headers) on the page yet
  const tRow* lastRow = body.RowAt(0);
  auto pageFrame = [&](std::uint16_t code, std::int32_t at, const tRow* row) {
    std::vector<tBand> frame;
    std::string ignored;  // the same sections were laid out above without error
    body.PageBand(code, row, frame, ignored);
    for (const tBand& band : frame) {
      Place(band, m.Left, at, pages, pending);
      at += band.Height;
    }
  };
  auto place = [&](const tBand& band) {
    Place(band, m.Left, cursor, pages, pending);
    cursor += band.Height;
    if (band.Row != nullptr) lastRow = band.Row;
  };
  auto repeatHeight = [&](const tBand& band) {
    std::int32_t height = 0;
    for (const std::uint32_t r : band.Repeats) height += run.RepeatHeaders[r].Height;
    return height;
  };
  // Closes the page and opens the next with the page header and the group headers that repeat
  // above `next`.
  auto newPage = [&](const tBand& next) {
    pageFrame(tReportSectionCode::kPageFooter, bodyBottom, lastRow);
    pages.push_back(blank);
    cursor = top;
    pageFrame(tReportSectionCode::kPageHeader, cursor, next.Row != nullptr ? next.Row : lastRow);
    cursor += headerHeight;
    // Repeated headers give way to a section that would not fit the page with them.
    const bool repeats = next.Grown || repeatHeight(next) + next.Height <= room;
    for (const std::uint32_t r : repeats ? next.Repeats : std::vector<std::uint32_t>()) {
      const tBand& repeated = run.RepeatHeaders[r];
      Place(repeated, m.Left, cursor, pages, pending);
      cursor += repeated.Height;
    }
    pageStart = true;
  };
  // Puts a band on the page, or on the next one when it does not fit the rest; a grown band taller
  // than a page is cut between its lines.
  auto flow = [&](tBand band) {
    while (true) {
      const std::int32_t limit = bodyBottom;
      if (cursor + band.Height <= limit) {
        place(band);
        pageStart = false;
        return true;
      }
      const std::int32_t fresh =
          room - (band.Grown || repeatHeight(band) + band.Height <= room ? repeatHeight(band) : 0);
      if (!pageStart && band.Height <= fresh) {
        newPage(band);
        continue;
      }
      const std::int32_t y = band.Grown ? SplitPoint(band, limit - cursor) : 0;
      if (y <= 0) {
        if (pageStart) {
          error = "a grown section of " + std::to_string(band.Height) +
                  " twips has a line that does not fit the " + std::to_string(std::max(limit - cursor, 0)) +
                  " twips a page has for it";
          return false;
        }
        newPage(band);
        continue;
      }
      auto [first, rest] = Split(band, y);
      place(first);
      band = std::move(rest);
      newPage(band);
    }
  };

  // Every page, the first included, starts with the page header; the report header area follows
  // it on the first page. Its fields show the first record of the body.
  pages.push_back(blank);
  pageFrame(tReportSectionCode::kPageHeader, cursor,
            headerBands < bands.size() ? bands[headerBands].Row : lastRow);
  cursor += headerHeight;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (!flow(std::move(bands[i]))) {
      pages.clear();
      return false;
    }
  }
  pageFrame(tReportSectionCode::kPageFooter, bodyBottom, lastRow);
  for (const auto& [page, item] : pending) pages[page].Items[item].Text = std::to_string(pages.size());
  return true;
}
