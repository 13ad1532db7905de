#include "ui/platform/desktop_services.h"

#include "keyring/keyring.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The desktop's handler of each scheme: on Linux, xdg-open with the mail program for "mailto:",
// the browser for a web address and whatever the desktop has for "tel:".
class SystemDesktopServices : public DesktopServices {
public:
    bool OpenUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }
    // A "tel:" handler takes no application name; only a telephony service of its own would.
    bool Dial(const QString& digits, const QString&) override { return OpenUrl("tel:" + digits); }
    Keyring& ServerPasswords() override { return *keyring_; }

private:
    std::unique_ptr<Keyring> keyring_ = MakeDesktopKeyring();
};

} // namespace

std::unique_ptr<DesktopServices> MakeDesktopServices()
{
    return std::make_unique<SystemDesktopServices>();
}
