#pragma once
// erd_agent_of: the agent of a model as the dictionary descriptors reach it for the tree-pane
// notices. Defined with the model it reads (model/agent_of.cpp), whose library every caller links.

#include "dictionary/notices/erd_agent.h"

class tDataModel;

// The agent of the model when it is a tErdAgent; null otherwise (no model, no agent, or an agent
// without diagrams).
tErdAgent* erd_agent_of(tDataModel* model);
