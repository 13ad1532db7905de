// The main window's vCard and CSV commands of the "Tools" menu.
#include "ui/main_window/main_window.h"

#include "formats/contact_import.h"
#include "formats/file_formats.h"
#include "sync/sync_book.h"
#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/progress.h"
#include "ui/widgets/screen_text.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString FromView(std::string_view text)
{
    // The size is passed on because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "NOME.vcf" for the book NOME.pab.
QString SuggestedCardFile(const std::string& book)
{
    // Drops the folder and the last suffix only: "/home/casa.2.pab" suggests "casa.2.vcf".
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(book))).completeBaseName()
        + QStringLiteral(".vcf");
}

} // namespace

void MainWindow::ExportCards()
{
    const std::vector<const FileFormat*> formats = WrittenAs("*.vcf");
    QStringList filters;
    for (const FileFormat* format : formats)
        filters << FromView(format->Filter);
    // Lives outside the lambda because choose fills it while the export runs and the closing
    // message reads it afterwards.
    std::string written;
    // Calling the lambda on the spot ends the life of progress before a message is shown.
    const ExportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Esportazione in corso..."));
        const auto choose = [&] {
            const Prompts::ChosenFile chosen
                = prompts_.FileToSave(filters, SuggestedCardFile(state_.BookFileName));
            // The filters were added in the order of formats, so one index serves both lists. An
            // index outside the list falls back to the last format, which needs formats not to be
            // empty.
            const bool listed = chosen.Filter >= 0 && chosen.Filter < filters.size();
            const FileFormat* format
                = listed ? formats[static_cast<std::size_t>(chosen.Filter)] : formats.back();
            written = format->WrittenName(FileNameBytes(chosen.Name));
            return ChosenExport { format, FileNameBytes(chosen.Name) };
        };
        return ExportContacts(
            state_, table_, choose, progress.Callback(), [&] { return SyncedUids(state_.BookFileName); });
    }();
    // Results other than these two end without a message.
    if (result == ExportResult::NothingToExport)
        prompts_.Message(QString::fromLatin1(NothingToExportMessage));
    else if (result == ExportResult::Done)
        prompts_.Message(QString::fromStdString(ExportSummary(table_.Count(),
            QFile::decodeName(QByteArray::fromStdString(written)).toStdString(), Digits::Grouped)));
}

void MainWindow::ImportCards()
{
    // As in ExportCards, the progress display is gone before the table is put in order and the
    // outcome is told.
    const ImportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Importazione in corso..."));
        const auto choose = [&] {
            return FileNameBytes(prompts_.FileToOpen(QString::fromStdString(ShownFormatsFilter())));
        };
        return ImportContacts(state_, table_, choose, std::nullopt, progress.Callback());
    }();
    // Runs whatever the result, and before the report, so the table is already in order behind it.
    RestoreOrder(sort_, table_);
    if (result.Result == ImportResult::NoBookOpen) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
    } else if (result.Result == ImportResult::Done) {
        ShowReport(prompts_, QString::fromStdString(ImportSummary(result, Digits::Grouped)), result.Report);
    }
}
