// The printouts from the screens: every Print, Printer Setup and Analyze command of the built screens
// does its job (nothing says "Option not yet available."), the Printout Options screen keeps its choices,
// and the report, worksheet, history, Analysis Report and graph printouts reach a PDF with their texts.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/ui/main_screen.h"
#include "app/ui/run_route.h"
#include "platform/chart.h"
#include "platform/dialogs.h"
#include "platform/print_image.h"
#include "results/graph_printout.h"
#include "results/printout.h"
#include "results/ui/analysis_screen.h"
#include "results/ui/graph_print.h"
#include "results/ui/graph_screen.h"
#include "results/ui/printout_options_screen.h"
#include "results/ui/printouts.h"
#include "results/ui/results_screen.h"
#include "spec/manual_pages.h"
#include "spec/menu_rules.h"
#include "ui_fixtures.h"

using namespace lw;
using results::ui::PrintoutOptionsScreen;

namespace {

QString pdfText(const std::filesystem::path& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Printouts of one test go to a PDF file in its folder, and back to the printer after it.
struct PdfOutput {
    std::filesystem::path file;
    explicit PdfOutput(const std::filesystem::path& f) : file(f) {
        std::filesystem::remove(f);
        platform::setPdfOutput(QString::fromStdString(f.string()));
    }
    ~PdfOutput() { platform::setPdfOutput({}); }
};

bool saidNotYetAvailable(const test::ScriptedPrompter& p) {
    for (const auto& t : p.texts())
        if (t == spec::kNotYetAvailable) return true;
    return false;
}

} // namespace

TEST(Printouts, ResultsScreenPrintMenuAndAnalyze) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    ASSERT_GT(app::ui::calculateWithScreens(main), 0);
    auto* results = app::ui::resultsScreenOf(main);
    ASSERT_NE(results, nullptr);

    // The Print button and the three program entries open the Printout Options screen; its note cites
    // the page the manual's page record gives the printouts.
    test::writeText(spec::manualPagesPath(p.session.programFolder), "results,36\r\nprintouts,38\r\n");
    PrintoutOptionsScreen* options = results->openPrintoutOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), "Printout Options");
    auto* note = options->findChild<QLabel*>("note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "See page 38 in manual for more info.");
    EXPECT_FALSE(options->option(2)->isVisibleTo(options));
    EXPECT_EQ(options->option(4)->isEnabled(), p.session.config.historyDisplay != 0);

    const PdfOutput pdf(p.dir.path() / "report.pdf");
    options->option(0)->setChecked(true);
    options->option(1)->setChecked(true);
    options->option(3)->setChecked(true);
    p.session.current.vehicleComment = "Cool night at the strip";
    prompter.pushInput("  Qualifying round 2  ");
    ASSERT_TRUE(options->printReport());
    const QString text = pdfText(pdf.file);
    for (const char* s :
         {"Calculated Test Results", "Projected Performance", "Current:", "EngRPM",
          "Report Comment: Qualifying round 2", "Vehicle Comments:", "Cool night at the strip",
          "Vehicle Input Specs", "Engine Specs", "Wheels/Tires", "Page: 2"})
        EXPECT_TRUE(text.contains(s)) << s;
    options->close();
    EXPECT_EQ(p.session.config.printOptions[0], 1);
    EXPECT_EQ(p.session.config.printOptions[3], 1);

    // A cancelled comment prints nothing.
    std::filesystem::remove(pdf.file);
    prompter.pushInput("");
    EXPECT_FALSE(results::ui::printResultsReport(p.session, prompter, nullptr));
    EXPECT_FALSE(std::filesystem::exists(pdf.file));

    // Analyze: the report window, the notice over it, and its printout with page numbers.
    results::ui::AnalysisScreen* analysis = results->openAnalysis();
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(analysis->textBox()->toPlainText().startsWith("Analysis Report"));
    EXPECT_TRUE(analysis->textBox()->toPlainText().contains("Wt/HP Ratio = "));
    ASSERT_NE(analysis->notice(), nullptr);
    EXPECT_FALSE(analysis->notice()->windowTitle().isEmpty());
    const PdfOutput report(p.dir.path() / "analysis.pdf");
    ASSERT_TRUE(analysis->print());
    const QString printed = pdfText(report.file);
    EXPECT_TRUE(printed.contains("Analysis Report"));
    EXPECT_TRUE(printed.contains("Page 1 of"));
    EXPECT_TRUE(printed.contains("Typ Veh"));
    analysis->close();
    EXPECT_FALSE(saidNotYetAvailable(prompter));
}

