#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"
#include "ui/platform/qt_translations.h"
#include "ui/start_up.h"

#include <QApplication>
#include <QIcon>

#include <iostream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quibro rubrica"));
    QApplication::setDesktopFileName(QStringLiteral("quibro-rubrica"));
    // The installed theme icon; run from the build tree, the same drawing built in.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("quibro-rubrica"), QIcon(QStringLiteral(":/quibro-rubrica.svg"))));
    if (!LoadQtTranslations(app))
        std::cerr << "qtbase_it.qm non trovato (qt6-translations-l10n): i testi di Qt restano in inglese\n";
    const std::unique_ptr<Prompts> prompts = MakePrompts();
    const std::unique_ptr<DesktopServices> desktop = MakeDesktopServices();
    Program program;
    // The launcher hands over the book the file manager opens (%f); Qt has taken its own options.
    StartUp(program, *prompts, *desktop, QApplication::arguments().value(1));
    return QApplication::exec();
}
