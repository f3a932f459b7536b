/*
 * Names the application, builds the lasting windows, then runs the event loop with the main window
 * maximized.
 */
#include "Tersolins.h"
#include "Varduna.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varduna"));
    Tersolins program;
    if (!program.createWindows())
        return 0;
    program.mainWindow()->showMaximized();
    return app.exec();
}
