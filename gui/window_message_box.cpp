#include "gui/window_message_box.h"

#include "platform/win32/message_box.h"

int32_t answer_with_window(const tMessageBoxRequest& request) {
  UINT flags = request.buttons | request.icon;
  if (request.defaultButton == 2) flags |= MB_DEFBUTTON2;
  if (request.defaultButton == 3) flags |= MB_DEFBUTTON3;
  if (request.owner == nullptr) flags |= MB_TASKMODAL;
  return MessageBoxA(request.owner, request.text.c_str(), request.caption.c_str(), flags);
}

void use_window_message_boxes() {
  set_message_box_answerer(answer_with_window);
}
