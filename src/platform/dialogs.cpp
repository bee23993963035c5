/*
 * Runs the program's file dialogs and desktop document opening through one answerer hook held in a
 * function-local static. When an answerer is installed and returns a value, that value stands in
 * for the dialog or the desktop call; nullopt lets the Qt dialog or the desktop run. runFileDialog
 * is the shared path for open and save, and choosePdfFile builds on it.
 */
#include "platform/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace lw::platform {

namespace {

DialogAnswerer& answerer() {
    // A function-local static is constructed on first use, so a call from another file's start-up
    // code still finds it built.
    static DialogAnswerer a;
    return a;
}

QString runFileDialog(QWidget* parent, const DialogRequest& r) {
    if (const auto answer = answeredDialog(r)) return *answer;
    QFileDialog dialog(parent, r.title, r.start, r.filter);
    // The same dialog on every desktop, so what the manual shows is what the racer gets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (r.kind == DialogRequest::Kind::SaveFile) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A rejected dialog, or one with no selection, gives an empty string, which callers take as
    // Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

} // namespace

void setDialogAnswerer(DialogAnswerer a) {
    answerer() = std::move(a);
}

std::optional<QString> answeredDialog(const DialogRequest& request) {
    if (!answerer()) return std::nullopt;
    return answerer()(request);
}

QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& start, const QString& filter) {
    return runFileDialog(parent, {DialogRequest::Kind::OpenFile, title, start, filter});
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& start, const QString& filter) {
    return runFileDialog(parent, {DialogRequest::Kind::SaveFile, title, start, filter});
}

QString choosePdfFile(QWidget* parent, const QString& start) {
    // A printout is the racer's document: it goes with their documents unless they chose a place before.
    const QString folder =
        start.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : start;
    const QString file =
        chooseFileToSave(parent, QObject::tr("Save as PDF"), folder, QObject::tr("PDF files (*.pdf)"));
    // Example: "run" becomes "run.pdf" and "Run.PDF" is kept since case is ignored; an empty name
    // stays empty so Cancel is not turned into ".pdf".
    if (file.isEmpty() || file.endsWith(".pdf", Qt::CaseInsensitive)) return file;
    return file + ".pdf";
}

bool openDocument(const QString& file) {
    if (const auto answer = answeredDialog({DialogRequest::Kind::OpenDocument, QString(), file, QString()}))
        return !answer->isEmpty();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace lw::platform
