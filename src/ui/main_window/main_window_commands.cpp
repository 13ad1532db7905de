// The main window's commands, one method each; the vCard ones are in card_commands.cpp.
#include "ui/main_window/main_window.h"

#include "book/commit.h"
#include "exchange/exchange.h"
#include "formats/file_formats.h"
#include "table/dial.h"
#include "table/mail.h"
#include "ui/dialog/dialog_window.h"
#include "ui/dialog/panel_controls.h"
#include "ui/dialog/record_editor.h"
#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"
#include "ui/sync/sync_controller.h"
#include "ui/widgets/marquee.h"
#include "ui/widgets/progress.h"
#include "ui/widgets/screen_text.h"

#include <QLineEdit>

#include <optional>

namespace {

// Binds one of the Prompts file dialogs into a callable. The dialog opens when the callable runs,
// not here, so the import or export decides when the user is asked. prompts is held by reference
// and must outlive the callable.
ChooseFileName FileNameFrom(QString (Prompts::*ask)(), Prompts& prompts)
{
    return [ask, &prompts] { return FileNameBytes((prompts.*ask)()); };
}

} // namespace

// dialog_ is null until AttachDialog has run, so this command and the others that go through the
// dialog window can only run after it.
void MainWindow::NewContact()
{
    dialog_->EditContact(EditorOpening::NewContact);
}

void MainWindow::EditSelectedContact()
{
    dialog_->EditContact(EditorOpening::SelectedContact);
}

void MainWindow::EditGroupNames()
{
    dialog_->EditGroupNames();
}

void MainWindow::FindDuplicates()
{
    dialog_->FindDuplicates();
}

// sort_ carries the order from one command to the next: it changes here, goes along with the
// search in FindContacts and is applied again after an import.
void MainWindow::SortByColumn(int logicalColumn)
{
    ToggleSortColumn(sort_, table_, logicalColumn);
}

void MainWindow::OpenChooser()
{
    dialog_->ShowChooser();
}

void MainWindow::ChangePassword()
{
    dialog_->ChangePassword();
}

void MainWindow::MoveToTrash()
{
    TrashSelected(state_, table_, dialog_->TrashOption());
}

void MainWindow::FindContacts()
{
    FindRows(sort_, table_, BookText(findBox_->text()));
}

void MainWindow::OpenNewsLink()
{
    marquee_->OpenLink();
}

void MainWindow::MarkMailTo()
{
    MarkMail(MailMarkLetters[0]);
}

void MainWindow::MarkMailCc()
{
    MarkMail(MailMarkLetters[1]);
}

void MainWindow::MarkMailBcc()
{
    MarkMail(MailMarkLetters[2]);
}

void MainWindow::MarkMail(char letter)
{
    // One letter serves as the mark for To, Cc or Bcc; a false result marks nothing worth
    // reporting but the missing selection, which the message asks for.
    if (!ToggleMailMark(table_, letter))
        prompts_.Message(QStringLiteral("Selezionare gli utenti !!"));
}

void MainWindow::SendMail()
{
    desktop_.OpenUrl(QString::fromStdString(ComposeMail(table_)));
}

void MainWindow::DialPhone()
{
    Dial(DialNumber::Phone);
}

void MainWindow::DialMobile()
{
    Dial(DialNumber::Mobile);
}

void MainWindow::Dial(DialNumber number)
{
    // Two different failures come back: no value when no contact can be dialled from the
    // selection, and an empty text when there is one but without this number. The first test must
    // stay first, as the second one dereferences the optional.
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

void MainWindow::ImportExchangeFile()
{
    // The progress dialog is gone before a message shows.
    const ImportResult result = [&] {
        // Lives only inside the lambda, so its callback must not be used after ImportFile returns.
        CommandProgress progress(this, QStringLiteral("Importazione in corso..."));
        return ImportFile(
            state_, table_, FileNameFrom(&Prompts::OpenFileName, prompts_), progress.Callback());
    }();
    // Done whatever the result, and before any message, so that the table is in the user's order
    // again.
    RestoreOrder(sort_, table_);
    // Results other than these two end without a message.
    if (result.Result == ImportResult::NoBookOpen)
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
    else if (result.Result == ImportResult::Done)
        ShowReport(prompts_, QString::fromLatin1(DoneMessage), result.Report);
}

void MainWindow::ExportExchangeFile()
{
    const ExportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Esportazione in corso..."));
        const ChooseFileName choose = FileNameFrom(&Prompts::SaveFileName, prompts_);
        // The format and the file name are asked for through the callable, at the moment
        // ExportContacts calls it, while the progress object already exists.
        return ExportContacts(
            state_, table_,
            [&] {
                return ChosenExport { &FormatOfOption(ExchangeOption), choose() };
            },
            progress.Callback());
    }();
    // As with the import, the remaining results show nothing.
    if (result == ExportResult::NothingToExport)
        prompts_.Message(QString::fromLatin1(NothingToExportMessage));
    else if (result == ExportResult::Done)
        prompts_.Message(QString::fromLatin1(DoneMessage));
}

// Run by the sync's own controller, which StartUp attaches.
void MainWindow::Sync()
{
    // The controller has to be among this window's children, at any depth, before the command
    // runs: findChild gives null when there is none.
    findChild<SyncController*>()->Sync();
}

void MainWindow::ShowHelp()
{
    dialog_->ShowHelp();
}
