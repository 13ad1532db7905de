#pragma once

#include "ui/sync/sync_job.h"

#include <QDialog>

class Prompts;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks where a book syncs: "Cartella di schede" or "Server CardDAV" with its address, user and
// password, and whether the keyring keeps the password. Accepted: Target(), TakePassword() and
// Remember() say what the user chose; Forgotten: the user asked to forget the settings. Tests
// find the controls by their object names.
class SyncSettingsDialog : public QDialog {
    Q_OBJECT
public:
    enum { Forgotten = 2 };
    SyncSettingsDialog(Prompts& prompts, QWidget* parent);

    // Shows the dialog over its parent, filled from current: empty the first time; with
    // "Dimentica" when the book has settings. keyringAnswers false: "Ricorda la password"
    // cannot be ticked and a line says why. passwordOnly: the settings stand, the password is
    // what is asked for.
    void Ask(const SyncTarget& current, bool keyringAnswers, bool passwordOnly, bool remembered);

    // The server's address named an account with several address books: the user picks one,
    // which becomes the address. After Ask.
    void OfferAddressBooks(const std::vector<FoundAddressBook>& books);

    SyncTarget Target() const;
    // The password typed, taken out of its box; erased by the caller once used.
    std::string TakePassword();
    bool Remember() const;

protected:
    // Every way out (sync, "Annulla", "Dimentica", Escape) empties the password box.
    void done(int result) override;

private:
    void BuildContents();
    // The box lets go of the password and of its undo history, which keeps what was erased.
    void ClearPassword();
    void FollowChoice();
    void ChooseFolder();
    // The message for what is missing or wrong; empty when the settings can be used.
    QString Problem() const;
    void TrySync();

    Prompts& prompts_;
    QRadioButton* folderChoice_ = nullptr;
    QRadioButton* serverChoice_ = nullptr;
    QLineEdit* folderEdit_ = nullptr;
    QPushButton* chooseFolderButton_ = nullptr;
    QLineEdit* addressEdit_ = nullptr;
    QComboBox* addressBookChoice_ = nullptr; // shown once the server named several
    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QCheckBox* rememberBox_ = nullptr;
    QLabel* keyringNote_ = nullptr;
    QPushButton* syncButton_ = nullptr;
    QPushButton* forgetButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QFormLayout* server_ = nullptr;
    bool keyringAnswers_ = true;
    SyncTarget current_; // what the dialog was filled from
};
