#pragma once
// Edit operations of the source document: a typed character, inserting (optionally replacing)
// text, deleting a range, inserting and deleting column blocks, and a group acting as one.
// A view builds an operation and hands it to CSourceDoc::Execute, which owns it from then on;
// Apply performs the change the first time and again on redo, Revert takes it back. Each sends
// the change notices that repaint the views and place the caret.
//
// The texts given to constructors stay the caller's: an operation copies what it needs during its
// first Apply.

#include <memory>
#include <string>
#include <vector>

#include "editor/source_doc.h"

class CSourceView;

class CSourceOp {
 public:
  CSourceOp() = default;
  CSourceOp(const CSourceOp&) = delete;
  CSourceOp& operator=(const CSourceOp&) = delete;
  virtual ~CSourceOp() = default;
  virtual bool Apply(CSourceDoc* doc) = 0;
  virtual void Revert(CSourceDoc* doc) = 0;
};

// Members apply in order (stopping at the first that fails; earlier ones stay applied) and
// revert in reverse order.
class CSourceOpList : public CSourceOp {
 public:
  void Add(CSourceOp* op) { ops_.emplace_back(op); }
  bool Apply(CSourceDoc* doc) override;
  void Revert(CSourceDoc* doc) override;
  bool IsEmpty() const { return ops_.empty(); }

 private:
  std::vector<std::unique_ptr<CSourceOp>> ops_;
};

class CInsertOp;

// One typed byte, in insert or overwrite mode. Past the end of its line or of the document it
// becomes an insert of a one-byte text (the delegate), which pads with blanks or adds lines.
class CChInsertOp : public CSourceOp {
 public:
  CChInsertOp(int column, int line, char ch, bool overwrite);
  ~CChInsertOp() override;
  bool Apply(CSourceDoc* doc) override;
  void Revert(CSourceDoc* doc) override;

 private:
  int column_;
  int line_;
  char text_[2];
  int overwrite_;
  int replaced_ = 0;
  bool extended_ = false;  // an overwrite at the line's end made the line longer
  std::unique_ptr<CInsertOp> delegate_;
};

// Inserts a text at a position, optionally replacing [position, replace end) first.
class CInsertOp : public CSourceOp {
 public:
  CInsertOp(int column, int line, const char* text);
  void SetReplaceEnd(int column, int line);
  bool Apply(CSourceDoc* doc) override;
  void Revert(CSourceDoc* doc) override;

 protected:
  // Takes [position, end) out into saved_ (deleted-range notice) and returns the notice's last
  // repaint line.
  void TakeOut(CSourceDoc* doc, CSourcePos end, int* lineCountChange);
  // Puts saved_ back at the position; its end.
  CSourcePos PutBack(CSourceDoc* doc);

  int column_;
  int line_;
  const char* text_;  // the caller's, read by the first Apply only
  std::string saved_;
  bool hasSaved_ = false;
  bool replace_ = false;
  int replaceEndColumn_ = -1;
  int replaceEndLine_ = -1;
  CSourcePos end_{-1, -1};
  std::string replaced_;
  bool hasReplaced_ = false;
  int lastLineLength_ = -1;
  int lastLine_ = -1;
};

// Deletes [position, end); the fields of the insert are reused with the roles exchanged.
class CDeleteOp : public CInsertOp {
 public:
  CDeleteOp(int column, int line, int endColumn, int endLine);
  bool Apply(CSourceDoc* doc) override;
  void Revert(CSourceDoc* doc) override;
};

// Inserts a column block: each line of the text at the same display column of successive lines.
class CColInsertOp : public CSourceOp {
 public:
  CColInsertOp(CSourceView* view, int column, int line, const char* text);
  void SetReplaceEnd(int column, int line);
  bool Apply(CSourceDoc* doc) override;
  void Revert(CSourceDoc* doc) override;

 private:
  std::vector<std::unique_ptr<CInsertOp>> ops_;
  int column_;
  int line_;
  int replaceEndColumn_ = -1;
  int replaceEndLine_ = -1;
  bool replace_ = false;
  const char* text_;
  CSourceView* view_;
};

// Deletes a column block given by two opposite corners, bottom line first.
class CColDeleteOp : public CSourceOp {
 public:
  CColDeleteOp(CSourceView* view, int startColumn, int startLine, int endColumn, int endLine);
  bool Apply(CSourceDoc* doc) override;
  void Revert(CSourceDoc* doc) override;

 private:
  std::vector<std::unique_ptr<CDeleteOp>> ops_;
  int startColumn_;
  int startLine_;
  int endColumn_;
  int endLine_;
  CSourceView* view_;
};
