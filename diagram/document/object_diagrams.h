#pragma once
// The object-to-diagrams index of the Go To command: for every entity, embedded diagram and
// logical view, the diagrams it stands on; the model agent builds it and the "Go To" dialog reads
// it. The dialog is reached through an installable chooser, so the agent's search runs without
// the dialog library and a test answers for the user.

#include <cstdint>
#include <functional>

#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

class tErd;

// One model object and the diagrams that show it, in the order they were searched. Owner: its
// list (one reference).
class tObjectDiagrams : public tClassX {
 public:
  tObjectDiagrams(int32_t objectKind, int32_t objectKey) : kind(objectKind), key(objectKey) {}
  ~tObjectDiagrams() override { diagrams.RemoveAll(); }

  int32_t kind;  // 1 entity, 5 embedded diagram, 6 logical view
  int32_t key;   // the object key's value: kind in the high 16 bits, number in the low 16
  tStringList diagrams;
};

// The index, kept in ascending order of the key. Holds a reference on each element.
class tObjectDiagramsList : public tCollectOf<tObjectDiagrams> {
 public:
  ~tObjectDiagramsList() override { RemoveAll(); }
  // The element of the key; a new one in its ordered place when there is none. Not given an
  // extra reference.
  tObjectDiagrams* FindOrAdd(int32_t key, int32_t kind);
  void AddDiagram(const tStr& diagramName, int32_t key, int32_t kind);
  tObjectDiagrams* ItemAt(int32_t index) { return static_cast<tObjectDiagrams*>(At(index)); }
};

// The "Go To" dialog as the agent runs it: over the list, for the current diagram; true on OK
// with the chosen object's key (0: none) and diagram name.
using tGotoChooser =
    std::function<bool(tObjectDiagramsList& list, tErd* current, int32_t& key, tString& diagram)>;
void set_goto_chooser(tGotoChooser chooser);
// False (nothing chosen) while no chooser is installed.
bool choose_goto_target(tObjectDiagramsList& list, tErd* current, int32_t& key, tString& diagram);
