// The program's file dialogs, its printer set-up and the documents it hands to the desktop, in one place,
// so that a test harness driving the real screens can answer them as a user would (setDialogAnswerer).
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace lw::platform {

struct DialogRequest {
    enum class Kind { OpenFile, SaveFile, PrinterSetup, OpenDocument };
    Kind kind = Kind::OpenFile;
    QString title;
    // The folder or file the dialog starts at (OpenDocument: the document).
    QString start;
    QString filter;
};

// Answers a request in place of the user: a file name (empty: Cancel); for PrinterSetup, a PDF file to
// print into (empty: Cancel); for OpenDocument, empty when the desktop could not open it. nullopt lets the
// real dialog come up.
using DialogAnswerer = std::function<std::optional<QString>(const DialogRequest&)>;
void setDialogAnswerer(DialogAnswerer answerer);
// The answer of the installed answerer, if any.
std::optional<QString> answeredDialog(const DialogRequest& request);

// An existing file to open; empty when cancelled.
QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& start, const QString& filter);
// A file to write; empty when cancelled.
QString chooseFileToSave(QWidget* parent, const QString& title, const QString& start, const QString& filter);
// A PDF file to print into (".pdf" added when missing); empty when cancelled.
QString choosePdfFile(QWidget* parent, const QString& start = {});
// Opens a document with the desktop's viewer; false when there is none or it failed.
bool openDocument(const QString& file);

} // namespace lw::platform
