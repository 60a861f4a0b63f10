/*
 * Turns a name or a text handed over by a template into quoted SQL and returns it as the Tcl
 * result. Both commands run through answer_quoted, which settles the DBMS name, maps it to a style
 * with quote_style and passes the value to the quoting function it was given. Those functions know
 * nothing of Tcl: an empty optional is their refusal, and answer_quoted turns it into a Tcl error.
 * No state is kept between calls.
 */
#include "codegen/commands/quote_commands.h"

#include <algorithm>
#include <cctype>

#include "codegen/commands/command_support.h"
#include "model/data_model.h"

namespace {

std::string upper_trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  std::string result = text.substr(first, last - first + 1);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return result;
}

bool starts_with(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The quoting command's common frame: one or two arguments, the DBMS from the second or from
// the model, and an error naming the command when the value cannot be quoted.
int answer_quoted(Tcl_Interp* interp, int argc, const char* argv[],
                  std::optional<std::string> (*quote)(const std::string&, tQuoteStyle), const char* what) {
  // argc counts the command name too: 2 is the value alone, 3 adds the DBMS. With an explicit DBMS
  // no model is asked for.
  if (argc != 2 && argc != 3) {
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0], " ", what, " ?dbms?\"", nullptr);
    return TCL_ERROR;
  }
  std::string dbms;
  if (argc == 3) {
    dbms = argv[2];
  } else {
    tDataModel* model = command_model(interp, argv[0]);
    if (model == nullptr) return TCL_ERROR;
    dbms = model->GetSetting("DBMS").Str();
  }
  const std::optional<std::string> quoted = quote(argv[1], quote_style(dbms));
  Tcl_ResetResult(interp);
  if (!quoted) {
    Tcl_AppendResult(interp, argv[0], ": the ", what,
                     " holds a character that the database system cannot take on one line of a script",
                     nullptr);
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, Tcl_NewStringObj(quoted->data(), static_cast<int>(quoted->size())));
  return TCL_OK;
}

}  // namespace

// Only the start of the name counts, whatever its case: " mysql 8" gives kBackquote, while an
// empty or unlisted name gives kStandard.
tQuoteStyle quote_style(const std::string& dbms) {
  const std::string name = upper_trimmed(dbms);
  if (starts_with(name, "MYSQL")) return tQuoteStyle::kBackquote;
  if (starts_with(name, "FIREBIRD")) return tQuoteStyle::kFirebird;
  return tQuoteStyle::kStandard;
}

std::optional<std::string> quoted_identifier(const std::string& name, tQuoteStyle style) {
  if (name.empty()) return std::nullopt;
  const char quote = style == tQuoteStyle::kBackquote ? '`' : '"';
  std::string result(1, quote);
  for (const char c : name) {
    // The cast keeps bytes from 0x80 up, such as UTF-8 letters, from counting as negative and
    // being refused where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    // Only the style's own quote is doubled: a`b becomes `a``b` for MySQL but "a`b" elsewhere.
    if (c == quote) result += quote;
    result += c;
  }
  result += quote;
  return result;
}

std::optional<std::string> quoted_literal(const std::string& text, tQuoteStyle style) {
  std::string result = "'";
  for (const char c : text) {
    if (c == '\0') return std::nullopt;
    if (c == '\'') {
      result += "''";
      continue;
    }
    if (style == tQuoteStyle::kBackquote) {
      // MySQL by default reads a backslash as an escape, so a single one at the end of the text
      // would swallow the closing quote.
      if (c == '\\') {
        result += "\\\\";
        continue;
      }
      if (c == '\n') {
        result += "\\n";
        continue;
      }
      if (c == '\r') {
        result += "\\r";
        continue;
      }
    } else if (c == '\n' || c == '\r') {
      if (style != tQuoteStyle::kFirebird) return std::nullopt;
      // Closes the literal, joins the character by its code and opens a new literal: a, line feed,
      // b becomes 'a' || ASCII_CHAR(10) || 'b'.
      result += c == '\n' ? "' || ASCII_CHAR(10) || '" : "' || ASCII_CHAR(13) || '";
      continue;
    }
    result += c;
  }
  result += '\'';
  return result;
}

int quote_ident(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_quoted(interp, argc, argv, quoted_identifier, "name");
}

int quote_literal(ClientData, Tcl_Interp* interp, int argc, const char* argv[]) {
  return answer_quoted(interp, argc, argv, quoted_literal, "text");
}