TEST(Printouts, MainScreenPrintAndWorksheetAndHistory) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    {
        const PdfOutput pdf(p.dir.path() / "specs.pdf");
        main.findAction("print")->trigger();
        const QString text = pdfText(pdf.file);
        EXPECT_TRUE(text.contains("Vehicle Input Specs"));
        EXPECT_TRUE(text.contains("Calculate Performance Conditions"));
    }
    {
        const PdfOutput pdf(p.dir.path() / "worksheet.pdf");
        prompter.pushInput("For the new car");
        main.findAction("printWorksheet")->trigger();
        const QString text = pdfText(pdf.file);
        EXPECT_TRUE(text.contains("Blank Worksheet"));
        EXPECT_TRUE(text.contains("Worksheet Comment: For the new car"));
        EXPECT_TRUE(text.contains("_______"));
        EXPECT_FALSE(text.contains(" na\n"));
        if (auto* o = main.findChild<PrintoutOptionsScreen*>()) o->close();
    }
    {
        ASSERT_GT(app::ui::calculateWithScreens(main), 0);
        const PdfOutput pdf(p.dir.path() / "history.pdf");
        // Portrait paper: the question, then No prints without the graph columns.
        prompter.push(base::Answer::No);
        prompter.pushInput("Saturday");
        ASSERT_TRUE(results::ui::printHistory(p.session, prompter, nullptr));
        EXPECT_EQ(prompter.asked()[prompter.asked().size() - 2].title, "Stop Printing ?");
        const QString text = pdfText(pdf.file);
        EXPECT_TRUE(text.contains("Test History"));
        EXPECT_TRUE(text.contains("Log of Most Recent Test Results plus Saved Tests Results (if any)"));
        EXPECT_FALSE(text.contains("Graph?"));
        // Yes stops before anything is printed.
        std::filesystem::remove(pdf.file);
        prompter.push(base::Answer::Yes);
        EXPECT_FALSE(results::ui::printHistory(p.session, prompter, nullptr));
        EXPECT_FALSE(std::filesystem::exists(pdf.file));
    }
    EXPECT_FALSE(saidNotYetAvailable(prompter));
}

