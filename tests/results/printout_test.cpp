/*
 * Checks the printed output: how comment text wraps, the header fields, the results report with
 * and without its specs pages, table layout, which spec values print as "na" for a given vehicle,
 * wrapping without losing text, the blank worksheet and the history printout. The helpers in the
 * anonymous namespace build a fixed 540 by 720 page context and clock, a two-row sample results
 * table, and a spec table. The spec table's names and list texts are made from the menu and spec
 * indices, so "Spec1.4" or "item 0" in the expectations comes straight from those lambdas. Each
 * test builds its data, calls one print function and searches the texts on the resulting pages.
 */
#include "results/printout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "spec/catalogue.h"
#include "spec/spec_table.h"

using namespace lw;
using namespace lw::results;

namespace {

// True when any text on any page contains needle as a substring, so it works even where the code
// does not control how a string is split into printed pieces.
bool hasText(const base::PageDocument& doc, const std::string& needle) {
    for (const auto& p : doc.pages)
        for (const auto& t : p.texts())
            if (t.find(needle) != std::string::npos) return true;
    return false;
}

// Collects every page's texts in page order, so tests can use std::find to look for one exact
// printed piece.
std::vector<std::string> allTexts(const base::PageDocument& doc) {
    std::vector<std::string> out;
    for (const auto& p : doc.pages)
        for (const auto& t : p.texts())
            out.push_back(t);
    return out;
}

// The 540 by 720 size is the bound the layout tests check against. The clock, 14:05:09 on 7 March
// 2026, should print as "03-07-26" and "2:05:09 pm".
PrintContext context() {
    PrintContext c;
    c.size = {540, 720};
    c.clock = {2026, 3, 7, 14, 5, 9};
    c.vehicleName = "STREET CAMARO.VEH";
    return c;
}

// Current ET 11.42 against last 11.57, and 118.25 MPH against 117.5, give the ".15" and ".75"
// improvements the report test looks for. Row 0 holds the fourteen headings and row 1 is a single
// data row.
ReportData sampleReport() {
    ReportData d;
    d.currentEt = "11.42";
    d.currentMph = 118.25;
    d.lastEt = "11.57";
    d.lastMph = 117.5;
    d.lastPresent = true;
    d.results.rows = {{"Gear", "Time", "MPH", "Accel Gs", "Feet", "C RPM", "EngRPM", "Tq Mult", "C Slip",
                       "Eng HP", "% Thrt", "T Slip", "Tr Wt", "Str Wt"},
                      {" 1", " .00", " .0", " .85", " 0", " 4500", " 4500", " 1.00", " .0", " 300", " 100",
                       " .0", " 1800", " 1400"}};
    return d;
}

// A vehicle whose every cell reads as given; list specs print their index here (no list files).
spec::SpecTable vehicle(std::initializer_list<std::pair<spec::CellRef, const char*>> cells) {
    // Each pair sets one cell by its menu and spec index; cells not listed keep whatever the table
    // holds by default.
    spec::SpecTable t;
    for (const auto& [c, v] : cells)
        t.set(c.menu, c.spec, v);
    return t;
}

// The source keeps a pointer to t and listText captures t by reference, so the table must outlive
// every use of the returned source.
SpecsSource source(const spec::SpecTable& t, bool worksheet) {
    SpecsSource s;
    s.specs = &t;
    s.worksheet = worksheet;
    s.name = [](int m, int sp) { return "Spec" + std::to_string(m) + "." + std::to_string(sp); };
    s.listText = [&t](int m, int sp) { return "item " + t.get(m, sp); };
    return s;
}

// Searches both columns of every section for a line by name. "<missing>" means the name was not
// printed at all, which is different from a line printed with an empty value.
std::string valueOf(const std::vector<SpecSection>& sections, const std::string& name) {
    for (const auto& s : sections)
        for (const auto* side : {&s.left, &s.right})
            for (const auto& l : *side)
                if (l.name == name) return l.value;
    return "<missing>";
}

} // namespace

