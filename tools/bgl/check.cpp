// wendrel-bgl check: what the plug-in will do with a data set that its
// designer would not expect, one line per finding.
#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/bgl/check_findings.h"
#include "tools/bgl/commands.h"
#include "tools/bgl/dump_loading.h"

namespace bgl_cli {
namespace {

constexpr int kCheckClean = 0;
constexpr int kCheckFindings = 1;
constexpr int kCheckUnreadable = 2;

int RunCheck(const std::string& root) {
  const DataSetLoad set = LoadDataSet(root);
  const std::vector<Finding> findings = CheckDataSet(set);
  int status = findings.empty() ? kCheckClean : kCheckFindings;
  for (const Finding& finding : findings) {
    std::cout << FindingLine(finding) << "\n";
    if (finding.code == "not-opened" || finding.code == "read-error") status = kCheckUnreadable;
  }
  std::cerr << "wendrel-bgl check: " << findings.size() << (findings.size() == 1 ? " finding" : " findings")
            << " in " << root << "\n";
  return status;
}

}  // namespace

void AddCheckCommand(CLI::App& app, int& exitCode) {
  auto root = std::make_shared<std::string>();
  CLI::App* check = app.add_subcommand("check", "Lint a data set the way the plug-in will see it");
  check->add_option("ROOT", *root, "Data set folder holding database/traffic.bgl and database/taxipark.bgl")
      ->required();
  check->footer(
      "One line per finding: the file, the record it concerns, the problem, and what the user will\n"
      "see in the simulator, with a short code in brackets. Findings: plans naming an aircraft that is\n"
      "not in the file [unknown-aircraft], cell entries naming missing plans [missing-plan], legs to\n"
      "airports that are not in the file [unknown-airport] or differ from it in case [airport-case],\n"
      "period codes 8 to 15 [period-code], legs without an arrival or departure taxi path for their\n"
      "airport and flight number [no-arrival-path, no-departure-path], duplicate airport codes,\n"
      "aircraft ids, plan ids and cells [duplicate-*], record sizes with a remainder [size-remainder],\n"
      "cell entries whose window start selects no leg [no-leg], titles longer than 100 characters\n"
      "[long-title], and files that cannot be read [not-opened, read-error].\n"
      "Exit status: 0 clean, 1 findings, 2 a file cannot be read.");
  check->callback([root, &exitCode] { exitCode = RunCheck(*root); });
}

}  // namespace bgl_cli
