#pragma once
// tGrammarParser: the program's client of the SQL parser control, the automation object that
// turns a text into a parse tree by a grammar file. One typed wrapper per automation method;
// each converts its arguments, makes one late-bound call and turns the result, or a failed call,
// into a plain value. The view SQL parser is its only user.
//
// Owner: whoever holds it (the view SQL parser holds one by value). No state of its own beyond
// the tDispatch it is: when the control cannot be created the object still exists and every
// wrapper answers its failure value, so a missing control looks like a tree without nodes.

#include <cstdint>

#include "foundation/dispatch.h"
#include "foundation/string.h"

// The class id the control is registered under.
inline constexpr char kGrammarParserClassId[] = "{11D80597-533C-11D4-B97E-004005F9CBA4}";

class tGrammarParser : public tDispatch {
 public:
  tGrammarParser();

  // Node handles are greater than 0; search results of 0 or less mean "nothing found"; -1 is
  // what a wrapper answers when the call itself failed.
  bool SetGrammar(const tStr& path);      // false on failure
  bool SetInputString(const tStr& text);  // true on failure (the result is not relied on)
  int32_t Parse();                        // 1 when the text was parsed; 0 on failure
  int32_t GetRoot();
  int32_t GetChild(int32_t node, int32_t index);  // 0-based index
  int32_t GetPrevSibling(int32_t node);
  int32_t GetNumChildren(int32_t node);
  tTmpStr GetLabel(int32_t node);  // "" on failure
  tTmpStr GetValue(int32_t node);  // "" on failure
  int32_t GetLine(int32_t node);   // the node's first line and column (1-based); 0 on failure
  int32_t GetColumn(int32_t node);
  int32_t StartSearch(const tStr& pattern, int32_t node);
  int32_t Find(const tStr& pattern, int32_t node);
  int32_t FindNext(int32_t search);  // 0 on failure
  void EndSearch(int32_t search);
  tTmpStr GetErrorDescription(int16_t errorNumber);  // "" on failure

  // The number of nodes the pattern finds under the node. The search it runs is ended: nobody
  // else holds its handle.
  int32_t CountMatches(const tStr& pattern, int32_t node);

 private:
  int32_t IntResult(bool called, int32_t failure);
  tTmpStr StringResult(bool called);
};
