#pragma once
// The quoting commands of the templates: a name or a text that comes from outside the model (a
// database catalog, a user's entry) goes into a statement only through them, so that it stays
// one token of one statement whatever it holds.

#include <tcl.h>

#include <optional>
#include <string>

// The quoting rules of a database system, chosen from its name as the model stores it.
enum class tQuoteStyle {
  kBackquote,  // MYSQL ...: `name`, 'text' with quotes doubled and backslash escapes
  kFirebird,   // FIREBIRD ...: "name", 'text' with quotes doubled, line breaks as ASCII_CHAR
  kStandard,   // every other system: "name", 'text' with quotes doubled
};
tQuoteStyle quote_style(const std::string& dbms);

// The quoted forms, or nothing when the system cannot take the value as one token on one line
// (a control character in a name; a NUL, or a line break where the system has no escape for it
// in a text). The script runner splits a script at lines holding only ";", so no quoted form
// ever holds a line break.
std::optional<std::string> quoted_identifier(const std::string& name, tQuoteStyle style);
std::optional<std::string> quoted_literal(const std::string& text, tQuoteStyle style);

// quote_ident name ?dbms?, quote_literal text ?dbms?: the DBMS defaults to the model's.
int quote_ident(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
int quote_literal(ClientData, Tcl_Interp* interp, int argc, const char* argv[]);
