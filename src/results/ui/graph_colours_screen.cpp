/*
 * Edits the user graph colours: a Yes/No use option, one of three backgrounds, and a colour code 0
 * to 15 for each numbered line. The preferences hold one column of line colours per background.
 * The combos show the column of the background in m_chosen, and changing background reloads them
 * from the preferences, dropping combo edits not yet stored. Nothing reaches the preferences or
 * the caller's background until OK calls store; Cancel leaves both untouched. The sample strip
 * reads m_chosen by reference and repaints when fillLines calls update.
 */
#include "results/ui/graph_colours_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/chart.h"

namespace lw::results::ui {

namespace {

// The 16 colours drawn as short thick lines on the background.
class ColourSample : public QWidget {
public:
    // Keeps a reference to the screen's m_chosen, not a copy, so each paint uses the current
    // background.
    ColourSample(const int& background, QWidget* parent) : QWidget(parent), m_background(background) {
        setMinimumHeight(56);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), platform::colourFromCode(m_background));
        // Each of the 16 colours gets an equal slice. For example, 480 px gives 30 px slices, each
        // with a line from 6 to 24 px in and its number below. Pixels left over from the division
        // stay blank at the right.
        const int w = width() / 16;
        // Numbers are white only on background code 0 and black on every other code.
        const QColor text = m_background == 0 ? Qt::white : Qt::black;
        for (int c = 0; c < 16; ++c) {
            p.setPen(QPen(platform::colourFromCode(c), 5));
            p.drawLine(c * w + 6, 14, c * w + w - 6, 14);
            p.setPen(text);
            p.drawText(QRect(c * w, 24, w, 24), Qt::AlignCenter, QString::number(c));
        }
    }

private:
    const int& m_background;
};

QIcon swatch(int code) {
    QPixmap pm(14, 14);
    pm.fill(platform::colourFromCode(code));
    return QIcon(pm);
}

} // namespace

GraphColoursScreen::GraphColoursScreen(files::Preferences& prefs, int& background, QWidget* parent)
    : QDialog(parent), m_prefs(prefs), m_background(background), m_chosen(background) {
    setObjectName("graphColoursScreen");
    setWindowTitle("User Specified Graph Colors");
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* use = new QGroupBox("Use User Specified Colors?", this);
    auto* ul = new QHBoxLayout(use);
    m_yes = new QRadioButton("Yes", use);
    m_yes->setObjectName("useYes");
    auto* no = new QRadioButton("No", use);
    no->setObjectName("useNo");
    (prefs.graphColourOption == 1 ? m_yes : no)->setChecked(true);
    ul->addWidget(m_yes);
    ul->addWidget(no);
    top->addWidget(use);
    auto* back = new QGroupBox("Background", this);
    auto* bl = new QHBoxLayout(back);
    // Each button's object name carries its background code; chooseBackground finds the button to
    // check by that name.
    const std::pair<const char*, int> backs[] = {{"Black", 0}, {"White", 15}, {"Light Gray", 7}};
    for (size_t i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(backs[i].first, back);
        r->setObjectName(QString("background%1").arg(backs[i].second));
        m_backs[i] = r;
        bl->addWidget(r);
        // A stored background other than 0, 15 or 7 leaves no button checked, and row() then
        // treats it as black.
        if (backs[i].second == m_chosen) r->setChecked(true);
        // toggled also fires for the button going off; only the one turning on changes the
        // background.
        connect(r, &QRadioButton::toggled, this, [this, code = backs[i].second](bool on) {
            if (on) chooseBackground(code);
        });
    }
    top->addWidget(back);
    outer->addLayout(top);

    m_sample = new ColourSample(m_chosen, this);
    outer->addWidget(m_sample);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    for (int n = 1; n <= files::kColourLines; ++n) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString("line%1").arg(n));
        for (int code = 0; code < 16; ++code)
            c->addItem(swatch(code), QString::number(code));
        m_lines[static_cast<size_t>(n - 1)] = c;
        const int col = (n - 1) / 12, r = (n - 1) % 12;
        grid->addWidget(new QLabel(QString("Line %1").arg(n), this), r, col * 2);
        grid->addWidget(c, r, col * 2 + 1);
    }
    outer->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* name, const char* text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add("loadDefaults", "Load Default Colors", [this] { loadDefaults(); });
    buttons->addStretch();
    add("help", "Help", [this] {
        // Help does nothing unless showHelp has been set.
        if (showHelp) showHelp(574, this);
    });
    add("cancel", "Cancel", [this] { reject(); });
    add("ok", "OK", [this] {
        store();
        accept();
    });
    outer->addLayout(buttons);
    fillLines();
}

files::ColourBackground GraphColoursScreen::row() const {
    // Any code other than 15 or 7 selects the black column.
    return m_chosen == 15  ? files::kBackgroundWhite
           : m_chosen == 7 ? files::kBackgroundGrey
                           : files::kBackgroundBlack;
}

void GraphColoursScreen::fillLines() {
    // Stored codes outside 0 to 15 are clamped for display, for example 20 shows as 15; since
    // combo index equals code, store writes back the clamped value.
    const auto& column = m_prefs.colours[static_cast<size_t>(row())];
    for (int n = 1; n <= files::kColourLines; ++n)
        m_lines[static_cast<size_t>(n - 1)]->setCurrentIndex(
            std::clamp(column[static_cast<size_t>(n - 1)], 0, 15));
    m_sample->update();
}

void GraphColoursScreen::chooseBackground(int code) {
    m_chosen = code;
    // Only an unchecked matching button is checked; its toggled signal calls back here once, and
    // the second call finds the button checked and stops.
    for (auto* r : m_backs)
        if (r->objectName() == QString("background%1").arg(code) && !r->isChecked()) r->setChecked(true);
    fillLines();
}

// The defaults for the current background go into the combos only; the preferences change only if
// OK follows.
void GraphColoursScreen::loadDefaults() {
    for (int n = 1; n <= files::kColourLines; ++n)
        m_lines[static_cast<size_t>(n - 1)]->setCurrentIndex(files::defaultLineColour(n, row()));
}

// Writes only the column of the chosen background; the other backgrounds' columns keep their
// stored codes.
void GraphColoursScreen::store() {
    m_prefs.graphColourOption = m_yes->isChecked() ? 1 : 0;
    // The caller's background int is written only here, on OK.
    m_background = m_chosen;
    auto& column = m_prefs.colours[static_cast<size_t>(row())];
    for (int n = 1; n <= files::kColourLines; ++n)
        column[static_cast<size_t>(n - 1)] = m_lines[static_cast<size_t>(n - 1)]->currentIndex();
}

} // namespace lw::results::ui
