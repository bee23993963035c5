// JSON for scripts. A file name, a logger's column heading or a vehicle's text may hold bytes that are not
// UTF-8 (a file from an older Windows program): they come out as U+FFFD, where the library would throw.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lw::cli {

using Json = nlohmann::ordered_json; // keys in the order scripts have always read them

// indent -1: one line.
inline std::string jsonText(const Json& j, int indent = 2) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace lw::cli
