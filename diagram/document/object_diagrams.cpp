/*
 * Builds the index by ordered insertion and holds the installed chooser. AddDiagram goes through
 * FindOrAdd, so repeated sightings of an object collect under one element.
 */
#include "diagram/document/object_diagrams.h"

#include <utility>

namespace {
tGotoChooser& goto_chooser() {
  static tGotoChooser chooser;
  return chooser;
}
}  // namespace

tObjectDiagrams* tObjectDiagramsList::FindOrAdd(int32_t key, int32_t kind) {
  // Bisection over the ascending keys; the new element goes where the search ends.
  int32_t low = 1;
  // Positions start at 1. With keys 10, 20, 30 and a search for 25, low ends at 3; the cursor goes
  // to 2 and the new element lands between 20 and 30.
  int32_t high = Count();
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    tObjectDiagrams* element = static_cast<tObjectDiagrams*>(*Slot(middle));
    if (element->key == key) return element;
    if (element->key < key)
      low = middle + 1;
    else
      high = middle - 1;
  }
  tRef<tObjectDiagrams> added(new tObjectDiagrams(kind, key));
  if (low > Count()) {
    Add(added.Get());
  } else {
    At(low - 1);  // the cursor on the element before (0: in front)
    Insert(added.Get());
  }
  // The list's own reference keeps the element alive after the local one ends.
  return added.Get();
}

void tObjectDiagramsList::AddDiagram(const tStr& diagramName, int32_t key, int32_t kind) {
  FindOrAdd(key, kind)->diagrams.Add(diagramName);
}

void set_goto_chooser(tGotoChooser chooser) {
  goto_chooser() = std::move(chooser);
}

bool choose_goto_target(tObjectDiagramsList& list, tErd* current, int32_t& key, tString& diagram) {
  const tGotoChooser& chooser = goto_chooser();
  return chooser ? chooser(list, current, key, diagram) : false;
}
