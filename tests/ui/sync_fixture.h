#pragma once

// What the tests of "Sincronizza..." share: the book's window, a stand-in for the sync, the
// settings dialog and the Tools entry.
#include "window_fixture.h"

#include "store/book_files.h"
#include "sync/card_folder.h"
#include "sync/server_sync.h"
#include "sync/sync_book.h"
#include "sync/sync_control.h"
#include "sync/sync_state.h"
#include "table/contact_table.h"
#include "ui/sync/sync_controller.h"
#include "ui/sync/sync_progress_dialog.h"
#include "ui/sync/sync_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTableView>

#include <filesystem>

namespace fs = std::filesystem;

inline const QString Address = QStringLiteral("https://cloud.example.org/remote.php/dav");
inline const std::pair<std::string, std::string> AnnaOnTheServer { Address.toStdString(), "anna" };

// What a stand-in sync was asked to do.
struct SeenRequest {
    SyncWith With = SyncWith::Nothing;
    std::string Folder, Url, User, ServerPassword, CaFile;
};

class SyncFixture : public WindowTest {
protected:
    void Begin()
    {
        NewDirectory();
        seen_.clear();
    }

    SyncController& Controller() { return *W().Main().findChild<SyncController*>(); }

    // The settings dialog, once on screen; null when it does not show.
    SyncSettingsDialog* Settings()
    {
        SyncSettingsDialog* dialog = W().Main().findChild<SyncSettingsDialog*>();
        return dialog && QTest::qWaitFor([dialog] { return dialog->isVisible(); }, EventGuardMs) ? dialog
                                                                                                 : nullptr;
    }
    bool SettingsShown()
    {
        const SyncSettingsDialog* dialog = W().Main().findChild<SyncSettingsDialog*>();
        return dialog && dialog->isVisible();
    }

    // Starts "Sincronizza..." and waits for the sync it starts, if any, to end.
    void SyncAndWait(const char* entry = ObjectName::SyncAction)
    {
        W().Trigger(entry);
        WaitForTheEnd();
    }
    // "Sincronizza..." the first time, with folder typed into the settings dialog.
    SyncSettingsDialog* AskedWithFolder(const QString& folder)
    {
        W().Trigger(ObjectName::SyncAction);
        SyncSettingsDialog* dialog = Settings();
        if (dialog)
            StartedWindows::Type(Find<QLineEdit>(dialog, "folderEdit"), folder);
        return dialog;
    }
    void WaitForTheEnd()
    {
        QVERIFY(QTest::qWaitFor([this] { return !Controller().Running(); }, EventGuardMs));
    }

    // The sync's stand-in: keeps what it was asked and returns result.
    QList<SeenRequest> seen_;
    void StandIn(SyncResult result = {})
    {
        Controller().SetEngine([this, result](const SyncRequest& request, SyncControl&) {
            seen_ << SeenRequest { request.Target.With, request.Target.Folder, request.Target.Account.Url,
                request.Target.Account.User, request.ServerPassword, request.Target.Account.CaFile };
            return result;
        });
    }

    // The book's last sync was with the server, as the server sync leaves its state. False
    // while the state file does not keep the server.
    static bool SyncedWithServer()
    {
        SyncState state;
        state.Folder = Address.toStdString() + "/addressbooks/anna/contacts/";
        state.Server = Address.toStdString();
        state.User = "anna";
        state.CaFile = "/etc/quibro/autorita.pem";
        SaveSyncState(SyncStateName("Casa.pab"), state);
        return LastServerOf(LastSyncOf("Casa.pab")).Url == state.Server;
    }

    void FillServer(SyncSettingsDialog* dialog, const QString& password, bool remember)
    {
        Find<QRadioButton>(dialog, "serverChoice")->click();
        StartedWindows::Type(Find<QLineEdit>(dialog, "addressEdit"), Address);
        StartedWindows::Type(Find<QLineEdit>(dialog, "userEdit"), QStringLiteral("anna"));
        StartedWindows::Type(Find<QLineEdit>(dialog, "passwordEdit"), password);
        if (Find<QCheckBox>(dialog, "rememberBox")->isChecked() != remember)
            Find<QCheckBox>(dialog, "rememberBox")->click();
    }

    QString EntryText()
    {
        QMenu* tools = Find<QMenu>(W().Main(), ObjectName::ToolsMenu);
        emit tools->aboutToShow();
        return W().Main().findChild<QAction*>(QString::fromLatin1(ObjectName::SyncAction))->text();
    }

    static int CardCount(const char* folder)
    {
        return int(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};
