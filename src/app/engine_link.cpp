/*
 * Finds the transfer file in the program folder ignoring case, reads it within a byte limit,
 * parses and summarises it, and applies it to the specs and curve table. In an unattended run
 * there is no check, message or question, and the start mode stays Unattended. Otherwise an
 * unusable curve is refused and the user must answer Yes before anything is applied.
 */
#include "app/engine_link.h"

#include <system_error>

#include "app/session.h"
#include "base/logical_path.h"
#include "base/text_io.h"
#include "link/transfer_file.h"

namespace lw::app {

TransferRead readTransferFile(Session& s, base::Prompter& prompter) {
    const std::filesystem::path path =
        base::findIgnoringCase(s.programFolder, std::string(link::kTransferFile));
    std::error_code ec;
    // A missing file returns quietly, with no message.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return TransferRead::Missing;
    const bool unattended = s.startMode == StartMode::Unattended;
    const auto size = std::filesystem::file_size(path, ec);
    // If the size cannot be read or is over kMaxTransferBytes, the file is not read and the result
    // is Refused, as for an unreadable file.
    const auto bytes = !ec && size <= link::kMaxTransferBytes ? base::readBytes(path) : std::nullopt;
    if (!bytes) {
        if (!unattended) prompter.message(std::string(link::kUnusableCurveText));
        return TransferRead::Refused;
    }
    const link::TransferFile f = link::parseTransferFile(*bytes);
    const link::TransferSummary summary = link::summarise(f);
    if (!unattended) {
        // This check runs only in interactive runs, so an unattended run applies the file as
        // parsed.
        if (link::unusable(f, summary)) {
            prompter.message(std::string(link::kUnusableCurveText));
            return TransferRead::Refused;
        }
        if (prompter.ask(link::summaryPrompt(f, summary)) != base::Answer::Yes) return TransferRead::Declined;
    }
    link::applyTransfer(f, summary, s.specs, s.curveTable);
    s.storedWeather = f.weather;
    s.engineProgramTitle = f.windowTitle;
    // Only an interactive load changes the start mode.
    if (!unattended) s.startMode = StartMode::FromEngineProgram;
    s.specsChanged = true;
    return TransferRead::Loaded;
}

} // namespace lw::app
