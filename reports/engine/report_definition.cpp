/*
 * Turns the text of a report definition into a tReportDefinition and answers lookups on the
 * result. ReadReportDefinition loads a file within the size limit and hands it to
 * ParseReportDefinition, which cuts it into lines, splits each with Tokenize and passes it to one
 * tDefinitionParser that lives for the whole text. The order of lines matters: a table must be
 * declared before a line refers to it, and items and subreports go into the section opened last.
 * The first error ends the parse with its line number, and the caller's definition is assigned
 * only after the last line was accepted.
 */
#include "reports/engine/report_definition.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>

#include "platform/os/path.h"
#include "reports/engine/selection_formula.h"

namespace {

// Dots, bars, equals signs and blanks are refused, so names can stand in TABLE.FIELD, in
// bar-separated lists and in links without escapes. A leading digit is allowed.
bool IsName(std::string_view text) {
  if (text.empty() || text.size() > tReportDefinitionLimits::kMaxNameChars) return false;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  }
  return true;
}

struct tToken {
  std::string Text;
  // Set when any part of the token was quoted, so font="Arial" counts too.
  bool Quoted = false;
};

// The failure of one line; carried out of the line's parse by value, never thrown.
struct tLineError {
  std::string What;
};

// Splits a line into blank-separated tokens. A double quote opens a quoted part (inside a token
// too, as in font="Times New Roman") in which \" and \\ stand for the quote and the backslash.
std::optional<tLineError> Tokenize(std::string_view line, std::vector<tToken>& tokens) {
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    // No error is the success result; a blank line gets here with no tokens.
    if (pos >= line.size()) return std::nullopt;
    tToken token;
    // font="Times New Roman" becomes the single token font=Times New Roman, because blanks end a
    // token only outside quotes.
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') {
      if (line[pos] != '"') {
        token.Text += line[pos++];
        continue;
      }
      // Set before the quoted part is read; an empty "" still yields a token, with empty text.
      token.Quoted = true;
      ++pos;
      while (true) {
        if (pos >= line.size()) return tLineError{"quoted text not closed"};
        const char c = line[pos++];
        if (c == '"') break;
        // Only two escapes exist, so a backslash in a quoted path must be doubled: "C:\\data"
        // gives C:\data. Outside quotes a backslash is an ordinary character.
        if (c == '\\') {
          if (pos >= line.size() || (line[pos] != '"' && line[pos] != '\\'))
            return tLineError{"unknown escape in quoted text"};
          token.Text += line[pos++];
          continue;
        }
        token.Text += c;
      }
    }
    tokens.push_back(std::move(token));
  }
}

// Also reads numbers that are not twips, such as font sizes, so callers add their own range
// checks. Nothing is returned for empty text, a sign other than a refused minus, or a number out
// of range.
std::optional<std::int32_t> ParseTwips(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit; comparing ptr with end refuses "12a"
  // instead of reading it as 12.
  if (ec != std::errc() || ptr != end || value < 0 || value > tReportDefinitionLimits::kMaxTwips)
    return std::nullopt;
  return value;
}

// Holds the state of one text. A handler returns an error or nothing for success; after an error
// Definition may be partly filled and must not be used.
class tDefinitionParser {
 public:
  tReportDefinition Definition;

  // Needs at least one token. Directives are matched in exact case, unlike table and formula
  // names. The raw line is passed on only to Formula, which needs the text as written.
  std::optional<tLineError> Line(std::string_view rest, std::vector<tToken>& tokens) {
    const std::string& word = tokens[0].Text;
    if (tokens[0].Quoted) return tLineError{"directive expected"};
    if (word == "table") return Table(tokens);
    if (word == "join") return Join(tokens);
    if (word == "group") return Group(tokens);
    if (word == "section") return Section(tokens);
    if (word == "field" || word == "text" || word == "line" || word == "box" || word == "special" ||
        word == "picture")
      return Item(tokens);
    if (word == "when_empty") return WhenEmpty(tokens);
    if (word == "formula") return Formula(rest, tokens);
    if (word == "subreport") return Subreport(tokens);
    if (word == "page") return Page(tokens);
    if (word == "margins") return Margins(tokens);
    return tLineError{"unknown directive '" + word.substr(0, 32) + "'"};
  }