TEST(PrintedText, WrapsAtBlanksReturnsAndLimits) {
    std::string words;
    // Twenty-two copies fill 198 characters and the cut keeps "tr" of the next copy, so the text
    // ends in part of a word.
    while (words.size() < 200)
        words += "traction ";
    words = words.substr(0, 200);
    const auto three = wrapPrintedText(words);
    ASSERT_EQ(three.size(), 3u);
    // Each line starts with a two-blank indent, is at most 77 characters long and ends with
    // something other than a blank.
    for (const auto& l : three) {
        EXPECT_EQ(l.substr(0, 2), "  ");
        EXPECT_LE(l.size(), 77u);
        EXPECT_NE(l.back(), ' ');
    }
    // Every word survives the wrap.
    std::string joined;
    for (const auto& l : three)
        joined += base::trim(l) + " ";
    EXPECT_EQ(base::trim(joined), base::trim(words));

    // A carriage return ends a printed line.
    EXPECT_EQ(wrapPrintedText("first\rsecond"), (std::vector<std::string>{"  first", "  second"}));
    // Leading control characters are dropped, and the empty line between the two CR LF pairs
    // produces no printed line.
    EXPECT_EQ(wrapPrintedText(std::string("\x01\x02lead\r\n\r\nnext")),
              (std::vector<std::string>{"  lead", "  next"}));
    // A run of 90 characters with no blank is cut at 75, which the indent brings to the
    // 77-character limit.
    EXPECT_EQ(wrapPrintedText(std::string(90, 'x')).front(), "  " + std::string(75, 'x'));
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "line\r";
    // Thirty lines of input come back as twenty, so the output is capped at twenty lines.
    EXPECT_EQ(wrapPrintedText(many).size(), 20u);
    EXPECT_TRUE(wrapPrintedText("   ").empty());
}

TEST(PrintedHeader, NameCutClockAndComment) {
    // A 30-character name is cut to its first 18 characters.
    EXPECT_EQ(vehicleHeaderText(std::string(30, 'A')), "Veh: " + std::string(18, 'A'));
    EXPECT_EQ(printDate({2026, 3, 7, 0, 0, 0}), "03-07-26") << "one date form on every printout";
    // Hour 0 prints as 12 am, and hours are not zero-padded, as the 2 pm case shows.
    EXPECT_EQ(printTime({2026, 3, 7, 0, 5, 9}), "12:05:09 am");
    EXPECT_EQ(printTime({2026, 3, 7, 14, 5, 9}), "2:05:09 pm");
    const auto q = commentQuestion("Worksheet");
    EXPECT_EQ(q.title, "Worksheet Comment");
    EXPECT_EQ(q.defaultAnswer, " ");
    EXPECT_NE(q.prompt.find("at the top of each page of the Worksheet."), std::string::npos);
    // An empty answer gives no comment at all, while a single blank gives an empty comment; blanks
    // around other text are trimmed.
    EXPECT_FALSE(commentFromAnswer(""));
    EXPECT_EQ(*commentFromAnswer(" "), "");
    EXPECT_EQ(*commentFromAnswer("  hot track  "), "hot track");
}

TEST(ResultsReport, HeadlineTableAndOptionalSpecsPages) {
    PrintContext ctx = context();
    ctx.comment = "Sunday test and tune";
    const ReportData d = sampleReport();
    // Specs are built from an empty vehicle; only their presence in the report matters here.
    const auto specs = specsSections(source(vehicle({}), false));
    // This call and the one below differ only in the first option field. With 0 the report is one
    // page with no specs; with 1 the specs pages follow.
    const auto without = resultsReport(ctx, {0, 0, 0, 1, 0}, d, specs);
    ASSERT_EQ(without.pages.size(), 1u);
    const auto texts = allTexts(without);
    for (const char* s :
         {"Calculated Test Results", "Veh: STREET CAMARO.VEH", "Date: 03-07-26", "Time: 2:05:09 pm",
          "Page: 1", "Report Comment:  Sunday test and tune", "Projected Performance",
          "Current:  ", "Improvement:  ", "11.42", "118.25", ".15", ".75", "% Thrt"})
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), s) != texts.end()) << s;
    // A single run prints Gear to % Thrt only.
    EXPECT_FALSE(hasText(without, "Str Wt"));
    EXPECT_FALSE(hasText(without, "Vehicle Input Specs"));

    const auto with = resultsReport(ctx, {1, 0, 0, 1, 0}, d, specs);
    ASSERT_GE(with.pages.size(), 2u);
    EXPECT_TRUE(hasText(with, "Vehicle Input Specs"));
    // The comment heads every page; page numbers count up.
    for (size_t p = 0; p < with.pages.size(); ++p) {
        const auto t = with.pages[p].texts();
        EXPECT_TRUE(std::find(t.begin(), t.end(), "Page: " + std::to_string(p + 1)) != t.end());
        EXPECT_TRUE(std::find(t.begin(), t.end(), "Report Comment:  Sunday test and tune") != t.end());
    }
}

