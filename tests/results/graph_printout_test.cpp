/*
 * Checks the graph printout builder: the header-field helpers, comment wrapping and sizing, and
 * the pages that graphPrintout lays out from a GraphPrintInput on landscape, portrait and very
 * small pages. One helper fills fixed header texts, and each case turns on settings or adds runs
 * before building the document. Two small helpers inspect the resulting page items by kind and by
 * text. As a result, each layout check rests on item kinds, positions and strings rather than on
 * rendered output.
 */
#include "results/graph_printout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lw;
using namespace lw::results;

namespace {

// Builds a baseline input in which only the page size varies. Settings and runs stay at their
// defaults, so nothing optional is printed unless a case turns it on.
GraphPrintInput input(base::PageSize page) {
    GraphPrintInput in;
    in.page = page;
    in.banner = "Launchwise Pro v2.0";
    in.fileName = "NOVA.VEH";
    in.folderName = "My-Cars";
    in.date = "03-07-26";
    in.time = "2:05 pm";
    return in;
}

// Counts the page items of one kind. For example, a page with nothing optional included holds two
// Slot items and two Rect items.
int count(const base::Page& p, base::PageItem::Kind kind) {
    return static_cast<int>(std::count_if(p.items.begin(), p.items.end(),
                                          [kind](const base::PageItem& i) { return i.kind == kind; }));
}

// Matches by substring over every text on the page, so a fragment such as "for:   B" finds a full
// summary heading.
bool pageHas(const base::Page& p, const std::string& s) {
    const auto t = p.texts();
    return std::any_of(t.begin(), t.end(),
                       [&s](const std::string& x) { return x.find(s) != std::string::npos; });
}

} // namespace

TEST(GraphPrintout, HeaderFields) {
    // The prefix depends on the name length: 23 characters get "Veh File: ", 27 get the shorter
    // "File: ", and 31 get no prefix at all.
    EXPECT_EQ(graphFileHeader(std::string(23, 'N')), "Veh File: " + std::string(23, 'N'));
    EXPECT_EQ(graphFileHeader(std::string(27, 'N')), "File: " + std::string(27, 'N'));
    EXPECT_EQ(graphFileHeader(std::string(31, 'N')), std::string(31, 'N'));
    EXPECT_EQ(base::printedDate(2026, 3, 7), "03-07-26");
    // Hours map to a 12-hour clock with no leading zero: hour 0 prints as 12 am, and hour 13
    // prints as 1 pm.
    EXPECT_EQ(graphPrintTime(0, 5), "12:05 am");
    EXPECT_EQ(graphPrintTime(13, 45), "1:45 pm");
}

TEST(GraphPrintout, CommentWrap) {
    // Blank text yields no lines. Each carriage return ends a line, and the empty line between two
    // returns in a row is dropped.
    EXPECT_TRUE(wrapGraphComment("   ", 40).empty());
    EXPECT_EQ(wrapGraphComment("one\rtwo\r\rthree", 40), (std::vector<std::string>{"one", "two", "three"}));
    // At width 16, "short words here" (exactly 16 characters) is not kept on one line, which
    // matches the n - 1 limit used for long words below.
    EXPECT_EQ(wrapGraphComment("short words here and more words there", 16),
              (std::vector<std::string>{"short words", "here and more", "words there"}));
    // A word longer than a line is cut after n - 1 characters and no character is lost.
    const std::string word = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto cut = wrapGraphComment(word, 10);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut[0], "ABCDEFGHI");
    std::string joined;
    for (const auto& l : cut)
        joined += l;
    EXPECT_EQ(joined, word);
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "l\r";
    // At most 30 lines; a text that needs more than 20 breaks keeps its first 20.
    EXPECT_EQ(wrapGraphComment(many, 100).size(), 30u);
    EXPECT_EQ(wrapGraphComment(many, 5).size(), 20u);
    // For the same first two arguments, a third argument of 0 gives 92 characters per line and 2
    // gives 69.
    EXPECT_EQ(graphCommentChars(500, 10, 0), 92);
    EXPECT_EQ(graphCommentChars(500, 10, 2), 69);
}

