/*
 * Puts messages, questions, file dialogs and reports on the screen, in two ways. Message and
 * Confirm store a closure in a queue and return at once, and a zero timer empties that queue from
 * the event loop, one box after the other. The file and folder dialogs and Report run on the spot
 * and return when the user has closed them. ShowOutcome picks between the two for a command that
 * may have report lines.
 */
#include "ui/platform/prompts.h"

#include "ui/platform/report_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <deque>

namespace {

class DialogPrompts : public Prompts {
public:
    void Message(const QString& text) override
    {
        // The text is copied into the closure because the caller's string may be gone when the box
        // opens. The active window is looked up at that moment too, not when the message was
        // queued.
        Queue([text] {
            QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                QApplication::activeWindow());
            box.setTextFormat(Qt::PlainText); // messages name contacts and files: never markup
            box.exec();
        });
    }

    void Confirm(const QString& text, std::function<void()> onOk) override
    {
        // onOk runs inside the queued closure, while showing_ is still true. A message it sends
        // therefore joins the queue and shows after this box, from the same loop. Whatever onOk
        // refers to must still exist by then.
        Queue([text, onOk = std::move(onOk)] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Conferma"), text,
                QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
            box.setTextFormat(Qt::PlainText);
            if (box.exec() == QMessageBox::Ok)
                onOk();
        });
    }

    QString SaveFileName() override { return AskFileName(QFileDialog::AcceptSave); }
    QString OpenFileName() override { return AskFileName(QFileDialog::AcceptOpen); }

    ChosenFile FileToSave(const QStringList& filters, const QString& suggested) override
    {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        if (!suggested.isEmpty())
            dialog.selectFile(suggested);
        const QString name = Chosen(dialog);
        if (name.isEmpty())
            return {};
        // The index counts from 0 in the caller's list: with two filters, choosing the second
        // gives 1. After Cancel the index is 0 as well, so callers have to look at the name first.
        return { name, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) };
    }

    QString FileToOpen(const QString& filter) override
    {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(filter);
        return Chosen(dialog);
    }

    QString FolderName() override
    {
        QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Cartella delle schede"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return Chosen(dialog);
    }

    void Report(const QString& text, const QStringList& lines) override
    {
        // Both callbacks hold this, which is enough because exec below returns before the dialog
        // goes. A message sent from the report is queued like the others, and the event loop
        // inside exec can show it while the report is open.
        const ReportDialog::Asking asking {
            [this] { return FileToSave({ QStringLiteral("Testo (*.txt)") }, {}).Name; },
            [this](const QString& message) { Message(message); },
        };
        ReportDialog dialog(text, lines, asking, QApplication::activeWindow());
        dialog.exec();
    }

private:
    // A box waits in the queue until the event loop runs again, and until the box before it is
    // closed.
    void Queue(std::function<void()> box)
    {
        waiting_.push_back(std::move(box));
        // No timer is needed while a box is open, since the loop in ShowWaiting will reach the new
        // one. Two messages queued by one command start two timers: the first shows both boxes,
        // the second finds nothing left to do.
        if (!showing_)
            QTimer::singleShot(0, &lifetime_, [this] { ShowWaiting(); });
    }

    void ShowWaiting()
    {
        // An open box runs its own event loop, in which a second timer can fire; without this test
        // two boxes would be open together.
        if (showing_)
            return;
        showing_ = true;
        while (!waiting_.empty()) {
            // Taken out of the queue before it runs, as more boxes may be added while it is open.
            const std::function<void()> box = std::move(waiting_.front());
            waiting_.pop_front();
            box();
        }
        showing_ = false;
    }

    // The file or folder chosen in dialog; empty on Cancel.
    static QString Chosen(QFileDialog& dialog)
    {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    static QString AskFileName(QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(mode);
        // Saving accepts a name that does not exist yet; opening insists on an existing file.
        dialog.setFileMode(
            mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("*.txt"));
        dialog.selectFile(QStringLiteral("*.txt"));
        return Chosen(dialog);
    }

    QObject lifetime_; // boxes still waiting when the prompts go are not shown
    std::deque<std::function<void()>> waiting_;
    bool showing_ = false;
};

} // namespace

std::unique_ptr<Prompts> MakePrompts()
{
    return std::make_unique<DialogPrompts>();
}

void ShowOutcome(Prompts& prompts, const QString& summary, const std::vector<std::string>& report)
{
    // With the real prompts a lone summary is queued and returns at once, while a report keeps the
    // caller waiting until it is closed.
    if (report.empty())
        return prompts.Message(summary);
    QStringList lines;
    for (const std::string& line : report)
        lines << QString::fromStdString(line);
    prompts.Report(summary, lines);
}
