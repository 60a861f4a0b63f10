// The installed factory of the model's code documents.

#include "model/code_documents.h"

namespace {
tCodeDocumentFactory* installedFactory = nullptr;
}

tCodeDocumentFactory* code_document_factory() {
  return installedFactory;
}

tCodeDocumentFactory* set_code_document_factory(tCodeDocumentFactory* factory) {
  tCodeDocumentFactory* previous = installedFactory;
  installedFactory = factory;
  return previous;
}
