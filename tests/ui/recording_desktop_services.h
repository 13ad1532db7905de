/*
 * A test sets result beforehand, runs the code under test, then reads openedUrls and dialled in
 * call order; ServerPasswords returns a reference to the public keyring member, so test and tested
 * code share one store.
 */
#pragma once

#include "memory_keyring.h"
#include "ui/platform/desktop_services.h"

#include <QString>
#include <QStringList>

// Stands in for the desktop: remembers every call and answers with result.
class RecordingDesktopServices : public DesktopServices {
public:
    struct Call {
        QString digits;
        QString appName;
    };

    bool result = true;
    QStringList openedUrls;
    QList<Call> dialled;
    MemoryKeyring keyring;

    bool OpenUrl(const QString& url) override
    {
        openedUrls.append(url);
        return result;
    }
    bool Dial(const QString& digits, const QString& appName) override
    {
        dialled.append({ digits, appName });
        return result;
    }
    Keyring& ServerPasswords() override { return keyring; }
};
