// The charting component every graph of the program draws with: numbered data sets of points with a
// current set and point, per-set colour (16-colour codes), thickness and dash pattern, background, grid
// and axes, overlays (lines, boxes, text) and mouse events in data coordinates. One renderer serves the
// screen, the printer and PDF files. Wraps QCustomPlot, which no header of the program includes.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "base/page.h"

class QPainter;
class QPaintDevice;
class QImage;

namespace lw::platform {

// The 16 colours of the old palette by code: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red, 13 light magenta,
// 14 yellow, 15 white.
QColor colourFromCode(int code);

// A painter on a printer page, PDF or image that charts can draw onto as vectors.
class PagePainter {
public:
    ~PagePainter();
    QPainter& painter();
    void end();
    // Draws a printout page: points are scaled by devicePerPoint, fonts keep their point sizes on the
    // device. Slots are left for the caller (graphs, screen images).
    void drawPage(const base::Page& page, double devicePerPoint, QPointF origin = {});

private:
    friend class ChartView;
    PagePainter();
    struct Impl;
    std::unique_ptr<Impl> d;
};

class ChartView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSets = 30;

    enum class Style {
        LineByX,    // points joined in order of X (a function of X: power curves, runs against time)
        LineByPoint // points joined in their own order (step traces, loops)
    };
    enum class Dash { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
    enum class Grid { None = 0, Major = 1, Fine = 2 };
    enum class Axis { X, Y };

    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // ---- Sets and points (1-based, as the callers count) ----
    void setSetCount(int sets); // at most kMaxSets
    int setCount() const;
    void setPointCount(int set, int points);
    int pointCount(int set) const;
    void selectSet(int set);
    void selectPoint(int point);
    int currentSet() const;
    int currentPoint() const;
    void setX(double x); // of the current point
    void setY(double y);
    double x() const;
    double y() const;
    // Convenience: a whole set at once (its point count becomes the number of points given).
    void setPoints(int set, const std::vector<std::pair<double, double>>& points);
    void hidePoint(int set, int point, bool hidden);
    bool pointHidden(int set, int point) const;
    // Where a point is drawn, in widget pixels.
    QPointF plottedPosition(int set, int point) const;

    // ---- Look ----
    void setSetColour(int set, int colourCode);
    void setSetThickness(int set, int width);
    int setThickness(int set) const;
    void setSetDash(int set, Dash dash);
    Dash setDash(int set) const;
    void setSetName(int set, const QString& name); // legend entry; empty: not in the legend
    void setSetMarkers(int set, bool markers);     // a small circle at every point
    bool setMarkers(int set) const;
    void setStyle(Style style);
    void setBackground(int colourCode); // 0, 7 or 15
    void setGrid(Grid grid);
    void setAxisNumberFormat(Axis axis, char format, int precision); // 'f' fixed, 'g' general
    void setAxisRange(Axis axis, double lower, double upper);
    void setAxisTitle(Axis axis, const QString& title);
    void setAxisTicks(Axis axis, const std::vector<std::pair<double, QString>>& ticks); // empty: automatic
    void setTitle(const QString& title);
    void setLegendVisible(bool visible);
    void rescaleToData(); // both axes to the visible points

    // ---- Overlays, in data coordinates; each returns an id for removeOverlay ----
    int addLine(double x1, double y1, double x2, double y2, int width, Dash dash, int colourCode);
    int addBox(double x, double y, double width, double height, Dash dash, int colourCode);
    int addText(double x, double y, int colourCode, const QString& text);
    void removeOverlay(int id);
    void clearOverlays();

    // ---- Drawing ----
    void redraw();
    // Draws the chart into target (painter coordinates), as it looks at the given logical size: as vectors
    // on a page painter, as a picture on any other painter.
    void render(PagePainter& page, const QRectF& target, QSize logicalSize = {}) const;
    void render(QPainter& painter, const QRectF& target, QSize logicalSize = {}) const;
    // An active painter for a page that holds charts (printer, PDF writer, image); null when the device
    // cannot be painted on.
    static std::unique_ptr<PagePainter> beginPagePainter(QPaintDevice* device);
    QImage toImage(QSize size) const;
    // Data coordinates under a widget pixel.
    QPointF dataAt(const QPointF& pixel) const;

signals:
    void mousePressed(double x, double y, Qt::MouseButton button);
    void mouseReleased(double x, double y, Qt::MouseButton button);
    void mouseMoved(double x, double y);
    void pointClicked(int set, int point);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace lw::platform
