// The screenshot command: renders a named screen offscreen into a PNG, with the given or current vehicle.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lw::app::ui {

std::vector<std::string> screenshotNames();

int screenshotCommand(int argc, char** argv, const std::vector<std::string>& args, const std::string& home,
                      std::ostream& out, std::ostream& err);

} // namespace lw::app::ui
