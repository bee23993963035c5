// The Printout Options screen: what the results report holds (specs pages, vehicle comments, a report
// comment, the history table), and the buttons that print the report or a blank worksheet. The choices
// are stored whenever the screen closes or loses the focus.
#pragma once

#include <QDialog>
#include <array>

#include "app/session.h"
#include "base/prompter.h"

class QCheckBox;
class QPushButton;

namespace lw::results::ui {

class PrintoutOptionsScreen : public QDialog {
    Q_OBJECT
public:
    PrintoutOptionsScreen(app::Session& session, base::Prompter& prompter, bool historyShown,
                          QWidget* parent = nullptr);

    // Opens the screen over parent (one at a time); with worksheet the worksheet starts at once.
    static PrintoutOptionsScreen* open(app::Session& session, base::Prompter& prompter, bool historyShown,
                                       QWidget* parent, bool worksheet = false);

    QCheckBox* option(int i) const { return m_boxes[static_cast<size_t>(i)]; }
    void store();
    // The buttons, callable from tests.
    bool printReport();
    bool printWorksheet();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    app::Session& m_session;
    base::Prompter& m_prompter;
    std::array<QCheckBox*, 5> m_boxes{};
};

} // namespace lw::results::ui
