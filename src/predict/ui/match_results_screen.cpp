/*
 * Builds the modal results window from a MatchReport. The report is first turned into a view: its
 * performance columns fill a two-row table, with the specified figures above and the obtained ones
 * below, coloured by shade, and its spec rows fill an Old/New table. Both tables are sized to show
 * every cell without scroll bars. Keep accepts the dialog and Return rejects it, so the caller
 * reads the choice from the dialog result. When a predictOwnRace callback is given, its button
 * runs it and shows the returned slip in a fixed-pitch box under the tables, growing the window to
 * fit.
 */
#include "predict/ui/match_results_screen.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "base/text_number.h"
#include "platform/qt_text.h"
#include "platform/window_size.h"

namespace lw::predict::ui {

namespace {

// Report texts come padded for the printed columns; the screen shows them trimmed.
QString shown(const std::string& s) {
    return platform::q(base::trim(s));
}

// Red and Blue map to the matching Qt colours; any other shade shows black.
QColor colourOf(Shade s) {
    return s == Shade::Red ? QColor(Qt::red) : s == Shade::Blue ? QColor(Qt::blue) : QColor(Qt::black);
}

// Cells carry only ItemIsEnabled, so they can be neither selected nor edited; numbers default to
// right alignment, while spec names pass AlignLeft.
QTableWidgetItem* item(const QString& text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto* i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsEnabled);
    i->setTextAlignment(align);
    return i;
}

// A read-only grid that shows every row without scrolling.
QTableWidget* grid(QWidget* parent, int rows, const QStringList& columns) {
    auto* t = new QTableWidget(rows, static_cast<int>(columns.size()), parent);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

// Sizes the table so no scroll bar is needed. The height is the header, plus both frame edges,
// plus two, plus every row: a 24 px header, a 1 px frame and two 22 px rows give 24 + 2 + 2 + 44 =
// 72. The width is set only as a minimum, so the layout may still widen the table.
void fitHeight(QTableWidget* t) {
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    int h = t->horizontalHeader()->sizeHint().height() + 2 * t->frameWidth() + 2;
    for (int r = 0; r < t->rowCount(); ++r)
        h += t->rowHeight(r);
    t->setFixedHeight(h);
    int w = (t->verticalHeader()->isHidden() ? 0 : t->verticalHeader()->sizeHint().width()) +
            2 * t->frameWidth() + 4;
    for (int c = 0; c < t->columnCount(); ++c)
        w += t->columnWidth(c);
    t->setMinimumWidth(w);
}

} // namespace

MatchResultsScreen::MatchResultsScreen(const MatchReport& report, std::function<std::string()> predictOwnRace,
                                       QWidget* parent)
    : QDialog(parent), m_predictOwnRace(std::move(predictOwnRace)) {
    setObjectName("matchResults");
    setWindowTitle(QString::fromUtf8(kMatchResultsCaption));
    setModal(true);
    const MatchResultsView v = matchResultsView(report);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 10, 14, 12);
    outer->setSpacing(10);

    QStringList columns;
    for (const auto& c : v.topColumns)
        columns << QString::fromStdString(c);
    // Row 0 holds the specified figures and row 1 the obtained ones; both view rows are indexed by
    // the top column, so they are read at the length of topColumns.
    m_top = grid(this, 2, columns);
    m_top->setObjectName("performance");
    m_top->setVerticalHeaderLabels(
        {QString::fromUtf8(kSpecifiedRowCaption), QString::fromUtf8(kObtainedRowCaption)});
    for (int c = 0; c < static_cast<int>(v.topColumns.size()); ++c) {
        m_top->setItem(0, c, item(shown(v.specifiedRow[static_cast<size_t>(c)].text)));
        const ResultCell& cell = v.obtainedRow[static_cast<size_t>(c)];
        QTableWidgetItem* obtained = item(shown(cell.text));
        obtained->setForeground(colourOf(cell.shade));
        m_top->setItem(1, c, obtained);
    }
    fitHeight(m_top);
    outer->addWidget(m_top);

