#include "gui/window_message_box.h"

#include "gui/app_view.h"
#include "platform/win32/message_box.h"

int32_t answer_with_window(const tMessageBoxRequest& request) {
  UINT flags = request.buttons | request.icon;
  if (request.defaultButton == 2) flags |= MB_DEFBUTTON2;
  if (request.defaultButton == 3) flags |= MB_DEFBUTTON3;
  if (request.owner == nullptr) flags |= MB_TASKMODAL;
  // The box shows the normal cursor and takes keys: every wait-cursor level is suspended while
  // it shows and restored at the same depth afterwards.
  tAppView* frame = app_view();
  const int32_t depth = frame ? frame->EndWaitCursor(true) : 0;
  const int32_t answer = MessageBoxA(request.owner, request.text.c_str(), request.caption.c_str(), flags);
  if (frame && depth > 0) frame->BeginWaitCursor(depth);
  return answer;
}

void use_window_message_boxes() {
  set_message_box_answerer(answer_with_window);
}
