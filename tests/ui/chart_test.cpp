/*
 * Tests ChartView with sets and points numbered from 1, read and written through a current set and
 * point that selectSet and selectPoint choose, so a setX or setY lands only on the point selected
 * at that moment. Drawing is checked by rendering to a QImage and counting pixels of exact palette
 * colours. The PDF case sends the same chart through render onto a QPdfWriter page. The last case
 * maps a point's plotted position back through dataAt to the data it came from.
 */
#include "platform/chart.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace lw::platform {
namespace {

// Counts pixels of one colour: the chart draws with exact palette colours and no antialiasing on lines
// of the test size, so a set's colour present means the set was drawn.
int countColour(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) ++n;
    return n;
}

TEST(ChartView, PointsReadBackUnchangedThroughTheCurrentSetAndPoint) {
    ChartView chart;
    // 31 is above the cap, so the count read back is kMaxSets and not 31.
    chart.setSetCount(31);
    EXPECT_EQ(chart.setCount(), ChartView::kMaxSets);
    // Set 2 gets three points, so point 3 is its last valid address.
    chart.setPointCount(2, 3);
    chart.selectSet(2);
    chart.selectPoint(3);
    chart.setX(6100.25);
    chart.setY(-0.125);
    chart.selectPoint(1);
    // Point 1 of set 2 was never written, so it reads 0.0, which shows that the writes went to
    // point 3 alone.
    EXPECT_EQ(chart.x(), 0.0);
    chart.selectPoint(3);
    EXPECT_EQ(chart.x(), 6100.25);
    EXPECT_EQ(chart.y(), -0.125);
    // Out of range addresses are ignored, never a crash.
    chart.selectPoint(4);
    chart.setX(1);
    // With point 4 selected, x reads 0.0 and setX(1) stores nothing anywhere.
    EXPECT_EQ(chart.x(), 0.0);
    chart.hidePoint(9, 1, true);
    // Set 9 was never given points, so its count stays 0 and hiding a point there does not create
    // one.
    EXPECT_EQ(chart.pointCount(9), 0);
}

TEST(ChartView, HiddenPointsAndSetsAreNotDrawnAndColoursFollowTheCodes) {
    ChartView chart;
    chart.resize(300, 200);
    // With no grid, only the two set lines can carry the counted colours.
    chart.setGrid(ChartView::Grid::None);
    chart.setSetCount(2);
    chart.setPoints(1, {{0, 10}, {10, 10}});
    chart.setPoints(2, {{0, 5}, {10, 5}});
    chart.setSetColour(1, 12);
    chart.setSetColour(2, 9);
    // A thickness of 3 across the whole plot width leaves far more than 100 pixels of each colour.
    chart.setSetThickness(1, 3);
    chart.setSetThickness(2, 3);
    chart.setAxisRange(ChartView::Axis::X, 0, 10);
    // Y from 0 to 15 puts both lines, at 10 and at 5, inside the plot.
    chart.setAxisRange(ChartView::Axis::Y, 0, 15);
    chart.redraw();
    QImage img = chart.toImage(QSize(300, 200));
    EXPECT_GT(countColour(img, colourFromCode(12)), 100);
    EXPECT_GT(countColour(img, colourFromCode(9)), 100);

    // Set 2 has two points, so hiding the second leaves one.
    chart.hidePoint(2, 2, true);
    EXPECT_TRUE(chart.pointHidden(2, 2));
    chart.redraw();
    img = chart.toImage(QSize(300, 200));
    EXPECT_GT(countColour(img, colourFromCode(12)), 100);
    EXPECT_EQ(countColour(img, colourFromCode(9)), 0); // one point left: no line
}

TEST(ChartView, RendersIntoAPdfThroughTheSameRenderer) {
    test::TempDir dir;
    const QString file = QString::fromStdString((dir.path() / "chart.pdf").string());
    ChartView chart;
    chart.setSetCount(1);
    chart.setPoints(1, {{0, 0}, {1, 1}});
    chart.setTitle("Power Curve");
    chart.setAxisTitle(ChartView::Axis::X, "RPM");
    {
        // The block ends the page painter before the writer, so the PDF is finished on disk before
        // it is read.
        QPdfWriter pdf(file);
        auto page = ChartView::beginPagePainter(&pdf);
        ASSERT_TRUE(page);
        // Draws into the top half of the page with a 640 by 400 layout size.
        chart.render(*page, QRectF(0, 0, pdf.width(), pdf.height() / 2), QSize(640, 400));
    }
    const std::string bytes = test::readText(dir.path() / "chart.pdf");
    // A PDF begins with "%PDF-"; more than 1000 bytes means the page holds drawing and not only
    // the file header.
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_GT(bytes.size(), 1000u);
}

TEST(ChartView, PlottedPositionMapsBackToTheDataCoordinates) {
    ChartView chart;
    chart.resize(400, 300);
    chart.setSetCount(1);
    chart.setPoints(1, {{25, 40}, {75, 10}});
    chart.setAxisRange(ChartView::Axis::X, 0, 100);
    chart.setAxisRange(ChartView::Axis::Y, 0, 50);
    chart.redraw();
    // Positions are in widget pixels, where y grows downwards.
    const QPointF first = chart.plottedPosition(1, 1);
    const QPointF second = chart.plottedPosition(1, 2);
    EXPECT_LT(first.x(), second.x());
    EXPECT_LT(first.y(), second.y()); // higher value, nearer the top
    const QPointF back = chart.dataAt(first);
    // The 0.5 tolerance allows for rounding to whole pixels on the way out and back.
    EXPECT_NEAR(back.x(), 25, 0.5);
    EXPECT_NEAR(back.y(), 40, 0.5);
}

} // namespace
} // namespace lw::platform
