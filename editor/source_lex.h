#pragma once
// The source editor's lexer and token styles. The lexer cuts one line at a time into tokens and
// gives each a class; a state carried from line to line (kept with every line by the document)
// lets painting start anywhere and re-lexing stop at the first line whose end state is unchanged.
// It knows a block comment, a line comment, one quote character, identifiers with an optional
// key-word test, integers and reals; the marks and the test are set per language.
//
// CSourceTokenInfo is the style of one token class, one set of values for the screen and one for
// printing.

#include <cstdint>
#include <string>

#include "platform/win32/base/win_types.h"

class CSourceDoc;

// Used for one line scan at a time: BeginLine or BeginLineMode, NextToken until 0, EndLine.
class CSourceLex {
 public:
  // Token classes.
  static constexpr int kEnd = 0;
  static constexpr int kSpace = 1;
  static constexpr int kOther = 2;
  static constexpr int kInteger = 3;
  static constexpr int kReal = 4;
  static constexpr int kIdentifier = 5;
  static constexpr int kString = 6;
  static constexpr int kComment = 7;
  static constexpr int kKeyword = 17;
  // State bits; bits 8 to 15 are never produced and stay as stored.
  static constexpr int kInBlockComment = 0x01;
  static constexpr int kInString = 0x02;
  static constexpr int kInLineComment = 0x20;
  // Modes of BeginLineMode.
  static constexpr int kModeFull = 0;
  static constexpr int kModeStateOnly = 4;

  CSourceLex() = default;
  CSourceLex(const CSourceLex&) = delete;
  CSourceLex& operator=(const CSourceLex&) = delete;
  virtual ~CSourceLex() = default;

  virtual void BeginLine(CSourceDoc* doc, int line);
  // The next token's class (kEnd at the end of the line), its start column and length.
  virtual int NextToken(int* start, int* length);
  // Stores the line's end state in the document; true when it differs from the stored one.
  virtual bool EndLine();
  virtual bool IsKeyword(const char*, int) { return false; }
  virtual void BeginLineMode(CSourceDoc* doc, int line, int mode) {
    mode_ = mode;
    BeginLine(doc, line);
  }
  virtual bool MatchKeyword(const char* text, int length, int*) { return IsKeyword(text, length); }
  virtual void SetPosition(int column);
  virtual int GetPosition() const { return static_cast<int>(cursor_ - lineStart_); }

  void SetCommentBegin(const std::string& mark) { commentBegin_ = mark; }
  void SetCommentEnd(const std::string& mark) { commentEnd_ = mark; }
  void SetLineComment(const std::string& mark) { lineComment_ = mark; }
  void SetQuoteChar(char quote) { quote_ = quote; }
  const std::string& GetCommentBegin() const { return commentBegin_; }
  const std::string& GetCommentEnd() const { return commentEnd_; }
  const std::string& GetLineComment() const { return lineComment_; }
  char GetQuoteChar() const { return quote_; }

 private:
  bool StartsWith(const std::string& mark) const;

  std::string commentBegin_;  // empty: no block comments
  std::string commentEnd_;
  std::string lineComment_;  // empty: no line comments
  char quote_ = 0;           // 0: no strings
  CSourceDoc* doc_ = nullptr;
  int line_ = 0;
  int state_ = 0;
  const char* lineStart_ = "";
  const char* cursor_ = "";
  const char* lineEnd_ = "";
  int tokenLength_ = 0;
  int mode_ = kModeFull;
};

// The style of one token class. Flag bits tell which values are set; an unset value falls back
// to the view's default entry when drawn.
class CSourceTokenInfo {
 public:
  static constexpr uint8_t kScreenText = 0x01;
  static constexpr uint8_t kScreenBack = 0x02;
  static constexpr uint8_t kPrintText = 0x04;
  static constexpr uint8_t kPrintBack = 0x08;
  static constexpr uint8_t kScreenStyle = 0x10;
  static constexpr uint8_t kPrintStyle = 0x20;

  CSourceTokenInfo() = default;
  CSourceTokenInfo(const CSourceTokenInfo&) = default;
  CSourceTokenInfo& operator=(const CSourceTokenInfo&) = default;
  virtual ~CSourceTokenInfo() = default;

  void SetTextColor(COLORREF colour, bool print, bool set = true);
  void SetBkColor(COLORREF colour, bool print, bool set = true);
  bool GetTextColor(COLORREF* out, bool print) const;
  bool GetBkColor(COLORREF* out, bool print) const;
  void SetFontStyle(int style, bool print, bool set);
  bool GetFontStyle(int* out, bool print) const;
  uint8_t GetFlags() const { return flags_; }

 private:
  uint8_t flags_ = 0;
  uint8_t screenStyle_ = 1;
  uint8_t printStyle_ = 1;
  COLORREF screenText_ = 0;
  COLORREF screenBack_ = 0;
  COLORREF printText_ = 0;
  COLORREF printBack_ = 0;
};

// The editor view's entry: text in the system window-text colour on the window colour, for the
// screen and for printing.
class tSourceTokenInfo : public CSourceTokenInfo {
 public:
  tSourceTokenInfo();
};
