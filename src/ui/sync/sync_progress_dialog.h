#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The bar of a running sync and its "Annulla". Neither Escape nor the window's close button
// take it away: they ask for the stop as "Annulla" does, and the dialog goes when the sync ends.
// Application-wide modal, so that no other command starts while the sync runs. Tests find the
// bar and the button by their object names.
class SyncProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit SyncProgressDialog(QWidget* parent);

    void Start();
    void Show(std::size_t done, std::size_t total);
    // The sync has ended: the dialog goes.
    void Finish();

signals:
    void cancelRequested();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool finished_ = false;
};
