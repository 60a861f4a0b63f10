#pragma once
// tSqlParserControl: the SQL parser control as an in-process automation object. It stands in
// front of the grammar-driven parser of platform/sql_parser and offers its operations under the
// automation names the grammar parser client (views/grammar_parser.h) calls.
//
// Owner: the tDispatch that created it. Holds one parser, whose tree lives until the next input.
// A call with the wrong number or kinds of arguments fails; it never reaches the parser.

#include "foundation/dispatch.h"
#include "platform/sql_parser/sql_parser.h"

class tSqlParserControl : public tAutomationObject {
 public:
  tSqlParserControl();

 private:
  sql_parser::tParser parser_;
};

// Registers the control's factory under its class id. True when the id has a factory afterwards
// (a second call finds it registered and answers true).
bool register_sql_parser_control();
