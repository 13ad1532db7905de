/*
 * Shows the outcome of a command in three parts, a summary, the reasons with their counts and the
 * full list, and can write that list to a file. The constructor derives the grouped view from the
 * lines and keeps the lines themselves for SaveList. SaveList runs while the dialog is open and
 * reaches the user only through the callbacks in asking_, which must stay valid as long as the
 * dialog does.
 */
#include "ui/platform/report_dialog.h"

#include "base/report_reasons.h"
#include "base/whole_files.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Without wrapping, each report line keeps to one row and long ones scroll sideways. The parent
// owns the box.
QPlainTextEdit* ReadOnlyText(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setPlainText(text);
    return box;
}

// GroupReasons works on standard strings, so each line is converted to UTF-8 first.
std::vector<ReasonCount> ReasonsOf(const QStringList& lines)
{
    std::vector<std::string> report;
    report.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines)
        report.push_back(line.toStdString());
    return GroupReasons(report);
}

// The reasons with their counts, the most frequent first.
QString ReasonsText(const std::vector<ReasonCount>& reasons)
{
    // Keeps the order it is given, so the most frequent reason comes first only because
    // GroupReasons puts it there.
    QStringList counted;
    for (const ReasonCount& reason : reasons)
        counted << QString::fromStdString(ReasonCountLine(reason, Digits::Grouped));
    return counted.join(QLatin1Char('\n'));
}

} // namespace

ReportDialog::ReportDialog(const QString& text, const QStringList& lines, Asking asking, QWidget* parent)
    : QDialog(parent)
    , lines_(lines)
    , asking_(std::move(asking))
{
    setObjectName(QStringLiteral("reportDialog"));
    setWindowTitle(QApplication::applicationName());
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    summaryLabel = new QLabel(text, this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setTextFormat(Qt::PlainText); // it names contacts and files
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summaryLabel);
    // A line that stands for lines the report did not keep counts as those lines.
    const std::vector<ReasonCount> reasons = ReasonsOf(lines);
    // Adds up the counts instead of taking the number of lines: reasons counted 40 and 2 give 42,
    // even if fewer lines are listed.
    long long all = 0;
    for (const ReasonCount& reason : reasons)
        all += static_cast<long long>(reason.Count);
    const QString count = QString::fromStdString(CountText(all, "avviso", "avvisi", Digits::Grouped));
    layout->addWidget(new QLabel(QStringLiteral("%1, per motivo:").arg(count), this));
    reasonsText = ReadOnlyText(QStringLiteral("reasonsText"), ReasonsText(reasons), this);
    layout->addWidget(reasonsText, 1);
    layout->addWidget(new QLabel(QStringLiteral("Elenco completo:"), this));
    linesText = ReadOnlyText(QStringLiteral("linesText"), lines.join(QLatin1Char('\n')), this);
    // Stretch 3 against 1 above: the full list gets the larger share of the height when the dialog
    // grows.
    layout->addWidget(linesText, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The action role keeps this button from accepting the dialog, so the report stays open after
    // saving.
    saveButton = buttons->addButton(QStringLiteral("Salva elenco..."), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("saveListButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(saveButton, &QPushButton::clicked, this, &ReportDialog::SaveList);
    layout->addWidget(buttons);
    resize(720, 520);
}

void ReportDialog::SaveList()
{
    const QString chosen = asking_.FileToSave();
    if (chosen.isEmpty())
        return;
    try {
        // Creating, writing and committing all sit in the try block, so a failure in any of them
        // ends as a message and the dialog stays usable.
        SaveFile file(QFile::encodeName(chosen).toStdString(), AtLink::Replace);
        for (const QString& line : lines_) {
            file.Write(line.toStdString());
            // Ends every line, the last one included, unlike the text shown in the dialog.
            file.Write("\n");
        }
        // Reached only when all lines were written; an exception before it skips the commit.
        file.Commit();
    } catch (const std::exception& e) {
        asking_.Message(QString::fromLocal8Bit(e.what()));
    }
}
