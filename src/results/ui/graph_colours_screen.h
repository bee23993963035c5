// "User Specified Graph Colors": whether graphs use the user's line colours, and the 48 line colours of
// each graph background, with a sample of the 16 colours on the chosen background.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "files/preferences.h"

class QComboBox;
class QRadioButton;
class QWidget;

namespace lw::results::ui {

class GraphColoursScreen : public QDialog {
    Q_OBJECT
public:
    // prefs: the colour option and table to edit; background: the graph background code (0, 7 or 15).
    GraphColoursScreen(files::Preferences& prefs, int& background, QWidget* parent = nullptr);

    std::function<void(int topic, QWidget* parent)> showHelp;

    QComboBox* line(int n) const { return m_lines[static_cast<size_t>(n - 1)]; }
    void chooseBackground(int code);
    void loadDefaults();
    void store();

private:
    void fillLines();
    files::ColourBackground row() const;

    files::Preferences& m_prefs;
    int& m_background;
    int m_chosen = 0;
    std::array<QComboBox*, files::kColourLines> m_lines{};
    std::array<QRadioButton*, 3> m_backs{};
    QRadioButton* m_yes = nullptr;
    QWidget* m_sample = nullptr;
};

} // namespace lw::results::ui
