/*
 * Maps command-line words to a start mode; "/E" and "/M" match anywhere inside a word, and "/M"
 * without "/E" still gives Normal.
 */
#include "app/session.h"

namespace lw::app {

StartMode parseStartMode(const std::vector<std::string>& args) {
    bool e = false, m = false;
    for (const auto& a : args) {
        if (a.find("/E") != std::string::npos) e = true;
        if (a.find("/M") != std::string::npos) m = true;
    }
    if (!e) return StartMode::Normal;
    return m ? StartMode::Unattended : StartMode::FromEngineProgram;
}

} // namespace lw::app
