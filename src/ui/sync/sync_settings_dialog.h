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
// Remember() say what the user chose; Forgotten: the user asked to forget the settings.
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

    QRadioButton* folderChoice = nullptr;
    QRadioButton* serverChoice = nullptr;
    QLineEdit* folderEdit = nullptr;
    QPushButton* chooseFolderButton = nullptr;
    QLineEdit* addressEdit = nullptr;
    QComboBox* addressBookChoice = nullptr; // shown once the server named several
    QLineEdit* userEdit = nullptr;
    QLineEdit* passwordEdit = nullptr;
    QCheckBox* rememberBox = nullptr;
    QLabel* keyringNote = nullptr;
    QPushButton* syncButton = nullptr;
    QPushButton* forgetButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void BuildContents();
    void FollowChoice();
    void ChooseFolder();
    // The message for what is missing or wrong; empty when the settings can be used.
    QString Problem() const;
    void TrySync();

    Prompts& prompts_;
    QFormLayout* server_ = nullptr;
    bool keyringAnswers_ = true;
    SyncTarget current_; // what the dialog was filled from
};