TEST(ResultsReport, LongTablesBreakPagesAndRepeatHeadings) {
    ReportData d = sampleReport();
    // Eighty copies of the data row give 82 rows in all, more than one page holds.
    for (int i = 0; i < 80; ++i)
        d.results.rows.push_back(d.results.rows[1]);
    const auto doc = resultsReport(context(), {}, d, {});
    ASSERT_GE(doc.pages.size(), 2u);
    const auto page2 = doc.pages[1].texts();
    // A column heading found on page 2 shows that the headings repeat after the page break.
    EXPECT_TRUE(std::find(page2.begin(), page2.end(), "EngRPM") != page2.end());
    // No item is placed below the 720-point page height.
    for (const auto& p : doc.pages)
        for (const auto& it : p.items)
            EXPECT_LE(it.y, 720.0);
}

TEST(ReportTables, HeadingSplitsAndColumnScale) {
    // A carriage return splits a heading explicitly. Otherwise the last word goes on the lower
    // line, and a single word leaves the upper line empty.
    EXPECT_EQ(splitHeading("Axle\rRatio"), (std::pair<std::string, std::string>{"Axle", "Ratio"}));
    EXPECT_EQ(splitHeading("Launch RPM Setting"),
              (std::pair<std::string, std::string>{"Launch RPM", "Setting"}));
    EXPECT_EQ(splitHeading("ET"), (std::pair<std::string, std::string>{"", "ET"}));
    // Eleven columns of width 833 are scaled to span 0.93 of the width at 8 points. Two columns,
    // or three with the flag set, print at 9 points.
    const auto lay = tableLayout(std::vector<int>(11, 833), false);
    EXPECT_NEAR(lay.right.back() - lay.left.front(), 0.93, 1e-9);
    EXPECT_EQ(lay.sizePt, 8);
    EXPECT_EQ(tableLayout({833, 833}, false).sizePt, 9);
    EXPECT_EQ(tableLayout({833, 833, 833}, true).sizePt, 9);
    // Each column heading is split the same way as splitHeading does it.
    const auto head = multiRunHead(RunKind::Chain, {"Axle\rRatio", "ET"});
    EXPECT_EQ(head.title, "Chain Calc. Results");
    EXPECT_EQ(head.upper, (std::vector<std::string>{"Axle", ""}));
    EXPECT_EQ(head.lower, (std::vector<std::string>{"Ratio", "ET"}));
    EXPECT_STREQ(reportTitle(RunKind::Optimise), "Auto-Optimize Results");
}

