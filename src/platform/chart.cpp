/*
 * Wraps a QCustomPlot inside a widget. Sets and points are numbered from 1 and held in Impl, where
 * each set has its own pen and marker settings. Setters change this data and mark it dirty; the
 * plot's plottables are rebuilt from it only in redraw, rescaleToData and render, so changes
 * appear after one of those. Single points are edited through a cursor: selectSet and selectPoint,
 * then setX or setY. Lines, boxes and text are added straight to the plot as items and tracked by
 * integer id. Mouse events are sent on in data coordinates, and a click on a plottable is traced
 * back to its set and point numbers.
 */
#include "platform/chart.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <map>

#include <qcustomplot.h>

namespace lw::platform {

// Codes are clamped to 0..15, so -3 uses the first entry and 40 the last.
QColor colourFromCode(int code) {
    static const QColor kColours[16] = {
        QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 200, 0),   QColor(0, 200, 200),
        QColor(255, 0, 0),     QColor(255, 0, 255), QColor(230, 200, 0), QColor(255, 255, 255),
    };
    return kColours[std::clamp(code, 0, 15)];
}

namespace {

// The chart's text size: the widget's (the desktop's) font in pixels, 12 at the usual 9 pt.
int textPixels(const QWidget& w) {
    // The size is never below 8 pixels.
    return std::max(8, QFontInfo(w.font()).pixelSize());
}

// Dash::Solid and any other value give a solid line.
Qt::PenStyle penStyle(ChartView::Dash d) {
    switch (d) {
    case ChartView::Dash::Dash:
        return Qt::DashLine;
    case ChartView::Dash::Dot:
        return Qt::DotLine;
    case ChartView::Dash::DashDot:
        return Qt::DashDotLine;
    case ChartView::Dash::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Hidden points stay in their set, so point numbers do not shift; rebuild only leaves them out of
// the plot.
struct Point {
    double x = 0;
    double y = 0;
    bool hidden = false;
};

struct SetData {
    std::vector<Point> points;
    int colour = 0;
    int width = 1;
    ChartView::Dash dash = ChartView::Dash::Solid;
    QString name;
    bool markers = false;
};

} // namespace

// After rebuild, plottables[i] draws sets[i] (set i+1); click mapping relies on that order.
// currentSet and currentPoint are the 1-based cursor for setX, setY, x and y. Overlay ids start at
// 1 and are never reused.
struct ChartView::Impl {
    QCustomPlot* plot = nullptr;
    QCPTextElement* title = nullptr;
    std::vector<SetData> sets;
    std::vector<QCPAbstractPlottable*> plottables;
    Style style = Style::LineByX;
    int background = 15;
    Grid grid = Grid::Major;
    int currentSet = 1;
    int currentPoint = 1;
    int nextOverlay = 1;
    std::map<int, QCPAbstractItem*> overlays;
    bool dirty = true;

    // Out-of-range set numbers give null, so setters called with one change nothing, though they
    // still mark the data dirty.
    SetData* set(int s) {
        return s >= 1 && s <= static_cast<int>(sets.size()) ? &sets[size_t(s - 1)] : nullptr;
    }
    const SetData* set(int s) const {
        return s >= 1 && s <= static_cast<int>(sets.size()) ? &sets[size_t(s - 1)] : nullptr;
    }
    Point* point(int s, int p) {
        SetData* d = set(s);
        return d && p >= 1 && p <= static_cast<int>(d->points.size()) ? &d->points[size_t(p - 1)] : nullptr;
    }
    // Any axis other than X means the y axis.
    QCPAxis* axis(Axis a) const { return a == Axis::X ? plot->xAxis : plot->yAxis; }

    // Background 0 gets light text, axes and grid, and every other code gets black; code 7 gets a
    // darker grid than the other light backgrounds. Grid::None hides the grid, Major shows main
    // lines only, and Fine adds the sub grid.
    void applyBackground() {
        const QColor bg = colourFromCode(background);
        const bool dark = background == 0;
        const QColor fg = dark ? QColor(230, 230, 230) : QColor(0, 0, 0);
        plot->setBackground(QBrush(bg));
        plot->axisRect()->setBackground(QBrush(bg));
        for (QCPAxis* a : {plot->xAxis, plot->yAxis}) {
            a->setBasePen(QPen(fg));
            a->setTickPen(QPen(fg));
            a->setSubTickPen(QPen(fg));
            a->setTickLabelColor(fg);
            a->setLabelColor(fg);
            const QColor gridColour =
                dark ? QColor(80, 80, 80) : (background == 7 ? QColor(150, 150, 150) : QColor(210, 210, 210));
            a->grid()->setPen(QPen(gridColour, 0, Qt::DotLine));
            a->grid()->setSubGridPen(QPen(gridColour.lighter(115), 0, Qt::DotLine));
            a->grid()->setVisible(grid != Grid::None);
            a->grid()->setSubGridVisible(grid == Grid::Fine);
            a->grid()->setZeroLinePen(Qt::NoPen);
        }
        if (title) title->setTextColor(fg);
        plot->legend->setBrush(QBrush(bg));
        plot->legend->setTextColor(fg);
        plot->legend->setBorderPen(QPen(dark ? QColor(120, 120, 120) : QColor(160, 160, 160)));
    }

    // Pushes the sets into the plot's plottables.
    void rebuild() {
        // Every plottable is deleted and made again, so plottables always match sets one to one.
        plot->clearPlottables();
        plottables.clear();
        for (const SetData& s : sets) {
            QVector<double> xs, ys;
            for (const Point& p : s.points) {
                // Hidden and non-finite points are skipped, so a plottable's data index can differ
                // from the point's index in its set.
                if (p.hidden || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                xs.push_back(p.x);
                ys.push_back(p.y);
            }
            QPen pen(colourFromCode(s.colour), s.width, penStyle(s.dash));
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::RoundJoin);
            QCPAbstractPlottable* pl = nullptr;
            // QCPGraph orders its data by x, while QCPCurve keeps the points in the order they
            // were given.
            if (style == Style::LineByX) {
                auto* g = new QCPGraph(plot->xAxis, plot->yAxis);
                g->setData(xs, ys);
                if (s.markers) g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
                pl = g;
            } else {
                auto* c = new QCPCurve(plot->xAxis, plot->yAxis);
                c->setData(xs, ys);
                if (s.markers) c->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 4));
                pl = c;
            }
            pl->setPen(pen);
            pl->setName(s.name);
            // Sets without a name stay out of the legend.
            if (s.name.isEmpty()) pl->removeFromLegend();
            plottables.push_back(pl);
        }
        dirty = false;
    }
};

