#pragma once
// The program's opener of memo cells: the cell's text in a modal text window over the main view.

struct tMemoTextRequest;

// Shows the request's text in a text window (plain for kind 0, the source editor otherwise) at
// the request's area; on the window's end the request holds the text and the window's outer
// area. True unless Esc closed the window.
bool open_memo_text_window(tMemoTextRequest& request);
