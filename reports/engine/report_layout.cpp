#include "reports/engine/report_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "foundation/class_x.h"
#include "foundation/record_descr.h"
#include "foundation/string.h"
#include "foundation/table_descr.h"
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
// field texts, trailing blanks removed (numbers also without their leading blanks).
struct tTableData {
  std::string Alias;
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

// A laid-out section before it is placed: items relative to the section's top-left corner.
struct tBand {
  std::int32_t Height = 0;
  const tRow* Row = nullptr;  // the record its fields show; page headers and footers take it up
  std::vector<tPageItem> Items;
};

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ReadTable(const tReportTable& table, const std::string& definitionFolder, tTableData& out,
               std::string& error) {
  // A data file name is a name, not a path: the table is read from its location and nowhere else.
  if (table.FileName.empty() || table.FileName.find_first_of("/\\") != std::string::npos ||
      table.FileName == "." || table.FileName == "..") {
    error =
        "table " + table.Alias + ": the data file name \"" + table.FileName + "\" is not a plain file name";
    return false;
  }
  const std::string folder = table.Location.empty() ? definitionFolder : table.Location;
  const std::string path = JoinPath(folder, table.FileName);
  tRef<tTableDescr> descr(new tTableDescr(path.c_str(), true, false));
  if (!descr->IsOpen()) {
    error = "table " + table.Alias + ": cannot open " + path;
    return false;
  }
  out.Alias = Upper(table.Alias);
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
      error = "table " + table.Alias + ": cannot read record " + std::to_string(record) + " of " + path;
      return false;
    }
    std::vector<std::string> row;
    row.reserve(out.Names.size());
    for (int32_t field = 1; field <= count; ++field) {
      tString text;
      if (is_memo_type(out.Types[field - 1]) || !fields->GetFieldTrimmedRight(text, field)) text = "";
      std::string value(text.Str());
      if (IsNumericType(out.Types[field - 1])) value.erase(0, value.find_first_not_of(' '));
      row.push_back(std::move(value));
    }
    out.Rows.push_back(std::move(row));
  }
  return true;
}

class tReportBody;

// The work of one LayoutReport call: the subreports already laid out, by file.
struct tLayoutRun {
  const tReportLayoutOptions* Options = nullptr;
  std::map<std::string, std::shared_ptr<const std::vector<tBand>>> Subreports;
  std::vector<std::string> Open;  // subreport files being laid out, to refuse a cycle
};

// One definition over its tables: the records it selects, in group order, and the sections
// turned into bands.
class tReportBody {
 public:
  tReportBody(const tReportDefinition& definition, std::string folder, tLayoutRun& run)
      : def_(definition), folder_(std::move(folder)), run_(run) {}

  bool Load(std::string& error) {
    if (def_.Tables.empty()) {
      error = "the report reads no table";
      return false;
    }
    tables_.resize(def_.Tables.size());
    for (std::size_t i = 0; i < def_.Tables.size(); ++i) {
      if (!ReadTable(def_.Tables[i], folder_, tables_[i], error)) return false;
    }
    if (!Join(error)) return false;
    if (!Select(error)) return false;
    return Sort(error);
  }

