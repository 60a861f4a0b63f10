#pragma once
// What a create script of the model's database system cannot hold of tables just read into the
// model, named in the messages window before any script is written. The lines are the
// generation's own: each entity's table section and its foreign keys' section run as a create
// run would run them, with their text thrown away, so a key too long for the system, a default it
// refuses or a rule it cannot declare is said once when it is read and again when a script is
// generated, in the same words.
//
// The model is used, not kept; the list stays the caller's.

class tDataModel;
class tNumList;

void name_script_losses(tDataModel* model, const tNumList& entityIds);
