// The "Match Vehicle Performance" entry screen: what the real vehicle did (the Match menu), with the fields
// a clutch or converter car can use, Clear Entries, and OK, which hands the match to the shell's loop.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "app/session.h"
#include "base/prompter.h"
#include "spec/spec_metadata.h"
#include "spec/ui/spec_field_binder.h"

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

    QLineEdit* edit(int spec) const { return m_fields.edit(spec); }
    QComboBox* list(int spec) const { return m_fields.list(spec); }
    QLabel* nameLabel(int spec) const { return m_fields.nameLabel(spec); }
    QGroupBox* moreDetails() const { return m_more; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyAvailability();
    int buildRow(QGridLayout* grid, int row, int spec, QWidget* parent);

    app::Session& m_session;
    base::Prompter& m_prompter;
    spec::ui::SpecFieldBinder m_fields;
    spec::ScreenMetadata m_meta;
    QGroupBox* m_more = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace lw::predict::ui
