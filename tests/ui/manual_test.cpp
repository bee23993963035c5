// The user's manual as the build delivers it: every help tag cites the page that explains its spec, every
// screen is pictured, and the generator refuses to make a manual without its pictures.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

#include "app/conditions.h"
#include "app/data_location.h"
#include "app/ui/manual_pdf.h"
#include "app/ui/screenshot.h"
#include "base/text_io.h"
#include "spec/manual_pages.h"
#include "spec/menu_rules.h"
#include "ui_fixtures.h"

using namespace lw;

namespace {

// The build's generated data folder: the delivered folder that holds the manual.
std::filesystem::path generatedData() {
    // Returns the first delivered folder that holds `TEXT/LWPManl4.pdf`. When none does, it
    // returns an empty path, `kPdf` becomes a relative path, and the existence assertion in the
    // first test fails.
    for (const auto& folder : app::deliveredDataFolders())
        if (std::filesystem::exists(folder / "TEXT" / "LWPManl4.pdf")) return folder;
    return {};
}

const std::filesystem::path kMarkdown = test::deliveredData() / ".." / "docs" / "manual.md";
const std::filesystem::path kPdf = generatedData() / "TEXT" / "LWPManl4.pdf";
const std::filesystem::path kPages = generatedData() / "TEXT" / "MANPAGES.TXT";

// Runs a command-line tool with a 30-second limit. A timeout, a start failure or a nonzero exit
// all return an empty string, so callers cannot tell a failure from empty output.
QString runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text of one page as a reader's search would see it: ligatures undone, blanks and line ends collapsed.
QString pageText(const std::filesystem::path& pdf, int page, bool layout = false) {
    // `-f` and `-l` with the same number extract one page, and the `-` file argument sends the
    // text to standard output. Layout mode keeps a contents line such as `1.1 Late Section 5` on
    // one line.
    QStringList args{"-f", QString::number(page), "-l", QString::number(page)};
    if (layout) args << "-layout";
    QString text = runTool("pdftotext", args << QString::fromStdString(pdf.string()) << "-");
    // Ligature code points U+FB00 to U+FB04 are spelled out so headings containing "fi" or "ffl"
    // match the plain Markdown titles.
    text.replace(QChar(0xFB00), "ff").replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
    text.replace(QChar(0xFB03), "ffi").replace(QChar(0xFB04), "ffl");
    return text.simplified();
}

// Section name -> heading title, from the "{#section}" marks of the Markdown.
std::map<std::string, QString> sectionTitles(const std::filesystem::path& markdown) {
    std::map<std::string, QString> titles;
    const auto lines = base::readLines(markdown);
    // Matches a heading line ending in a `{#name}` mark. For example, `## Late Section {#late}`
    // maps `late` to `Late Section`. If a name repeats, the later heading wins. A file that cannot
    // be read gives an empty map.
    static const QRegularExpression kMark(R"(^#+\s+(.*?)\s*\{#([A-Za-z0-9-]+)\}\s*$)");
    for (const auto& line : lines.value_or(std::vector<std::string>{})) {
        const auto m = kMark.match(QString::fromStdString(line));
        if (m.hasMatch()) titles[m.captured(2).toStdString()] = m.captured(1).simplified();
    }
    return titles;
}

// Every help tag the program can show: the help files' tag lines and the program's own tags.
std::vector<std::string> allHelpTags() {
    std::vector<std::string> tags;
    for (const auto& entry :
         std::filesystem::directory_iterator(test::deliveredData() / "LWPHelp")) {
        const std::string name = entry.path().filename().string();
        // Only files whose names start with `help` are read, excluding those starting with `helpi`
        // or `helpm`. A line counts as a tag when it has a page reference `(p ` or the placeholder
        // ` p xx`.
        if (name.rfind("help", 0) != 0 || name.rfind("helpi", 0) == 0 || name.rfind("helpm", 0) == 0)
            continue;
        for (const auto& line : base::readLines(entry.path()).value_or(std::vector<std::string>{}))
            if (line.find("(p ") != std::string::npos || line.find(" p xx") != std::string::npos)
                tags.push_back(line);
    }
    // The program's own tags add three clutch meanings (5 to 7) and four weather help texts for
    // each of six methods, 27 in all.
    for (int s = 5; s <= 7; ++s)
        tags.push_back(spec::clutchMeaning(s)->helpTag);
    for (int method = 0; method < 6; ++method) {
        const auto t = app::weatherFieldTexts(method);
        for (const std::string& tag : {t.barometerHelp, t.temperatureHelp, t.humidityHelp, t.elevationHelp})
            tags.push_back(tag);
    }
    return tags;
}

} // namespace

