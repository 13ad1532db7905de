#include "ui/sync/sync_controller.h"

#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/sync/sync_progress_dialog.h"
#include "ui/sync/sync_settings_dialog.h"
#include "ui/widgets/run_command.h"
#include "ui/widgets/screen_text.h"

#include "keyring/keyring.h"
#include "store/book_files.h"
#include "store/book_state.h"
#include "sync/card_folder.h"
#include "sync/sync_control.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <optional>
#include <sys/stat.h>

namespace {

KeyringAccount AccountOf(const SyncTarget& target)
{
    return { target.Account.Url, target.Account.User };
}

QString Summary(const SyncResult& result)
{
    const QString summary = QString::fromStdString(SyncSummary(result.Counts, Digits::Grouped));
    return result.Cancelled
        ? QStringLiteral("Sincronizzazione annullata; quanto già fatto resta fatto.\n") + summary
        : summary;
}

} // namespace

SyncController::SyncController(
    QWidget* window, BookState& state, Prompts& prompts, Keyring& keyring, std::function<void()> reopen)
    : QObject(window)
    , window_(window)
    , state_(state)
    , prompts_(prompts)
    , keyring_(keyring)
    , reopen_(std::move(reopen))
    , engine_(RunBookSync)
{
    setObjectName(QStringLiteral("syncController"));
}

SyncController::~SyncController()
{
    // The window is going: the sync stops at its next safe point, keeping what it did.
    if (worker_.joinable()) {
        control_->Cancel();
        worker_.join();
    }
}

void SyncController::AttachTo(QMenu* tools, QAction* syncEntry)
{
    auto* settingsEntry = new QAction(QStringLiteral("Impostazioni sincronizzazione..."), tools);
    settingsEntry->setObjectName(QStringLiteral("syncSettingsEntry"));
    const QList<QAction*> entries = tools->actions();
    const qsizetype after = entries.indexOf(syncEntry) + 1;
    tools->insertAction(after < entries.size() ? entries[after] : nullptr, settingsEntry);
    connect(settingsEntry, &QAction::triggered, this,
        [this] { RunCommand(prompts_, [this] { ChangeSettings(); }); });
    connect(tools, &QMenu::aboutToShow, this, [this, syncEntry] { syncEntry->setText(EntryText()); });
}

QString SyncController::EntryText()
{
    const SyncTarget target = state_.BookFileName.empty() ? SyncTarget {} : CurrentTarget();
    if (target.With == SyncWith::Folder)
        return QStringLiteral("Sincronizza con %1").arg(FileNameText(target.Folder));
    if (target.With == SyncWith::Server)
        return QStringLiteral("Sincronizza con %1 (%2)")
            .arg(QString::fromStdString(target.Account.Url), QString::fromStdString(target.Account.User));
    return QStringLiteral("Sincronizza...");
}

const SyncTarget& SyncController::CurrentTarget()
{
    const std::string name = SyncStateName(state_.BookFileName);
    struct stat st { };
    const CardStamp stamp = ::stat(name.c_str(), &st) == 0 ? StampOf(st) : CardStamp {};
    if (cachedBook_ != state_.BookFileName || cachedStamp_ != stamp) {
        cachedTarget_ = LastTargetOf(state_.BookFileName);
        cachedBook_ = state_.BookFileName;
        cachedStamp_ = stamp;
    }
    return cachedTarget_;
}

bool SyncController::CanStart()
{
    if (running_)
        return false;
    if (state_.BookFileName.empty()) {
        prompts_.Message(QString::fromLatin1(NoBookOpenMessage));
        return false;
    }
    return true;
}

std::optional<std::string> SyncController::KeptPassword(const SyncTarget& target)
{
    try {
        return keyring_.Read(AccountOf(target));
    } catch (const KeyringUnavailable&) {
        return std::nullopt; // asked instead
    }
}

void SyncController::Sync()
{
    if (!CanStart())
        return;
    const SyncTarget target = CurrentTarget();
    if (target.With == SyncWith::Nothing)
        return Ask(target, Asking::Settings, false);
    if (target.With == SyncWith::Folder)
        return Start(target, {});
    std::optional<std::string> password = KeptPassword(target);
    if (!password)
        return Ask(target, Asking::Password, false);
    Start(target, *password);
    EraseSecret(*password);
}

void SyncController::ChangeSettings()
{
    if (!CanStart())
        return;
    const SyncTarget target = CurrentTarget();
    Ask(target, Asking::Settings, HasKeptPassword(target));
}

bool SyncController::HasKeptPassword(const SyncTarget& target)
{
    if (target.With != SyncWith::Server)
        return false;
    std::optional<std::string> password = KeptPassword(target);
    if (!password)
        return false;
    EraseSecret(*password);
    return true;
}

bool SyncController::KeyringAnswers()
{
    try {
        std::optional<std::string> none = keyring_.Read({});
        if (none)
            EraseSecret(*none);
        return true;
    } catch (const KeyringUnavailable&) {
        return false;
    }
}

