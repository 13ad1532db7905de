/*
 * Takes a sync from the Tools menu to its report, one at a time. Sync and ChangeSettings find the
 * open book's target, look for its password and go on to Start or to the settings dialog, whose
 * finished signal comes back through SettingsDone. The engine runs on a worker thread that reaches
 * the window only by queued calls, Tell for the bar and Finished for the outcome. Finished joins
 * that thread before the book is read again and an error is shown, since ShowError may lead to a
 * new Start.
 */
#include "ui/sync/sync_controller.h"

#include "ui/dialog/panel_controls.h"
#include "ui/platform/prompts.h"
#include "ui/sync/sync_progress_dialog.h"
#include "ui/sync/sync_settings_dialog.h"
#include "ui/widgets/run_command.h"
#include "ui/widgets/screen_text.h"

#include "base/wipe_text.h"
#include "keyring/keyring.h"
#include "store/book_files.h"
#include "store/book_state.h"
#include "sync/card_folder.h"
#include "sync/server_sync.h"
#include "sync/sync_control.h"

#include <QAction>
#include <QMenu>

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

// After the join a Finished call may still wait in the event queue. Qt drops it with this object,
// so the book is not read again and no report appears.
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
    // With syncEntry at index 2 of 3 entries, after is 3 and the null action makes insertAction
    // append. An entry that is not in the menu gives -1 + 1 = 0, the front.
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
        return QStringLiteral("Sincronizza con %1").arg(MenuEntryText(FileNameText(target.Folder)));
    if (target.With == SyncWith::Server)
        return QStringLiteral("Sincronizza con %1 (%2)")
            .arg(MenuEntryText(QString::fromStdString(target.Account.Url)),
                MenuEntryText(QString::fromStdString(target.Account.User), 30));
    return QStringLiteral("Sincronizza...");
}

