/*
 * Shows how far a sync has come and passes on the wish to stop it, without stopping or closing
 * anything itself. Start resets it for each run, Show moves the bar, and only Finish hides it, so
 * a stop asked for leaves it on screen until the sync has ended.
 */
#include "ui/sync/sync_progress_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

SyncProgressDialog::SyncProgressDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("syncProgress"));
    setWindowTitle(QApplication::applicationName());
    setAccessibleName(QStringLiteral("Sincronizzazione in corso"));
    setWindowModality(Qt::ApplicationModal);
    label_ = new QLabel;
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setAccessibleName(QStringLiteral("Avanzamento"));
    cancelButton_ = new QPushButton(QStringLiteral("&Annulla"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancelButton_, 0, Qt::AlignRight);
    setMinimumWidth(360);
    connect(cancelButton_, &QPushButton::clicked, this, &SyncProgressDialog::reject);
}

void SyncProgressDialog::Start()
{
    finished_ = false;
    label_->setText(QStringLiteral("Sincronizzazione in corso..."));
    bar_->setRange(0, 0); // moving until the sync knows how much it has to do
    cancelButton_->setEnabled(true);
    show();
    cancelButton_->setFocus();
}

void SyncProgressDialog::Show(std::size_t done, std::size_t total)
{
    // Without a total the bar keeps the moving state that Start gave it.
    if (total == 0)
        return;
    bar_->setRange(0, 100);
    bar_->setValue(static_cast<int>(std::min(done, total) * 100 / total));
}

void SyncProgressDialog::Finish()
{
    finished_ = true;
    hide();
}

// The base class is not called, so Escape leaves the dialog open. The disabled button also marks
// that a stop was already asked for, and a second Escape or close emits nothing.
void SyncProgressDialog::reject()
{
    if (!cancelButton_->isEnabled())
        return;
    // What is done stays done; the sync stops at its next safe point.
    cancelButton_->setEnabled(false);
    label_->setText(QStringLiteral("Annullamento in corso..."));
    emit cancelRequested();
}

void SyncProgressDialog::closeEvent(QCloseEvent* event)
{
    if (finished_) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    reject();
}
