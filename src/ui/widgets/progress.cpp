#include "ui/widgets/progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>

namespace {

// Runs shorter than this show no dialog at all.
constexpr int ShowAfterMs = 400;
constexpr int Steps = 100;

// Neither Escape nor the window's close button take the dialog away before the command ends.
class UnclosableProgressDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

protected:
    void reject() override { }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

CommandProgress::CommandProgress(QWidget* window, QString label)
    : window_(window)
    , label_(std::move(label))
{
}

CommandProgress::~CommandProgress() = default;

ExchangeProgress CommandProgress::Callback()
{
    return [this](std::size_t done, std::size_t total) { Report(done, total); };
}

void CommandProgress::Report(std::size_t done, std::size_t total)
{
    if (!dialog_) {
        dialog_ = std::make_unique<UnclosableProgressDialog>(label_, QString(), 0, Steps, window_);
        dialog_->setWindowTitle(QApplication::applicationName());
        dialog_->setCancelButton(nullptr);
        // Application-wide, so that the dialog window cannot open another book meanwhile.
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(ShowAfterMs);
        dialog_->setValue(0); // starts the dialog's clock
    }
    // A modal progress dialog lets the event loop run on every change of its value.
    dialog_->setValue(total == 0 ? Steps : static_cast<int>(done * Steps / total));
}
