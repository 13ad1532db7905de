#include "ui/platform/desktop_services.h"
#include "ui/platform/prompts.h"
#include "ui/platform/qt_translations.h"
#include "ui/start_up.h"

#include <QApplication>
#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

#include <functional>
#include <iostream>
#include <pthread.h>
#include <sched.h>
#include <semaphore>
#include <thread>

namespace {

// The CPUs the calling thread may run on; none when they cannot be read.
cpu_set_t AllowedCpus()
{
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0)
        CPU_ZERO(&cpus);
    return cpus;
}

// Runs work on a thread kept off the CPU the calling thread runs on: the scheduler tends to start
// a new thread on its parent's CPU, where the two would take turns all through the start-up.
std::thread Beside(std::function<void()> work)
{
    std::thread thread(std::move(work));
    cpu_set_t others = AllowedCpus();
    CPU_CLR(sched_getcpu(), &others);
    if (CPU_COUNT(&others) > 0)
        pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
    return thread;
}

} // namespace

int main(int argc, char* argv[])
{
    // The font configuration (dozens of files) is read on a thread of its own while the
    // application connects to the display; the chooser's first text would wait for it otherwise.
    std::thread fonts = Beside([] { FcInit(); });
    // The first text a widget is given makes the accessibility bridge connect to the session bus
    // and wait for it (or for an attempt to start one, where there is none). A thread made now,
    // while the application connects to the display, connects the bus as soon as the
    // application exists; the start-up meanwhile finds the fonts.
    std::binary_semaphore applicationMade(0);
    const cpu_set_t cpus = AllowedCpus();
    std::thread bus = Beside([&applicationMade, &cpus] {
        applicationMade.acquire();
        // Qt's bus thread, which the call makes, and a bus it may start get every CPU again.
        pthread_setaffinity_np(pthread_self(), sizeof cpus, &cpus);
        QDBusConnection::sessionBus();
    });
    QApplication app(argc, argv);
    applicationMade.release();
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
    bus.join();
    return QApplication::exec();
}
