#include "data/builder/table_builder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/field.h"
#include "platform/xbase/table.h"

namespace {

std::string trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

std::string value_of(const tSourceRow& row, std::string_view field) {
  const tSourceValue* value = row.Find(field);
  return value == nullptr ? std::string() : value->text;
}

bool fail(tSourceError& error, const std::string& path, int32_t line, std::string message) {
  error.path = path;
  error.line = line;
  error.message = std::move(message);
  return false;
}

bool to_int(const std::string& text, int32_t& value) {
  const std::string digits = trimmed(text);
  if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char character) {
        return character >= '0' && character <= '9';
      })) {
    return false;
  }
  value = std::stoi(digits);
  return true;
}

// Rows of one table in a meta source, ordered by NUMBER.
bool meta_rows(const tTableSource& meta, std::string_view table, std::vector<const tSourceRow*>& rows,
               tSourceError& error) {
  std::vector<std::pair<int32_t, const tSourceRow*>> numbered;
  for (const tSourceRow& row : meta.rows) {
    if (trimmed(value_of(row, "D_NAME")) != table) continue;
    int32_t number = 0;
    if (!to_int(value_of(row, "NUMBER"), number) || number < 1) {
      return fail(error, meta.path, row.line,
                  "row of " + std::string(table) + " needs a NUMBER of 1 or more");
    }
    for (const auto& [other, otherRow] : numbered) {
      if (other == number)
        return fail(error, meta.path, row.line, "NUMBER " + std::to_string(number) + " used twice");
    }
    numbered.emplace_back(number, &row);
  }
  std::sort(numbered.begin(), numbered.end(),
            [](const auto& left, const auto& right) { return left.first < right.first; });
  rows.clear();
  for (const auto& entry : numbered) rows.push_back(entry.second);
  return true;
}

std::vector<tXbExprField> expression_fields(const std::vector<tSourceField>& fields) {
  std::vector<tXbExprField> result;
  for (const tSourceField& field : fields)
    result.push_back(tXbExprField{field.name, field.type, field.length, field.decimals});
  return result;
}

std::string engine_message(const char* what, int32_t code) {
  return std::string(what) + " (engine code " + std::to_string(code) + ")";
}

}  // namespace

bool meta_layout_of(const tTableSource& ddm, const tTableSource& ddmidx, std::string_view table,
                    std::vector<tSourceField>& fields, std::vector<tSourceTag>& tags, tSourceError& error) {
  fields.clear();
  tags.clear();
  std::vector<const tSourceRow*> rows;
  if (!meta_rows(ddm, table, rows, error)) return false;
  for (const tSourceRow* row : rows) {
    const std::string category = trimmed(value_of(*row, "CATEGORY"));
    if (category == "L") continue;
    tSourceField field;
    field.name = trimmed(value_of(*row, "NAME"));
    const std::string type = trimmed(value_of(*row, "TYPE"));
    field.type = type.empty() ? 'C' : type[0];
    if (field.type == 'T') field.type = 'C';
    if (field.type == 'O') field.type = 'M';
    int32_t number = 0;
    if (!to_int(value_of(*row, "LENGTH"), number)) {
      return fail(error, ddm.path, row->line, "field " + field.name + " needs a LENGTH");
    }
    field.length = static_cast<int16_t>(number);
    number = 0;
    const std::string decimals = value_of(*row, "DEC");
    if (!trimmed(decimals).empty() && !to_int(decimals, number)) {
      return fail(error, ddm.path, row->line, "field " + field.name + " has a DEC that is not a number");
    }
    field.decimals = static_cast<int16_t>(number);
    field.line = row->line;
    for (const tSourceField& other : fields) {
      if (other.name == field.name)
        return fail(error, ddm.path, row->line, "field " + field.name + " described twice");
    }
    fields.push_back(field);
  }
  if (fields.empty())
    return fail(error, ddm.path, 0, "the meta dictionary describes no field of " + std::string(table));
  if (!meta_rows(ddmidx, table, rows, error)) return false;
  for (const tSourceRow* row : rows) {
    tSourceTag tag;
    tag.name = trimmed(value_of(*row, "NAME"));
    tag.expression = trimmed(value_of(*row, "INDEX_KEY"));
    tag.line = row->line;
    if (tag.name.empty() || tag.expression.empty()) {
      return fail(error, ddmidx.path, row->line, "an index row needs NAME and INDEX_KEY");
    }
    tags.push_back(tag);
  }
  return true;
}