TEST(SpecsSections, NotApplicableValuesByConfiguration) {
    using namespace spec;
    // Peak HP only (method 0), a clutch, no power adders, user shift RPMs.
    const auto clutchCar = vehicle({{kEngineMethod, "0"},
                                    {kEnginePeakHp, "450"},
                                    {kLaunchDevice, "0"},
                                    {kClutchType, "0"},
                                    {kShiftPointsChoice, "1"},
                                    {shiftRpm(1), "6800"}});
    // With worksheet off, each value reflects the configuration: a value that does not apply
    // prints as "na", and an unset one prints empty.
    const auto s = specsSections(source(clutchCar, false));
    EXPECT_EQ(valueOf(s, "Spec1.2"), "na"); // torque figures come from the estimate
    EXPECT_EQ(valueOf(s, "Spec1.4"), "450");
    // The list spec prints through listText, so cell "0" reads "item 0".
    EXPECT_EQ(valueOf(s, "Spec1.0"), "item 0");
    EXPECT_EQ(valueOf(s, "Clutch Inside Diameter"), "");
    EXPECT_EQ(valueOf(s, "Centrifugal Force"), "na");
    EXPECT_EQ(valueOf(s, "Spec2.18"), "na"); // converter stall
    EXPECT_EQ(valueOf(s, "Spec5.10"), "6800");
    EXPECT_EQ(valueOf(s, "Spec5.15"), "na"); // shift times not used
    EXPECT_TRUE(std::none_of(s.begin(), s.end(),
                             [](const SpecSection& x) { return x.title == "Engine Details/Power Adders"; }));
    // With engine method 0 the first section has no power curve rows.
    EXPECT_TRUE(s.front().curve.empty());

    // Full curve, a converter, nitrous: the curve table prints, clutch specs do not apply.
    auto converterCar = vehicle({{kEngineMethod, "2"},
                                 {kLaunchDevice, "3"},
                                 {kNitrousSystem, "1"},
                                 {kWeatherMethod, "3"},
                                 {kVehicleWeight, "Ex 3400"}});
    // Sets menu 1, spec 1 directly, which then prints as "na" under this configuration.
    converterCar.set(1, 1, "350");
    spec::PowerCurveTable curve;
    // Only one curve row is filled, and the printed curve holds just that one row.
    curve.rows[0] = {"3000", "420", "240"};
    SpecsSource src = source(converterCar, false);
    src.curve = &curve;
    const auto c = specsSections(src);
    EXPECT_EQ(c.front().rightTitle, "Full Power Curve");
    ASSERT_EQ(c.front().curve.size(), 1u);
    EXPECT_EQ(c.front().curve[0][2], "240");
    EXPECT_EQ(valueOf(c, "Spec1.4"), "na");
    EXPECT_EQ(valueOf(c, "Spec2.1"), "na");
    EXPECT_EQ(valueOf(c, "Spec1.28"), ""); // ramped nitrous uses its ramp
    EXPECT_EQ(valueOf(c, "Spec1.32"), "na");
    // Under weather method 3 the barometer line prints empty rather than "na".
    EXPECT_EQ(valueOf(c, "Obs. Barometer, ''Hg"), "");
    EXPECT_EQ(valueOf(c, "Spec3.0"), "Ex 3400");
    // The third section's left title names the open converter, which follows from launch device 3.
    EXPECT_NE(c[2].leftTitle.find("Open Conv."), std::string::npos);
}

// Nothing printed is cut: a spec name or value too long for its column, a table cell wider than its column
// and a title longer than a line wrap onto further lines, every character kept and inside the page.
TEST(PrintedLayout, LongNamesValuesAndCellsWrapWithoutLoss) {
    const std::string longName = "Method of Describing Power Curve For This Engine Here";
    const std::string longValue = "SAE (29.6 in Hg, 77 deg F, 49 deg Dew Point, 1200 ft elevation)";
    // Seventy characters with no blank force a break inside the word.
    const std::string word(70, 'W'); // no blank to break at
    SpecSection sec;
    // A title of 143 characters, longer than one printed line.
    sec.title = "Engine Specs for file: " + std::string(120, 'E');
    sec.leftTitle = "Engine Specs";
    sec.rightTitle = "Transmission";
    sec.left = {{longName, "Specified Full Curve"}, {"Power Rating Standard", longValue}, {word, "1"}};
    sec.right = {{"Transmission Efficiency", "9% Loss (91% Efficient)"}, {"Short", word}};
    const auto doc = specsPrintout(context(), {sec});
    // Every printed piece stays inside the page, and the pieces of each place (half of the page for the
    // specs, left edge for a table column), read in order, give back each text whole.
    using Places = std::map<int, std::string>;
    // For every text item, checks that it lies between x 0 and 540.5. It then adds the item's
    // non-blank characters to the string for its place key, in item order. Blanks are left out
    // because wrapping can drop or move them.
    auto places = [](const base::PageDocument& d, const std::function<int(double)>& place) {
        Places flat;
        for (const auto& p : d.pages)
            for (const auto& it : p.items) {
                if (it.kind != base::PageItem::Kind::Text) continue;
                EXPECT_GE(it.x, 0) << it.text;
                EXPECT_LE(it.x + base::estimatedTextWidth(it.text, it.sizePt, it.font), 540.5) << it.text;
                for (char ch : it.text)
                    if (ch != ' ') flat[place(it.x)] += ch;
            }
        return flat;
    };
    // A text counts as whole when all of its non-blank characters appear together, in order, in
    // the string of a single place.
    auto whole = [](const Places& flat, const std::string& text) {
        std::string letters;
        for (char ch : text)
            if (ch != ' ') letters += ch;
        return std::any_of(flat.begin(), flat.end(),
                           [&](const auto& p) { return p.second.find(letters) != std::string::npos; });
    };
    // An x below 270, half of the 540-point width, is the left half of the specs page.
    const auto specsHalves = places(doc, [](double x) { return x < 270 ? 0 : 1; });
    for (const std::string& t : {longName, longValue, word, std::string("Transmission Efficiency"),
                                 std::string("9% Loss (91% Efficient)"), sec.title})
        EXPECT_TRUE(whole(specsHalves, t)) << t;

    // A table cell wider than its column, in a table too wide for the page, wraps too.
    ReportData d = sampleReport();
    d.kind = RunKind::Chain;
    // A first-column cell far wider than its column.
    d.results.rows[1][0] = "awdturbo: Sun Dec 13 26  5:35 pm, with a much longer title than the column";
    const auto report = resultsReport(context(), {}, d, {});
    // The place key is each item's x truncated to an integer, so pieces at the same left edge, one
    // table column, are joined.
    EXPECT_TRUE(whole(places(report, [](double x) { return static_cast<int>(x); }), d.results.rows[1][0]));
    // A Chain report prints through the last column, unlike the single-run report, which stops at
    // % Thrt.
    EXPECT_TRUE(hasText(report, "Str")) << "the series report prints every column";
}

