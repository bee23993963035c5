// The graph of a chain: one result of every run against the first chained spec, one line per value of
// the second chained spec.
#pragma once

#include <QMainWindow>

#include "predict/chain_run.h"

namespace lw::platform {
class ChartView;
}

namespace lw::results::ui {

class ChainGraphScreen : public QMainWindow {
    Q_OBJECT
public:
    ChainGraphScreen(const predict::ChainGraph& graph, QWidget* parent = nullptr);
    platform::ChartView* chart() const { return m_chart; }
    const predict::ChainGraph& graph() const { return m_graph; }

private:
    predict::ChainGraph m_graph;
    platform::ChartView* m_chart = nullptr;
};

} // namespace lw::results::ui