// For each tag: the `p xx` placeholder must be gone, it must cite exactly one known section, and
// its resolved text must show that section's page. The extracted page text must contain the
// section's heading title.
TEST(UserManual, EveryHelpTagCitesThePageWhoseTextCarriesItsSection) {
    ASSERT_TRUE(std::filesystem::exists(kPdf)) << "the build makes the manual";
    ASSERT_TRUE(pageText(kPdf, 1).contains("Launchwise Pro User's Manual"))
        << "pdftotext (poppler-utils) reads the manual";
    const spec::ManualPages pages =
        spec::parseManualPages(base::readLines(kPages).value_or(std::vector<std::string>{}));
    const auto titles = sectionTitles(kMarkdown);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(pages.all().size(), titles.size()) << "every marked section has its page";

    std::map<int, QString> texts;
    const auto tags = allHelpTags();
    // More than 150 tags keeps the loop from passing on an almost empty tag list.
    ASSERT_GT(tags.size(), 150u);
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(tag.find("p xx"), std::string::npos);
        const auto sections = spec::pageRefSections(tag);
        ASSERT_EQ(sections.size(), 1u) << "each tag cites one section, by name";
        const auto page = pages.page(sections[0]);
        ASSERT_TRUE(page) << "section " << sections[0] << " is in the manual";
        const std::string shown = spec::resolvePageRefs(tag, pages);
        EXPECT_NE(shown.find("(p " + std::to_string(*page) + ")"), std::string::npos) << shown;
        // Each page's text is extracted once and reused for every tag citing it.
        if (!texts.count(*page)) texts[*page] = pageText(kPdf, *page);
        const auto title = titles.find(sections[0]);
        ASSERT_NE(title, titles.end());
        EXPECT_TRUE(texts[*page].contains(title->second))
            << "page " << *page << " does not show '" << title->second.toStdString() << "'";
    }
}

TEST(UserManual, PicturesEveryScreenOfTheProgram) {
    const std::string markdown = base::readBytes(kMarkdown).value_or("");
    for (const std::string& name : app::ui::screenshotNames())
        EXPECT_NE(markdown.find("](screenshots/" + name + ".png)"), std::string::npos) << name;
    // `pdfimages -list` prints two heading lines before one row per image, so the remaining rows
    // must be at least the number of screenshots.
    const QString images = runTool("pdfimages", {"-list", QString::fromStdString(kPdf.string())});
    const auto rows = images.split('\n', Qt::SkipEmptyParts).size() - 2; // two heading lines
    EXPECT_GE(rows, static_cast<qsizetype>(app::ui::screenshotNames().size()));
}

// 120 paragraphs push the `late` section past page 3. The first chapter starts on page 3, after
// the title and contents pages. The second chapter starts on the next page, which is also the
// last.
TEST(UserManual, GeneratorRecordsSectionPagesAndRefusesMissingPictures) {
    test::TempDir dir;
    std::string body;
    for (int i = 0; i < 120; ++i)
        body += "A line of text that fills the first chapter's pages, number " + std::to_string(i) + ".\n\n";
    test::writeText(dir.path() / "m.md",
                    "# Title\n\nIntro.\n\n{{contents}}\n\n# First {#first}\n\n" + body +
                        "## Late Section {#late}\n\nText.\n\n# Second {#second}\n\nEnd.\n");
    const auto pdf = dir.path() / "m.pdf";
    const app::ui::ManualPdf made = app::ui::writeManualPdf(dir.path() / "m.md", dir.path(), pdf);
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_EQ(made.sections.page("first").value_or(0), 3) << "title page, contents, then the first chapter";
    const int late = made.sections.page("late").value_or(0);
    EXPECT_GT(late, 3);
    EXPECT_EQ(made.sections.page("second").value_or(0), late + 1) << "a chapter starts on a new page";
    EXPECT_EQ(made.pageCount, late + 1);
    EXPECT_TRUE(pageText(pdf, late).contains("Late Section"));
    EXPECT_TRUE(pageText(pdf, 2, true).contains(QString("1.1 Late Section %1").arg(late))) << "contents";

    // A manual citing a picture file that does not exist is refused with an error naming it, and
    // no PDF is written. A Markdown file that does not exist is refused the same way.
    test::writeText(dir.path() / "pictured.md", "# Title\n\n# Screen\n\n![Main](screenshots/none.png)\n");
    const auto none = dir.path() / "none.pdf";
    const app::ui::ManualPdf refused = app::ui::writeManualPdf(dir.path() / "pictured.md", dir.path(), none);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("none.png"), std::string::npos) << refused.error;
    EXPECT_FALSE(std::filesystem::exists(none));
    EXPECT_FALSE(app::ui::writeManualPdf(dir.path() / "missing.md", dir.path(), none).ok);
    EXPECT_FALSE(std::filesystem::exists(none));
}
