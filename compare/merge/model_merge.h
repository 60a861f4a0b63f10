#pragma once
// The merge behind the compare dialog's Update: the driver over the comparison and the window,
// with this program's merge of every kind installed, run once.

#include "compare/merge/merge_driver.h"

class tModelCompare;

tMergeOutcome run_model_merge(tModelCompare* compare, tMergeWindowHost* window);
