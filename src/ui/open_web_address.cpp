/*
 * Hands the address to the desktop and shows a message only when OpenUrl returns false.
 */
#include "open_web_address.h"

#include "desktop_services.h"
#include "prompts.h"

void OpenWebAddress(DesktopServices& desktop, Prompts& prompts, const QString& address)
{
    if (!desktop.OpenUrl(address))
        prompts.Message(QStringLiteral("Errore nella connessione"));
}