TEST(Printouts, GraphPrintoutWithItsComments) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    ASSERT_GT(app::ui::calculateWithScreens(main), 0);
    results::GraphSetup setup = results::defaultGraphSetup();
    setup.multipleTests = false;
    results::ui::GraphScreen graph(p.session, prompter, setup);
    std::vector<std::string> tips;
    graph.showTip = [&tips](const std::string& text, QWidget*) {
        tips.push_back(text);
        return false;
    };
    graph.resize(1000, 620);
    graph.rebuild();

    // The dialog sets what is printed; closing it stores the boxes.
    graph.editPrintedComments();
    auto* dialog = graph.findChild<results::ui::PrintedCommentsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Printed Graph Comments");
    dialog->include(0)->setChecked(true);
    dialog->include(2)->setChecked(true);
    EXPECT_TRUE(dialog->graphCommentBox()->isEnabled());
    EXPECT_FALSE(dialog->testCommentBox()->isEnabled());
    dialog->graphCommentBox()->setPlainText("Launched at 4500, try 4800");
    // Editing a test comment: the first edit tells how long it lasts; run 1's is the vehicle's comment.
    dialog->include(1)->setChecked(true);
    tips.clear();
    dialog->testCommentBox()->setPlainText("New rear gear");
    dialog->testCommentBox()->setPlainText("New rear gear, 4.10");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].rfind("Changes made to Test Comments are temporary", 0), 0u);
    EXPECT_EQ(graph.testComment(0), "New rear gear, 4.10");
    EXPECT_EQ(p.session.current.vehicleComment, "New rear gear, 4.10");
    dialog->include(1)->setChecked(false);
    dialog->close();
    const auto& settings = p.session.resultsView.graphPrint;
    EXPECT_TRUE(settings.summaries);
    EXPECT_FALSE(settings.comments);
    EXPECT_TRUE(settings.graphComment);

    const auto pdf = p.dir.path() / "graph.pdf";
    QString why;
    ASSERT_TRUE(graph.printToPdf(QString::fromStdString(pdf.string()), false, &why)) << why.toStdString();
    const QString text = pdfText(pdf);
    for (const char* s :
         {"Launchwise Pro", "Page: 1", "Launched at 4500, try 4800", "Test Summary for:", "ET:"})
        EXPECT_TRUE(text.contains(s)) << s;
    // The screen has its own look back after a black-and-white print.
    EXPECT_EQ(graph.chart()->setDash(1), platform::ChartView::Dash::Solid);

    // The printed graph fills its place on page 1, whatever the proportions of the window it was drawn in.
    results::GraphPrintInput in;
    in.page = base::PageSize{};
    base::PageItem place;
    const base::PageDocument printout = results::graphPrintout(in);
    for (const auto& it : printout.pages.at(0).items)
        if (it.kind == base::PageItem::Kind::Slot && it.slot == results::kGraphSlot) place = it;
    ASSERT_GT(place.y2, place.y);
    const double dpi = 72, margin = 36; // the page image has a half-inch margin
    const QImage page = graph.printedPage(0, dpi, true);
    ASSERT_FALSE(page.isNull());
    // The lowest row inside the place that holds something drawn: the axis labels at the chart's foot.
    int lowest = -1;
    for (int y = static_cast<int>(margin + place.y); y < static_cast<int>(margin + place.y2); ++y)
        for (int x = static_cast<int>(margin + place.x) + 2; x < static_cast<int>(margin + place.x2) - 2; ++x)
            if (qGray(page.pixel(x, y)) < 160) {
                lowest = y;
                break;
            }
    const double height = place.y2 - place.y;
    EXPECT_GE(lowest, margin + place.y2 - 0.1 * height)
        << "the chart ends at " << (lowest - margin - place.y) / height * 100 << " % of its place";
}

TEST(Printouts, SpecMenuPrintsItsImage) {
    test::PreparedSession p;
    test::ScriptedPrompter prompter;
    app::ui::MainScreen main(p.session, prompter, app::ui::MainScreen::Options{false, false});
    QWidget screen;
    screen.resize(400, 300);
    const PdfOutput pdf(p.dir.path() / "screen.pdf");
    ASSERT_TRUE(platform::printWindowImage(screen, "Body/Axle"));
    const QString text = pdfText(pdf.file);
    EXPECT_TRUE(text.contains("Body/Axle"));
    EXPECT_TRUE(text.contains("Date:"));
}

TEST(Printouts, PagePainterDrawsTheDocumentAsAnImage) {
    base::PageDocument doc;
    doc.size = {540, 720};
    base::Page page;
    base::PageItem t;
    t.text = "Calculated Test Results";
    t.x = 20;
    t.y = 20;
    page.items.push_back(t);
    base::PageItem rule;
    rule.kind = base::PageItem::Kind::Line;
    rule.x = 0;
    rule.x2 = 540;
    rule.y = rule.y2 = 60;
    rule.penPt = 2;
    page.items.push_back(rule);
    doc.pages.push_back(page);
    const QImage img = platform::pageImage(doc, 0, 72);
    EXPECT_EQ(img.width(), 612);
    EXPECT_EQ(img.height(), 792);
    // The rule is black across the page at 36 + 60 points.
    EXPECT_LT(qGray(img.pixel(300, 96)), 60);
    bool ink = false;
    for (int x = 56; x < 200; ++x)
        for (int y = 56; y < 70; ++y)
            if (qGray(img.pixel(x, y)) < 128) ink = true;
    EXPECT_TRUE(ink);
}

