// One menu's cells as a screen's fields read and write them (spec number -> text).
#pragma once

#include <functional>
#include <string>

#include "spec/spec_table.h"

namespace lw::spec {

using MenuCellReader = std::function<std::string(int specNo)>;
using MenuCellWriter = std::function<void(int specNo, const std::string& text)>;

inline MenuCellReader menuReader(const SpecTable& t, int menu) {
    return [&t, menu](int s) { return t.get(menu, s); };
}

inline MenuCellWriter menuWriter(SpecTable& t, int menu) {
    return [&t, menu](int s, const std::string& text) { t.set(menu, s, text); };
}

} // namespace lw::spec
