#pragma once
// The tree of one parse and the searches on it.
//
// Nodes are numbered 1..Count() in document order (pre-order, children left to right), so the
// nodes below a node n are exactly n+1 .. Last(n); a search by pattern is a scan of such ranges.
// Each node covers a range of tokens [tokenBegin, tokenEnd) of the text it keeps; its value is
// the text from its first token's start to its last token's end, or the unquoted name when it
// covers just one quoted name.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sql_parser/sql_lexer.h"

namespace sql_parser {

class tParseTree {
 public:
  // Starts a new tree over the text and its tokens.
  void Reset(std::string text, tLexResult lex);
  void Clear();

  // Building, in pre-order: a node's parent must exist and its children be appended in their
  // order after it (and after the whole subtree of their left sibling). Returns the handle.
  int32_t Append(std::string_view label, uint32_t tokenBegin, uint32_t tokenEnd, int32_t parent,
                 uint32_t childCount);
  // Computes the subtree ranges; call once every node is appended.
  void Finish();

  int32_t Count() const { return static_cast<int32_t>(nodes_.size()) - 1; }
  bool Has(int32_t node) const { return node >= 1 && node <= Count(); }
  int32_t ChildCount(int32_t node) const;
  int32_t Child(int32_t node, int32_t index) const;
  int32_t PrevSibling(int32_t node) const;
  std::string Label(int32_t node) const;
  std::string Value(int32_t node) const;
  // The first token the node covers; null for a handle that names no node or an empty node.
  const tToken* FirstToken(int32_t node) const;
  const std::vector<tToken>& Tokens() const { return lex_.tokens; }
  const std::string& Text() const { return text_; }

  // The matches of a pattern below a node, in document order; false for a malformed pattern.
  bool Search(std::string_view pattern, int32_t node, std::vector<int32_t>* matches) const;

 private:
  struct tNode {
    int32_t label = 0;
    uint32_t tokenBegin = 0;
    uint32_t tokenEnd = 0;
    int32_t parent = 0;
    uint32_t childOffset = 0;  // in children_
    uint32_t childCount = 0;
    uint32_t childrenAdded = 0;
    uint32_t indexInParent = 0;
    int32_t last = 0;  // the last node of the subtree
  };

  std::string text_;
  tLexResult lex_;
  std::vector<tNode> nodes_;  // [0] unused: handles are 1-based
  std::vector<int32_t> children_;
  std::vector<std::string> labels_;
  std::unordered_map<std::string, int32_t> labelIds_;
};

}  // namespace sql_parser