TEST(SpecsSections, WorksheetIsAllBlanks) {
    const auto t = vehicle({{spec::kEngineMethod, "0"}, {spec::kLaunchDevice, "3"}});
    const auto s = specsSections(source(t, true));
    // With launch device 3 there is no centrifugal clutch section, which leaves seven.
    ASSERT_EQ(s.size(), 7u); // no centrifugal clutch to describe
    EXPECT_EQ(s[1].title, "Engine Details/Power Adders");
    // In a worksheet the curve table gets 14 blank rows, even under engine method 0, which prints
    // no curve otherwise.
    ASSERT_EQ(s.front().curve.size(), 14u);
    for (const auto& sec : s) {
        // Values print as seven underscores and curve cells as six, whatever the vehicle holds.
        for (const auto* side : {&sec.left, &sec.right})
            for (const auto& l : *side)
                EXPECT_EQ(l.value, "_______") << l.name;
        for (const auto& row : sec.curve)
            for (const auto& cell : row)
                EXPECT_EQ(cell, "______");
    }
    const auto doc = worksheetPrintout(context(), s);
    EXPECT_TRUE(hasText(doc, "Blank Worksheet"));
    // No "na" appears anywhere: a worksheet marks no value as not applicable.
    EXPECT_FALSE(hasText(doc, "na"));
}

TEST(HistoryPrintout, PortraitDropsTheGraphColumns) {
    HistoryPrintData d;
    d.vehicleFileName = "A VERY LONG VEHICLE FILE NAME.VEH";
    d.headingLines = {"Smith Racing", "Pro Street"};
    // A heading row of sixteen fields; the second and third are the graph columns that the
    // portrait layout leaves out.
    HistoryRow head{"Test Title", "Graph?", "Std Graph Title",
                    "Save?",      "Dist",   "ET",
                    "MPH",        "60ft",   "",
                    "x",          "",       "y",
                    "",           "z",      "",
                    "Timer"};
    HistoryRow run{"Run 1", "Yes", "first pass", "No", "1320", "11.42", "118.2", "1.52",
                   "",      "",    "",           "",   "",     "",      "",      ""};
    // An empty third row is included alongside the filled ones.
    d.rows = {head, run, HistoryRow{}};
    PrintContext ctx = context();
    // The context is 540 wide and 720 tall, which is portrait.
    const auto portrait = historyPrintout(ctx, d);
    EXPECT_FALSE(hasText(portrait, "Graph?"));
    EXPECT_FALSE(hasText(portrait, "Std Graph"));
    EXPECT_TRUE(hasText(portrait, "Eng: A VERY LONG VEHICL"));
    EXPECT_TRUE(hasText(portrait, "Smith Racing"));
    EXPECT_TRUE(hasText(portrait, "Test History"));
    EXPECT_TRUE(hasText(portrait, "Log of Most Recent Test Results plus Saved Tests Results (if any)"));
    // Swapping width and height gives landscape, where the graph columns and their values print.
    ctx.size = {720, 540};
    const auto landscape = historyPrintout(ctx, d);
    EXPECT_TRUE(hasText(landscape, "Std Graph"));
    EXPECT_TRUE(hasText(landscape, "first pass"));
}
