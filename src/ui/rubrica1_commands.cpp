// The main window's commands that drive the other subsystems: one entry each.
#include "rubrica1.h"

#include "command_tags.h"
#include "desktop_services.h"
#include "exchange/exchange.h"
#include "group_panel.h"
#include "help_page.h"
#include "panel_controls.h"
#include "progress.h"
#include "prompts.h"
#include "record_editor.h"
#include "rubrica2.h"
#include "run_command.h"
#include "screen_text.h"
#include "store/open_book.h"
#include "sync/sync_book.h"
#include "table/dial.h"
#include "table/mail.h"

#include <QFile>

#include <optional>
#include <QLineEdit>

namespace {

// Binds one of the file dialogs to prompts without opening it: the dialog shows when the returned
// function is called, so ImportFile and ExportBook decide when to ask. The function holds prompts
// by reference and must not outlive it. A cancelled dialog gives an empty string.
ChooseFileName FileNameFrom(QString (Prompts::*ask)(), Prompts& prompts)
{
    return [ask, &prompts] { return QFile::encodeName((prompts.*ask)()).toStdString(); };
}

} // namespace

void TForm1::TB_new_recClick(QObject* Sender)
{
    // The sender's Tag is the number Open expects, so the control that was pressed decides between
    // a new contact and the selected one.
    RunCommand(prompts_, [&] { Form2->P_new_rec->Open(Tag(Sender)); });
}

void TForm1::Gruppi1Click()
{
    RunCommand(prompts_, [&] { Form2->P_gruppi->Open(); });
}

void TForm1::lvColumnClick(int logicalColumn) { ColumnClick(sort_, table_, logicalColumn); }

void TForm1::FindCommand() { FindRows(sort_, table_, BookText(l_Find->text())); }

void TForm1::MailMarkCommand(char letter)
{
    if (!ToggleMailMark(table_, letter))
        prompts_.Message(QStringLiteral("Selezionare gli utenti !!"));
}

void TForm1::MailCommand() { desktop_.OpenUrl(QString::fromStdString(ComposeMail(table_))); }

void TForm1::DialCommand(int subItem)
{
    // An empty optional means there was nothing to dial, and the desktop is not called.
    const std::optional<std::string> digits = DialSelected(table_, subItem);
    if (!digits) {
        prompts_.Message(QStringLiteral("Selezionare un utente"));
        return;
    }
    desktop_.Dial(QString::fromStdString(*digits), QString::fromLatin1(DialAppName.data(), DialAppName.size()));
}

void TForm1::ImportCommand()
{
    // The progress dialog is gone before a message shows.
    const ImportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Importazione in corso..."));
        return ImportFile(state_, table_, FileNameFrom(&Prompts::OpenFileName, prompts_), progress.Callback());
    }();
    // Results other than these two end the command without a message.
    if (result.Result == ImportResult::NoBookOpen)
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
    else if (result.Result == ImportResult::Done)
        prompts_.Message(QStringLiteral("Fatto"));
}

void TForm1::ExportCommand()
{
    // The lambda's scope ends the progress dialog before a result is announced, as in
    // ImportCommand.
    const ExportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Esportazione in corso..."));
        return ExportBook(state_, table_, FileNameFrom(&Prompts::SaveFileName, prompts_), progress.Callback());
    }();
    if (result == ExportResult::NothingToExport)
        prompts_.Message(QStringLiteral("Nessun dato da esportare !!"));
    else if (result == ExportResult::Done)
        prompts_.Message(QStringLiteral("Fatto"));
}

// The first time the folder is asked for; later it is the folder of the book's last sync.
void TForm1::SyncCommand()
{
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return;
    }
    // A copy, so that the name stays the same while OpenBook works on state_ in the reload below.
    const std::string book = state_.BookFileName;
    std::optional<std::string> folder = SyncFolderOf(book);
    if (!folder) {
        // Cancelling here ends the command before the sync has started, so no reload is needed.
        const QString chosen = prompts_.FolderName();
        if (chosen.isEmpty())
            return;
        folder = QFile::encodeName(chosen).toStdString();
    }
    // The table shows the book as the sync left it, also when the sync stopped on an error; the
    // trash is not emptied again by this.
    const auto reload = [&] {
        const TrashView trash = Form2->TrashOption();
        OpenBook(state_, table_, book, state_.BookPassword, trash == TrashView::Empty ? TrashView::Hide : trash);
    };
    SyncResult result;
    try {
        // SyncBook is given the book's name and password, not state_ or the table, so the rows on
        // screen are those from before the sync until reload() has run.
        result = SyncBook(book, state_.BookPassword, *folder);
    } catch (...) {
        // Should the reload throw as well, its exception goes to the caller in place of the
        // sync's.
        reload();
        throw;
    }
    reload();
    const QString summary = QString::fromStdString(SyncSummary(result.Counts));
    // Without report lines the counts alone are shown; otherwise the lines go into the details of
    // the box, one below the other.
    if (result.Report.empty()) {
        prompts_.Message(summary);
        return;
    }
    QStringList lines;
    for (const std::string& line : result.Report)
        lines << QString::fromStdString(line);
    prompts_.Report(summary, lines.join(QLatin1Char('\n')));
}

void TForm1::HelpCommand()
{
    Form2->ShowPanel(Form2->WB1);
    Form2->WB1->ShowHelpPage();
}
