#include "app/ui/screen_factory.h"

#include "app/ui/main_screen.h"
#include "spec/ui/spec_menu_screen.h"

namespace lw::app::ui {

QWidget* createSpecScreen(int button, MainScreen& main) {
    if (button >= 1 && button <= 4)
        return spec::ui::openSpecMenu(main.session(), main.prompter(), button + 1, &main);
    return nullptr;
}

QWidget* createPreferencesScreen(MainScreen&) { return nullptr; }

} // namespace lw::app::ui
