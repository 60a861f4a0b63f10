#pragma once
// The dictionary's dialogs as the dictionary and the model ask their questions: each is put into
// the seam the descriptor or the agent declares for it. Called once by the program's start-up;
// headless runs and tests leave the seams to their own answers.

void install_dictionary_dialogs();
