/*
 * Asks where a book syncs, a folder or a server, and hands the answer over piece by piece. Ask
 * fills the controls and opens the dialog without waiting; TrySync accepts only when Problem finds
 * nothing, and done emits finished, after which the caller reads Target, Remember and
 * TakePassword. The target given to Ask is kept in current_, so that parts the boxes cannot show
 * survive an unchanged answer. The password stays in its box only until it is taken or the dialog
 * ends unaccepted.
 */
#include "ui/sync/sync_settings_dialog.h"

#include "ui/platform/prompts.h"
#include "ui/widgets/keyboard.h"
#include "ui/widgets/screen_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The buddy receives the focus when the letter marked with & in the label is pressed with Alt.
QLabel* LabelFor(const QString& text, QWidget* control)
{
    auto* label = new QLabel(text);
    label->setBuddy(control);
    return label;
}

} // namespace

SyncSettingsDialog::SyncSettingsDialog(Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , prompts_(prompts)
{
    setObjectName(QStringLiteral("syncSettings"));
    setWindowTitle(QStringLiteral("Sincronizza"));
    setAccessibleName(QStringLiteral("Sincronizzazione"));
    // Application-wide, so that the chooser cannot open another book while the dialog asks.
    setWindowModality(Qt::ApplicationModal);
    BuildContents();
    // Tests and screen readers find the controls by these names.
    for (auto [control, name] :
        std::initializer_list<std::pair<QWidget*, const char*>> { { folderChoice_, "folderChoice" },
            { serverChoice_, "serverChoice" }, { folderEdit_, "folderEdit" }, { addressEdit_, "addressEdit" },
            { userEdit_, "userEdit" }, { passwordEdit_, "passwordEdit" }, { rememberBox_, "rememberBox" },
            { keyringNote_, "keyringNote" }, { syncButton_, "syncButton" }, { cancelButton_, "cancelButton" },
            { forgetButton_, "forgetButton" }, { chooseFolderButton_, "chooseFolderButton" },
            { addressBookChoice_, "addressBookChoice" } })
        control->setObjectName(QString::fromLatin1(name));
    // One connection serves both choices: the two radio buttons share a parent and exclude each
    // other, so choosing the server also toggles this one.
    connect(folderChoice_, &QRadioButton::toggled, this, &SyncSettingsDialog::FollowChoice);
    connect(chooseFolderButton_, &QPushButton::clicked, this, &SyncSettingsDialog::ChooseFolder);
    connect(syncButton_, &QPushButton::clicked, this, &SyncSettingsDialog::TrySync);
    connect(forgetButton_, &QPushButton::clicked, this, [this] { done(Forgotten); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // An index of -1, sent when the list is emptied, leaves the address as it is.
    connect(addressBookChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            addressEdit_->setText(addressBookChoice_->itemData(index).toString());
    });
}

void SyncSettingsDialog::BuildContents()
{
    folderChoice_ = new QRadioButton(QStringLiteral("&Cartella di schede"));
    folderEdit_ = new QLineEdit;
    folderEdit_->setAccessibleName(QStringLiteral("Cartella"));
    chooseFolderButton_ = new QPushButton(QStringLiteral("Sc&egli..."));
    chooseFolderButton_->setAccessibleDescription(QStringLiteral("Sceglie la cartella delle schede"));
    serverChoice_ = new QRadioButton(QStringLiteral("&Server CardDAV"));
    addressEdit_ = new QLineEdit;
    addressEdit_->setPlaceholderText(QStringLiteral("https://cloud.example.org/remote.php/dav"));
    addressBookChoice_ = new QComboBox;
    userEdit_ = new QLineEdit;
    passwordEdit_ = new QLineEdit;
    passwordEdit_->setEchoMode(QLineEdit::Password);
    rememberBox_ = new QCheckBox(QStringLiteral("&Ricorda la password"));
    rememberBox_->setAccessibleDescription(QStringLiteral("Nel portachiavi del desktop"));
    keyringNote_ = new QLabel(QStringLiteral(
        "Portachiavi del desktop non disponibile: la password sarà chiesta a ogni sincronizzazione"));
    keyringNote_->setWordWrap(true);
    syncButton_ = new QPushButton(QStringLiteral("Si&ncronizza"));
    syncButton_->setDefault(true);
    forgetButton_ = new QPushButton(QStringLiteral("&Dimentica"));
    forgetButton_->setAccessibleDescription(
        QStringLiteral("La rubrica non si sincronizza più con questa cartella o questo server"));
    cancelButton_ = new QPushButton(QStringLiteral("&Annulla"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderEdit_, 1);
    folderRow->addWidget(chooseFolderButton_);
    server_ = new QFormLayout;
    QFormLayout* server = server_;
    server->addRow(LabelFor(QStringLiteral("&Indirizzo:"), addressEdit_), addressEdit_);
    server->addRow(LabelFor(QStringLiteral("Ru&brica:"), addressBookChoice_), addressBookChoice_);
    server->addRow(LabelFor(QStringLiteral("&Utente:"), userEdit_), userEdit_);
    server->addRow(LabelFor(QStringLiteral("&Password:"), passwordEdit_), passwordEdit_);
    server->addRow(rememberBox_);
    server->addRow(keyringNote_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(forgetButton_);
    buttons->addStretch(1);
    buttons->addWidget(syncButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderChoice_);
    layout->addLayout(folderRow);
    layout->addSpacing(8);
    layout->addWidget(serverChoice_);
    layout->addLayout(server);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(480);

    OneTabStop({ folderChoice_, serverChoice_ });
    ChainTabs({ folderChoice_, folderEdit_, chooseFolderButton_, addressEdit_, addressBookChoice_, userEdit_,
        passwordEdit_, rememberBox_, syncButton_, cancelButton_, forgetButton_ });
}

// Returns at once, as open() does not wait for the user; the answer comes with the finished
// signal. The controls are set afresh at each call, since the same dialog serves one question
// after another.
void SyncSettingsDialog::Ask(
    const SyncTarget& current, bool keyringAnswers, bool passwordOnly, bool remembered)
{
    keyringAnswers_ = keyringAnswers;
    current_ = current;
    const bool server = current.With == SyncWith::Server;
    (server ? serverChoice_ : folderChoice_)->setChecked(true);
    folderEdit_->setText(FileNameText(current.Folder));
    addressEdit_->setText(QString::fromStdString(current.Account.Url));
    userEdit_->setText(QString::fromStdString(current.Account.User));
    ClearPassword();
    // Ticked only when a keyring answers and already has the password, so an untouched box neither
    // stores a new password nor drops a kept one.
    rememberBox_->setChecked(keyringAnswers && remembered);
    keyringNote_->setVisible(!keyringAnswers);
    addressBookChoice_->clear();
    server_->setRowVisible(addressBookChoice_, false);
    forgetButton_->setVisible(current.With != SyncWith::Nothing);
    // Called directly because toggled is emitted only when the choice changes. Asked about a
    // server twice running, the dialog would otherwise keep the remember box as the earlier
    // keyring answer left it.
    FollowChoice();
    open();
    if (passwordOnly)
        passwordEdit_->setFocus();
    else
        (server ? serverChoice_ : folderChoice_)->setFocus();
}

void SyncSettingsDialog::OfferAddressBooks(const std::vector<FoundAddressBook>& books)
{
    // Adding the first item to an empty combo box selects it, and that signal would write its
    // address over the one shown.
    const QSignalBlocker quiet(addressBookChoice_); // the address stays until one is chosen
    addressBookChoice_->clear();
    for (const FoundAddressBook& book : books) {
        const QString url = QString::fromStdString(book.Url);
        addressBookChoice_->addItem(
            QStringLiteral("%1 (%2)").arg(QString::fromStdString(book.DisplayName), url), url);
    }
    // Takes back the selection made by the first addItem. With index 0 still current, picking the
    // first book would be no change and would not fill in its address.
    addressBookChoice_->setCurrentIndex(-1);
    server_->setRowVisible(addressBookChoice_, true);
    addressBookChoice_->setFocus();
}

void SyncSettingsDialog::FollowChoice()
{
    const bool folder = folderChoice_->isChecked();
    for (QWidget* control :
        { static_cast<QWidget*>(folderEdit_), static_cast<QWidget*>(chooseFolderButton_) })
        control->setEnabled(folder);
    for (QWidget* control : { static_cast<QWidget*>(addressEdit_), static_cast<QWidget*>(addressBookChoice_),
             static_cast<QWidget*>(userEdit_), static_cast<QWidget*>(passwordEdit_) })
        control->setEnabled(!folder);
    // Needs both a server and a keyring that answers; Remember relies on this state.
    rememberBox_->setEnabled(!folder && keyringAnswers_);
}

void SyncSettingsDialog::ChooseFolder()
{
    const QString chosen = prompts_.FolderName();
    if (!chosen.isEmpty())
        folderEdit_->setText(chosen);
}

SyncTarget SyncSettingsDialog::Target() const
{
    if (folderChoice_->isChecked()) {
        // A folder left as shown keeps its bytes, also those the screen cannot show. Spaces at
        // either end belong to the folder's name.
        const QString typed = folderEdit_->text();
        // The shown text may stand for bytes it cannot give back, so it is compared with the text
        // of the old folder: if equal, the old bytes are returned, and otherwise the typed text is
        // converted.
        const bool kept = current_.With == SyncWith::Folder && typed == FileNameText(current_.Folder);
        return { SyncWith::Folder, kept ? current_.Folder : FileNameBytes(typed), {} };
    }
    // Trimmed as in Problem, so the address checked there is the one used here.
    ServerAccount account { addressEdit_->text().trimmed().toStdString(),
        userEdit_->text().trimmed().toStdString(), {} };
    // An authority file given to quibro-book (--cafile) stays with its server.
    if (current_.With == SyncWith::Server && account.Url == current_.Account.Url)
        account.CaFile = current_.Account.CaFile;
    return { SyncWith::Server, {}, std::move(account) };
}

std::string SyncSettingsDialog::TakePassword()
{
    QString typed = passwordEdit_->text();
    ClearPassword(); // typed is now the one copy, overwritten below in place
    QByteArray bytes = typed.toUtf8();
    // A QString still shared with the box would detach on writing and leave the old characters in
    // memory, which is why the box is cleared first.
    typed.fill(QChar(u'\0'));
    std::string password(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    bytes.fill('\0');
    // This copy is the caller's to wipe; the two Qt buffers it came from have been overwritten.
    return password;
}

void SyncSettingsDialog::ClearPassword()
{
    passwordEdit_->setText(QString()); // unlike clear(), which can be undone
}

// accept(), reject() and the Forgotten button all pass through here. The box is emptied before
// QDialog::done emits finished, so a dialog that was cancelled or used to forget keeps no typed
// password while hidden.
void SyncSettingsDialog::done(int result)
{
    if (result != QDialog::Accepted)
        ClearPassword(); // accepted, the password is taken out by the caller
    QDialog::done(result);
}

bool SyncSettingsDialog::Remember() const
{
    // A tick can remain on a disabled box after a change to the folder choice, and it must not
    // count then.
    return rememberBox_->isEnabled() && rememberBox_->isChecked();
}

QString SyncSettingsDialog::Problem() const
{
    // Trimming is only for this test: a name of spaces alone is refused, while one that ends in a
    // space passes and keeps it in Target.
    if (folderChoice_->isChecked())
        return folderEdit_->text().trimmed().isEmpty() ? QStringLiteral("Scegliere la cartella delle schede")
                                                       : QString();
    if (!IsServerUrl(addressEdit_->text().trimmed().toStdString()))
        return QStringLiteral("L'indirizzo del server inizia con https:// o http://");
    return {};
}

void SyncSettingsDialog::TrySync()
{
    // With a problem the dialog stays open and the boxes keep their contents, so the user can
    // correct the entry and try again.
    const QString problem = Problem();
    if (problem.isEmpty())
        accept();
    else
        prompts_.Message(problem);
}