  // The report header, the groups with their details and the report footer, in order;
  // `headerBands` tells how many of the first bands are the report header and its subreports.
  bool Body(std::vector<tBand>& bands, std::size_t& headerBands, std::string& error) {
    const tRow* first = rows_.empty() ? nullptr : &rows_.front();
    const tRow* last = rows_.empty() ? nullptr : &rows_.back();
    if (!Emit(tReportSectionCode::kReportHeader, first, bands, error)) return false;
    headerBands = bands.size();
    std::vector<std::size_t> groupColumns;
    const std::size_t groups = def_.Groups.size();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      std::size_t level = groups;  // the outermost group whose key changes here
      if (row == 0) {
        level = 0;
      } else {
        for (std::size_t g = 0; g < groups; ++g) {
          if (Value(rows_[row], groupColumns_[g]) != Value(rows_[row - 1], groupColumns_[g])) {
            level = g;
            break;
          }
        }
      }
      if (row > 0) {
        for (std::size_t g = groups; g > level; --g) {
          if (!Emit(GroupFooter(g), &rows_[row - 1], bands, error)) return false;
        }
      }
      for (std::size_t g = level; g < groups; ++g) {
        if (!Emit(GroupHeader(g + 1), &rows_[row], bands, error)) return false;
      }
      for (const tReportSection& section : def_.Sections) {
        if (section.Code / 1000 == tReportSectionCode::kDetails / 1000 &&
            !EmitSection(section, &rows_[row], bands, error))
          return false;
      }
    }
    if (!rows_.empty()) {
      for (std::size_t g = groups; g > 0; --g) {
        if (!Emit(GroupFooter(g), last, bands, error)) return false;
      }
    }
    return Emit(tReportSectionCode::kReportFooter, last, bands, error);
  }

  // A page header or footer band (empty when hidden or absent); its fields show `row`.
  bool PageBand(std::uint16_t code, const tRow* row, std::vector<tBand>& bands, std::string& error) {
    return Emit(code, row, bands, error);
  }

  const tRow* RowAt(std::size_t index) const { return index < rows_.size() ? &rows_[index] : nullptr; }

 private:
  static std::uint16_t GroupHeader(std::size_t group) {
    return static_cast<std::uint16_t>(tReportSectionCode::kGroupHeader + group);
  }
  static std::uint16_t GroupFooter(std::size_t group) {
    return static_cast<std::uint16_t>(tReportSectionCode::kGroupFooter + group);
  }

  bool Resolve(const tReportFieldRef& ref, tColumn& column, std::string& error) const {
    const std::string table = Upper(ref.Table);
    const std::string field = Upper(ref.Field);
    for (std::size_t t = 0; t < tables_.size(); ++t) {
      if (tables_[t].Alias != table) continue;
      const auto& names = tables_[t].Names;
      const auto found = std::find(names.begin(), names.end(), field);
      if (found == names.end()) break;
      column.Table = t;
      column.Field = static_cast<std::size_t>(found - names.begin());
      column.Type = tables_[t].Types[column.Field];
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

  // Joins each table to the rows made so far; a row without a match keeps the table empty, a row
  // with several matches is repeated once per match.
  bool Join(std::string& error) {
    std::vector<bool> joined(tables_.size(), false);
    joined[0] = true;
    for (const auto& record : tables_[0].Rows) {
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
      const auto& records = tables_[right.Table].Rows;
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

  bool EmitSection(const tReportSection& section, const tRow* row, std::vector<tBand>& bands,
                   std::string& error) {
    if (!section.Visible) return true;
    const std::vector<tColumn>* columns = Columns(section, error);
    if (columns == nullptr) return false;
    tBand band;
    band.Height = section.HeightTwips;
    band.Row = row;
    band.Items.reserve(section.Items.size());
    for (std::size_t i = 0; i < section.Items.size(); ++i) {
      const tReportItem& item = section.Items[i];
      tPageItem placed;
      placed.Left = item.Left;
      placed.Top = item.Top;
      placed.Right = item.Right;
      placed.Bottom = item.Bottom;
      switch (item.Kind) {
        case tReportItemKind::Field:
        case tReportItemKind::Text:
          placed.Kind = tPageItemKind::Text;
          placed.Text = item.Kind == tReportItemKind::Text ? item.Text
                        : row == nullptr                   ? std::string()
                                                           : Value(*row, (*columns)[i]);
          placed.FontName = item.FontName;
          placed.FontPoints = item.FontPoints;
          placed.Bold = item.Bold;
          placed.Align = item.Align;
          break;
        case tReportItemKind::Line:
          placed.Kind = tPageItemKind::Line;
          placed.PenTwips = item.PenTwips;
          break;
        case tReportItemKind::Box:
          placed.Kind = tPageItemKind::Box;
          placed.PenTwips = item.PenTwips;
          break;
      }
      band.Items.push_back(std::move(placed));
    }
    bands.push_back(std::move(band));
    for (const tReportSubreport& subreport : section.Subreports) {
      if (!EmitSubreport(subreport, row, bands, error)) return false;
    }
    return true;
  }

  // A subreport follows its section, laid out from its own definition over its own tables. It does
  // not depend on the record at hand, so it is laid out once per run and reused.
  bool EmitSubreport(const tReportSubreport& subreport, const tRow* row, std::vector<tBand>& bands,
                     std::string& error) {
    const std::string path = !subreport.File.empty() && subreport.File.front() == '/'
                                 ? subreport.File
                                 : JoinPath(folder_, subreport.File);
    // A definition given by the caller replaces the file's; it is cached apart from the file, which
    // another subreport may still read unchanged.
    const auto given = run_.Options->Subreports.find(subreport.Name);
    const bool isGiven = given != run_.Options->Subreports.end();
    const std::string key = isGiven ? std::string(1, '\0') + subreport.Name : path;
    auto cached = run_.Subreports.find(key);
    if (cached == run_.Subreports.end()) {
      if (std::find(run_.Open.begin(), run_.Open.end(), path) != run_.Open.end() ||
          run_.Open.size() >= run_.Options->MaxSubreportDepth) {
        error = "subreport " + subreport.Name + ": " + path + " is nested too deeply or contains itself";
        return false;
      }
      tReportDefinition definition;
      std::string readError;
      if (isGiven) {
        definition = given->second;
      } else if (!ReadReportDefinition(path, definition, readError)) {
        error = "subreport " + subreport.Name + ": " + readError;
        return false;
      }
      run_.Open.push_back(path);
      tReportBody body(definition, FolderOf(path), run_);
      auto laid = std::make_shared<std::vector<tBand>>();
      std::size_t headerBands = 0;
      const bool ok = body.Load(error) && body.Body(*laid, headerBands, error);
      run_.Open.pop_back();
      if (!ok) {
        error = "subreport " + subreport.Name + ": " + error;
        return false;
      }
      cached = run_.Subreports.emplace(key, std::move(laid)).first;
    }
    const std::size_t from = bands.size();
    bands.insert(bands.end(), cached->second->begin(), cached->second->end());
    // The subreport's records belong to a body that is gone; its bands stand for the section's.
    for (std::size_t i = from; i < bands.size(); ++i) bands[i].Row = row;
    return true;
  }

  const tReportDefinition& def_;
  std::string folder_;
  tLayoutRun& run_;
  std::vector<tTableData> tables_;
  std::vector<tRow> rows_;
  std::vector<tColumn> groupColumns_;
  std::map<const tReportSection*, std::vector<tColumn>> columns_;
};

void Place(const tBand& band, std::int32_t left, std::int32_t top, tReportPage& page) {
  for (const tPageItem& item : band.Items) {
    tPageItem& placed = page.Items.emplace_back(item);
    placed.Left += left;
    placed.Right += left;
    placed.Top += top;
    placed.Bottom += top;
  }
}

std::int32_t HeightOf(const std::vector<tBand>& bands) {
  std::int32_t height = 0;
  for (const tBand& band : bands) height += band.Height;
  return height;
}

}  // namespace

bool LayoutReport(const tReportDefinition& definition, const tReportLayoutOptions& options,
                  tReportPages& pages, std::string& error) {
  pages.clear();
  tLayoutRun run;
  run.Options = &options;
  tReportBody body(definition, options.DefinitionFolder, run);
  std::vector<tBand> bands;
  std::size_t headerBands = 0;
  if (!body.Load(error) || !body.Body(bands, headerBands, error)) return false;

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
  for (const tBand& band : bands) {
    if (band.Height > room) {
      error = "a section of " + std::to_string(band.Height) + " twips is taller than the " +
              std::to_string(std::max(room, 0)) + " twips a page has for it";
      return false;
    }
  }
  if (room <= 0 && !bands.empty()) {
    error = "page header and footer leave no room on the page";
    return false;
  }

  std::int32_t cursor = top;
  const tRow* lastRow = body.RowAt(0);
  auto pageFrame = [&](std::uint16_t code, std::int32_t at, const tRow* row) {
    std::vector<tBand> frame;
    std::string ignored;  // the same sections were laid out above without error
    body.PageBand(code, row, frame, ignored);
    for (const tBand& band : frame) {
      Place(band, m.Left, at, pages.back());
      at += band.Height;
    }
  };
  auto pageHeader = [&](std::size_t nextBand) {
    pageFrame(tReportSectionCode::kPageHeader, cursor,
              nextBand < bands.size() ? bands[nextBand].Row : lastRow);
    cursor += headerHeight;
  };

  // The report header opens the first page, above its page header.
  pages.push_back(blank);
  std::size_t next = 0;
  for (; next < headerBands; ++next) {
    if (cursor + bands[next].Height > bodyBottom - headerHeight) {
      pageFrame(tReportSectionCode::kPageFooter, bodyBottom, lastRow);
      pages.push_back(blank);
      cursor = top;
    }
    Place(bands[next], m.Left, cursor, pages.back());
    cursor += bands[next].Height;
    if (bands[next].Row != nullptr) lastRow = bands[next].Row;
  }
  pageHeader(next);
  for (std::size_t i = next; i < bands.size(); ++i) {
    const tBand& band = bands[i];
    if (cursor + band.Height > bodyBottom) {
      pageFrame(tReportSectionCode::kPageFooter, bodyBottom, lastRow);
      pages.push_back(blank);
      cursor = top;
      pageHeader(i);
    }
    Place(band, m.Left, cursor, pages.back());
    cursor += band.Height;
    if (band.Row != nullptr) lastRow = band.Row;
  }
  pageFrame(tReportSectionCode::kPageFooter, bodyBottom, lastRow);
  return true;
}
