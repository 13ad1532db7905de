#pragma once

#include "book/progress_ticker.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The progress dialog of a long export or import over window. It is made on the first report,
// so that nothing shows while the file dialog is open, and shows only once the command looks
// like running for a while. While it shows, the windows go on painting but take no input, and
// it cannot be closed: no other command can start half-way through this one.
class CommandProgress {
public:
    CommandProgress(QWidget* window, QString label);
    ~CommandProgress();
    CommandProgress(const CommandProgress&) = delete;
    CommandProgress& operator=(const CommandProgress&) = delete;

    // The core's callback: hands done of total to the dialog.
    ExchangeProgress Callback();

private:
    void Report(std::size_t done, std::size_t total);

    QWidget* window_;
    QString label_;
    std::unique_ptr<QProgressDialog> dialog_;
};
