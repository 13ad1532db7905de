// The yardstick of start-up: a bare Qt Widgets window, shown as soon as the application runs.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare");
    window.resize(595, 420);
    window.show();
    return app.exec();
}
