/*
 * Shows a modal, fixed-size progress dialog for a calculation, its widgets placed in twips scaled
 * to the desktop font. The run bar and the distance are always shown; the match frame with the
 * pass number and the chain bar with its percent and run count are shown or hidden by setForm from
 * the form's ProgressLayout. Most update methods set their widget and then process pending events,
 * so the dialog repaints and a Cancel click is received while the calculation is running. Cancel
 * only sets m_cancelled; nothing here stops the calculation. The getters read the shown values
 * back.
 */
#include "results/ui/progress_screen.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/text_number.h"
#include "platform/qt_text.h"

namespace lw::results::ui {

using platform::q;

namespace {

// Twips are 1/1440 inch: 15 make one pixel at 96 dpi with the usual 12-pixel font. The layout grows with
// the desktop's font so its texts keep their room.
struct Scale {
    double k = 1.0;
    // Pixels are twips × k / 15. Example: with a 15-pixel font k is 1.25, and 1500 twips become
    // 125 pixels; scaled multiplies plain pixels by k.
    int px(int twips) const { return static_cast<int>(twips * k / 15); }
    int scaled(int pixels) const { return static_cast<int>(pixels * k); }
};

} // namespace

// An outline with a light pink fill that grows from the left.
class ProgressBar : public QWidget {
public:
    ProgressBar(QWidget* parent, double scale) : QWidget(parent), m_scale{scale} {
        // Two pixels more than the full bar leave room for the outline; the height of 375 twips is
        // 25 pixels at scale 1.
        setFixedSize(m_scale.px(kProgressBarTwips) + 2, m_scale.px(375));
    }
    void setTwips(int twips) {
        // An unchanged width causes no repaint, so frequent progress calls with the same value are
        // cheap.
        if (twips == m_twips) return;
        m_twips = twips;
        update();
    }
    int twips() const { return m_twips; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The fill starts 1 pixel inside the outline and is m_twips wide, so 0 twips shows an
        // empty bar.
        p.fillRect(QRect(1, 1, m_scale.px(m_twips), height() - 2), QColor(255, 182, 193));
        p.setPen(QColor(70, 70, 70));
        // The rectangle is one pixel smaller so its right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    Scale m_scale;
    int m_twips = 0;
};

ProgressScreen::ProgressScreen(QWidget* parent) : QDialog(parent) {
    setObjectName("progressScreen");
    setWindowTitle("Calculation Progress");
    // Customised with only a title hint, the dialog has no close button, which leaves Cancel as
    // the way to stop.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    setModal(true);
    // A 12-pixel font is scale 1; a 16-pixel font gives 16 / 12 = 1.33.
    m_scale = QFontInfo(font()).pixelSize() / 12.0;
    const Scale sc{m_scale};
    auto px = [&sc](int twips) { return sc.px(twips); };
    auto scaled = [&sc](int pixels) { return sc.scaled(pixels); };

    auto* percent = new QLabel("Percent Complete", this);
    percent->move(px(240), px(180));
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("cancelButton");
    // The button's right edge lines up with the run bar's right end, 240 + kProgressBarTwips twips
    // from the left, and it is 80 scaled pixels wide.
    m_cancel->setGeometry(px(240 + kProgressBarTwips) - scaled(80), px(60), scaled(80), scaled(26));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });

    m_runBar = new ProgressBar(this, m_scale);
    m_runBar->move(px(240), px(480));
    auto* distLabel = new QLabel("Distance Traveled, feet", this);
    distLabel->move(px(360), px(960) + scaled(4));
    m_distance = new QLineEdit(this);
    m_distance->setObjectName("distance");
    m_distance->setReadOnly(true);
    m_distance->setAlignment(Qt::AlignRight);
    m_distance->setGeometry(px(360) + scaled(170), px(960), scaled(80), scaled(24));

    m_matchFrame = new QGroupBox(this);
    m_matchFrame->setGeometry(px(120), px(1440), px(kProgressBarTwips) + scaled(20), px(3965 - 1440 - 200));
    auto* mf = new QVBoxLayout(m_matchFrame);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(new QLabel("Pass #", m_matchFrame));
    m_pass = new QLineEdit(m_matchFrame);
    m_pass->setReadOnly(true);
    m_pass->setMaximumWidth(scaled(60));
    passRow->addWidget(m_pass);
    passRow->addStretch();
    mf->addLayout(passRow);
    auto* note = new QLabel(q(kMatchNote), m_matchFrame);
    note->setWordWrap(true);
    mf->addWidget(note);

    m_chainBar = new ProgressBar(this, m_scale);
    m_chainBar->move(px(240), px(1440));
    m_chainLabel = new QLabel("Percent of Chain Calc Complete", this);
    m_chainLabel->move(px(240), px(1920) + scaled(4));
    m_chainValue = new QLineEdit(this);
    m_chainValue->setReadOnly(true);
    m_chainValue->setAlignment(Qt::AlignRight);
    m_chainValue->setGeometry(px(240) + scaled(200), px(1920), scaled(60), scaled(24));
    m_chainCount = new QLabel(this);
    m_chainCount->setObjectName("chainCount");
    m_chainCount->setGeometry(px(240) + scaled(268), px(1920), scaled(150), scaled(24));

    // The dialog starts in the plain form, which also sets its size.
    setForm(ProgressForm::Plain);
}

void ProgressScreen::setForm(ProgressForm form) {
    m_form = form;
    const ProgressLayout l = progressLayout(form);
    m_matchFrame->setVisible(l.matchFrame);
    m_chainBar->setVisible(l.chainBar);
    m_chainLabel->setVisible(l.chainBar);
    m_chainValue->setVisible(l.chainBar);
    m_chainCount->setVisible(l.chainBar);
    const Scale sc{m_scale};
    // The width is the 240-twip left margin, the bar and a 360-twip right margin; the height comes
    // from the form's layout.
    setFixedSize(sc.px(240 + kProgressBarTwips + 360), sc.px(l.heightTwips));
}

void ProgressScreen::progress(double fractionOfRace) {
    m_runBar->setTwips(progressBarTwips(fractionOfRace));
    // Processing events here lets the bar repaint and a Cancel click arrive during the
    // calculation.
    QApplication::processEvents();
}

void ProgressScreen::markReached(double distanceFt) {
    m_distance->setText(q(base::fmt(distanceFt, "####0")));
    QApplication::processEvents();
}

void ProgressScreen::setPass(int pass) {
    m_pass->setText(QString::number(pass));
    QApplication::processEvents();
}

void ProgressScreen::setChainFraction(double fraction) {
    m_chainBar->setTwips(progressBarTwips(fraction));
    m_chainValue->setText(q(chainPercentText(fraction)));
    QApplication::processEvents();
}

void ProgressScreen::setChainCount(long done, long total) {
    // Unlike the other updates, this one processes no events, so the count shows at the next
    // update that does.
    m_chainCount->setText(QString("%1 of %2 runs").arg(done).arg(total));
}

QString ProgressScreen::chainCount() const {
    return m_chainCount->text();
}

int ProgressScreen::runBarWidthTwips() const {
    return m_runBar->twips();
}
int ProgressScreen::chainBarWidthTwips() const {
    return m_chainBar->twips();
}
QString ProgressScreen::distanceText() const {
    return m_distance->text();
}
QString ProgressScreen::chainPercent() const {
    return m_chainValue->text();
}

} // namespace lw::results::ui
