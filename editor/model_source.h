#pragma once
// The model's code documents and their lexers: an SQL document coloured by the key words and the
// comment and string marks of the model's database system, and a template document coloured by
// the template language's key words, "#" comments and double-quoted strings. The model makes
// them through the factory this library offers (model/code_documents.h).
//
// Documents and lexers keep a plain pointer to the model, cleared when the model is cleaned up
// (Detach): an editor window that outlives the model keeps its text and colours but never calls
// into the model again.

#include "editor/source_doc.h"
#include "editor/source_lex.h"
#include "editor/token_style.h"
#include "foundation/class_x.h"
#include "model/code_documents.h"

class tDataModel;

// A lexer whose key-word test asks the model. Reference counted; held by the model's code
// documents.
class tModelSourceLex : public CSourceLex, public tClassX {
 public:
  tModelSourceLex(tDataModel* model, bool templateKind) : templateKind_(templateKind), model_(model) {}
  bool IsKeyword(const char* text, int length) override;
  bool IsTemplateKind() const { return templateKind_; }
  void Detach() { model_ = nullptr; }
  tDataModel* GetModel() const { return model_; }

 private:
  bool templateKind_;
  tDataModel* model_;  // not counted; null once the model is gone
};

// A document whose lexer is the model's lexer of its kind.
class tModelSourceDoc : public tSourceDoc {
 public:
  tModelSourceDoc(tDataModel* model, bool templateKind, tModelSourceLex* lexer);
  CSourceLex* GetLexer() override { return lexer_.Get(); }
  bool IsTemplateKind() const { return templateKind_; }
  tDataModel* GetModel() const { return model_; }
  void Detach() { model_ = nullptr; }

 private:
  bool templateKind_;
  tDataModel* model_;  // not counted; null once the model is gone
  tRef<tModelSourceLex> lexer_;
};

// The factory the program installs with set_code_document_factory, so that every model made
// afterwards has its two code documents.
tCodeDocumentFactory* editor_code_document_factory();

// The user's token styles that every code document made from now on carries (not owned; the
// application shell keeps the list for the program's run). Null: none.
void set_code_token_styles(const tTokenStyleList* styles);
