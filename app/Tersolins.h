#pragma once
#include <QObject>
#include <QStringList>

class TfrmCleaning;

// The program body: creates the windows that live as long as the program.
class Tersolins {
public:
    Tersolins();
    ~Tersolins();
    // Creates the lasting windows in their order; false when the first start was not completed.
    bool createWindows();
    TfrmCleaning *mainWindow() const { return m_main; }
    // For tests: objectNames of the lasting windows in the order they were created.
    QStringList creationOrder() const { return m_order; }

private:
    TfrmCleaning *m_main = nullptr;
    QList<QObject *> m_windows;
    QStringList m_order;
};
