/*
 * Lists which of eight expected data sets exist on disk, by building each folder name and probing
 * its two files, and shortens plan counts for display.
 */
#include "bench/worlds.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace bench {

std::vector<World> FindWorlds(const std::string& dir) {
  std::vector<World> worlds;
  for (int plans : {1000, 10000, 100000, 300000}) {
    for (bool first : {false, true}) {
      World w;
      w.name = "bg" + std::to_string(plans) + "-hub-" + (first ? "first" : "last");
      w.root = (fs::path(dir) / w.name).string();
      w.source = w.root + ".txt";
      w.background = plans;
      w.hubFirst = first;
      std::error_code error;
      const auto traffic = fs::file_size(fs::path(w.root) / "database" / "traffic.bgl", error);
      // A set with either file missing is skipped silently, so the list can be short or empty.
      if (error) continue;
      const auto taxi = fs::file_size(fs::path(w.root) / "database" / "taxipark.bgl", error);
      if (error) continue;
      w.fileBytes = traffic + taxi;
      worlds.push_back(w);
    }
  }
  return worlds;
}

std::string PlansText(int plans) {
  // 10000 gives "10k", 1500 stays "1500".
  return plans % 1000 == 0 ? std::to_string(plans / 1000) + "k" : std::to_string(plans);
}

}  // namespace bench
