/*
 * Adds the window grid option to a command, with a default and checks that refuse a bad value
 * during command-line parsing.
 */
#include "tools/bgl/window_grid_option.h"

#include <charconv>
#include <string>
#include <system_error>

#include "tools/bgl/schedule_cells.h"

namespace bgl_cli {

CLI::Option* AddWindowGridOption(CLI::App* command, uint32_t* seconds) {
  *seconds = schedule::kDefaultWindowGridSeconds;
  const CLI::Validator divisor(
      [](const std::string& text) -> std::string {
        uint32_t value = 0;
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end test refuses text with leftovers, such as "60s".
        if (failure != std::errc() || end != text.data() + text.size())
          return "not a number of seconds: " + text;
        // Zero is accepted before the remainder is taken, since dividing by it is undefined. 90
        // passes because 3600 % 90 is 0; 7 leaves 2 and is refused.
        if (value == 0 ||
            (value <= schedule::kWindowGridDivides && schedule::kWindowGridDivides % value == 0)) {
          return {};
        }
        return "the window grid must be 0 or divide 3600 seconds (30, 60, 120, ...): " + text;
      },
      "0 or a divisor of 3600");
  return command
      ->add_option("--window-grid", *seconds,
                   "Seconds of the grid every cell window ends on, so that windows around the user end "
                   "together and force one rebuild (0: no grid; default " +
                       std::to_string(schedule::kDefaultWindowGridSeconds) + ")")
      ->type_name("SECONDS")
      ->check(CLI::Range(0u, schedule::kWindowGridDivides))
      ->check(divisor);
}

}  // namespace bgl_cli
