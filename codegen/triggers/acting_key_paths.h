#pragma once
// The foreign keys a server refuses with their acting rules: SQL Server takes no cascading or
// setting rule (cascade, set null, set default) on a key that would make a cycle, or a second
// path of such keys from one table to another (Msg 1785); a table referring to itself always
// makes one. The script leaves such a key undeclared and the triggers keep its rules.

#include <cstdint>
#include <string>
#include <vector>

class tDataModel;

// Whether the model's server refuses such keys.
bool refuses_acting_key_paths(tDataModel* model);

// The relationships whose key would make a cycle or a second path, in the order of their
// identifiers: the declared keys with an acting rule, each letter of which is one of declared
// (the rules the version declares; a key with another acting rule is not declared at all), taken
// in that order, each one refused that makes a cycle or a second path with the keys kept before
// it; a delete rule's keys make paths apart from an update rule's.
std::vector<int32_t> keys_refused_with_rules(tDataModel* model, const std::string& declared);
