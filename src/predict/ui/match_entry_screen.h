// The "Match Vehicle Performance" entry screen: what the real vehicle did (the Match menu), with the fields
// a clutch or converter car can use, Clear Entries, and OK, which hands the match to the shell's loop.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "app/session.h"
#include "base/prompter.h"
#include "spec/spec_metadata.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lw::predict::ui {

class MatchEntryScreen : public QDialog {
    Q_OBJECT
public:
    MatchEntryScreen(app::Session& session, base::Prompter& prompter, QWidget* parent = nullptr);

    // Fills the fields from the Match menu and sets which are open (the unsaved-changes flag is kept).
    void activate();
    // Copies the fields into the Match menu.
    void store();
    // OK: checks the required entries, stores them and runs the match; true when it was started.
    bool ok();
    void clearEntries();
    void chooseItem(int spec, int index);
    void leaveBox(int spec);

    // Runs the match over the stored entries (the shell's loop with the progress and results screens).
    std::function<void()> runMatch;
    std::function<void(QWidget* parent)> showHelp;

    QLineEdit* edit(int spec) const { return m_edits.count(spec) ? m_edits.at(spec) : nullptr; }
    QComboBox* list(int spec) const { return m_lists.count(spec) ? m_lists.at(spec) : nullptr; }
    QLabel* nameLabel(int spec) const { return m_names.count(spec) ? m_names.at(spec) : nullptr; }
    QString helpText() const;
    QGroupBox* moreDetails() const { return m_more; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyAvailability();
    int buildRow(QGridLayout* grid, int row, int spec, QWidget* parent);

    app::Session& m_session;
    base::Prompter& m_prompter;
    spec::ScreenMetadata m_meta;
    std::map<int, QLineEdit*> m_edits;
    std::map<int, QComboBox*> m_lists;
    std::map<int, QLabel*> m_names;
    std::map<int, std::string> m_entryText; // what a box held when it got the focus
    QLabel* m_help = nullptr;
    bool m_filling = false;
    bool m_checking = false;
    bool m_closing = false;
    QGroupBox* m_more = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace lw::predict::ui
