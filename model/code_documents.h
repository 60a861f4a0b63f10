#pragma once
// The model's two code documents (SQL code and template code) with their lexers, as the model
// core holds them. The source editor's library makes them through the factory it installs, so the
// model needs nothing of the editor; until a factory is installed a model has none.

class tDataModel;
class tSourceDoc;
class tStr;

// Owner: the model (made in its constructor, detached and deleted by its cleanup). The documents
// themselves are counted: editor windows may keep one after the model is gone.
class tCodeDocuments {
 public:
  virtual ~tCodeDocuments() = default;
  // The document of the kind (true: template code).
  virtual tSourceDoc* GetDocument(bool templateKind) = 0;
  // The comment and string marks of the SQL lexer.
  virtual void SetLineComment(const tStr& mark) = 0;
  virtual void SetBlockCommentStart(const tStr& mark) = 0;
  virtual void SetBlockCommentEnd(const tStr& mark) = 0;
  virtual void SetStringQuote(char quote) = 0;
  // The model goes: documents and lexers never reach it again (key-word tests answer false).
  virtual void Detach() = 0;
};

class tCodeDocumentFactory {
 public:
  virtual ~tCodeDocumentFactory() = default;
  virtual tCodeDocuments* MakeCodeDocuments(tDataModel* model) = 0;
};
tCodeDocumentFactory* code_document_factory();
tCodeDocumentFactory* set_code_document_factory(tCodeDocumentFactory* factory);  // returns the previous one
