/*
 * Keeps one comparison tree per pass and, beside it, a list of the chosen actions. NewTree starts
 * a pass with an empty tree, the caller fills it, and ResetActions then sizes the list to the
 * top-level nodes. Until that call Action answers Ignore and SetAction refuses.
 */
#include "sync/sync_session.h"

#include <utility>

tSyncSession::tSyncSession(tDataModel* model)
    : model_(model), ownTemplates_(true), templates_(std::make_unique<tModelSyncTemplates>(model)) {
  params.model = model;
}

tSyncSession::tSyncSession(tDataModel* model, std::unique_ptr<tSyncTemplates> templates)
    : model_(model), ownTemplates_(false), templates_(std::move(templates)) {
  params.model = model;
}

tSyncSession::~tSyncSession() {
  ReleaseTree();
}

void tSyncSession::ReleaseTree() {
  actions_.clear();
  params.root = nullptr;
  if (tree_ != nullptr) tree_->Release();
  tree_ = nullptr;
}

tOdbcSync* tSyncSession::NewTree() {
  // The old tree goes before templates_ is replaced, because it was built with a raw pointer to
  // those templates.
  ReleaseTree();
  // Templates edited between two passes count from the next pass on: the cache starts empty.
  if (ownTemplates_) templates_ = std::make_unique<tModelSyncTemplates>(model_);
  tree_ = new tOdbcSync(templates_.get());
  tree_->AddRef();
  params.root = tree_;
  return tree_;
}

void tSyncSession::ResetActions() {
  actions_.clear();
  if (tree_ == nullptr) return;
  actions_.reserve(static_cast<size_t>(tree_->ChildCount()));
  for (int32_t i = 1; i <= tree_->ChildCount(); ++i) actions_.push_back(tree_->Child(i)->DefaultAction());
}

int32_t tSyncSession::Action(int32_t position) const {
  if (position < 1 || position > static_cast<int32_t>(actions_.size())) return Ignore;
  return actions_[static_cast<size_t>(position - 1)];
}

bool tSyncSession::SetAction(int32_t position, int32_t action) {
  if (position < 1 || position > static_cast<int32_t>(actions_.size())) return false;
  // The range check relies on Create being the lowest action value and Ignore the highest.
  if (action < Create || action > Ignore) return false;
  actions_[static_cast<size_t>(position - 1)] = action;
  return true;
}
