#pragma once

#include <QString>

class DesktopServices;
class Prompts;

// Opens address in the desktop's browser; says "Errore nella connessione" when that fails.
void OpenWebAddress(DesktopServices& desktop, Prompts& prompts, const QString& address);
