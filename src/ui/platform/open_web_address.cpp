/*
 * Passes the address to the desktop services; the message appears only when OpenUrl reports
 * failure.
 */
#include "ui/platform/open_web_address.h"

#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"

void OpenWebAddress(DesktopServices& desktop, Prompts& prompts, const QString& address)
{
    if (!desktop.OpenUrl(address))
        prompts.Message(QStringLiteral("Errore nella connessione"));
}
