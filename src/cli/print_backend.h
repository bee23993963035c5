// How the command line draws printouts: the program's page painter writes PDF files and measures text in
// the printout fonts. The build with screens installs it; without it `print` says it cannot draw.
#pragma once

#include <functional>
#include <string>

#include "base/page.h"

namespace lw::app {
struct Session;
}

namespace lw::cli {

struct PrintBackend {
    std::function<bool(const base::PageDocument& doc, const std::string& pdf, std::string* why)> writePdf;
    base::TextMeasure measure;
    // The graph printout of the session's run (the graph screen draws it).
    std::function<bool(app::Session& session, const std::string& pdf, std::string* why)> printGraph;
};
void setPrintBackend(PrintBackend backend);
const PrintBackend& printBackend();

} // namespace lw::cli
