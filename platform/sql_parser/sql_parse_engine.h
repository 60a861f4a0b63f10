#pragma once
// The grammar interpreter: parses the tokens of one statement by the rules of a grammar and
// builds the tree of the parse, or the error tree when the statement does not parse.

#include <cstdint>
#include <string>

#include "platform/sql_parser/sql_grammar.h"
#include "platform/sql_parser/sql_lexer.h"
#include "platform/sql_parser/sql_tree_search.h"

namespace sql_parser {

struct tParseLimits {
  uint32_t maxParenDepth = 200;  // nesting of parentheses in the text
  uint32_t maxRuleDepth = 4000;  // rules being matched at once (bounds the stack)
  uint32_t maxTokens = 250000;   // bounds the memory: the engine keeps a result per rule and token
};

// Parses the text (already bounded in length by the caller) into *tree: the tree of the start
// rule, or a root labelled by the start rule holding one "ERROR" node. Returns "" on success,
// else the description of the failure (its line, column and token).
std::string ParseStatement(const tGrammar& grammar, std::string text, const tParseLimits& limits,
                           tParseTree* tree);

// The error tree of a statement refused before it is read (too long): a root holding an empty
// "ERROR" node.
void MakeRefusedTree(const tGrammar& grammar, tParseTree* tree);

}  // namespace sql_parser
