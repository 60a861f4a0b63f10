#pragma once
// tErd: a diagram document of an open model, as far as the model agent drives it: the creation
// reports that place a pending object, the refreshes and removals of the change queues by object
// key, the sharing of new lines and symbols, and the embedded-diagram boxes. Declarations only:
// the diagram document gives the bodies, tests record the calls with a double.

#include "agents/notices/obj_key.h"
#include "foundation/class_x.h"
#include "foundation/collect.h"
#include "foundation/string.h"

class tErdObj;

// Reference counted; the model agent holds every open diagram of its model in a pErd_tCollect.
// A diagram ignores keys of objects it does not show.
class tErd : public tClassX {
 public:
  // Creation reports: the diagram that holds a pending object of the kind places it under the key.
  virtual void OnEntityCreated(tObjKey key) = 0;
  virtual void OnRelationCreated(tObjKey key) = 0;
  virtual void OnSubCategoryCreated(tObjKey key) = 0;
  virtual void OnViewCreated(tObjKey key) = 0;

  // The change queues, one object each.
  virtual void RefreshEntity(tObjKey key) = 0;
  virtual void RefreshRelation(tObjKey key) = 0;
  virtual void RefreshSubCategory(tObjKey key) = 0;
  virtual void RefreshView(tObjKey key) = 0;
  virtual void RemoveRelation(tObjKey key) = 0;
  virtual void RemoveSubCategory(tObjKey key) = 0;
  virtual void RemoveEntity(tObjKey key) = 0;
  virtual void RemoveView(tObjKey key) = 0;

  // A line or symbol another diagram placed: added here when both its end boxes are here.
  virtual void PlaceNewRelation(tErdObj* line) = 0;
  virtual void PlaceNewSubCategory(tErdObj* symbol) = 0;

  // Embedded-diagram boxes standing for the diagram of that internal name ("" all of them).
  // Refresh: with reload they drop their member lists first, with update the diagram repaints;
  // true when at least one box was refreshed.
  virtual bool RefreshEmbeddedDiagrams(const tStr& internalName, bool reload, bool update) = 0;
  virtual void HideEmbeddedDiagramsNamed(const tStr& internalName, bool refresh) = 0;
  virtual void ForgetEmbeddedMembers(const tStr& diagramName) = 0;
};

using pErd_tCollect = tCollectOf<tErd>;
