#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"
#include "ui/start_up.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quibro rubrica"));
    const std::unique_ptr<Prompts> prompts = MakePrompts();
    const std::unique_ptr<DesktopServices> desktop = MakeDesktopServices();
    Program program;
    StartUp(program, *prompts, *desktop);
    return QApplication::exec();
}
