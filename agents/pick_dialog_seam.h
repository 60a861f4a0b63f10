#pragma once
// The two-list picker the agent shows to choose the objects of a diagram ("Diagram Elements",
// "New Objects"), as plain data: the GUI installs an answerer that shows the real dialog, a test
// one that moves entries by script. Without an answerer the picker answers Cancel.
//
// Each side's labels, numbers and kinds correspond position by position; the answerer moves
// whole entries (label, number, kind and order together) between the sides and keeps that
// correspondence. Kinds travel with the entries, so nothing is guessed from a label's text.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct tPickSide {
  std::vector<std::string> labels;
  std::vector<int32_t> numbers;
  std::vector<int32_t> kinds;  // element kinds: 1 entity, 10 embedded diagram, 12 logical view
  std::vector<int32_t> order;  // each entry's place in the common order of both sides
};

struct tPickChoice {
  std::string caption;   // "Diagram Elements" or "New Objects"
  std::string itemWord;  // "Elements" or "Objects"
  int32_t helpTopic = 0;
  tPickSide selected;
  tPickSide available;
};

// True on OK with the sides as the user left them; false on Cancel.
using tPickAnswerer = std::function<bool(tPickChoice& choice)>;

// Installs the answerer (an empty one: every pick is cancelled); returns the previous one.
tPickAnswerer set_pick_answerer(tPickAnswerer answerer);
bool run_pick_dialog(tPickChoice& choice);
