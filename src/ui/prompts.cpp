/*
 * Shows modal message boxes and file dialogs through Qt, each over the window that is active at
 * the moment of the call. Every method that asks something runs the box's own event loop in exec()
 * and returns once the user has closed it, so callers get the answer as a plain return value.
 * MakePrompts is the way in, as the class itself is local to this file.
 */
#include "prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

class DialogPrompts : public Prompts {
public:
    void Message(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    bool Confirm(const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::Ok | QMessageBox::Cancel,
                        QApplication::activeWindow());
        // Escape or closing the window counts as Cancel, so only OK gives true.
        return box.exec() == QMessageBox::Ok;
    }

    QString SaveFileName() override { return AskFileName(QFileDialog::AcceptSave); }
    QString OpenFileName() override { return AskFileName(QFileDialog::AcceptOpen); }

    QString FolderName() override
    {
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Cartella delle schede"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

private:
    static QString AskFileName(QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(mode);
        // Saving accepts a name that does not exist yet, opening needs an existing file.
        dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("*.txt"));
        dialog.selectFile(QStringLiteral("*.txt"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

} // namespace

std::unique_ptr<Prompts> MakePrompts() { return std::make_unique<DialogPrompts>(); }