 private:
  // These flags are needed because the defaults in Definition do not show whether a line has set
  // them.
  bool HavePage = false;
  bool HaveMargins = false;
  bool HaveWhenEmpty = false;
  // Items and subreports are spread over the sections, so their totals for the whole definition
  // are counted here.
  std::size_t ItemCount = 0;
  std::size_t SubreportCount = 0;

  // Checks the number of values after the directive. The tokens must not be empty, or size() - 1
  // would wrap round to a huge number.
  static std::optional<tLineError> Count(const std::vector<tToken>& tokens, std::size_t least,
                                         std::size_t most) {
    if (tokens.size() - 1 < least || tokens.size() - 1 > most)
      return tLineError{
          "'" + tokens[0].Text + "' takes " +
          (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most)) +
          " values"};
    return std::nullopt;
  }

  // `known`: the table must be one declared before (a link's subreport side names a table of
  // another definition, checked when the subreport is laid out).
  std::optional<tLineError> FieldRef(const tToken& token, tReportFieldRef& ref, bool known = true) const {
    // Splits at the first dot. A.B.C gives the field "B.C", which IsName then refuses because of
    // its dot.
    const std::size_t dot = token.Text.find('.');
    if (token.Quoted || dot == std::string::npos) return tLineError{"field expected as TABLE.FIELD"};
    ref.Table = token.Text.substr(0, dot);
    ref.Field = token.Text.substr(dot + 1);
    if (!IsName(ref.Table) || !IsName(ref.Field)) return tLineError{"field expected as TABLE.FIELD"};
    if (known && !Definition.FindTable(ref.Table)) return tLineError{"unknown table '" + ref.Table + "'"};
    return std::nullopt;
  }

  std::optional<tLineError> Table(const std::vector<tToken>& tokens) {
    if (auto e = Count(tokens, 2, 3)) return e;
    if (Definition.Tables.size() >= tReportDefinitionLimits::kMaxTables) return tLineError{"too many tables"};
    tReportTable table;
    table.Alias = tokens[1].Text;
    table.FileName = tokens[2].Text;
    if (tokens.size() > 3) table.Location = tokens[3].Text;
    if (!IsName(table.Alias)) return tLineError{"table name expected"};
    // Aliases are compared without case, so Orders and ORDERS are the same table.
    if (Definition.FindTable(table.Alias)) return tLineError{"table '" + table.Alias + "' given twice"};
    if (table.FileName.empty() || table.FileName.size() > tReportDefinitionLimits::kMaxLocationChars)
      return tLineError{"data file name missing or too long"};
    if (table.Location.size() > tReportDefinitionLimits::kMaxLocationChars)
      return tLineError{"location longer than " + std::to_string(tReportDefinitionLimits::kMaxLocationChars) +
                        " characters"};
    // The order is kept and has a meaning: RecordSource names the first table.
    Definition.Tables.push_back(std::move(table));
    return std::nullopt;
  }

  std::optional<tLineError> Join(const std::vector<tToken>& tokens) {
    if (auto e = Count(tokens, 2, 2)) return e;
    if (Definition.Joins.size() >= tReportDefinitionLimits::kMaxJoins) return tLineError{"too many joins"};
    tReportJoin join;
    if (auto e = FieldRef(tokens[1], join.Left)) return e;
    if (auto e = FieldRef(tokens[2], join.Right)) return e;
    // Compares aliases, not files. Joining a data file to itself takes two table lines with
    // different aliases.
    if (same_name_nocase(join.Left.Table, join.Right.Table))
      return tLineError{"a join needs two different tables"};
    Definition.Joins.push_back(std::move(join));
    return std::nullopt;
  }

  std::optional<tLineError> Group(const std::vector<tToken>& tokens) {
    if (auto e = Count(tokens, 1, 1)) return e;
    if (Definition.Groups.size() >= tReportDefinitionLimits::kMaxGroups) return tLineError{"too many groups"};
    tReportFieldRef ref;
    if (auto e = FieldRef(tokens[1], ref)) return e;
    // Groups stay in the order of their lines.
    Definition.Groups.push_back(std::move(ref));
    return std::nullopt;
  }

  std::optional<tLineError> Section(const std::vector<tToken>& tokens) {
    if (auto e = Count(tokens, 2, 6)) return e;
    if (Definition.Sections.size() >= tReportDefinitionLimits::kMaxSections)
      return tLineError{"too many sections"};
    tReportSection section;
    std::optional<std::int32_t> code = ParseTwips(tokens[1].Text);
    if (!code || *code == 0 || *code > 0xFFFF) return tLineError{"section code expected (1 to 65535)"};
    section.Code = static_cast<std::uint16_t>(*code);
    // The code is the key for FindSection and must be unique; the name is checked for its
    // characters only.
    if (Definition.FindSection(section.Code)) return tLineError{"section " + tokens[1].Text + " given twice"};
    section.Name = tokens[2].Text;
    if (!IsName(section.Name)) return tLineError{"section name expected"};
    // Options may come in any order. A second height= replaces the first, while a second if= adds
    // its conditions to those already there.
    for (std::size_t i = 3; i < tokens.size(); ++i) {
      const std::string& option = tokens[i].Text;
      if (option == "hidden") {
        section.Visible = false;
      } else if (option == "repeat") {
        section.Repeat = true;
      } else if (option.starts_with("height=")) {
        std::optional<std::int32_t> height = ParseTwips(std::string_view(option).substr(7));
        if (!height) return tLineError{"height expected in twips"};
        section.HeightTwips = *height;
      } else if (option.starts_with("if=")) {
        if (auto e = Conditions(std::string_view(option).substr(3), section.Conditions)) return e;
      } else {
        return tLineError{"unknown section option '" + option.substr(0, 32) + "'"};
      }
    }
    // From here on, item and subreport lines belong to this section, until the next section line.
    Definition.Sections.push_back(std::move(section));
    return std::nullopt;
  }

  std::optional<tLineError> Item(const std::vector<tToken>& tokens) {
    const std::string& word = tokens[0].Text;
    if (Definition.Sections.empty()) return tLineError{"'" + word + "' outside a section"};
    if (ItemCount >= tReportDefinitionLimits::kMaxItems) return tLineError{"too many items"};
    const bool textual = word == "field" || word == "text" || word == "special";
    // The number of values before the options: four coordinates, and for everything but line and
    // box a fifth with the field, text, special word or picture file.
    const std::size_t fixed = textual || word == "picture" ? 5 : 4;
    if (tokens.size() - 1 < fixed)
      return tLineError{"'" + word + "' takes " + std::to_string(fixed) + " values"};
    tReportItem item;
    item.Kind = word == "field"     ? tReportItemKind::Field
                : word == "text"    ? tReportItemKind::Text
                : word == "line"    ? tReportItemKind::Line
                : word == "special" ? tReportItemKind::Special
                : word == "picture" ? tReportItemKind::Picture
                                    : tReportItemKind::Box;
    // Must have the order of the values on the line: left, top, right, bottom.
    std::int32_t* coords[] = {&item.Left, &item.Top, &item.Right, &item.Bottom};
    for (std::size_t i = 0; i < 4; ++i) {
      std::optional<std::int32_t> value = ParseTwips(tokens[i + 1].Text);
      if (!value) return tLineError{"position expected in twips (0 to 32767)"};
      *coords[i] = *value;
    }
    // A line may run in any direction, so its ends are not ordered. For the other kinds equal
    // edges are still accepted.
    if (item.Kind != tReportItemKind::Line && (item.Right < item.Left || item.Bottom < item.Top))
      return tLineError{"right and bottom must not be less than left and top"};
    if (item.Kind == tReportItemKind::Field) {
      // Token 5 exists for the four kinds below, since fixed is 5 for them and the count was
      // checked above.
      if (auto e = FieldRef(tokens[5], item.Field)) return e;
    } else if (item.Kind == tReportItemKind::Text) {
      item.Text = tokens[5].Text;
    } else if (item.Kind == tReportItemKind::Special) {
      const std::string& what = tokens[5].Text;
      if (what == "page")
        item.Special = tReportSpecial::Page;
      else if (what == "pages")
        item.Special = tReportSpecial::Pages;
      else if (what == "title")
        item.Special = tReportSpecial::Title;
      else if (what == "date")
        item.Special = tReportSpecial::Date;
      else
        return tLineError{"special expected as page, pages, title or date"};
    } else if (item.Kind == tReportItemKind::Picture) {
      // A picture keeps its file in Text, the member that holds the characters of a text item.
      item.Text = tokens[5].Text;
      if (item.Text.empty() || item.Text.size() > tReportDefinitionLimits::kMaxLocationChars)
        return tLineError{"picture file missing or too long"};
    }
    // Skips the directive and the fixed values: options start at token 6 for a field and at token
    // 5 for a box.
    for (std::size_t i = fixed + 1; i < tokens.size(); ++i) {
      // Stops pictures here, because ItemOption would accept if= and pen= for any kind that is not
      // textual.
      if (item.Kind == tReportItemKind::Picture)
        return tLineError{"unknown option '" + tokens[i].Text.substr(0, 32) + "'"};
      if (auto e = ItemOption(tokens[i].Text, textual, item)) return e;
    }
    Definition.Sections.back().Items.push_back(std::move(item));
    ++ItemCount;
    return std::nullopt;
  }

  // "T.F|U.G|...": the fields whose value makes a section or an item print.
  std::optional<tLineError> Conditions(std::string_view list, std::vector<tReportFieldRef>& out) const {
    if (list.empty()) return tLineError{"if expected as TABLE.FIELD"};
    // For "A.X|B.Y" the first pass takes A.X and cuts four characters, the second takes B.Y and
    // finds no bar. A bar at the end leaves an empty rest, which FieldRef refuses.
    while (true) {
      const std::size_t bar = list.find('|');
      tReportFieldRef ref;
      // The part is passed as unquoted, so if="A.X" works as well as if=A.X.
      if (auto e = FieldRef(tToken{std::string(list.substr(0, bar)), false}, ref))
        return tLineError{"if: " + e->What};
      out.push_back(std::move(ref));
      if (bar == std::string_view::npos) return std::nullopt;
      list.remove_prefix(bar + 1);
    }
  }

  // "code|word|code|word|": what a field prints for each stored code.
  static std::optional<tLineError> Words(std::string_view list, tReportItem& item) {
    std::vector<std::string> parts;
    // "0|no|1|yes" gives four parts and the pairs 0/no and 1/yes, with or without a final bar. An
    // empty last word needs that bar: "0||" is one pair, but "0|" is a single part and refused.
    while (!list.empty()) {
      const std::size_t bar = list.find('|');
      parts.emplace_back(list.substr(0, bar));
      if (bar == std::string_view::npos) break;
      list.remove_prefix(bar + 1);
    }
    if (parts.empty() || parts.size() % 2 != 0) return tLineError{"values expected as code|word|code|word"};
    for (std::size_t i = 0; i < parts.size(); i += 2) {
      // The length limit applies to the words, not to the codes.
      if (parts[i + 1].size() > tReportDefinitionLimits::kMaxNameChars)
        return tLineError{"a word of values longer than " +
                          std::to_string(tReportDefinitionLimits::kMaxNameChars) + " characters"};
      item.Words.emplace_back(parts[i], parts[i + 1]);
    }
    return std::nullopt;
  }

  std::optional<tLineError> ItemOption(const std::string& option, bool textual, tReportItem& item) const {
    // Takes what follows the first equals sign, so true=a=b has the value "a=b". An option without
    // one gets an empty value. This is a view into the option's text, so whatever is kept must be
    // copied.
    const std::string_view value = std::string_view(option).substr(
        option.find('=') == std::string::npos ? option.size() : option.find('=') + 1);
    const bool field = item.Kind == tReportItemKind::Field;
    if (textual && option == "bold") {
      item.Bold = true;
    } else if (field && option == "grow") {
      item.Grow = true;
    } else if (field && (option.starts_with("true=") || option.starts_with("false="))) {
      // The first letter tells the two options apart below. An empty text is accepted.
      if (value.size() > tReportDefinitionLimits::kMaxNameChars)
        return tLineError{"text of a logical value longer than " +
                          std::to_string(tReportDefinitionLimits::kMaxNameChars) + " characters"};
      (option.front() == 't' ? item.TrueText : item.FalseText) = std::string(value);
    } else if (field && option.starts_with("values=")) {
      if (auto e = Words(value, item)) return e;
    } else if (option.starts_with("if=")) {
      // Not tied to a kind: lines and boxes can have conditions too.
      if (auto e = Conditions(value, item.Conditions)) return e;
    } else if (textual && option.starts_with("font=")) {
      if (value.empty() || value.size() > tReportDefinitionLimits::kMaxNameChars)
        return tLineError{"font name missing or too long"};
      item.FontName = std::string(value);
    } else if (textual && option.starts_with("size=")) {
      // ParseTwips serves as a plain number reader here; the range in points is checked next.
      std::optional<std::int32_t> points = ParseTwips(value);
      if (!points || *points < 1 || *points > 200) return tLineError{"font size expected (1 to 200 points)"};
      item.FontPoints = *points;
    } else if (textual && option.starts_with("align=")) {
      if (value == "left")
        item.Align = tReportAlign::Left;
      else if (value == "center")
        item.Align = tReportAlign::Center;
      else if (value == "right")
        item.Align = tReportAlign::Right;
      else
        return tLineError{"align expected as left, center or right"};
    } else if (!textual && option.starts_with("pen=")) {
      std::optional<std::int32_t> pen = ParseTwips(value);
      if (!pen || *pen < 1) return tLineError{"pen width expected in twips"};
      item.PenTwips = *pen;
    } else {
      // Known options on the wrong kind end here too, such as bold on a box or grow on a text.
      return tLineError{"unknown option '" + option.substr(0, 32) + "'"};
    }
    return std::nullopt;
  }

  // The formula's text is the rest of the line after its name, kept as written.
  std::optional<tLineError> Formula(std::string_view rest, const std::vector<tToken>& tokens) {
    // No upper count, because the formula's own text was split into tokens as well. The text may
    // be missing altogether.
    if (tokens.size() < 2) return tLineError{"formula name expected"};
    if (Definition.Formulas.size() >= tReportDefinitionLimits::kMaxFormulas)
      return tLineError{"too many formulas"};
    tReportFormula formula;
    formula.Name = tokens[1].Text;
    // Quotes must be refused: the name's length is used below to skip it in the raw line, where
    // quotes and escapes would take extra characters.
    if (tokens[1].Quoted || !IsName(formula.Name)) return tLineError{"formula name expected"};
    for (const tReportFormula& known : Definition.Formulas) {
      if (same_name_nocase(known.Name, formula.Name))
        return tLineError{"formula '" + formula.Name + "' given twice"};
    }
    // `rest` is the whole line: skip the blanks, the directive, the blanks and the name.
    auto skipBlanks = [&rest] {
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    };
    skipBlanks();
    // The directive is unquoted, as Line has checked, so its token is as long as in the raw line.
    // "formula Total  1 + 2 " loses "formula", the blank and "Total", then the outer blanks, and
    // leaves "1 + 2".
    rest.remove_prefix(tokens[0].Text.size());
    skipBlanks();
    rest.remove_prefix(formula.Name.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    // Taken from the raw line because joined tokens would have lost quotes and the exact blanks
    // inside.
    formula.Text = std::string(rest);
    // Only the selection formula is parsed at this point; other formulas are stored as they stand.
    // The parsed form serves the check and is dropped, and the text is kept.
    if (same_name_nocase(formula.Name, tReportDefinition::kSelectionFormulaName)) {
      std::string error;
      std::optional<tSelectionFormula> selection = tSelectionFormula::Parse(formula.Text, error);
      if (!selection) return tLineError{"selection formula: " + error};
      // The tables used must be declared on earlier lines, so the formula has to follow them.
      for (const tReportFieldRef& field : selection->Fields()) {
        if (!Definition.FindTable(field.Table))
          return tLineError{"selection formula: unknown table '" + field.Table + "'"};
      }
    }
    Definition.Formulas.push_back(std::move(formula));
    return std::nullopt;
  }

  // A subreport's name: a plain name, or quoted printable characters (blanks and dots allowed).
  static bool IsSubreportName(const tToken& token) {
    if (!token.Quoted) return IsName(token.Text);
    if (token.Text.empty() || token.Text.size() > tReportDefinitionLimits::kMaxNameChars) return false;
    if (token.Text.front() == ' ' || token.Text.back() == ' ') return false;
    // Refuses control characters but lets bytes from 0x80 up pass, so UTF-8 names work. The cast
    // keeps those bytes from looking negative.
    for (char c : token.Text) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
  }

  std::optional<tLineError> Subreport(const std::vector<tToken>& tokens) {
    if (tokens.size() < 3) return tLineError{"'subreport' takes 2 values and its links"};
    if (Definition.Sections.empty()) return tLineError{"'subreport' outside a section"};
    if (SubreportCount >= tReportDefinitionLimits::kMaxSubreports) return tLineError{"too many subreports"};
    // Name, file and no links yet; the name and file are checked before the subreport is stored.
    tReportSubreport subreport{tokens[1].Text, tokens[2].Text, {}};
    if (!IsSubreportName(tokens[1])) return tLineError{"subreport name expected"};
    for (std::size_t i = 3; i < tokens.size(); ++i) {
      const std::string& option = tokens[i].Text;
      if (!option.starts_with("link="))
        return tLineError{"unknown subreport option '" + option.substr(0, 32) + "'"};
      if (subreport.Links.size() >= tReportDefinitionLimits::kMaxLinks)
        return tLineError{"too many links of one subreport"};
      const std::string value = option.substr(5);
      // Names cannot contain an equals sign, so the first one separates the sides: link=L.ID=O.ID
      // gives Sub L.ID and Main O.ID.
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos) return tLineError{"link expected as SUB.FIELD=MAIN.FIELD"};
      tReportLink link;
      if (auto e = FieldRef(tToken{value.substr(0, equals), false}, link.Sub, false))
        return tLineError{"link: " + e->What};
      if (auto e = FieldRef(tToken{value.substr(equals + 1), false}, link.Main))
        return tLineError{"link: " + e->What};
      subreport.Links.push_back(std::move(link));
    }
    if (subreport.File.empty() || subreport.File.size() > tReportDefinitionLimits::kMaxLocationChars)
      return tLineError{"subreport file missing or too long"};
    // Searches every section, not just the current one: a subreport's name is unique in the whole
    // definition, without regard to case.
    for (const tReportSection& section : Definition.Sections) {
      for (const tReportSubreport& known : section.Subreports) {
        if (same_name_nocase(known.Name, subreport.Name))
          return tLineError{"subreport '" + subreport.Name + "' given twice"};
      }
    }
    Definition.Sections.back().Subreports.push_back(std::move(subreport));
    ++SubreportCount;
    return std::nullopt;
  }

  std::optional<tLineError> WhenEmpty(const std::vector<tToken>& tokens) {
    if (auto e = Count(tokens, 1, 1)) return e;
    if (HaveWhenEmpty) return tLineError{"'when_empty' given twice"};
    // hide is the one accepted value. Leaving the line out keeps the default of HideWhenEmpty.
    if (tokens[1].Text != "hide") return tLineError{"'when_empty' expected as when_empty hide"};
    Definition.HideWhenEmpty = true;
    HaveWhenEmpty = true;
    return std::nullopt;
  }

  std::optional<tLineError> Page(const std::vector<tToken>& tokens) {
    if (auto e = Count(tokens, 2, 2)) return e;
    if (HavePage) return tLineError{"'page' given twice"};
    // Paper and orientation are compared without case, unlike the directive itself.
    if (same_name_nocase(tokens[1].Text, "A4"))
      Definition.Paper = tPaperSize::A4;
    else if (same_name_nocase(tokens[1].Text, "Letter"))
      Definition.Paper = tPaperSize::Letter;
    else
      return tLineError{"paper expected as A4 or Letter"};
    if (same_name_nocase(tokens[2].Text, "portrait"))
      Definition.Orientation = tPaperOrientation::Portrait;
    else if (same_name_nocase(tokens[2].Text, "landscape"))
      Definition.Orientation = tPaperOrientation::Landscape;
    else
      return tLineError{"orientation expected as portrait or landscape"};
    HavePage = true;
    return std::nullopt;
  }

  std::optional<tLineError> Margins(const std::vector<tToken>& tokens) {
    if (auto e = Count(tokens, 4, 4)) return e;
    if (HaveMargins) return tLineError{"'margins' given twice"};
    std::int32_t* values[] = {&Definition.Margins.Left, &Definition.Margins.Right, &Definition.Margins.Top,
                              &Definition.Margins.Bottom};
    // The values are collected here first, so a bad one leaves the definition's margins as they
    // were. Both pointer arrays must keep the same order: left, right, top, bottom.
    tReportMargins margins;
    std::int32_t* target[] = {&margins.Left, &margins.Right, &margins.Top, &margins.Bottom};
    for (std::size_t i = 0; i < 4; ++i) {
      std::optional<std::int32_t> value = ParseTwips(tokens[i + 1].Text);
      if (!value) return tLineError{"margin expected in twips (0 to 32767)"};
      *target[i] = *value;
    }
    for (std::size_t i = 0; i < 4; ++i) *values[i] = *target[i];
    HaveMargins = true;
    return std::nullopt;
  }
};

}  // namespace

