#pragma once

#include "ui/sync/sync_job.h"

#include "sync/sync_state.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

struct BookState;
class Keyring;
class Prompts;
class QAction;
class QMenu;
class QWidget;
class SyncControl;
class SyncProgressDialog;
class SyncSettingsDialog;

// "Sincronizza..." of the main window: asks the first time where the book syncs, later goes
// straight to its folder or server (the password from the keyring, or asked), runs the sync on
// a thread of its own behind a progress bar with "Annulla", then reloads the table and shows the
// summary. A child of the main window.
class SyncController : public QObject {
    Q_OBJECT
public:
    // reopen reads the open book again into the table.
    SyncController(
        QWidget* window, BookState& state, Prompts& prompts, Keyring& keyring, std::function<void()> reopen);
    ~SyncController() override;

    // Puts "Impostazioni sincronizzazione..." after syncEntry in tools and keeps syncEntry's text
    // naming the folder or server in use.
    void AttachTo(QMenu* tools, QAction* syncEntry);

    // "Sincronizza...".
    void Sync();
    // "Impostazioni sincronizzazione...": the settings changed or forgotten.
    void ChangeSettings();

    // What runs on the sync's thread; tests put a stand-in here.
    using Engine = std::function<SyncResult(const SyncRequest&, SyncControl&)>;
    void SetEngine(Engine engine) { engine_ = std::move(engine); }
    bool Running() const { return running_; }

private:
    enum class Asking { Settings, Password };
    // The target of the open book's last sync; its state, which may be large, is read again only
    // when its file changed (the Tools menu asks each time it opens).
    const SyncTarget& CurrentTarget();
    // False while a sync runs, and when no book is open (which is told).
    bool CanStart();
    // One look-up in the keyring: the password it keeps for the target's account into password
    // (erased by the caller), and whether it keeps one. Notes whether a keyring answers and
    // whether it keeps the password, which the settings dialog shows.
    bool LookUp(const SyncTarget& target, std::string& password);
    void Ask(const SyncTarget& current, Asking asking);
    void SettingsDone(int result);
    // The caller erases serverPassword; the request erases its copy when the sync ends.
    void Start(const SyncTarget& target, const std::string& serverPassword);
    void Finished(SyncResult result, std::exception_ptr error);
    void ShowError(std::exception_ptr error);
    void OfferFolderChoice(const std::string& folder);
    // Stores a password typed to be remembered, or forgets the kept one; an empty password is
    // replaced by the one the keyring keeps for the account.
    void KeepPassword(const SyncTarget& target, std::string& password, bool remember);
    // Takes the account's password from the keyring unless another book still syncs with it.
    void ForgetPassword(const SyncTarget& target);
    void Forget(const SyncTarget& target);
    void Tell(std::size_t done, std::size_t total);
    QString EntryText();

    QWidget* window_;
    BookState& state_;
    Prompts& prompts_;
    Keyring& keyring_;
    std::function<void()> reopen_;
    Engine engine_;
    SyncSettingsDialog* settings_ = nullptr;
    SyncProgressDialog* progress_ = nullptr;
    std::string cachedBook_;
    CardStamp cachedStamp_;
    SyncTarget cachedTarget_;
    SyncTarget asked_; // what the settings dialog was opened with
    SyncTarget runningTarget_;
    std::unique_ptr<SyncControl> control_;
    std::thread worker_;
    bool running_ = false;
    bool keyringAnswers_ = true; // at the last look-up
    bool passwordKept_ = false; // for the account of the last look-up
    std::atomic<int> shownPercent_ { -1 };
};
