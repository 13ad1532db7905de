#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The bar of a running sync and its "Annulla". Neither Escape nor the window's close button
// take it away: they ask for the stop as "Annulla" does, and the dialog goes when the sync ends.
// Application-wide modal, so that no other command starts while the sync runs.
class SyncProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit SyncProgressDialog(QWidget* parent);

    void Start();
    void Show(std::size_t done, std::size_t total);
    // The sync has ended: the dialog goes.
    void Finish();

    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* cancelButton = nullptr;

signals:
    void cancelRequested();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool finished_ = false;
};