    m_specs = grid(this, static_cast<int>(v.specRows.size()), {tr("Spec Name"), tr("Old"), tr("New")});
    m_specs->setObjectName("specs");
    // The spec table has no row captions: the spec name is column 0, left-aligned, while Old and
    // New are right-aligned.
    m_specs->verticalHeader()->hide();
    for (int r = 0; r < static_cast<int>(v.specRows.size()); ++r) {
        const auto& row = v.specRows[static_cast<size_t>(r)];
        m_specs->setItem(r, 0, item(shown(row[0]), Qt::AlignLeft | Qt::AlignVCenter));
        m_specs->setItem(r, 1, item(shown(row[1])));
        m_specs->setItem(r, 2, item(shown(row[2])));
    }
    fitHeight(m_specs);
    outer->addWidget(m_specs);

    m_note = new QLabel(QString::fromStdString(v.note), this);
    m_note->setObjectName("note");
    m_note->setWordWrap(true);
    outer->addWidget(m_note);

    // The match may have run another distance and left out shift points: what the new specs do in the
    // vehicle's own race, on request.
    m_predict = new QPushButton(tr("Predict with the Vehicle's Own Race Length && Shift RPMs"), this);
    m_predict->setObjectName("predictButton");
    m_predict->setAutoDefault(false);
    // The button appears only when a callback was passed; without one, showOwnRace also returns at
    // once.
    m_predict->setVisible(static_cast<bool>(m_predictOwnRace));
    connect(m_predict, &QPushButton::clicked, this, &MatchResultsScreen::showOwnRace);
    auto* predictRow = new QHBoxLayout;
    predictRow->addWidget(m_predict);
    predictRow->addStretch();
    outer->addLayout(predictRow);
    m_slip = new QPlainTextEdit(this);
    m_slip->setObjectName("predictedSlip");
    m_slip->setReadOnly(true);
    // Fixed pitch, so the slip's columns line up, at the size of the screen's own type.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    m_slip->setFont(fixed);
    m_slip->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_slip->hide();
    outer->addWidget(m_slip);

    auto* buttons = new QHBoxLayout;
    m_keep = new QPushButton(tr("Keep These New Specs"), this);
    m_keep->setObjectName("keepButton");
    m_return = new QPushButton(tr("Return to Old Specs"), this);
    m_return->setObjectName("returnButton");
    // Neither button becomes the default on taking the focus.
    m_keep->setAutoDefault(false);
    m_return->setAutoDefault(false);
    buttons->addWidget(m_keep);
    buttons->addWidget(m_return);
    outer->addLayout(buttons);
    // The Cancel key (Escape) rejects: back to the old specs.
    connect(m_keep, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_return, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    // The first size is a text block of 84 by 22 when there are more than five performance
    // columns, else 72 by 22, grown to the size hint so the fitted tables are not clipped.
    platform::openAtSize(
        *this, platform::textBlock(*this, v.topColumns.size() > 5 ? 84 : 72, 22).expandedTo(sizeHint()));
}

void MatchResultsScreen::showOwnRace() {
    if (!m_predictOwnRace) return;
    // The button is disabled before the run, so the prediction is made at most once per screen.
    m_predict->setEnabled(false);
    const std::string slip = m_predictOwnRace();
    // An empty slip means the run was not made, so the not-run notice shows instead of a heading
    // over nothing.
    const QString text = slip.empty() ? QString(kOwnRaceNotRun)
                                      : QString(kOwnRaceHeading) + "\n\n" + QString::fromStdString(slip);
    m_slip->setPlainText(text);
    // The whole slip shows, without scrolling.
    const QFontMetrics fm = m_slip->fontMetrics();
    int width = 0;
    const QStringList lines = text.split('\n');
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    const int margins =
        2 * m_slip->frameWidth() + 2 * static_cast<int>(m_slip->document()->documentMargin()) + 6;
    m_slip->setMinimumWidth(width + margins);
    m_slip->setFixedHeight(static_cast<int>(lines.size()) * fm.lineSpacing() + margins);
    m_slip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_slip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_slip->show();
    // Now that the slip is visible, the dialog grows to take it.
    adjustSize();
}

} // namespace lw::predict::ui