const SyncTarget& SyncController::CurrentTarget()
{
    const std::string name = SyncStateName(state_.BookFileName);
    struct stat st { };
    const CardStamp stamp = ::stat(name.c_str(), &st) == 0 ? StampOf(st) : CardStamp {};
    if (cachedBook_ != state_.BookFileName || cachedStamp_ != stamp) {
        // Read before the two keys are set: if this throws, the old keys stay and the next call
        // tries again.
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

bool SyncController::LookUp(const SyncTarget& target, std::string& password)
{
    keyringAnswers_ = true;
    passwordKept_ = false;
    try {
        std::optional<std::string> found = keyring_.Read(AccountOf(target));
        if (found) {
            password.swap(*found); // no copy left behind
            passwordKept_ = true;
        }
    } catch (const KeyringUnavailable&) {
        keyringAnswers_ = false; // the password is asked instead
    }
    return passwordKept_;
}

void SyncController::Sync()
{
    if (!CanStart())
        return;
    const SyncTarget target = CurrentTarget();
    if (target.With == SyncWith::Folder)
        return Start(target, {});
    KeepOutOfCoreDumps();
    std::string password;
    const bool kept = LookUp(target, password);
    if (target.With == SyncWith::Nothing)
        WipeText(password); // only whether a keyring answers counts
    if (target.With == SyncWith::Nothing || !kept)
        return Ask(target, target.With == SyncWith::Nothing ? Asking::Settings : Asking::Password);
    Start(target, password);
    WipeText(password);
}

void SyncController::ChangeSettings()
{
    if (!CanStart())
        return;
    const SyncTarget target = CurrentTarget();
    KeepOutOfCoreDumps();
    std::string password;
    // Only the two flags that LookUp sets are wanted here, for Ask to hand to the dialog; the
    // password itself goes unused.
    LookUp(target, password);
    WipeText(password);
    Ask(target, Asking::Settings);
}

void SyncController::Ask(const SyncTarget& current, Asking asking)
{
    // The dialog is made once and shown again for later questions. Its finished signal is
    // connected here and not at each Ask, or one answer would run SettingsDone several times.
    if (!settings_) {
        settings_ = new SyncSettingsDialog(prompts_, window_);
        connect(settings_, &QDialog::finished, this,
            [this](int result) { RunCommand(prompts_, [this, result] { SettingsDone(result); }); });
    }
    // Kept because the Forgotten result carries no target: SettingsDone then forgets this one,
    // whatever the boxes were changed to.
    asked_ = current;
    settings_->Ask(current, keyringAnswers_, asking == Asking::Password,
        current.With == SyncWith::Server && passwordKept_);
}

void SyncController::SettingsDone(int result)
{
    if (result == SyncSettingsDialog::Forgotten)
        return Forget(asked_);
    if (result != QDialog::Accepted)
        return;
    const SyncTarget target = settings_->Target();
    std::string password = settings_->TakePassword();
    // Must run before Start, as it may fill an empty password from the keyring.
    if (target.With == SyncWith::Server)
        KeepPassword(target, password, settings_->Remember());
    Start(target, password);
    WipeText(password);
}

void SyncController::KeepPassword(const SyncTarget& target, std::string& password, bool remember)
{
    try {
        // An empty box keeps the password the keyring has for the account, and is never stored.
        if (password.empty())
            LookUp(target, password);
        else if (remember) {
            keyring_.Store(AccountOf(target), password);
            passwordKept_ = true;
        }
        // Comes after the look-up: with an empty box and no tick, password already holds the kept
        // one, so this sync can still use it although the keyring loses it here.
        if (!remember)
            ForgetPassword(target);
    } catch (const KeyringUnavailable& e) {
        keyringAnswers_ = false;
        if (remember)
            prompts_.Message(QString::fromUtf8(e.what()));
    }
}

void SyncController::ForgetPassword(const SyncTarget& target)
{
    // Another book syncing with the same account still uses the password.
    if (AnotherBookSyncsWith(state_.BookFileName, target.Account))
        return;
    keyring_.Delete(AccountOf(target));
    passwordKept_ = false;
}

void SyncController::Forget(const SyncTarget& target)
{
    // The state goes first: if its removal throws, the keyring still has the password that the
    // remaining settings need.
    ForgetSync(state_.BookFileName);
    if (target.With == SyncWith::Server) {
        try {
            ForgetPassword(target);
        } catch (const KeyringUnavailable&) {
            // Nothing could have been kept there.
        }
    }
    prompts_.Message(QStringLiteral("Impostazioni di sincronizzazione dimenticate"));
}

// No worker may be running here: the new control destroys the one the old thread would still use,
// and assigning over a joinable std::thread ends the program. CanStart holds back the menu
// commands meanwhile, and Finished joins before ShowError can lead here.
void SyncController::Start(const SyncTarget& target, const std::string& serverPassword)
{
    // Shared because a SyncRequest cannot be copied. After Start returns the thread's lambda keeps
    // it alive, and its destructor wipes the passwords when that lambda goes.
    auto request = std::make_shared<SyncRequest>();
    request->Book = state_.BookFileName;
    request->BookPassword = state_.BookPassword;
    request->Target = target;
    request->ServerPassword = serverPassword;
    runningTarget_ = target;
    // No percentage equals -1, so the first Tell of each sync is passed on, even at 0.
    shownPercent_ = -1;
    control_
        = std::make_unique<SyncControl>([this](std::size_t done, std::size_t total) { Tell(done, total); });
    if (!progress_) {
        progress_ = new SyncProgressDialog(window_);
        connect(progress_, &SyncProgressDialog::cancelRequested, this, [this] { control_->Cancel(); });
    }
    progress_->Start();
    running_ = true;
    // The engine is copied and the control passed as a plain pointer, so the thread does not read
    // members that the window's thread may set. The control outlives the thread because Finished
    // and the destructor join before it goes.
    worker_ = std::thread([this, request, engine = engine_, control = control_.get()] {
        SyncResult result;
        std::exception_ptr error;
        // An exception leaving a thread's function would end the program, so it is carried to
        // Finished as a pointer and thrown again in ShowError.
        try {
            result = engine(*request, *control);
        } catch (...) {
            error = std::current_exception();
        }
        // Queued after the thread's own Tell calls, so the last bar update is handled before
        // Finished hides the dialog.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result), error] { Finished(result, error); },
            Qt::QueuedConnection);
    });
}

// On the sync's thread: the bar is told only when its value changes.
void SyncController::Tell(std::size_t done, std::size_t total)
{
    // Of 1000 steps, 10 to 19 all give 1, and only the first of them is queued. A done beyond
    // total is held at 100, and a total of 0 counts as 0 instead of dividing by it.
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
    ShowReport(prompts_, Summary(result), result.Report);
}

void SyncController::ShowError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SyncFolderMissing& e) {
        OfferFolderChoice(e.Folder);
    } catch (const ServerAccessDenied& e) {
        prompts_.Message(QString::fromUtf8(e.what()));
        Ask(runningTarget_, Asking::Password);
    } catch (const SeveralAddressBooks& e) {
        prompts_.Message(QString::fromUtf8(e.what()));
        Ask(runningTarget_, Asking::Password);
        // Has to follow Ask, which empties and hides the list of address books.
        settings_->OfferAddressBooks(e.Books);
    } catch (const std::exception& e) {
        prompts_.Message(QString::fromUtf8(e.what()));
    }
}

void SyncController::OfferFolderChoice(const std::string& folder)
{
    const QString text
        = QStringLiteral("Cartella di sincronizzazione non trovata: %1").arg(FileNameText(folder));
    const QStringList choices { QStringLiteral("&Scegli la cartella..."),
        QStringLiteral("&Dimentica la cartella"), QStringLiteral("&Annulla") };
    prompts_.Choose(text, choices, [this](int chosen) {
        RunCommand(prompts_, [this, chosen] {
            if (chosen == 1)
                return Forget({});
            if (chosen != 0)
                return;
            const QString picked = prompts_.FolderName();
            if (!picked.isEmpty())
                Start({ SyncWith::Folder, FileNameBytes(picked), {} }, {});
        });
    });
}