TEST(GraphPrintout, NothingIncludedIsOnePage) {
    // Runs the same checks on a 720 by 540 landscape page and a 540 by 720 portrait page.
    for (const base::PageSize size : {base::PageSize{720, 540}, base::PageSize{540, 720}}) {
        const auto doc = graphPrintout(input(size));
        ASSERT_EQ(doc.pages.size(), 1u);
        const auto& p = doc.pages[0];
        EXPECT_EQ(count(p, base::PageItem::Kind::Slot), 2);
        EXPECT_EQ(count(p, base::PageItem::Kind::Rect), 2);
        EXPECT_TRUE(pageHas(p, "Veh File: NOVA.VEH"));
        EXPECT_TRUE(pageHas(p, "Folder: My-Cars"));
        EXPECT_TRUE(pageHas(p, "Page:  1"));
        // The graph sits inside the frame, down to a little above its foot.
        double frameBottom = 1e9;
        for (const auto& i : p.items)
            if (i.kind == base::PageItem::Kind::Rect) frameBottom = std::min(frameBottom, i.y2);
        for (const auto& i : p.items)
            if (i.kind == base::PageItem::Kind::Slot) {
                // Slots stay between 5 % and 93 % of the page width, which is 36 to 669.6 points
                // on the 720-point landscape page.
                EXPECT_GE(i.x, 0.05 * size.widthPt);
                EXPECT_LE(i.x2, 0.93 * size.widthPt);
                EXPECT_LE(i.y2, frameBottom);
                if (i.slot == kGraphSlot) {
                    // Only the graph slot must reach within 3 % of the page height of the frame's
                    // foot: 16.2 points on landscape and 21.6 on portrait.
                    EXPECT_GE(i.y2, frameBottom - 0.03 * size.heightPt);
                }
            }
    }
}

TEST(GraphPrintout, PortraitSummariesAndLandscapeComment) {
    GraphPrintInput in = input({540, 720});
    // On a portrait page, three run summaries still fit on one page with the graph.
    in.settings.summaries = true;
    for (const char* name : {"Current Results", "Run 2", "Run 3"})
        in.runs.push_back({name, "ET: 11.42    MPH: 118.20", ""});
    const auto portrait = graphPrintout(in);
    ASSERT_EQ(portrait.pages.size(), 1u);
    for (const char* name : {"Current Results", "Run 2", "Run 3"})
        EXPECT_TRUE(pageHas(portrait.pages[0], std::string("Test Summary for:   ") + name));
    // The first block starts below the graph, after a double rule.
    double firstBlock = 1e9;
    for (const auto& i : portrait.pages[0].items)
        if (i.kind == base::PageItem::Kind::Text && i.text.rfind("Test Summary", 0) == 0)
            firstBlock = std::min(firstBlock, i.y);
    // 0.63 × 720 is 453.6 points, so every summary heading lies beyond that point.
    EXPECT_GT(firstBlock, 0.63 * 720);

    GraphPrintInput l = input({720, 540});
    l.settings.graphComment = true;
    l.settings.graphCommentText = "Cool air";
    const auto landscape = graphPrintout(l);
    // In landscape the comment moves to a second page that holds no slot, and the graph page shows
    // none of its text.
    ASSERT_EQ(landscape.pages.size(), 2u);
    EXPECT_FALSE(pageHas(landscape.pages[0], "Cool air"));
    EXPECT_TRUE(pageHas(landscape.pages[1], "Cool air"));
    EXPECT_EQ(count(landscape.pages[1], base::PageItem::Kind::Slot), 0);
}

TEST(GraphPrintout, CommentColumnsAndTinyPages) {
    GraphPrintInput in = input({540, 720});
    in.settings.graphComment = true;
    std::string ten;
    for (int i = 1; i <= 10; ++i)
        ten += "line " + std::to_string(i) + "\r";
    in.settings.graphCommentText = ten;
    const auto doc = graphPrintout(in);
    double x1 = 0, x6 = 0, y1 = 0, y6 = 0;
    for (const auto& i : doc.pages[0].items) {
        if (i.text == "line 1") x1 = i.x, y1 = i.y;
        if (i.text == "line 6") x6 = i.x, y6 = i.y;
    }
    EXPECT_NEAR(x6 - x1, 0.45 * 540, 1e-6);
    EXPECT_EQ(y1, y6);
    // Two 60-character words force long lines. The "short" line that follows must then sit at 7 %
    // of the width (37.8 points).
    in.settings.graphCommentText = std::string(60, 'w') + " " + std::string(60, 'w') + "\rshort";
    const auto wide = graphPrintout(in);
    for (const auto& i : wide.pages[0].items) {
        if (i.kind == base::PageItem::Kind::Text && i.text == "short") {
            EXPECT_NEAR(i.x, 0.07 * 540, 1e-6);
        }
    }

    // A block taller than a whole page is cut, never fed forever.
    GraphPrintInput tiny = input({300, 200});
    tiny.settings.comments = true;
    std::string tall;
    for (int i = 0; i < 30; ++i)
        tall += "comment line number " + std::to_string(i) + " with words\r";
    // Each of the two runs carries a thirty-line comment on a 300 by 200 page. The build must end
    // within four pages and still reach run B's summary heading.
    tiny.runs = {{"A", "", tall}, {"B", "", tall}};
    const auto cut = graphPrintout(tiny);
    EXPECT_LE(cut.pages.size(), 4u);
    EXPECT_TRUE(std::any_of(cut.pages.begin(), cut.pages.end(),
                            [](const base::Page& p) { return pageHas(p, "for:   B"); }));
}