// Ignores case. The pointer refers into Tables and is valid only until that vector changes; null
// when there is no such table.
const tReportTable* tReportDefinition::FindTable(std::string_view alias) const {
  for (const tReportTable& table : Tables) {
    if (same_name_nocase(table.Alias, alias)) return &table;
  }
  return nullptr;
}

// Null when no section has the code. The parser relies on this to refuse a second section with the
// same code.
const tReportSection* tReportDefinition::FindSection(std::uint16_t code) const {
  for (const tReportSection& section : Sections) {
    if (section.Code == code) return &section;
  }
  return nullptr;
}

// Lets the caller change the section in place. Adding or removing sections may make the pointer
// invalid.
tReportSection* tReportDefinition::FindSection(std::uint16_t code) {
  for (tReportSection& section : Sections) {
    if (section.Code == code) return &section;
  }
  return nullptr;
}

// Returns a copy of the text, or an empty string when no formula has the reserved name.
std::string tReportDefinition::SelectionFormula() const {
  for (const tReportFormula& formula : Formulas) {
    if (same_name_nocase(formula.Name, kSelectionFormulaName)) return formula.Text;
  }
  return {};
}

// The alias of the first table declared, or empty without tables.
std::string tReportDefinition::RecordSource() const {
  return Tables.empty() ? std::string() : Tables.front().Alias;
}

