// The main window's commands that drive the other subsystems: one entry each.
#include "ui/main_window/main_commands.h"
#include "ui/main_window/main_window.h"

#include "exchange/exchange.h"
#include "sync/sync_book.h"
#include "table/dial.h"
#include "table/mail.h"
#include "ui/dialog/dialog_window.h"
#include "ui/dialog/group_panel.h"
#include "ui/dialog/help_page.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/command_tags.h"
#include "ui/widgets/progress.h"
#include "ui/widgets/run_command.h"
#include "ui/widgets/screen_text.h"

#include <QLineEdit>

#include <optional>

namespace {

ChooseFileName FileNameFrom(QString (Prompts::*ask)(), Prompts& prompts)
{
    return [ask, &prompts] { return FileNameBytes((prompts.*ask)()); };
}

} // namespace

void MainWindow::TB_new_recClick(QObject* Sender)
{
    RunCommand(
        prompts_, [&] { Form2->P_new_rec->Open(static_cast<EditorOpening>(Tag(Sender))); },
        [this] { Form2->ReopenBook(); });
}

void MainWindow::Gruppi1Click()
{
    RunCommand(prompts_, [&] { Form2->P_gruppi->Open(); });
}

void MainWindow::lvColumnClick(int logicalColumn)
{
    ColumnClick(sort_, table_, logicalColumn);
}

void MainWindow::FindCommand()
{
    FindRows(sort_, table_, BookText(l_Find->text()));
}

void MainWindow::MailMarkCommand(char letter)
{
    if (!ToggleMailMark(table_, letter))
        prompts_.Message(QStringLiteral("Selezionare gli utenti !!"));
}

void MainWindow::MailCommand()
{
    desktop_.OpenUrl(QString::fromStdString(ComposeMail(table_)));
}

void MainWindow::DialCommand(DialNumber number)
{
    const std::optional<std::string> digits = DialSelected(table_, number);
    if (!digits) {
        prompts_.Message(QStringLiteral("Selezionare un utente"));
        return;
    }
    if (digits->empty()) {
        prompts_.Message(QStringLiteral("Nessun numero da chiamare"));
        return;
    }
    desktop_.Dial(
        QString::fromStdString(*digits), QString::fromLatin1(DialAppName.data(), DialAppName.size()));
}

void MainWindow::ImportCommand()
{
    // The progress dialog is gone before a message shows.
    const ImportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Importazione in corso..."));
        return ImportFile(
            state_, table_, FileNameFrom(&Prompts::OpenFileName, prompts_), progress.Callback());
    }();
    RestoreOrder(sort_, table_);
    if (result.Result == ImportResult::NoBookOpen)
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
    else if (result.Result == ImportResult::Done)
        prompts_.Message(QStringLiteral("Fatto"));
}

void MainWindow::ExportCommand()
{
    const ExportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Esportazione in corso..."));
        return ExportBook(
            state_, table_, FileNameFrom(&Prompts::SaveFileName, prompts_), progress.Callback());
    }();
    if (result == ExportResult::NothingToExport)
        prompts_.Message(QStringLiteral("Nessun dato da esportare !!"));
    else if (result == ExportResult::Done)
        prompts_.Message(QStringLiteral("Fatto"));
}

// The first time the folder is asked for; later it is the folder of the book's last sync.
void MainWindow::SyncCommand()
{
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    const std::string book = state_.BookFileName;
    // Read once: the sync takes it over.
    LoadedSyncState last = LastSyncOf(book);
    std::string folder = last.State.Folder;
    if (last.Outcome != LoadedSyncState::Loaded) {
        const QString chosen = prompts_.FolderName();
        if (chosen.isEmpty())
            return;
        folder = FileNameBytes(chosen);
    }
    // The table shows the book as the sync left it, also when the sync stopped on an error.
    SyncResult result;
    try {
        result = SyncBook(book, state_.BookPassword, folder, std::move(last));
    } catch (...) {
        Form2->ReopenBook();
        throw;
    }
    Form2->ReopenBook();
    const QString summary = QString::fromStdString(SyncSummary(result.Counts, Digits::Grouped));
    if (result.Report.empty()) {
        prompts_.Message(summary);
        return;
    }
    QStringList lines;
    for (const std::string& line : result.Report)
        lines << QString::fromStdString(line);
    prompts_.Report(summary, lines);
}

void MainWindow::HelpCommand()
{
    Form2->ShowPanel(Form2->WB1);
    Form2->WB1->ShowHelpPage();
}
