/*
 * Runs a paper-clip loop-back test of the serial ports inside a dialog. A drawing of the cable end
 * shows where the clip goes, and there is one button per COM port. Each button calls testPort,
 * which passes the one shared channel, and the device deviceOf maps that port to, to loopbackTest,
 * then shows the returned text through the prompter. The same channel serves every port. It is
 * closed when the window closes and again when the dialog is destroyed.
 */
#include "weather/ui/com_check_screen.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "weather/station.h"

namespace lw::weather::ui {

namespace {

// The 9-pin cable end seen from the front, with the paper clip across sockets 2 and 3.
class CableEnd : public QWidget {
public:
    explicit CableEnd(QWidget* parent) : QWidget(parent) { setFixedSize(300, 170); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPolygonF shell;
        shell << QPointF(30, 30) << QPointF(270, 30) << QPointF(245, 110) << QPointF(55, 110);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(200, 200, 205));
        p.drawPolygon(shell);
        p.setBrush(Qt::black);
        const auto socket = [](int n) {
            // Sockets 1 to 5 form the upper row, starting at x 70 in 40-pixel steps. Sockets 6 to
            // 9 form the lower row, starting at x 90, so each one sits between two upper sockets.
            // For example, socket 7 is at (130, 88).
            return n <= 5 ? QPointF(70 + (n - 1) * 40, 55) : QPointF(90 + (n - 6) * 40, 88);
        };
        for (int n = 1; n <= 9; ++n) {
            p.setPen(Qt::black);
            p.drawEllipse(socket(n), 6, 6);
            // Upper-row numbers are drawn above and to the right of their socket, and lower-row
            // numbers below it, so no label overlaps the clip or the other row.
            p.drawText(socket(n) + QPointF(n <= 5 ? 8 : -4, n <= 5 ? -8 : 22), QString::number(n));
        }
        // The clip: a U with its ends in sockets 2 and 3.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(150, 110, 20), 3));
        QPainterPath clip(socket(2));
        clip.lineTo(socket(2) + QPointF(0, -28));
        // The control point is 20 pixels right of socket 2, halfway across the 40-pixel gap to
        // socket 3, so the bend of the U is centred over the two legs.
        clip.quadTo(socket(2) + QPointF(20, -48), socket(3) + QPointF(0, -28));
        clip.lineTo(socket(3));
        p.drawPath(clip);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 130, width(), 20), Qt::AlignCenter, tr("Sentrix End of Cable"));
    }
};

} // namespace

ComCheckScreen::ComCheckScreen(base::Prompter& prompter, std::unique_ptr<base::ByteChannel> channel,
                               std::function<std::string(int)> deviceOf, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_channel(std::move(channel)), m_deviceOf(std::move(deviceOf)) {
    setWindowTitle(tr("Checking Com Port"));
    auto* root = new QVBoxLayout(this);
    auto* text =
        new QLabel(tr("Bend a paper clip into a 'U' and insert the ends into socket 2 and 3 as shown "
                      "below."),
                   this);
    text->setWordWrap(true);
    root->addWidget(text);
    root->addWidget(new CableEnd(this), 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout;
    for (int port = 1; port <= kComPorts; ++port) {
        auto* b = new QPushButton(tr("Test Com Port %1").arg(port), this);
        b->setObjectName(QString("testPort%1").arg(port));
        connect(b, &QPushButton::clicked, this, [this, port] { testPort(port); });
        // Buttons fill rows of four, so port 5 lands in row 1, column 0.
        grid->addWidget(b, (port - 1) / 4, (port - 1) % 4);
    }
    root->addLayout(grid);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    root->addWidget(cancel, 0, Qt::AlignRight);
}

ComCheckScreen::~ComCheckScreen() {
    m_channel->close();
}

void ComCheckScreen::testPort(int port) {
    setCursor(Qt::WaitCursor);
    // loopbackTest runs on the GUI thread, so the wait cursor stays up for the whole test, and the
    // message appears only after the cursor is restored.
    const std::string message = loopbackTest(*m_channel, m_deviceOf(port), port);
    unsetCursor();
    m_prompter.message(message, "Checking Com Port");
}

void ComCheckScreen::closeEvent(QCloseEvent* event) {
    // The port is closed as soon as the window closes, not only when the dialog is destroyed, so a
    // closed but still-living dialog does not hold the device.
    m_channel->close();
    QDialog::closeEvent(event);
}

} // namespace lw::weather::ui
