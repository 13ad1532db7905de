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
        std::initializer_list<std::pair<QWidget*, const char*>> { { folderChoice, "folderChoice" },
            { serverChoice, "serverChoice" }, { folderEdit, "folderEdit" }, { addressEdit, "addressEdit" },
            { userEdit, "userEdit" }, { passwordEdit, "passwordEdit" }, { rememberBox, "rememberBox" },
            { keyringNote, "keyringNote" }, { syncButton, "syncButton" }, { cancelButton, "cancelButton" } })
        control->setObjectName(QString::fromLatin1(name));
    connect(folderChoice, &QRadioButton::toggled, this, &SyncSettingsDialog::FollowChoice);
    connect(chooseFolderButton, &QPushButton::clicked, this, &SyncSettingsDialog::ChooseFolder);
    connect(syncButton, &QPushButton::clicked, this, &SyncSettingsDialog::TrySync);
    connect(forgetButton, &QPushButton::clicked, this, [this] { done(Forgotten); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(addressBookChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            addressEdit->setText(addressBookChoice->itemData(index).toString());
    });
}

void SyncSettingsDialog::BuildContents()
{
    folderChoice = new QRadioButton(QStringLiteral("&Cartella di schede"));
    folderEdit = new QLineEdit;
    folderEdit->setAccessibleName(QStringLiteral("Cartella"));
    chooseFolderButton = new QPushButton(QStringLiteral("Sc&egli..."));
    chooseFolderButton->setAccessibleDescription(QStringLiteral("Sceglie la cartella delle schede"));
    serverChoice = new QRadioButton(QStringLiteral("&Server CardDAV"));
    addressEdit = new QLineEdit;
    addressEdit->setPlaceholderText(QStringLiteral("https://cloud.example.org/remote.php/dav"));
    addressBookChoice = new QComboBox;
    userEdit = new QLineEdit;
    passwordEdit = new QLineEdit;
    passwordEdit->setEchoMode(QLineEdit::Password);
    rememberBox = new QCheckBox(QStringLiteral("&Ricorda la password"));
    rememberBox->setAccessibleDescription(QStringLiteral("Nel portachiavi del desktop"));
    keyringNote = new QLabel(QStringLiteral(
        "Portachiavi del desktop non disponibile: la password sarà chiesta a ogni sincronizzazione"));
    keyringNote->setWordWrap(true);
    syncButton = new QPushButton(QStringLiteral("Si&ncronizza"));
    syncButton->setDefault(true);
    forgetButton = new QPushButton(QStringLiteral("&Dimentica"));
    forgetButton->setAccessibleDescription(
        QStringLiteral("La rubrica non si sincronizza più con questa cartella o questo server"));
    cancelButton = new QPushButton(QStringLiteral("&Annulla"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderEdit, 1);
    folderRow->addWidget(chooseFolderButton);
    server_ = new QFormLayout;
    QFormLayout* server = server_;
    server->addRow(LabelFor(QStringLiteral("&Indirizzo:"), addressEdit), addressEdit);
    server->addRow(LabelFor(QStringLiteral("Ru&brica:"), addressBookChoice), addressBookChoice);
    server->addRow(LabelFor(QStringLiteral("&Utente:"), userEdit), userEdit);
    server->addRow(LabelFor(QStringLiteral("&Password:"), passwordEdit), passwordEdit);
    server->addRow(rememberBox);
    server->addRow(keyringNote);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(forgetButton);
    buttons->addStretch(1);
    buttons->addWidget(syncButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderChoice);
    layout->addLayout(folderRow);
    layout->addSpacing(8);
    layout->addWidget(serverChoice);
    layout->addLayout(server);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(480);

    OneTabStop({ folderChoice, serverChoice });
    ChainTabs({ folderChoice, folderEdit, chooseFolderButton, addressEdit, addressBookChoice, userEdit,
        passwordEdit, rememberBox, syncButton, cancelButton, forgetButton });
}

void SyncSettingsDialog::Ask(
    const SyncTarget& current, bool keyringAnswers, bool passwordOnly, bool remembered)
{
    keyringAnswers_ = keyringAnswers;
    current_ = current;
    const bool server = current.With == SyncWith::Server;
    (server ? serverChoice : folderChoice)->setChecked(true);
    folderEdit->setText(FileNameText(current.Folder));
    addressEdit->setText(QString::fromStdString(current.Account.Url));
    userEdit->setText(QString::fromStdString(current.Account.User));
    passwordEdit->clear();
    rememberBox->setChecked(keyringAnswers && remembered);
    keyringNote->setVisible(!keyringAnswers);
    addressBookChoice->clear();
    server_->setRowVisible(addressBookChoice, false);
    forgetButton->setVisible(current.With != SyncWith::Nothing);
    FollowChoice();
    open();
    if (passwordOnly)
        passwordEdit->setFocus();
    else
        (server ? serverChoice : folderChoice)->setFocus();
}

void SyncSettingsDialog::OfferAddressBooks(const std::vector<FoundAddressBook>& books)
{
    const QSignalBlocker quiet(addressBookChoice); // the address stays until one is chosen
    addressBookChoice->clear();
    for (const FoundAddressBook& book : books) {
        const QString url = QString::fromStdString(book.Url);
        addressBookChoice->addItem(
            QStringLiteral("%1 (%2)").arg(QString::fromStdString(book.DisplayName), url), url);
    }
    addressBookChoice->setCurrentIndex(-1);
    server_->setRowVisible(addressBookChoice, true);
    addressBookChoice->setFocus();
}

void SyncSettingsDialog::FollowChoice()
{
    const bool folder = folderChoice->isChecked();
    for (QWidget* control : { static_cast<QWidget*>(folderEdit), static_cast<QWidget*>(chooseFolderButton) })
        control->setEnabled(folder);
    for (QWidget* control : { static_cast<QWidget*>(addressEdit), static_cast<QWidget*>(addressBookChoice),
             static_cast<QWidget*>(userEdit), static_cast<QWidget*>(passwordEdit) })
        control->setEnabled(!folder);
    rememberBox->setEnabled(!folder && keyringAnswers_);
}

void SyncSettingsDialog::ChooseFolder()
{
    const QString chosen = prompts_.FolderName();
    if (!chosen.isEmpty())
        folderEdit->setText(chosen);
}

SyncTarget SyncSettingsDialog::Target() const
{
    if (folderChoice->isChecked()) {
        // A folder left as shown keeps its bytes, also those the screen cannot show.
        const QString typed = folderEdit->text().trimmed();
        const bool kept = current_.With == SyncWith::Folder && typed == FileNameText(current_.Folder);
        return { SyncWith::Folder, kept ? current_.Folder : FileNameBytes(typed), {} };
    }
    ServerAccount account { addressEdit->text().trimmed().toStdString(),
        userEdit->text().trimmed().toStdString(), {} };
    // An authority file given to quibro-book (--cafile) stays with its server.
    if (current_.With == SyncWith::Server && account.Url == current_.Account.Url)
        account.CaFile = current_.Account.CaFile;
    return { SyncWith::Server, {}, std::move(account) };
}

std::string SyncSettingsDialog::TakePassword()
{
    QByteArray typed = passwordEdit->text().toUtf8();
    std::string password(typed.constData(), static_cast<std::size_t>(typed.size()));
    typed.fill('\0');
    passwordEdit->clear();
    return password;
}

bool SyncSettingsDialog::Remember() const
{
    return rememberBox->isEnabled() && rememberBox->isChecked();
}

QString SyncSettingsDialog::Problem() const
{
    if (folderChoice->isChecked())
        return folderEdit->text().trimmed().isEmpty() ? QStringLiteral("Scegliere la cartella delle schede")
                                                      : QString();
    if (!IsServerUrl(addressEdit->text().trimmed().toStdString()))
        return QStringLiteral("L'indirizzo del server inizia con https:// o http://");
    return {};
}

void SyncSettingsDialog::TrySync()
{
    const QString problem = Problem();
    if (problem.isEmpty())
        accept();
    else
        prompts_.Message(problem);
}
