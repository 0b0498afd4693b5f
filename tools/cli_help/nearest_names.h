#pragma once

// The names nearest to one that is not there, for a message that suggests
// what the user may have meant: "unknown airport 'LOWX' (nearest: LOWW, LOWS)".

#include <string>
#include <vector>

namespace cli_help {

// Up to `limit` of `names` nearest to `wanted` by edit distance (letters
// inserted, removed or changed; case ignored), the nearest first; among
// equals those beginning as `wanted` does first, then alphabetical. Names
// more than a third of its letters away (more than one for a code of up to
// five) are left out, so that nothing is suggested where nothing is near.
std::vector<std::string> NearestNames(const std::string& wanted, const std::vector<std::string>& names,
                                      std::size_t limit = 5);

// "A, B, C" (or "" for none).
std::string JoinNames(const std::vector<std::string>& names);

// " (nearest: A, B)" for the nearest names, else "".
std::string NearestHint(const std::string& wanted, const std::vector<std::string>& names);

}  // namespace cli_help
