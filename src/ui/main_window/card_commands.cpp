// The main window's vCard and CSV commands of the "Tools" menu.
#include "ui/main_window/main_window.h"

#include "formats/contact_import.h"
#include "sync/sync_book.h"
#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/progress.h"
#include "ui/widgets/screen_text.h"
#include "vcard/vcard_export.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The save dialog's filters, in the order of the versions they write: 3.0 first, what phones
// read best.
const QStringList CardFilters { QStringLiteral("vCard 3.0 (*.vcf)"), QStringLiteral("vCard 4.0 (*.vcf)") };

// "NOME.vcf" for the book NOME.pab.
QString SuggestedCardFile(const std::string& book)
{
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(book))).completeBaseName()
        + QStringLiteral(".vcf");
}

} // namespace

void MainWindow::ExportCards()
{
    std::string written;
    const ExportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Esportazione in corso..."));
        const auto choose = [&] {
            const Prompts::ChosenFile chosen
                = prompts_.FileToSave(CardFilters, SuggestedCardFile(state_.BookFileName));
            written = VCardFileName(FileNameBytes(chosen.Name));
            return CardFile { FileNameBytes(chosen.Name),
                chosen.Filter == 0 ? VCardVersion::V3 : VCardVersion::V4 };
        };
        return ExportVCards(
            state_, table_, choose, progress.Callback(), [&] { return SyncedUids(state_.BookFileName); });
    }();
    if (result == ExportResult::NothingToExport)
        prompts_.Message(QStringLiteral("Nessun dato da esportare !!"));
    else if (result == ExportResult::Done)
        prompts_.Message(QString::fromStdString(ExportSummary(table_.Count(),
            QFile::decodeName(QByteArray::fromStdString(written)).toStdString(), Digits::Grouped)));
}

void MainWindow::ImportCards()
{
    const ImportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Importazione in corso..."));
        const auto choose
            = [&] { return FileNameBytes(prompts_.FileToOpen(QStringLiteral("vCard, CSV (*.vcf *.csv)"))); };
        return ImportContacts(state_, table_, choose, std::nullopt, progress.Callback());
    }();
    RestoreOrder(sort_, table_);
    if (result.Result == ImportResult::NoBookOpen) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
    } else if (result.Result == ImportResult::Done) {
        const QString summary = QString::fromStdString(ImportSummary(result, Digits::Grouped));
        QStringList lines;
        for (const std::string& line : result.Report)
            lines << QString::fromStdString(line);
        if (lines.isEmpty())
            prompts_.Message(summary);
        else
            prompts_.Report(summary, lines);
    }
}
