/*
 * Opens the example library's list window, or a comparison built from its second entry, for the
 * screenshot names "examples" and "examples-compare"; each window deletes itself on close.
 */
#include "app/ui/example_screenshots.h"

#include <QListWidget>

#include "app/ui/main_screen.h"
#include "files/example_library.h"
#include "files/ui/examples_screen.h"

namespace lw::app::ui {

QWidget* exampleScreenshotTarget(MainScreen& main, const std::string& name) {
    if (name != "examples" && name != "examples-compare") return nullptr;
    files::ExampleRequest request{files::ExampleCategory::Transmission, files::ExampleGroup::Transmission};
    // Falls back to engine examples when the transmission file has fewer than two, since a
    // comparison needs a second entry.
    if (files::readExampleFile(main.session().programFolder, request.category, nullptr).examples.size() < 2)
        request = {files::ExampleCategory::Engine, files::ExampleGroup::Engine};
    auto* list = new files::ui::ExamplesScreen(main.session(), main.prompter(), request, &main);
    list->setAttribute(Qt::WA_DeleteOnClose);
    if (name == "examples") {
        // Selects row 3, or the last row when there are fewer.
        list->list()->setCurrentRow(std::min(3, list->list()->count() - 1));
        list->show();
        return list;
    }
    // With fewer than two examples, the list itself is returned instead of a comparison.
    if (list->list()->count() < 2) return list;
    list->list()->setCurrentRow(1);
    list->pick();
    auto* compare = new files::ui::CompareScreen(main.session(), main.prompter(), request, list->file(), 1,
                                                 list->chosenLine(), &main);
    list->close();
    compare->setAttribute(Qt::WA_DeleteOnClose);
    compare->show();
    return compare;
}

} // namespace lw::app::ui
