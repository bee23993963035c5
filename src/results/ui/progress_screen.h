// The small "Calculation Progress" window: how far a run (or a chain, or a match search) has come, with
// a Cancel that the run sees through its observer.
#pragma once

#include <QDialog>

#include "results/results_view.h"
#include "sim/run_observer.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

namespace lw::results::ui {

class ProgressBar;

class ProgressScreen : public QDialog, public sim::RunObserver {
    Q_OBJECT
public:
    explicit ProgressScreen(QWidget* parent = nullptr);

    // Takes one of the three forms; called on every activation.
    void setForm(ProgressForm form);
    ProgressForm form() const { return m_form; }

    // RunObserver: move the run bar and let pending events (a click on Cancel) run.
    void progress(double fractionOfRace) override;
    void markReached(double distanceFt) override;
    bool cancelled() const override { return m_cancelled; }

    void setPass(int pass);
    void setChainFraction(double fraction);
    // The multi-run form's count of conditions run: "300 of 600 runs".
    void setChainCount(long done, long total);
    QString chainCount() const;
    void resetCancel() { m_cancelled = false; }

    int runBarWidthTwips() const;
    int chainBarWidthTwips() const;
    QString distanceText() const;
    QString chainPercent() const;
    QPushButton* cancelButton() const { return m_cancel; }

private:
    ProgressForm m_form = ProgressForm::Plain;
    double m_scale = 1.0; // the desktop's font against the usual 12 pixels
    bool m_cancelled = false;
    ProgressBar* m_runBar = nullptr;
    ProgressBar* m_chainBar = nullptr;
    QLabel* m_chainLabel = nullptr;
    QLineEdit* m_distance = nullptr;
    QLineEdit* m_chainValue = nullptr;
    QLabel* m_chainCount = nullptr;
    QLineEdit* m_pass = nullptr;
    QGroupBox* m_matchFrame = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace lw::results::ui
