#pragma once
// The logical views' dialogs and browsers as the model agent reaches them: they live with the
// view dialogs, far above the agents, so the program installs them at start-up
// (install_view_dialogs). With none installed (headless runs, the agents' own tests) the agent's
// operations open nothing.

#include <cstdint>

#include "foundation/string.h"

class tClassX;
class tErdAgent;
class tWindow;

// Every entry may be null: that window is not part of the program.
struct tViewDialogs {
  // "Views of Entity" for the entity, modal over the parent; the dialog's result.
  int32_t (*entityViews)(tWindow* parent, tErdAgent* agent, int32_t entityId) = nullptr;
  // The view definition dialog of the entity's view (the view's IDENTIFIER negated), modal over
  // the parent; the dialog's result.
  int32_t (*viewDefinition)(tWindow* parent, tErdAgent* agent, int32_t entityId,
                            int32_t negatedViewId) = nullptr;
  // The modal browser of a view's column records with the client its caller made (a logical
  // view browser client), the layout file's base name and the title.
  void (*viewFields)(tErdAgent* agent, int32_t viewId, tClassX* client, const tStr& layoutBase,
                     const tStr& title) = nullptr;
  // The modal inspector of a view's own record.
  void (*viewHeader)(tErdAgent* agent, int32_t viewId) = nullptr;
};

// The one installed set of the program; the installer fills it.
inline tViewDialogs& view_dialogs() {
  static tViewDialogs dialogs;
  return dialogs;
}