bool ParseReportDefinition(std::string_view text, tReportDefinition& out, std::string& error) {
  error.clear();
  // Checked before any line is parsed, for callers that pass text not read from a file.
  if (text.size() > tReportDefinitionLimits::kMaxFileBytes) {
    error = "definition larger than " + std::to_string(tReportDefinitionLimits::kMaxFileBytes) + " bytes";
    return false;
  }
  try {
    tDefinitionParser parser;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
      ++lineNumber;
      std::size_t end = text.find('\n', pos);
      // The last line needs no newline. Then pos becomes size + 1 below, which ends the loop.
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      // Accepts lines ending in CR LF. A carriage return elsewhere is refused below as a control
      // character.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
      };
      // Measured in bytes, after the line ending has been taken off.
      if (line.size() > tReportDefinitionLimits::kMaxLineChars)
        return fail("line longer than " + std::to_string(tReportDefinitionLimits::kMaxLineChars) +
                    " characters");
      for (char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return fail("control character in the line");
      }
      std::vector<tToken> tokens;
      if (auto e = Tokenize(line, tokens)) return fail(e->What);
      // Blank lines and lines starting with # are skipped but still counted, so error messages
      // give the real line number. A quoted "#" is no comment and fails as a directive.
      if (tokens.empty() || (!tokens[0].Quoted && tokens[0].Text.starts_with("#"))) continue;
      if (auto e = parser.Line(line, tokens)) return fail(e->What);
    }
    // The single place where out is written, so a refused text leaves the caller's definition as
    // it was.
    out = std::move(parser.Definition);
  } catch (const std::exception&) {
    error = "definition could not be read";
    return false;
  }
  return true;
}

bool ReadReportDefinition(const std::string& path, tReportDefinition& out, std::string& error) {
  error.clear();
  // Binary mode passes line endings on unchanged; the parser removes the carriage returns itself.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be opened";
    return false;
  }
  std::string text;
  char buffer[8192];
  while (file) {
    // The last read usually comes up short and sets the fail state, yet its bytes count. They are
    // therefore added before the loop tests the stream again.
    file.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(file.gcount()));
    // Tested after each block, so an oversized file is given up at most 8192 bytes past the limit
    // instead of being loaded whole.
    if (text.size() > tReportDefinitionLimits::kMaxFileBytes) {
      error = path + ": larger than " + std::to_string(tReportDefinitionLimits::kMaxFileBytes) + " bytes";
      return false;
    }
  }
  // Reaching the end also sets the fail state, so only bad() tells a real read error from a normal
  // end.
  if (file.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  if (!ParseReportDefinition(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
