/*
 * Starts four printouts from the screens, each in the same order: the questions to the user come
 * first, and any answer that stops the printout returns false before any work is done. Then the
 * busy pointer is shown, a PrintContext is made from the current page size, the text measure, the
 * vehicle name and the comment, and the built document goes to platform::printDocument, whose
 * result is returned. The worksheet and the history always ask for a comment; the report and the
 * specs ask only when the ask-comment option is on.
 */
#include "results/ui/printouts.h"

#include <QApplication>
#include <QCursor>

#include "app/print_session.h"
#include "platform/print_image.h"
#include "results/printout.h"

namespace lw::results::ui {

namespace {

// The busy pointer for the length of a printout.
struct BusyPointer {
    // The destructor gives the pointer back on every return. It is built only after the questions,
    // so the pointer is never busy while the user answers.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

// The comment box; nothing when the user cancelled.
std::optional<std::string> askComment(base::Prompter& prompter, const char* kind) {
    const CommentQuestion q = commentQuestion(kind);
    // commentFromAnswer turns the input box's answer into the comment, or nothing when the user
    // cancelled.
    return commentFromAnswer(prompter.input(base::InputPrompt{q.title, q.prompt, q.defaultAnswer}));
}

PrintContext contextFor(const app::Session& session, std::string comment) {
    PrintContext ctx;
    ctx.size = platform::printPageSize();
    ctx.measure = platform::printTextMeasure();
    ctx.vehicleName = app::printVehicleName(session);
    ctx.comment = std::move(comment);
    return ctx;
}

} // namespace

bool printResultsReport(app::Session& session, base::Prompter& prompter, QWidget* parent) {
    const auto& options = session.config.printOptions;
    const ReportData data = app::reportData(session);
    // A single-run report on a landscape page asks first; only No goes on, and Yes or Cancel both
    // end the printout.
    if (data.kind == RunKind::Single && platform::printPageSize().landscape()) {
        const base::Answer a = prompter.ask(base::Prompt{
            kStopPrintingTitle, portraitQuestion(), base::Buttons::YesNoCancel, base::Icon::Question, 1});
        if (a != base::Answer::No) return false;
    }
    std::string comment;
    if (printOptionOn(options, kPrintAskComment)) {
        const auto c = askComment(prompter, "Report");
        if (!c) return false;
        comment = *c;
    }
    BusyPointer busy;
    const PrintContext ctx = contextFor(session, comment);
    // Without the specs-pages option the report gets an empty list of sections.
    const auto specs = printOptionOn(options, kPrintSpecsPages) ? app::printedSpecs(session, false)
                                                                : std::vector<SpecSection>{};
    return platform::printDocument(resultsReport(ctx, options, data, specs), parent);
}

bool printBlankWorksheet(app::Session& session, base::Prompter& prompter, QWidget* parent) {
    const auto c = askComment(prompter, "Worksheet");
    if (!c) return false;
    BusyPointer busy;
    // The worksheet passes true to printedSpecs; the report and the specs printout pass false.
    return platform::printDocument(
        worksheetPrintout(contextFor(session, *c), app::printedSpecs(session, true)), parent);
}

bool printVehicleSpecs(app::Session& session, base::Prompter& prompter, QWidget* parent) {
    std::string comment;
    if (printOptionOn(session.config.printOptions, kPrintAskComment)) {
        const auto c = askComment(prompter, "Report");
        if (!c) return false;
        comment = *c;
    }
    BusyPointer busy;
    return platform::printDocument(
        specsPrintout(contextFor(session, comment), app::printedSpecs(session, false)), parent);
}

bool printHistory(app::Session& session, base::Prompter& prompter, QWidget* parent) {
    base::PageSize size = platform::printPageSize();
    // The history wants a landscape page; on a portrait page only the answer No goes on.
    if (!size.landscape()) {
        const base::Answer a = prompter.ask(base::Prompt{kStopPrintingTitle, landscapeQuestion(),
                                                         base::Buttons::YesNo, base::Icon::Question, 1});
        if (a != base::Answer::No) return false;
    }
    const auto c = askComment(prompter, "Report");
    if (!c) return false;
    BusyPointer busy;
    PrintContext ctx = contextFor(session, *c);
    return platform::printDocument(historyPrintout(ctx, app::historyPrintData(session)), parent);
}

} // namespace lw::results::ui