void SyncController::Ask(const SyncTarget& current, Asking asking, bool remembered)
{
    if (!settings_) {
        settings_ = new SyncSettingsDialog(prompts_, window_);
        connect(settings_, &QDialog::finished, this,
            [this](int result) { RunCommand(prompts_, [this, result] { SettingsDone(result); }); });
    }
    asked_ = current;
    settings_->Ask(current, KeyringAnswers(), asking == Asking::Password, remembered);
}

void SyncController::SettingsDone(int result)
{
    if (result == SyncSettingsDialog::Forgotten)
        return Forget(asked_);
    if (result != QDialog::Accepted)
        return;
    const SyncTarget target = settings_->Target();
    std::string password = settings_->TakePassword();
    if (target.With == SyncWith::Server) {
        try {
            if (settings_->Remember())
                keyring_.Store(AccountOf(target), password);
            else
                keyring_.Delete(AccountOf(target));
        } catch (const KeyringUnavailable& e) {
            if (settings_->Remember())
                prompts_.Message(QString::fromUtf8(e.what()));
        }
    }
    Start(target, password);
    EraseSecret(password);
}

void SyncController::Forget(const SyncTarget& target)
{
    ForgetSync(state_.BookFileName);
    if (target.With == SyncWith::Server) {
        try {
            keyring_.Delete(AccountOf(target));
        } catch (const KeyringUnavailable&) {
            // Nothing could have been kept there.
        }
    }
    prompts_.Message(QStringLiteral("Impostazioni di sincronizzazione dimenticate"));
}

void SyncController::Start(const SyncTarget& target, const std::string& serverPassword)
{
    auto request = std::make_shared<SyncRequest>();
    request->Book = state_.BookFileName;
    request->BookPassword = state_.BookPassword;
    request->Target = target;
    request->ServerPassword = serverPassword;
    runningTarget_ = target;
    shownPercent_ = -1;
    control_
        = std::make_unique<SyncControl>([this](std::size_t done, std::size_t total) { Tell(done, total); });
    if (!progress_) {
        progress_ = new SyncProgressDialog(window_);
        connect(progress_, &SyncProgressDialog::cancelRequested, this, [this] { control_->Cancel(); });
    }
    progress_->Start();
    running_ = true;
    worker_ = std::thread([this, request, engine = engine_, control = control_.get()] {
        SyncResult result;
        std::exception_ptr error;
        try {
            result = engine(*request, *control);
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result), error] { Finished(result, error); },
            Qt::QueuedConnection);
    });
}

// On the sync's thread: the bar is told only when its value changes.
void SyncController::Tell(std::size_t done, std::size_t total)
{
    const int percent = total == 0 ? 0 : static_cast<int>(std::min(done, total) * 100 / total);
    if (shownPercent_.exchange(percent) == percent)
        return;
    QMetaObject::invokeMethod(
        this, [this, done, total] { progress_->Show(done, total); }, Qt::QueuedConnection);
}

void SyncController::Finished(SyncResult result, std::exception_ptr error)
{
    worker_.join();
    running_ = false;
    progress_->Finish();
    // The table shows the book as the sync left it, also when the sync stopped on an error.
    RunCommand(prompts_, reopen_);
    if (error)
        return ShowError(error);
    ShowOutcome(prompts_, Summary(result), result.Report);
}

void SyncController::ShowError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SyncFolderMissing& e) {
        OfferFolderChoice(e.Folder);
    } catch (const ServerAccessDenied& e) {
        prompts_.Message(QString::fromUtf8(e.what()));
        Ask(runningTarget_, Asking::Password, HasKeptPassword(runningTarget_));
    } catch (const SeveralAddressBooks& e) {
        prompts_.Message(QString::fromUtf8(e.what()));
        Ask(runningTarget_, Asking::Password, HasKeptPassword(runningTarget_));
        settings_->OfferAddressBooks(e.Books);
    } catch (const std::exception& e) {
        prompts_.Message(QString::fromUtf8(e.what()));
    }
}

void SyncController::OfferFolderChoice(const std::string& folder)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Sincronizza"),
        QStringLiteral("Cartella di sincronizzazione non trovata: %1").arg(FileNameText(folder)),
        QMessageBox::NoButton, window_);
    box->setObjectName(QStringLiteral("missingSyncFolder"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* choose = box->addButton(QStringLiteral("&Scegli la cartella..."), QMessageBox::AcceptRole);
    QPushButton* forget
        = box->addButton(QStringLiteral("&Dimentica la cartella"), QMessageBox::DestructiveRole);
    box->addButton(QStringLiteral("&Annulla"), QMessageBox::RejectRole);
    box->setDefaultButton(choose);
    connect(box, &QMessageBox::buttonClicked, this, [this, choose, forget](QAbstractButton* pressed) {
        RunCommand(prompts_, [&] {
            if (pressed == forget)
                return Forget({});
            if (pressed != choose)
                return;
            const QString chosen = prompts_.FolderName();
            if (!chosen.isEmpty())
                Start({ SyncWith::Folder, FileNameBytes(chosen), {} }, {});
        });
    });
    box->open();
}