ChartView::ChartView(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>()) {
    d->plot = new QCustomPlot(this);
    d->plot->setObjectName("chartPlot");
    // The plot fills the widget; resizeEvent and redraw keep it that way, so widget and plot
    // pixels line up for dataAt.
    d->plot->setGeometry(rect());
    // Only plottable selection is enabled: no dragging or zooming.
    d->plot->setInteractions(QCP::iSelectPlottables);
    d->plot->xAxis->setPadding(2);
    d->plot->yAxis->setPadding(2);
    d->plot->legend->setVisible(false);
    // Pixel-sized fonts keep text in proportion when the chart is scaled onto a printer page; their size
    // follows the desktop's font.
    QFont f = font();
    f.setPixelSize(textPixels(*this));
    QFont small = f;
    // Tick labels are one pixel smaller than the other text, never below 6: 12 becomes 11.
    small.setPixelSize(std::max(6, textPixels(*this) - 1));
    d->plot->setFont(f);
    d->plot->xAxis->setTickLabelFont(small);
    d->plot->yAxis->setTickLabelFont(small);
    d->plot->xAxis->setLabelFont(f);
    d->plot->yAxis->setLabelFont(f);
    d->plot->legend->setFont(f);
    d->plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    d->applyBackground();

    // Mouse positions come relative to the plot and are turned into data coordinates with the
    // current axis ranges.
    connect(d->plot, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
        const QPointF p = dataAt(e->position());
        emit mousePressed(p.x(), p.y(), e->button());
    });
    connect(d->plot, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) {
        const QPointF p = dataAt(e->position());
        emit mouseReleased(p.x(), p.y(), e->button());
    });
    connect(d->plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        const QPointF p = dataAt(e->position());
        emit mouseMoved(p.x(), p.y());
    });
    connect(d->plot, &QCustomPlot::plottableClick, this,
            [this](QCPAbstractPlottable* pl, int dataIndex, QMouseEvent*) {
                const auto it = std::find(d->plottables.begin(), d->plottables.end(), pl);
                if (it == d->plottables.end()) return;
                const int set = static_cast<int>(it - d->plottables.begin()) + 1;
                // The plottable holds only the shown points: map back to the set's numbering.
                int shown = -1;
                const auto& pts = d->sets[size_t(set - 1)].points;
                for (size_t i = 0; i < pts.size(); ++i) {
                    if (!pts[i].hidden) ++shown;
                    if (shown == dataIndex) {
                        emit pointClicked(set, static_cast<int>(i) + 1);
                        return;
                    }
                }
            });
}

