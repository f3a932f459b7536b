#include "Tersolins.h"
#include "CleaningArchive.h"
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
    frmArchive = new TfrmArchive(m_main->UniConn(), m_main);
    m_windows << frmArchive;
    m_order << frmArchive->objectName();
    return true;
}
