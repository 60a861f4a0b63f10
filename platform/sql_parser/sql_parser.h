#pragma once
// The SQL parser the view SQL parser drives: it reads a grammar file, parses one statement at a
// time and answers questions about the tree of its last parse.
//
// Node handles are 1-based and number the nodes in document order (pre-order, children left to
// right), the root being 1; 0 means "no such node". The tree and every search on it live until the
// next SetInput or Parse. No call throws; each failure leaves its text in ErrorDescription().

#include <cstdint>
#include <memory>
#include <string>

namespace sql_parser {

class tGrammar;
class tParseTree;

class tParser {
 public:
  tParser();
  ~tParser();
  tParser(tParser&&) noexcept;
  tParser& operator=(tParser&&) noexcept;
  tParser(const tParser&) = delete;
  tParser& operator=(const tParser&) = delete;

  // Reads a grammar file; false (ErrorDescription() names the file and line) leaves no grammar.
  bool LoadGrammar(const std::string& path);
  bool HasGrammar() const;

  void SetInput(std::string text);
  // Builds the tree. True whenever a grammar is loaded: a text that does not parse yields a tree
  // whose root holds an "ERROR" node. False only without a grammar.
  bool Parse();

  int32_t Root() const;                              // 1, or 0 without a tree
  int32_t ChildCount(int32_t node) const;            // -1 for a handle that names no node
  int32_t Child(int32_t node, int32_t index) const;  // 0-based index; 0 when out of range
  int32_t PrevSibling(int32_t node) const;           // 0 for a first child or the root
  std::string Label(int32_t node) const;             // "" for a handle that names no node
  std::string Value(int32_t node) const;             // the input text the node covers
  int32_t Line(int32_t node) const;                  // 1-based line of the node's first token, 0 for none
  int32_t Column(int32_t node) const;                // 1-based column of it (characters), 0 for none

  // Path patterns: [/] then steps ".label" (a child) or ".*label" (any depth below). Find: the
  // first match in document order, 0 when none, -1 for a malformed pattern or an unknown node.
  int32_t Find(const std::string& pattern, int32_t node);
  // A search handle > 0, or -1 like Find; FindNext gives the matches in turn, then 0.
  int32_t StartSearch(const std::string& pattern, int32_t node);
  int32_t FindNext(int32_t search);
  void EndSearch(int32_t search);

  std::string ErrorDescription() const;  // the last failure: grammar load, syntax error, limits

 private:
  struct tState;
  std::unique_ptr<tState> state_;
};

}  // namespace sql_parser
