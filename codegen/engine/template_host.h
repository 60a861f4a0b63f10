#pragma once
// The main view's side of the template engine: the model of the active model window, which the
// template commands work on when no caller named a model, and the messages window. Installed by
// the shell (or a test); with none installed there is no active model and messages go nowhere.
// Warnings go through the message-box seam (gui/message_box.h), which tests answer by script.

#include "foundation/string.h"

class tDataModel;

class tTemplateHost {
 public:
  virtual ~tTemplateHost() = default;
  // The model of the active model window's agent; null when no model window is open.
  virtual tDataModel* GetActiveModel() = 0;
  // Messages window: the heading shown before the next line (an empty one discards a pending
  // heading), and a text appended without a line end.
  virtual void SetMessageHeading(const tStr& heading) = 0;
  virtual void AddMessage(const tStr& text) = 0;
};

tTemplateHost* template_host();
tTemplateHost* set_template_host(tTemplateHost* host);  // returns the previous one
