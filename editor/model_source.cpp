// The model's code documents and lexers, and the factory that makes them for each model.

#include "editor/model_source.h"

#include "foundation/string.h"
#include "model/data_model.h"

namespace {

// Read in the tModelSourceDoc constructor, so a later set_code_token_styles reaches only documents
// constructed after it.
const tTokenStyleList* codeTokenStyles = nullptr;

// What one model holds: its two documents and two lexers.
class tModelCodeDocuments : public tCodeDocuments {
 public:
  explicit tModelCodeDocuments(tDataModel* model)
      : sqlLexer_(new tModelSourceLex(model, false)),
        templateLexer_(new tModelSourceLex(model, true)),
        sqlDoc_(new tModelSourceDoc(model, false, sqlLexer_.Get())),
        templateDoc_(new tModelSourceDoc(model, true, templateLexer_.Get())) {
    templateLexer_->SetLineComment("#");
    templateLexer_->SetQuoteChar('"');
  }
  tSourceDoc* GetDocument(bool templateKind) override {
    return templateKind ? static_cast<tSourceDoc*>(templateDoc_.Get()) : sqlDoc_.Get();
  }
  // This and the three setters below reach the SQL lexer alone; the template lexer keeps the marks
  // given in the constructor.
  void SetLineComment(const tStr& mark) override { sqlLexer_->SetLineComment(mark.Str()); }
  void SetBlockCommentStart(const tStr& mark) override { sqlLexer_->SetCommentBegin(mark.Str()); }
  void SetBlockCommentEnd(const tStr& mark) override { sqlLexer_->SetCommentEnd(mark.Str()); }
  void SetStringQuote(char quote) override { sqlLexer_->SetQuoteChar(quote); }
  // Lexers and documents each hold their own model pointer, so all four must be cleared. From then
  // on IsKeyword returns false for each word.
  void Detach() override {
    sqlLexer_->Detach();
    templateLexer_->Detach();
    sqlDoc_->Detach();
    templateDoc_->Detach();
  }

 private:
  // Members are initialised in declaration order: the lexers must stay above the documents, whose
  // initialisers call Get() on them.
  tRef<tModelSourceLex> sqlLexer_;
  tRef<tModelSourceLex> templateLexer_;
  tRef<tModelSourceDoc> sqlDoc_;
  tRef<tModelSourceDoc> templateDoc_;
};

class tEditorCodeDocumentFactory : public tCodeDocumentFactory {
 public:
  tCodeDocuments* MakeCodeDocuments(tDataModel* model) override { return new tModelCodeDocuments(model); }
};

}  // namespace

// The text is a slice of a line with no terminating zero, hence the copy by length before the
// model is asked.
bool tModelSourceLex::IsKeyword(const char* text, int length) {
  if (model_ == nullptr || text == nullptr || length <= 0) return false;
  const tString word(text, length);
  return templateKind_ ? model_->IsTclKeyword(word) : model_->IsKeyword(word, false);
}

tModelSourceDoc::tModelSourceDoc(tDataModel* model, bool templateKind, tModelSourceLex* lexer)
    : templateKind_(templateKind), model_(model), lexer_(lexer) {
  SetTokenStyles(codeTokenStyles);
}

// One instance for the program's run, made on the first call; the caller must not delete it.
tCodeDocumentFactory* editor_code_document_factory() {
  static tEditorCodeDocumentFactory factory;
  return &factory;
}

void set_code_token_styles(const tTokenStyleList* styles) {
  codeTokenStyles = styles;
}
