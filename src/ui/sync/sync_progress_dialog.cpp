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
    label = new QLabel;
    bar = new QProgressBar;
    bar->setAccessibleName(QStringLiteral("Avanzamento"));
    cancelButton = new QPushButton(QStringLiteral("&Annulla"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(cancelButton, 0, Qt::AlignRight);
    setMinimumWidth(360);
    connect(cancelButton, &QPushButton::clicked, this, &SyncProgressDialog::reject);
}

void SyncProgressDialog::Start()
{
    finished_ = false;
    label->setText(QStringLiteral("Sincronizzazione in corso..."));
    bar->setRange(0, 0); // moving until the sync knows how much it has to do
    cancelButton->setEnabled(true);
    show();
    cancelButton->setFocus();
}

void SyncProgressDialog::Show(std::size_t done, std::size_t total)
{
    if (total == 0)
        return;
    bar->setRange(0, 100);
    bar->setValue(static_cast<int>(std::min(done, total) * 100 / total));
}

void SyncProgressDialog::Finish()
{
    finished_ = true;
    hide();
}

void SyncProgressDialog::reject()
{
    if (!cancelButton->isEnabled())
        return;
    // What is done stays done; the sync stops at its next safe point.
    cancelButton->setEnabled(false);
    label->setText(QStringLiteral("Annullamento in corso..."));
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