ChartView::~ChartView() = default;

void ChartView::setSetCount(int sets) {
    // Counts are clamped to 0..kMaxSets; shrinking drops the last sets, and new sets start with
    // default settings and no points.
    d->sets.resize(size_t(std::clamp(sets, 0, kMaxSets)));
    d->dirty = true;
}
int ChartView::setCount() const {
    return static_cast<int>(d->sets.size());
}
void ChartView::setPointCount(int set, int points) {
    // A negative count clears the set; new points sit at (0, 0) and are not hidden.
    if (SetData* s = d->set(set)) s->points.resize(size_t(std::max(0, points)));
    d->dirty = true;
}
int ChartView::pointCount(int set) const {
    const SetData* s = d->set(set);
    return s ? static_cast<int>(s->points.size()) : 0;
}
void ChartView::selectSet(int set) {
    // The cursor is not checked here; with a bad cursor setX and setY do nothing, and x and y
    // return 0.
    d->currentSet = set;
}
void ChartView::selectPoint(int point) {
    d->currentPoint = point;
}
int ChartView::currentSet() const {
    return d->currentSet;
}
int ChartView::currentPoint() const {
    return d->currentPoint;
}
void ChartView::setX(double x) {
    if (Point* p = d->point(d->currentSet, d->currentPoint)) p->x = x;
    d->dirty = true;
}
void ChartView::setY(double y) {
    if (Point* p = d->point(d->currentSet, d->currentPoint)) p->y = y;
    d->dirty = true;
}
double ChartView::x() const {
    // const_cast only reaches the non-const point() lookup; nothing is changed.
    const Point* p = const_cast<Impl&>(*d).point(d->currentSet, d->currentPoint);
    return p ? p->x : 0.0;
}
double ChartView::y() const {
    const Point* p = const_cast<Impl&>(*d).point(d->currentSet, d->currentPoint);
    return p ? p->y : 0.0;
}
// Replaces all of the set's points; every new point starts visible.
void ChartView::setPoints(int set, const std::vector<std::pair<double, double>>& points) {
    SetData* s = d->set(set);
    if (!s) return;
    s->points.clear();
    for (const auto& [x, y] : points)
        s->points.push_back(Point{x, y, false});
    d->dirty = true;
}
void ChartView::hidePoint(int set, int point, bool hidden) {
    if (Point* p = d->point(set, point)) p->hidden = hidden;
    d->dirty = true;
}
bool ChartView::pointHidden(int set, int point) const {
    const Point* p = const_cast<Impl&>(*d).point(set, point);
    return p && p->hidden;
}
// Uses the axes' current ranges and returns widget coordinates; bad indices give a null QPointF,
// while a hidden point is still mapped.
QPointF ChartView::plottedPosition(int set, int point) const {
    const Point* p = const_cast<Impl&>(*d).point(set, point);
    if (!p) return {};
    const QPointF inPlot(d->plot->xAxis->coordToPixel(p->x), d->plot->yAxis->coordToPixel(p->y));
    return d->plot->mapTo(this, inPlot.toPoint());
}

