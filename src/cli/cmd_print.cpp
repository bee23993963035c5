// launchwise print --what results|specs|worksheet|history|report|graph [FILE] --pdf OUT.pdf: a printout
// as the screens print it, written to a PDF file. results, report and graph calculate the vehicle FILE
// first (nothing is written to the history); specs prints the FILE's specs; worksheet and history need
// no file (history prints the program folder's log).
#include <algorithm>
#include <ostream>

#include "app/print_session.h"
#include "app/program_folder.h"
#include "app/run_driver.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/vehicle_document.h"
#include "base/prompter.h"
#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/print_backend.h"
#include "files/vehicle_file.h"
#include "results/analysis_report.h"
#include "results/printout.h"

namespace lw::cli {

namespace {

// The backend is a function-local static, built on first use and shared by setPrintBackend and
// printBackend; until it is set, writePdf is empty and cmdPrint refuses.
PrintBackend& backendSlot() {
    static PrintBackend b;
    return b;
}

} // namespace

// Must run before cmdPrint to take effect, since cmdPrint reads the slot each time it runs.
void setPrintBackend(PrintBackend backend) {
    backendSlot() = std::move(backend);
}

const PrintBackend& printBackend() {
    return backendSlot();
}

// Checks the kind, file and orientation, needs a backend that can write PDFs, loads the vehicle
// when one is given, calculates a run for results, report and graph, then builds the pages for the
// kind and has the backend write them.
int cmdPrint(const std::vector<std::string>& args, const std::string& home, std::ostream& out,
             std::ostream& err) {
    std::string what, file, pdf, comment;
    bool landscape = false, portrait = false, specsPages = false, vehicleComments = false,
         historyTable = false;
    CommandParser parser("print");
    parser.option("--what", what, "results, specs, worksheet, history, report or graph").typeName("KIND");
    parser.option("FILE", file, "the vehicle file (results, specs, report, graph)").typeName("");
    parser.option("--pdf", pdf, "the PDF file to write").typeName("OUT.pdf");
    parser.option("--comment", comment, "the comment printed at the top of each page").typeName("TEXT");
    parser.flag("--landscape", landscape, "landscape pages (the history's default)");
    parser.flag("--portrait", portrait, "portrait pages (the default except for the history)");
    parser.flag("--specs-pages", specsPages, "results: add the vehicle input specs pages");
    parser.flag("--vehicle-comments", vehicleComments, "results: print the vehicle comments");
    parser.flag("--history-table", historyTable, "results: add the history table");
    bool summaries = false;
    // This one flag sets both the summaries and the comments in the graph print settings.
    parser.flag("--summaries", summaries, "graph: print the run's test summary and comment under the graph");
    if (const auto exit = parser.parse(args, out, err)) return *exit;
    if (what.empty()) return parser.usageError("--what is required", err);
    if (pdf.empty()) return parser.usageError("--pdf is required", err);
    static const std::vector<std::string> kinds{"results", "specs",  "worksheet",
                                                "history", "report", "graph"};
    if (std::find(kinds.begin(), kinds.end(), what) == kinds.end())
        return parser.usageError("--what is one of results, specs, worksheet, history, report, graph", err);
    // Worksheet and history need no file, but a FILE given with them is still read and must load.
    const bool needsFile = what == "results" || what == "specs" || what == "report" || what == "graph";
    if (needsFile && file.empty()) return parser.usageError("--what " + what + " needs a vehicle FILE", err);
    if (landscape && portrait) return parser.usageError("--landscape and --portrait do not go together", err);
    const PrintBackend& backend = printBackend();
    // The missing painter is caught before the program folder is opened, so nothing is loaded for
    // a printout that cannot be written.
    if (!backend.writePdf) {
        err << "This build has no page painter: printouts need the build with screens.\n";
        return kExitRefused;
    }

    app::Session session;
    if (!openProgramFolder(session, home, err)) return kExitUsage;
    base::LoggingPrompter prompter;
    app::startUp(session, prompter);
    if (!file.empty() && !readGivenFile(session, prompter, files::FileKind::Vehicle, file, err))
        return kExitRefused;
    if (what == "results" || what == "report" || what == "graph") {
        // before marks where this run's prompts start, so only these are printed if the
        // calculation fails.
        const size_t before = prompter.log().size();
        app::CalcOptions options;
        options.writeHistory = false;
        const app::CalcOutcome outcome = app::calculatePerformance(session, prompter, options);
        if (outcome.code <= 0) {
            for (size_t i = before; i < prompter.log().size(); ++i)
                err << terminalText(prompter.log()[i].text) << "\n";
            err << "The run was not made, so there is nothing to print.\n";
            return kExitRefused;
        }
    }

    std::string why;
    // The graph is printed by the backend's printGraph from the session, not through writePdf; the
    // print settings are set on the session first so it sees them.
    if (what == "graph") {
        results::GraphPrintSettings& g = session.resultsView.graphPrint;
        g.summaries = g.comments = summaries;
        g.graphComment = !comment.empty();
        g.graphCommentText = comment;
        // A backend without printGraph is handled as a failed print with the generic message.
        if (!backend.printGraph || !backend.printGraph(session, pdf, &why)) {
            err << (why.empty() ? "The graph could not be printed." : why) << "\n";
            return kExitRefused;
        }
        out << "Wrote " << pdf << "\n";
        return kExitOk;
    }

    results::PrintContext ctx;
    // For example, the history without flags gets the 720 by 540 page and results without flags
    // get 540 by 720; --portrait turns the history upright.
    const bool wide = landscape || (what == "history" && !portrait);
    ctx.size = wide ? base::PageSize{720, 540} : base::PageSize{540, 720};
    // The backend's measure replaces the context's own only when the backend supplies one.
    if (backend.measure) ctx.measure = backend.measure;
    ctx.vehicleName = app::printVehicleName(session);
    ctx.comment = comment;
    base::PageDocument doc;
    if (what == "results") {
        // Three of the five option slots are set from the flags; the others stay 0.
        std::array<int, 5> options{};
        options[results::kPrintSpecsPages] = specsPages;
        options[results::kPrintVehicleComments] = vehicleComments;
        options[results::kPrintHistoryTable] = historyTable;
        // The specs pages are built only when --specs-pages asks for them.
        const auto specs =
            specsPages ? app::printedSpecs(session, false) : std::vector<results::SpecSection>{};
        doc = results::resultsReport(ctx, options, app::reportData(session, false), specs);
    } else if (what == "specs") {
        doc = results::specsPrintout(ctx, app::printedSpecs(session, false));
    } else if (what == "worksheet") {
        doc = results::worksheetPrintout(ctx, app::printedSpecs(session, true));
    } else if (what == "history") {
        doc = results::historyPrintout(ctx, app::historyPrintData(session));
    } else {
        // Only report reaches this branch, since graph returned above and the kind list admits
        // nothing else.
        const auto report = results::buildAnalysisReport(app::analysisInput(session),
                                                         results::noteFolderReader(session.programFolder));
        if (!report.possible) {
            err << report.message << "\n";
            return kExitRefused;
        }
        // The clock is read once so the printed date and time come from the same moment.
        const results::PrintClock clock = results::printClockNow();
        doc = results::analysisPrintout(report, ctx.size, base::printBanner(), ctx.vehicleName,
                                        results::printDate(clock), results::printTime(clock));
    }
    if (!backend.writePdf(doc, pdf, &why)) {
        err << (why.empty() ? "The PDF file could not be written." : why) << "\n";
        return kExitRefused;
    }
    // "page" is used for a single page and "pages" for any other count.
    out << "Wrote " << pdf << " (" << doc.pages.size() << (doc.pages.size() == 1 ? " page" : " pages")
        << ")\n";
    return kExitOk;
}

} // namespace lw::cli
