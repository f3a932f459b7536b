/*
 * Builds the lasting windows: the main window first, whose FormCreate must succeed, then four
 * windows on its database connection, recording each objectName in creation order. The destructor
 * deletes those four in reverse, then the main window.
 */
#include "Tersolins.h"
#include "ChangeRoomNumber.h"
#include "CleaningArchive.h"
#include "Dates.h"
#include "Rooms.h"
#include "Varduna.h"

Tersolins::Tersolins() = default;

Tersolins::~Tersolins()
{
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        delete *it;
    delete m_main;
}

bool Tersolins::createWindows()
{
    m_main = new TfrmCleaning;
    m_order << m_main->objectName();
    if (!m_main->FormCreate())
        return false;
    auto keep = [this](QObject *window) {
        m_windows << window;
        m_order << window->objectName();
    };
    keep(new TfrmRooms(m_main->UniConn()));
    keep(new TfrmDates(m_main->UniConn()));
    keep(new TfrmChangeRoomNumber(m_main->UniConn()));
    keep(new TfrmArchive(m_main->UniConn()));
    return true;
}
