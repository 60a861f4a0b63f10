#pragma once
// The two choices the logical views' dialogs share for the whole session (never saved): whether
// entities and fields are listed by their titles, and whether a join path is described as the
// list of its relationships instead of a sentence. Each dialog starts from them and writes them
// back when the user changes its box.

// On at program start.
bool& view_show_titles_flag();
// Off at program start.
bool& view_describe_by_relationships_flag();