void ChartView::setSetColour(int set, int colourCode) {
    if (SetData* s = d->set(set)) s->colour = colourCode;
    d->dirty = true;
}
void ChartView::setSetThickness(int set, int width) {
    // Widths below 1 become 1.
    if (SetData* s = d->set(set)) s->width = std::max(1, width);
    d->dirty = true;
}
int ChartView::setThickness(int set) const {
    const SetData* s = d->set(set);
    return s ? s->width : 0;
}
void ChartView::setSetDash(int set, Dash dash) {
    if (SetData* s = d->set(set)) s->dash = dash;
    d->dirty = true;
}
ChartView::Dash ChartView::setDash(int set) const {
    const SetData* s = d->set(set);
    return s ? s->dash : Dash::Solid;
}
void ChartView::setSetName(int set, const QString& name) {
    if (SetData* s = d->set(set)) s->name = name;
    d->dirty = true;
}
void ChartView::setSetMarkers(int set, bool markers) {
    if (SetData* s = d->set(set)) s->markers = markers;
    d->dirty = true;
}
bool ChartView::setMarkers(int set) const {
    const SetData* s = d->set(set);
    return s && s->markers;
}
void ChartView::setStyle(Style style) {
    d->style = style;
    d->dirty = true;
}
// Colours are applied to the plot at once rather than through rebuild, but they only show after
// the next replot.
void ChartView::setBackground(int colourCode) {
    d->background = colourCode;
    d->applyBackground();
}
void ChartView::setGrid(Grid grid) {
    d->grid = grid;
    d->applyBackground();
}
// The format character goes straight to QCPAxis, for example 'f' with precision 2.
void ChartView::setAxisNumberFormat(Axis axis, char format, int precision) {
    d->axis(axis)->setNumberFormat(QString(QChar(format)));
    d->axis(axis)->setNumberPrecision(precision);
}
void ChartView::setAxisRange(Axis axis, double lower, double upper) {
    // When upper is not above lower, the range becomes one unit wide: (5, 5) becomes (5, 6).
    if (!(upper > lower)) upper = lower + 1;
    d->axis(axis)->setRange(lower, upper);
}
void ChartView::setAxisTitle(Axis axis, const QString& title) {
    d->axis(axis)->setLabel(title);
}
void ChartView::setAxisTicks(Axis axis, const std::vector<std::pair<double, QString>>& ticks) {
    QCPAxis* a = d->axis(axis);
    // No ticks brings back an automatic ticker; otherwise only the given values carry labels, with
    // sub ticks turned off.
    if (ticks.empty()) {
        a->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        return;
    }
    QSharedPointer<QCPAxisTickerText> t(new QCPAxisTickerText);
    for (const auto& [v, label] : ticks)
        t->addTick(v, label);
    a->setTicker(t);
    a->setSubTicks(false);
}
void ChartView::setTitle(const QString& title) {
    // The first call inserts a title row at the top of the plot layout; later calls only change
    // the text. The title is bold and 7/6 of the text size, so 12 pixels becomes 14.
    if (!d->title) {
        d->plot->plotLayout()->insertRow(0);
        QFont f = font();
        f.setPixelSize(textPixels(*this) * 7 / 6);
        f.setBold(true);
        d->title = new QCPTextElement(d->plot, title, f);
        d->plot->plotLayout()->addElement(0, 0, d->title);
        // Colours the new title to match the current background.
        d->applyBackground();
    }
    d->title->setText(title);
}
void ChartView::setLegendVisible(bool visible) {
    d->plot->legend->setVisible(visible);
}
void ChartView::rescaleToData() {
    // rescaleAxes fits the plottables, so they are rebuilt first; hidden points do not count
    // toward the ranges.
    if (d->dirty) d->rebuild();
    d->plot->rescaleAxes();
}

// Overlays use data coordinates and stay until removed; they are not part of rebuild.
int ChartView::addLine(double x1, double y1, double x2, double y2, int width, Dash dash, int colourCode) {
    auto* line = new QCPItemLine(d->plot);
    line->start->setCoords(x1, y1);
    line->end->setCoords(x2, y2);
    line->setPen(QPen(colourFromCode(colourCode), width, penStyle(dash)));
    const int id = d->nextOverlay++;
    d->overlays[id] = line;
    return id;
}
int ChartView::addBox(double x, double y, double width, double height, Dash dash, int colourCode) {
    auto* box = new QCPItemRect(d->plot);
    // y is the bottom edge and height goes upward: (1, 2, 3, 4) gives corners (1, 6) and (4, 2).
    box->topLeft->setCoords(x, y + height);
    box->bottomRight->setCoords(x + width, y);
    box->setPen(QPen(colourFromCode(colourCode), 1, penStyle(dash)));
    box->setBrush(Qt::NoBrush);
    const int id = d->nextOverlay++;
    d->overlays[id] = box;
    return id;
}
int ChartView::addText(double x, double y, int colourCode, const QString& text) {
    auto* t = new QCPItemText(d->plot);
    t->position->setCoords(x, y);
    // The text starts at the point and is centred on it vertically.
    t->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    t->setText(text);
    t->setColor(colourFromCode(colourCode));
    QFont f = font();
    f.setPixelSize(textPixels(*this));
    t->setFont(f);
    const int id = d->nextOverlay++;
    d->overlays[id] = t;
    return id;
}
// Unknown ids are ignored; removeItem deletes the plot item.
void ChartView::removeOverlay(int id) {
    const auto it = d->overlays.find(id);
    if (it == d->overlays.end()) return;
    d->plot->removeItem(it->second);
    d->overlays.erase(it);
}
void ChartView::clearOverlays() {
    for (const auto& [id, item] : d->overlays)
        d->plot->removeItem(item);
    d->overlays.clear();
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    d->plot->setGeometry(rect());
}

