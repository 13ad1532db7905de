#pragma once

#include <QString>

#include <memory>

class Keyring;

// What the program asks of the desktop: the shell's "open", the telephony service and the
// keyring.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // Opens url with the desktop's handler (the mail program for "mailto:", the browser for a
    // web address). False when the desktop could not open it.
    virtual bool OpenUrl(const QString& url) = 0;
    // Hands a call of digits to the desktop's telephony handler on behalf of appName.
    virtual bool Dial(const QString& digits, const QString& appName) = 0;
    // Where the passwords of sync servers are kept.
    virtual Keyring& ServerPasswords() = 0;
};

std::unique_ptr<DesktopServices> MakeDesktopServices();
