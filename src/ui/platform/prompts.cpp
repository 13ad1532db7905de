#include "ui/platform/prompts.h"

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
        QMessageBox box(QMessageBox::Question, QStringLiteral("Conferma"), text, QMessageBox::Ok | QMessageBox::Cancel,
                        QApplication::activeWindow());
        return box.exec() == QMessageBox::Ok;
    }

    QString SaveFileName() override { return AskFileName(QFileDialog::AcceptSave); }
    QString OpenFileName() override { return AskFileName(QFileDialog::AcceptOpen); }

    ChosenFile FileToSave(const QStringList& filters) override
    {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return {dialog.selectedFiles().constFirst(), static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
    }

    QString FileToOpen(const QString& filter) override
    {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(filter);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    QString FolderName() override
    {
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Cartella delle schede"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    void Report(const QString& text, const QString& details) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setDetailedText(details);
        box.exec();
    }

private:
    static QString AskFileName(QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(mode);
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