void ChartView::redraw() {
    // The plot follows this widget's size even before it is shown (offscreen images, printing).
    if (d->plot->geometry() != rect()) d->plot->setGeometry(rect());
    // Resets the viewport to the full widget, since toPainter in render changes it.
    d->plot->setViewport(QRect(QPoint(0, 0), size()));
    if (d->dirty) d->rebuild();
    d->plot->replot();
}

// Holds a QCPPainter so the chart can draw with QCustomPlot's own painter, while callers only see
// a QPainter.
struct PagePainter::Impl {
    QCPPainter painter;
};
PagePainter::PagePainter() : d(std::make_unique<Impl>()) {}
PagePainter::~PagePainter() = default;
QPainter& PagePainter::painter() {
    return d->painter;
}
void PagePainter::end() {
    // A second call, or one after begin failed, does nothing.
    if (d->painter.isActive()) d->painter.end();
}

void ChartView::render(PagePainter& page, const QRectF& target, QSize logicalSize) const {
    if (d->dirty) d->rebuild();
    // The logical size falls back to the widget's size, then to 640x400 if the widget has no size.
    if (!logicalSize.isValid() || logicalSize.isEmpty()) logicalSize = size();
    if (logicalSize.isEmpty()) logicalSize = QSize(640, 400);
    QCPPainter& painter = page.d->painter;
    // Fonts are in pixels, so the whole chart scales with the painter's transform.
    painter.save();
    painter.translate(target.topLeft());
    // Scales logical units onto the target: a 1280x800 target for a 640x400 chart gives a factor
    // of 2 on both axes.
    painter.scale(target.width() / logicalSize.width(), target.height() / logicalSize.height());
    painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(logicalSize)));
    d->plot->toPainter(&painter, logicalSize.width(), logicalSize.height());
    painter.restore();
    // Returns the viewport to the plot's own size after toPainter.
    d->plot->setViewport(QRect(QPoint(0, 0), d->plot->size()));
}

void ChartView::render(QPainter& painter, const QRectF& target, QSize logicalSize) const {
    if (!logicalSize.isValid() || logicalSize.isEmpty()) logicalSize = size();
    if (logicalSize.isEmpty()) logicalSize = QSize(640, 400);
    // Draws into a white image at twice the logical size (640x400 gives 1280x800), then scales
    // that image into the target. If no painter can start, the target gets a plain white image.
    const QSize pixels = logicalSize * 2;
    QImage img(pixels, QImage::Format_ARGB32);
    img.fill(Qt::white);
    if (auto page = beginPagePainter(&img)) {
        render(*page, QRectF(QPointF(0, 0), QSizeF(pixels)), logicalSize);
        page->end();
    }
    painter.drawImage(target, img);
}

std::unique_ptr<PagePainter> ChartView::beginPagePainter(QPaintDevice* device) {
    std::unique_ptr<PagePainter> page(new PagePainter);
    // Returns null when the device cannot be painted on; callers then skip drawing.
    if (!page->d->painter.begin(device)) return nullptr;
    page->d->painter.setRenderHint(QPainter::Antialiasing);
    page->d->painter.setRenderHint(QPainter::TextAntialiasing);
    return page;
}

QImage ChartView::toImage(QSize size) const {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    if (auto page = beginPagePainter(&img)) {
        // The logical size equals the image size, so the chart is drawn at a scale of 1.
        render(*page, QRectF(QPointF(0, 0), QSizeF(size)), size);
        page->end();
    }
    return img;
}

QPointF ChartView::dataAt(const QPointF& pixel) const {
    // The pixel must be relative to the plot, and the result follows the axes' current ranges.
    return QPointF(d->plot->xAxis->pixelToCoord(pixel.x()), d->plot->yAxis->pixelToCoord(pixel.y()));
}

} // namespace lw::platform
