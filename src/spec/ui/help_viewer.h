// The help viewer: one page of a help topic at a time, with Next, previous and Cancel; closes when it
// loses the focus to another window.
#pragma once

#include <QDialog>
#include <filesystem>

#include "spec/help_pages.h"

class QLabel;
class QPushButton;

namespace lw::spec::ui {

class HelpViewer : public QDialog {
    Q_OBJECT
public:
    HelpViewer(const std::filesystem::path& programFolder, const HelpTopic& topic, QWidget* parent = nullptr);

    void showPage(int page);
    int page() const { return m_page; }
    QString pageText() const;
    QPushButton* nextButton() const { return m_next; }
    QPushButton* previousButton() const { return m_previous; }

    // Opens the viewer on page 0 of a topic (non-modal; it deletes itself when closed).
    static HelpViewer* open(const std::filesystem::path& programFolder, const HelpTopic& topic,
                            QWidget* parent);

private:
    std::filesystem::path m_folder;
    HelpTopic m_topic;
    int m_page = 0;
    QLabel* m_text = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
};

} // namespace lw::spec::ui
