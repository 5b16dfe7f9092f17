#include <QApplication>

#include "app/engine.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quovale"));

    auto* engine = new TQVEngine();
    engine->show();
    engine->repaint();

    auto* mainWindow = new TfrmMain(*engine);
    const int result = QApplication::exec();

    // The last created goes first: the main window, then the engine, which saves the settings.
    delete mainWindow;
    delete engine;
    return result;
}
