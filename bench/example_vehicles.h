// The delivered example vehicles, read once from the data folder as the program finds them, in name order.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/data_location.h"
#include "base/text_io.h"
#include "files/vehicle_file.h"

namespace lw::bench {

struct ExampleVehicle {
    std::string name;
    files::VehicleFileContent content;
};

inline std::vector<ExampleVehicle> exampleVehicles() {
    std::vector<ExampleVehicle> out;
    const auto delivered = app::deliveredDataFolders();
    if (delivered.empty()) return out;
    const std::filesystem::path dir = delivered.front() / "LWPFiles" / "EXAMPLES";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const auto bytes = base::readBytes(path);
        if (!bytes) continue;
        ExampleVehicle v{path.filename().string(), {}};
        if (files::parseVehicleFile(*bytes, files::FileKind::Vehicle, false, v.content) ==
            files::ParseStatus::Rejected)
            continue;
        out.push_back(std::move(v));
    }
    return out;
}

// One example by name (an empty content when it is not delivered).
inline files::VehicleFileContent exampleVehicle(const std::string& name) {
    for (auto& v : exampleVehicles())
        if (v.name == name) return std::move(v.content);
    return {};
}

} // namespace lw::bench
