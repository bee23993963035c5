/*
 * Draws an XyGraph in a chart window. Each set of the graph, up to the chart's set limit, becomes
 * a chart line with its own name, cycling colour, thickness 2 and markers. Sets past the limit are
 * left out. The window keeps its own copy of the graph and offers Back and Print on its menu bar.
 */
#include "results/ui/chain_graph_screen.h"

#include <QMenuBar>

#include "platform/chart.h"
#include "platform/print_image.h"
#include "platform/window_size.h"

namespace lw::results::ui {

namespace {

// Colour codes of the sets in turn: dark enough to read on white.
constexpr int kSetColours[] = {1, 4, 2, 5, 6, 3, 8, 9, 12, 13};

} // namespace

ChainGraphScreen::ChainGraphScreen(const XyGraph& graph, QWidget* parent)
    : QMainWindow(parent), m_graph(graph) {
    setObjectName("chainGraphScreen");
    setWindowTitle("Chain Graph");
    QAction* back = menuBar()->addAction("Back   ");
    connect(back, &QAction::triggered, this, [this] { close(); });
    QAction* print = menuBar()->addAction("Print   ");
    connect(print, &QAction::triggered, this, [this] { platform::printWindowImage(*this); });

    m_chart = new platform::ChartView(this);
    m_chart->setObjectName("chainChart");
    // Sets past kMaxSets are dropped. Chart sets are numbered from 1, so graph set i is chart set
    // i + 1.
    const int sets = std::min<int>(static_cast<int>(graph.sets.size()), platform::ChartView::kMaxSets);
    // A graph with no sets still gets a set count of 1; its legend is hidden below.
    m_chart->setSetCount(std::max(1, sets));
    for (int i = 0; i < sets; ++i) {
        const auto& s = graph.sets[static_cast<size_t>(i)];
        m_chart->setPoints(i + 1, s.points);
        m_chart->setSetName(i + 1, QString::fromStdString(s.name));
        // Colours cycle after ten sets: set 11 reuses the first code, 1.
        m_chart->setSetColour(i + 1, kSetColours[static_cast<size_t>(i) % std::size(kSetColours)]);
        m_chart->setSetThickness(i + 1, 2);
        m_chart->setSetMarkers(i + 1, true);
    }
    m_chart->setBackground(15);
    m_chart->setGrid(platform::ChartView::Grid::Major);
    m_chart->setTitle(QString::fromStdString(graph.title));
    m_chart->setAxisTitle(platform::ChartView::Axis::X, QString::fromStdString(graph.xName));
    m_chart->setAxisTitle(platform::ChartView::Axis::Y, QString::fromStdString(graph.yName));
    m_chart->setLegendVisible(sets > 0);
    // The axes are fitted to the data before the redraw.
    m_chart->rescaleToData();
    m_chart->redraw();
    setCentralWidget(m_chart);
    platform::openAtSize(*this, platform::textBlock(*this, 120, 34));
}

} // namespace lw::results::ui
