// The graph of a chain: one result of every run against the first chained spec, one line per value of
// the second chained spec.
#pragma once

#include <QMainWindow>

#include "results/xy_graph.h"

namespace lw::platform {
class ChartView;
}

namespace lw::results::ui {

class ChainGraphScreen : public QMainWindow {
    Q_OBJECT
public:
    ChainGraphScreen(const XyGraph& graph, QWidget* parent = nullptr);
    platform::ChartView* chart() const { return m_chart; }
    const XyGraph& graph() const { return m_graph; }

private:
    XyGraph m_graph;
    platform::ChartView* m_chart = nullptr;
};

} // namespace lw::results::ui