namespace {

// Answers the print path's file and set-up dialogs as a racer would, and keeps what was asked.
struct Racer {
    std::vector<platform::DialogRequest> asked;
    std::vector<QString> told;
    QString pdfToName, setupPdf;
    Racer() {
        platform::setDialogAnswerer([this](const platform::DialogRequest& r) -> std::optional<QString> {
            asked.push_back(r);
            return r.kind == platform::DialogRequest::Kind::PrinterSetup ? setupPdf : pdfToName;
        });
        platform::setPrintProblemReporter([this](QWidget*, const QString& text) { told.push_back(text); });
    }
    ~Racer() {
        platform::setDialogAnswerer({});
        platform::setPrintProblemReporter({});
        platform::setPdfOutput({});
    }
};

base::PageDocument onePage(const std::string& text) {
    base::PageDocument doc;
    doc.size = {540, 720};
    base::Page page;
    base::PageItem t;
    t.text = text;
    t.x = 20;
    t.y = 20;
    page.items.push_back(t);
    doc.pages.push_back(page);
    return doc;
}

} // namespace

// With no printer installed Print asks for a PDF file and writes it; Printer Setup's PDF takes later prints;
// a job that will not start is told with its reason, and the printer prints again after it.
TEST(Printouts, WithoutAPrinterEveryPrintReachesAFileTheRacerChose) {
    test::TempDir dir;
    QWidget over;
    Racer racer;
    platform::setPdfOutput({});

    racer.pdfToName = QString::fromStdString((dir.path() / "asked.pdf").string());
    ASSERT_TRUE(platform::printDocument(onePage("Asked where to print"), &over));
    ASSERT_EQ(racer.asked.size(), 1u);
    EXPECT_EQ(racer.asked[0].kind, platform::DialogRequest::Kind::SaveFile);
    EXPECT_EQ(racer.asked[0].title, "Save as PDF");
    EXPECT_TRUE(pdfText(dir.path() / "asked.pdf").contains("Asked where to print"));

    // Cancelling the file prints nothing and says nothing.
    platform::setPdfOutput({});
    racer.pdfToName.clear();
    EXPECT_FALSE(platform::printDocument(onePage("Cancelled"), &over));
    EXPECT_TRUE(racer.told.empty());

    racer.setupPdf = QString::fromStdString((dir.path() / "setup").string());
    ASSERT_TRUE(platform::choosePrinter(&over));
    racer.asked.clear();
    ASSERT_TRUE(platform::printDocument(onePage("After the set-up"), &over));
    EXPECT_TRUE(racer.asked.empty()) << "the set-up's file is used without asking again";
    EXPECT_TRUE(pdfText(dir.path() / "setup.pdf").contains("After the set-up"));

    // A file in a folder that is not there: nothing printed, and the racer is told why.
    platform::setPdfOutput(QString::fromStdString((dir.path() / "no-such-folder" / "x.pdf").string()));
    EXPECT_FALSE(platform::printDocument(onePage("Nowhere"), &over));
    ASSERT_EQ(racer.told.size(), 1u);
    EXPECT_TRUE(racer.told[0].contains("Nothing was printed")) << racer.told[0].toStdString();
    EXPECT_TRUE(racer.told[0].contains("does not exist")) << racer.told[0].toStdString();

    // The failed job leaves the printer usable: the next print goes where the racer now says.
    platform::setPdfOutput(QString::fromStdString((dir.path() / "after.pdf").string()));
    ASSERT_TRUE(platform::printDocument(onePage("Printed after a failure"), &over));
    EXPECT_TRUE(pdfText(dir.path() / "after.pdf").contains("Printed after a failure"));
}
