#pragma once

// A hint for a data-set folder given wrongly: ROOT is the folder that holds
// database/, and a user often names database/ itself or the folder above.

#include <string>

namespace cli_help {

// "; did you mean PARENT (it holds database/)?" when the folder above ROOT
// holds database/, else "; data sets in it: A, B" for up to three folders
// inside ROOT that do, else nothing.
std::string RootHint(const std::string& root);

// "ROOT has no database/ folder" with the hint, or "" when ROOT holds one.
std::string MissingDatabaseNote(const std::string& root);

}  // namespace cli_help
