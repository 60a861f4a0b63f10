/*
 * Keeps the tree in flat arrays indexed by handle and runs path patterns over them. Reset takes
 * the text and its tokens, Append adds the nodes, and Finish computes the subtree ends that ".*"
 * steps scan by, so it has to run before Search. The children of a node fill one block of
 * children_. Labels are stored once and nodes hold their ids, so a search compares integers, not
 * strings.
 */
#include "platform/sql_parser/sql_tree_search.h"

#include <algorithm>

namespace sql_parser {

namespace {

struct tStep {
  bool deep = false;  // ".*label": any depth below; ".label": a child
  std::string label;
};

bool IsLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "[/] step+" with step = "." ["*"] label; blanks around the pattern are ignored.
bool ParsePattern(std::string_view pattern, bool* fromRoot, std::vector<tStep>* steps) {
  while (!pattern.empty() && (pattern.back() == ' ' || pattern.back() == '\t')) pattern.remove_suffix(1);
  while (!pattern.empty() && (pattern.front() == ' ' || pattern.front() == '\t')) pattern.remove_prefix(1);
  *fromRoot = !pattern.empty() && pattern.front() == '/';
  // For example "/.a.*b" sets fromRoot and gives two steps: child "a", then "b" at any depth. A
  // "/" alone is malformed.
  if (*fromRoot) pattern.remove_prefix(1);
  if (pattern.empty()) return false;
  size_t pos = 0;
  while (pos < pattern.size()) {
    // Each step must open with a dot, so "a.b" and a pattern with a blank inside are refused.
    if (pattern[pos] != '.') return false;
    ++pos;
    tStep step;
    if (pos < pattern.size() && pattern[pos] == '*') {
      step.deep = true;
      ++pos;
    }
    size_t start = pos;
    while (pos < pattern.size() && IsLabelChar(pattern[pos])) ++pos;
    // Refuses a step without a label, as in ".*" or "..a".
    if (pos == start) return false;
    step.label = std::string(pattern.substr(start, pos - start));
    steps->push_back(std::move(step));
  }
  return true;
}

}  // namespace

void tParseTree::Reset(std::string text, tLexResult lex) {
  Clear();
  text_ = std::move(text);
  lex_ = std::move(lex);
}

void tParseTree::Clear() {
  text_.clear();
  lex_ = tLexResult();
  // Slot 0 stays as a filler, so that a handle is directly an index into nodes_.
  nodes_.assign(1, tNode());
  children_.clear();
  labels_.clear();
  labelIds_.clear();
}

int32_t tParseTree::Append(std::string_view label, uint32_t tokenBegin, uint32_t tokenEnd, int32_t parent,
                           uint32_t childCount) {
  // A tree that was never cleared or reset has no slot 0 yet.
  if (nodes_.empty()) nodes_.assign(1, tNode());
  tNode node;
  // A new label gets the next index of labels_ as its id; a known one reuses its id.
  auto found = labelIds_.find(std::string(label));
  if (found == labelIds_.end()) {
    node.label = static_cast<int32_t>(labels_.size());
    labels_.emplace_back(label);
    labelIds_.emplace(std::string(label), node.label);
  } else {
    node.label = found->second;
  }
  node.tokenBegin = tokenBegin;
  node.tokenEnd = tokenEnd;
  node.parent = parent;
  node.childOffset = static_cast<uint32_t>(children_.size());
  node.childCount = childCount;
  // Reserves the whole block of children now, with 0 in each slot until the child arrives. A root
  // with childCount 2 takes slots 0 and 1; if its first child has 3 children, they get slots 2 to
  // 4, and the second child still lands in slot 1. So childCount must be the final number, and no
  // more children may be appended.
  children_.resize(children_.size() + childCount, 0);
  int32_t handle = static_cast<int32_t>(nodes_.size());
  if (parent > 0) {
    // This reference is used up before the push_back below, which may move the nodes.
    tNode& parentNode = nodes_[static_cast<size_t>(parent)];
    node.indexInParent = parentNode.childrenAdded++;
    children_[parentNode.childOffset + node.indexInParent] = handle;
  }
  nodes_.push_back(node);
  return handle;
}

void tParseTree::Finish() {
  // Children have larger handles than their parent: one backward pass gives every subtree's end.
  for (size_t handle = 1; handle < nodes_.size(); ++handle)
    nodes_[handle].last = static_cast<int32_t>(handle);
  // With 2 and 4 as children of 1, and 3 below 2: node 4 sets last of 1 to 4, node 3 sets last of
  // 2 to 3, and node 2 leaves 1 at 4. Each node's own end is final before it is passed up.
  for (size_t handle = nodes_.size() - 1; handle >= 1; --handle) {
    const tNode& node = nodes_[handle];
    if (node.parent > 0) {
      tNode& parent = nodes_[static_cast<size_t>(node.parent)];
      parent.last = std::max(parent.last, node.last);
    }
  }
}

int32_t tParseTree::ChildCount(int32_t node) const {
  return Has(node) ? static_cast<int32_t>(nodes_[static_cast<size_t>(node)].childCount) : -1;
}

int32_t tParseTree::Child(int32_t node, int32_t index) const {
  if (!Has(node) || index < 0) return 0;
  const tNode& parent = nodes_[static_cast<size_t>(node)];
  // The cast is sound because negative indexes have already returned.
  if (static_cast<uint32_t>(index) >= parent.childCount) return 0;
  return children_[parent.childOffset + static_cast<uint32_t>(index)];
}

int32_t tParseTree::PrevSibling(int32_t node) const {
  if (!Has(node)) return 0;
  const tNode& child = nodes_[static_cast<size_t>(node)];
  if (child.parent <= 0 || child.indexInParent == 0) return 0;
  return children_[nodes_[static_cast<size_t>(child.parent)].childOffset + child.indexInParent - 1];
}

std::string tParseTree::Label(int32_t node) const {
  return Has(node) ? labels_[static_cast<size_t>(nodes_[static_cast<size_t>(node)].label)] : std::string();
}

std::string tParseTree::Value(int32_t node) const {
  if (!Has(node)) return std::string();
  const tNode& entry = nodes_[static_cast<size_t>(node)];
  if (entry.tokenBegin >= entry.tokenEnd || entry.tokenEnd > lex_.tokens.size()) return std::string();
  const tToken& first = lex_.tokens[entry.tokenBegin];
  // Only a node of exactly one token gives the stored name; a longer range is cut from the text as
  // written, with quotes and the gaps between tokens.
  if (entry.tokenEnd - entry.tokenBegin == 1 && first.nameIndex >= 0) {
    return lex_.names[static_cast<size_t>(first.nameIndex)];
  }
  const tToken& last = lex_.tokens[entry.tokenEnd - 1];
  if (last.end < first.begin || last.end > text_.size()) return std::string();
  return text_.substr(first.begin, last.end - first.begin);
}

const tToken* tParseTree::FirstToken(int32_t node) const {
  if (!Has(node)) return nullptr;
  const tNode& entry = nodes_[static_cast<size_t>(node)];
  if (entry.tokenBegin >= entry.tokenEnd || entry.tokenBegin >= lex_.tokens.size()) return nullptr;
  // Points into lex_, so it holds only until the next Reset or Clear.
  return &lex_.tokens[entry.tokenBegin];
}

bool tParseTree::Search(std::string_view pattern, int32_t node, std::vector<int32_t>* matches) const {
  matches->clear();
  bool fromRoot = false;
  std::vector<tStep> steps;
  if (!ParsePattern(pattern, &fromRoot, &steps)) return false;
  // A leading "/" overrides the node passed in, even an unknown one. Matching starts below the
  // root, so "/.a" finds its children, never the root itself.
  if (fromRoot) node = Count() >= 1 ? 1 : 0;
  if (!Has(node)) return false;
  std::vector<int32_t> current = {node};
  std::vector<int32_t> next;
  for (const tStep& step : steps) {
    next.clear();
    auto found = labelIds_.find(step.label);
    // Still a success: matches was emptied at the start. Labels must agree exactly, including
    // case.
    if (found == labelIds_.end()) return true;  // no node has that label
    int32_t label = found->second;
    if (step.deep) {
      // current is in document order: a node inside a range already scanned adds nothing.
      int32_t scannedUntil = 0;
      for (int32_t start : current) {
        // With current {2, 3, 7} and last of 2 being 5, node 2 scans 3 to 5, node 3 is skipped as
        // its subtree lies within that range, and 7 scans from 8. The result stays ordered and
        // without duplicates.
        if (start <= scannedUntil) continue;
        int32_t last = nodes_[static_cast<size_t>(start)].last;
        for (int32_t below = start + 1; below <= last; ++below) {
          if (nodes_[static_cast<size_t>(below)].label == label) next.push_back(below);
        }
        scannedUntil = last;
      }
    } else {
      for (int32_t parent : current) {
        const tNode& entry = nodes_[static_cast<size_t>(parent)];
        for (uint32_t index = 0; index < entry.childCount; ++index) {
          int32_t child = children_[entry.childOffset + index];
          if (nodes_[static_cast<size_t>(child)].label == label) next.push_back(child);
        }
      }
      // Nested parents break the order: if 2 has children 3 and 9, and 3 has child 4, current {2,
      // 3} collects 3, 9, 4. The next deep step and the callers need 3, 4, 9.
      std::sort(next.begin(), next.end());
      next.erase(std::unique(next.begin(), next.end()), next.end());
    }
    current.swap(next);
    if (current.empty()) break;
  }
  *matches = std::move(current);
  return true;
}

}  // namespace sql_parser