bool build_table_files(const tTableSource& source, const std::vector<tSourceField>& fields,
                       const std::vector<tSourceTag>& tags, const std::string& folder, tSourceError& error) {
  if (!check_source_rows(source, fields, error)) return false;
  const std::vector<tXbExprField> exprFields = expression_fields(fields);
  std::vector<tXbTagInfo> tagInfos;
  for (const tSourceTag& tag : tags) {
    int32_t code = 0;
    if (!tXbExpr::Compile(tag.expression, exprFields, code)) {
      return fail(error, source.path, tag.line,
                  engine_message(("key of tag " + tag.name + " does not compile").c_str(), code));
    }
    if (!tag.filter.empty() && !tXbExpr::Compile(tag.filter, exprFields, code)) {
      return fail(error, source.path, tag.line,
                  engine_message(("filter of tag " + tag.name + " does not compile").c_str(), code));
    }
    tagInfos.push_back(tXbTagInfo{tag.name, tag.expression, tag.filter,
                                  static_cast<int16_t>(tag.unique ? kXbUnique : 0),
                                  static_cast<int16_t>(tag.descending ? 10 : 0)});
  }
  std::vector<tXbFieldInfo> fieldInfos;
  for (const tSourceField& field : fields)
    fieldInfos.push_back(tXbFieldInfo{field.name, field.type, field.length, field.decimals});

  const std::filesystem::path base = std::filesystem::path(folder) / source.file;
  for (const char* extension : {".dbf", ".cdx", ".fpt", ".DBF", ".CDX", ".FPT"}) {
    std::error_code ignored;
    std::filesystem::remove(base.string() + extension, ignored);
  }
  tXbContext context;
  tXbTable* table = context.CreateTable(base.string() + ".dbf", fieldInfos, tagInfos);
  if (table == nullptr)
    return fail(error, source.path, 0, engine_message("table cannot be created", context.ErrorCode()));
  for (const tSourceRow& row : source.rows) {
    if (table->StartAppend() != kXbOk) {
      context.CloseTable(table);
      return fail(error, source.path, row.line,
                  engine_message("row cannot be appended", context.ErrorCode()));
    }
    for (const tSourceField& field : fields) {
      const tSourceValue* value = row.Find(field.name);
      if (value == nullptr) value = source.FindDefault(field.name);
      if (value == nullptr || value->text.empty()) continue;
      if (table->FieldByName(field.name)->AssignText(value->text) != kXbOk) {
        context.CloseTable(table);
        return fail(error, source.path, value->line,
                    engine_message(("value of " + field.name + " refused").c_str(), context.ErrorCode()));
      }
    }
    const int32_t answer = table->Append();
    if (answer != kXbOk) {
      context.CloseTable(table);
      return fail(error, source.path, row.line,
                  engine_message("row refused", answer < 0 ? answer : context.ErrorCode()));
    }
  }
  if (context.CloseTable(table) != kXbOk) {
    return fail(error, source.path, 0, engine_message("table cannot be written", context.ErrorCode()));
  }
  return true;
}

bool build_all_tables(const std::vector<std::string>& sourcePaths, const std::string& folder,
                      tSourceError& error) {
  std::vector<tTableSource> sources(sourcePaths.size());
  const tTableSource* ddm = nullptr;
  const tTableSource* ddmidx = nullptr;
  for (std::size_t index = 0; index < sourcePaths.size(); ++index) {
    if (!read_table_source_file(sourcePaths[index], sources[index], error)) return false;
    if (sources[index].rowsOnly) continue;
    for (std::size_t other = 0; other < index; ++other) {
      if (!sources[other].rowsOnly && sources[other].file == sources[index].file) {
        return fail(error, sources[index].path, 0, "builds the same file as " + sources[other].path);
      }
    }
  }
  for (const tTableSource& source : sources) {
    if (source.table == "DDM") ddm = &source;
    if (source.table == "DDMIDX") ddmidx = &source;
  }
  std::error_code created;
  std::filesystem::create_directories(folder, created);
  if (created) return fail(error, folder, 0, "folder cannot be created: " + created.message());
  for (tTableSource& source : sources) {
    if (source.rowsOnly) continue;
    std::vector<tSourceField> fields = source.fields;
    std::vector<tSourceTag> tags = source.tags;
    if (!source.layoutOf.empty()) {
      if (ddm == nullptr || ddmidx == nullptr) {
        return fail(error, source.path, 0,
                    "takes its layout from the meta dictionary, whose sources are missing");
      }
      if (!meta_layout_of(*ddm, *ddmidx, source.layoutOf, fields, tags, error)) return false;
    }
    // The rows other sources add, each checked against this layout under its own name, in the
    // order of the sources.
    for (const tTableSource& more : sources) {
      if (!more.rowsOnly || more.table != source.table) continue;
      tTableSource checked = more;
      checked.defaults = source.defaults;
      if (!check_source_rows(checked, fields, error)) return false;
      source.rows.insert(source.rows.end(), more.rows.begin(), more.rows.end());
    }
    if (!build_table_files(source, fields, tags, folder, error)) return false;
  }
  for (const tTableSource& source : sources) {
    if (!source.rowsOnly) continue;
    const bool laidOut = std::any_of(sources.begin(), sources.end(), [&](const tTableSource& other) {
      return !other.rowsOnly && other.table == source.table;
    });
    if (!laidOut) return fail(error, source.path, 0, "no source lays out table " + source.table);
  }
  return true;
}
