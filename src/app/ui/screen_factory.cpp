#include "app/ui/screen_factory.h"

#include "app/ui/main_screen.h"

namespace lw::app::ui {

QWidget* createSpecScreen(int, MainScreen&) {
    return nullptr;
}
QWidget* createPreferencesScreen(MainScreen&) {
    return nullptr;
}

} // namespace lw::app::ui
