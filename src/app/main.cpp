#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"
#include "ui/platform/qt_translations.h"
#include "ui/start_up.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <iostream>
#include <thread>

int main(int argc, char* argv[])
{
    // The font configuration (dozens of files) is read on a thread of its own while the
    // application connects to the display; the chooser's first text would wait for it otherwise.
    std::thread fonts([] { FcInit(); });
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quibro rubrica"));
    QApplication::setDesktopFileName(QStringLiteral("quibro-rubrica"));
    if (!LoadQtTranslations(app))
        std::cerr << "qtbase_it.qm non trovato (qt6-translations-l10n): i testi di Qt restano in inglese\n";
    const std::unique_ptr<Prompts> prompts = MakePrompts();
    const std::unique_ptr<DesktopServices> desktop = MakeDesktopServices();
    fonts.join();
    Program program;
    // The launcher hands over the book the file manager opens (%f); Qt has taken its own options.
    StartUp(program, *prompts, *desktop, QApplication::arguments().value(1));
    return QApplication::exec();
}
