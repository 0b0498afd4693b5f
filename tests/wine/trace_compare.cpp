// Compares two traces of the same run line by line: the same calls in the same
// order with the same fields, texts equal, numbers equal to 1e-9 relative.
// Exit status 0 when they match, 1 with the first difference, 2 on bad input.
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Reads both files in step, parses each pair of lines as JSON and walks the two values together,
// stopping at the first difference. ValuesMatch calls itself for array elements and object fields
// and leaves numbers to NumbersMatch. On a mismatch it fills a string that each enclosing object
// prefixes with its key, so main can print the path to the difference.
constexpr double kRelativeTolerance = 1e-9;

bool NumbersMatch(double a, double b) {
  if (a == b) return true;
  const double scale = std::max(std::fabs(a), std::fabs(b));
  // The tolerance grows with the larger magnitude and has no absolute floor: 1000 and 1000.0000005
  // match (5e-7 against 1e-6), while 0 and 1e-12 do not.
  return std::fabs(a - b) <= kRelativeTolerance * scale;
}

bool ValuesMatch(const nlohmann::json& a, const nlohmann::json& b, std::string* where) {
  // Numbers come before the type test because the library gives 1 and 1.0 different types, which
  // that test would reject.
  if (a.is_number() && b.is_number()) {
    if (NumbersMatch(a.get<double>(), b.get<double>())) return true;
    *where = a.dump() + " vs " + b.dump();
    return false;
  }
  if (a.type() != b.type()) {
    *where = a.dump() + " vs " + b.dump();
    return false;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) {
      *where = "array lengths " + a.dump() + " vs " + b.dump();
      return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!ValuesMatch(a[i], b[i], where)) return false;
    }
    return true;
  }
  if (a.is_object()) {
    // With equal sizes, finding each key of a in b proves the key sets equal, so no reverse pass
    // is needed.
    if (a.size() != b.size()) {
      *where = "fields " + a.dump() + " vs " + b.dump();
      return false;
    }
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) {
        *where = "field " + it.key() + " missing";
        return false;
      }
      if (!ValuesMatch(it.value(), b[it.key()], where)) {
        *where = it.key() + ": " + *where;
        return false;
      }
    }
    return true;
  }
  if (a == b) return true;
  *where = a.dump() + " vs " + b.dump();
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: trace_compare FIRST.jsonl SECOND.jsonl\n";
    return 2;
  }
  std::ifstream first(argv[1]);
  std::ifstream second(argv[2]);
  if (!first || !second) {
    std::cerr << "trace_compare: cannot open " << (first ? argv[2] : argv[1]) << "\n";
    return 2;
  }
  std::string lineA;
  std::string lineB;
  long number = 0;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(first, lineA));
    const bool moreB = static_cast<bool>(std::getline(second, lineB));
    ++number;
    if (!moreA && !moreB) break;
    if (moreA != moreB) {
      std::cerr << "line " << number << ": " << (moreA ? argv[2] : argv[1]) << " ends early\n";
      return 1;
    }
    try {
      const auto a = nlohmann::json::parse(lineA);
      const auto b = nlohmann::json::parse(lineB);
      std::string where;
      if (!ValuesMatch(a, b, &where)) {
        std::cerr << "line " << number << ": " << where << "\n  " << lineA << "\n  " << lineB << "\n";
        return 1;
      }
    } catch (const nlohmann::json::exception& e) {
      std::cerr << "line " << number << ": not JSON: " << e.what() << "\n";
      return 2;
    }
  }
  // The last, failed read was counted too: two files of 3 lines leave number at 4.
  std::cout << "traces match: " << (number - 1) << " lines\n";
  return 0;
}
