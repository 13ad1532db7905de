// The main window's vCard and CSV commands of the "Tools" menu.
#include "ui/main_window/main_window.h"

#include "sync/sync_book.h"
#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/widgets/progress.h"
#include "ui/widgets/screen_text.h"
#include "vcard/contact_import.h"
#include "vcard/vcard_export.h"

namespace {

// The save dialog's filters, in the order of the versions they write.
const QStringList CardFilters { QStringLiteral("vCard 4.0 (*.vcf)"), QStringLiteral("vCard 3.0 (*.vcf)") };

QString ImportSummary(const ContactImport& result)
{
    QString text
        = QStringLiteral("Fatto: %1 aggiunti, %2 doppi scartati").arg(result.Added).arg(result.Dropped);
    if (!result.Report.empty())
        text += QStringLiteral("\n%1 avvisi: righe saltate, testi tagliati o cambiati (vedere i dettagli)")
                    .arg(result.Report.size());
    return text;
}

} // namespace

void MainWindow::ExportCards()
{
    const ExportResult result = [&] {
        CommandProgress progress(this, QStringLiteral("Esportazione in corso..."));
        const auto choose = [&] {
            const Prompts::ChosenFile chosen = prompts_.FileToSave(CardFilters);
            return CardFile { FileNameBytes(chosen.Name),
                chosen.Filter == 1 ? VCardVersion::V3 : VCardVersion::V4 };
        };
        return ExportVCards(
            state_, table_, choose, progress.Callback(), [&] { return SyncedUids(state_.BookFileName); });
    }();
    if (result == ExportResult::NothingToExport)
        prompts_.Message(QStringLiteral("Nessun dato da esportare !!"));
    else if (result == ExportResult::Done)
        prompts_.Message(QStringLiteral("Fatto"));
}

void MainWindow::ImportCards()
{
    const ContactImport result = [&] {
        CommandProgress progress(this, QStringLiteral("Importazione in corso..."));
        const auto choose
            = [&] { return FileNameBytes(prompts_.FileToOpen(QStringLiteral("vCard, CSV (*.vcf *.csv)"))); };
        return ImportContacts(state_, table_, choose, std::nullopt, progress.Callback());
    }();
    if (result.Result == ImportResult::NoBookOpen) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
    } else if (result.Result == ImportResult::Done) {
        QStringList details;
        for (const std::string& line : result.Report)
            details << QString::fromStdString(line);
        prompts_.Report(ImportSummary(result), details.join(QLatin1Char('\n')));
    }
}
