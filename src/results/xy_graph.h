// A graph of named point sets against one X axis, as the chain results draw it: a title, the two axis
// names and one set of (x, y) points per line.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lw::results {

struct XyGraphSet {
    std::string name;
    std::vector<std::pair<double, double>> points;
};

struct XyGraph {
    std::string title;
    std::string xName;
    std::string yName;
    std::vector<XyGraphSet> sets;
};

} // namespace lw::results
