#include "ui/platform/prompts.h"

#include "ui/platform/report_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>

namespace {

// The window a box or dialog shows over. A window that deletes itself on closing could go while
// the box's own event loop runs, and take the box with it: the box goes over the first window
// under it that stays instead.
QWidget* OwnerWindow()
{
    QWidget* window = QApplication::activeWindow();
    while (window && window->testAttribute(Qt::WA_DeleteOnClose))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

class DialogPrompts : public Prompts {
public:
    void Message(const QString& text) override
    {
        Queue([text] {
            QMessageBox box(
                QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, OwnerWindow());
            box.setTextFormat(Qt::PlainText); // messages name contacts and files: never markup
            box.exec();
        });
    }

    void Confirm(const QString& text, std::function<void()> onOk) override
    {
        Queue([text, onOk = std::move(onOk)] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Conferma"), text,
                QMessageBox::Ok | QMessageBox::Cancel, OwnerWindow());
            box.setTextFormat(Qt::PlainText);
            if (box.exec() == QMessageBox::Ok)
                onOk();
        });
    }

    void Choose(const QString& text, const QStringList& choices, std::function<void(int)> onChosen) override
    {
        Queue([text, choices, onChosen = std::move(onChosen)] {
            QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text,
                QMessageBox::NoButton, OwnerWindow());
            box.setTextFormat(Qt::PlainText);
            QList<QAbstractButton*> buttons;
            for (const QString& choice : choices)
                buttons << box.addButton(choice, QMessageBox::ActionRole);
            if (buttons.isEmpty())
                return;
            box.setDefaultButton(qobject_cast<QPushButton*>(buttons.constFirst()));
            box.setEscapeButton(buttons.constLast());
            box.exec();
            onChosen(static_cast<int>(buttons.indexOf(box.clickedButton())));
        });
    }

    QString SaveFileName() override { return AskFileName(QFileDialog::AcceptSave); }
    QString OpenFileName() override { return AskFileName(QFileDialog::AcceptOpen); }

    ChosenFile FileToSave(const QStringList& filters, const QString& suggested) override
    {
        QFileDialog dialog(OwnerWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        if (!suggested.isEmpty())
            dialog.selectFile(suggested);
        const QString name = Chosen(dialog);
        if (name.isEmpty())
            return {};
        return { name, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) };
    }

    QString FileToOpen(const QString& filter) override
    {
        QFileDialog dialog(OwnerWindow());
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(filter);
        return Chosen(dialog);
    }

    QString FolderName() override
    {
        QFileDialog dialog(OwnerWindow(), QStringLiteral("Cartella delle schede"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return Chosen(dialog);
    }

    void Report(const QString& text, const QStringList& lines) override
    {
        const ReportDialog::Asking asking {
            [this] { return FileToSave({ QStringLiteral("Testo (*.txt)") }, {}).Name; },
            [this](const QString& message) { Message(message); },
        };
        ReportDialog dialog(text, lines, asking, OwnerWindow());
        dialog.exec();
    }

private:
    // A box waits in the queue until the event loop runs again, and until the box before it is
    // closed.
    void Queue(std::function<void()> box)
    {
        waiting_.push_back(std::move(box));
        if (!showing_)
            QTimer::singleShot(0, &lifetime_, [this] { ShowWaiting(); });
    }

    void ShowWaiting()
    {
        if (showing_)
            return;
        showing_ = true;
        while (!waiting_.empty()) {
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
        QFileDialog dialog(OwnerWindow());
        dialog.setAcceptMode(mode);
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

void ShowReport(Prompts& prompts, const QString& text, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return prompts.Message(text);
    QStringList shown;
    for (const std::string& line : lines)
        shown << QString::fromStdString(line);
    prompts.Report(text, shown);
}
