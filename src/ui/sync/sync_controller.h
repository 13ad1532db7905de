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
    // The password the keyring keeps for the target's account; nothing when none is kept or no
    // keyring answers.
    std::optional<std::string> KeptPassword(const SyncTarget& target);
    // Whether the keyring keeps a password for a server target: "Ricorda la password" shows it.
    bool HasKeptPassword(const SyncTarget& target);
    void Ask(const SyncTarget& current, Asking asking, bool remembered);
    void SettingsDone(int result);
    // The caller erases serverPassword; the request erases its copy when the sync ends.
    void Start(const SyncTarget& target, const std::string& serverPassword);
    void Finished(SyncResult result, std::exception_ptr error);
    void ShowError(std::exception_ptr error);
    void OfferFolderChoice(const std::string& folder);
    void Forget(const SyncTarget& target);
    void Tell(std::size_t done, std::size_t total);
    // False when no keyring answers.
    bool KeyringAnswers();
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
    std::atomic<int> shownPercent_ { -1 };
};
