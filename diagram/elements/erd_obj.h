#pragma once
// tErdObj: a diagram element as the model agent asks about it when it checks a relationship
// line (tErdAgent::IsLineAllowed) and shares new lines and symbols between the diagrams of a
// model. Declarations only: the element classes give the bodies; tests answer with doubles.

#include <cstdint>

#include "agents/notices/obj_key.h"
#include "foundation/class_x.h"

class tNumList;

// Element kind codes (also the record kinds of the display file).
enum ErdObjectKind : int32_t {
  kErdEntity = 1,
  kErdSubCategory = 2,
  kErdRelation = 3,
  kErdGraphic = 4,
  kErdText = 5,
  kErdRect = 6,
  kErdOval = 7,
  kErdPoly = 8,
  kErdField = 9,
  kErdDiagram = 10,
  kErdModelBox = 11,
  kErdLogicalView = 12,
};

// Reference counted; owned by the diagram document that shows it.
class tErdObj : public tClassX {
 public:
  // The model object it stands for (value -1 for a pending object that has none yet).
  virtual tObjKey GetKey() const = 0;
  virtual ErdObjectKind GetKind() const = 0;
  // A relationship line: its first end (the parent box, or the sub-category symbol the line
  // leaves from) and its second end (the child box); a sub-category symbol: its super-type box
  // as the first end. Null for other elements and for a missing end.
  virtual tErdObj* GetFirstEnd() const = 0;
  virtual tErdObj* GetSecondEnd() const = 0;
  // An embedded-diagram box: the entities its sub-model holds (computed on first use and kept
  // until ForgetMembers); null for other elements.
  virtual const tNumList* GetMemberEntities() = 0;
};
