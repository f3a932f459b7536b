#include "MenuShortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace {

// The standard Greek keyboard: the letter each Latin key types.
const QString GreekKeys = QStringLiteral("αβψδεφγηιξκλμνοπρστθωςχυζ");
const char LatinKeys[] = "ABCDEFGHIJKLMNOPRSTUVWXYZ";

int latinKey(QChar greek)
{
    const int at = GreekKeys.indexOf(greek);
    return at < 0 ? 0 : Qt::Key_A + (LatinKeys[at] - 'A');
}

enum class Match {
    None,
    Carried,
    Runs
};

// The first item of menu (and of its submenus) that carries key.
Match find(const QMenu *menu, const QKeySequence &key, QAction **found)
{
    if (!menu)
        return Match::None;
    Match result = Match::None;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->shortcut() == key) {
            // A heading only opens its list.
            if (!a->menu()) {
                *found = a;
                return Match::Runs;
            }
            result = Match::Carried;
        }
        if (a->menu()) {
            const Match inner = find(a->menu(), key, found);
            if (inner == Match::Runs)
                return inner;
            if (inner == Match::Carried)
                result = inner;
        }
    }
    return result;
}

}

MenuShortcuts::MenuShortcuts(QWidget *window, QWidget *grid)
    : QObject(window), m_window(window), m_grid(grid)
{
    window->installEventFilter(this);
    grid->installEventFilter(this);
}

void MenuShortcuts::setMenus(QMenu *mainMenu, QMenu *gridPopup)
{
    m_mainMenu = mainMenu;
    m_gridPopup = gridPopup;
}

void MenuShortcuts::setDisplayShortcut(QAction *item, const QKeySequence &key)
{
    item->setShortcutContext(Qt::WidgetShortcut);
    item->setShortcut(key);
}

QKeySequence MenuShortcuts::keyOf(const QKeyEvent &event)
{
    int key = event.key();
    if (key >= 0x370 && key <= 0x3FF) {
        // The typed text tells the W key's final sigma from the S key's sigma.
        const QString text = event.text();
        const int fromText = text.size() == 1 ? latinKey(text[0].toLower()) : 0;
        const int fromKey = latinKey(QChar(key).toLower());
        if (fromText || fromKey)
            key = fromText ? fromText : fromKey;
    }
    const Qt::KeyboardModifiers mods = event.modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

QAction *MenuShortcuts::itemFor(const QKeySequence &key, bool fromGrid, bool *carried) const
{
    QAction *found = nullptr;
    Match m = Match::None;
    if (fromGrid)
        m = find(m_gridPopup, key, &found);
    if (m != Match::Runs) {
        const Match inMain = find(m_mainMenu, key, &found);
        if (inMain != Match::None)
            m = inMain;
    }
    if (carried)
        *carried = m != Match::None;
    return m == Match::Runs ? found : nullptr;
}

bool MenuShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::ShortcutOverride) || (watched != m_grid && watched != m_window))
        return false;
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const QKeySequence key = keyOf(*keyEvent);
    if (key.isEmpty())
        return false;
    bool carried = false;
    QAction *item = itemFor(key, watched == m_grid, &carried);
    if (!press) {
        // Qt asks first whether the focused widget (or the window above it)
        // takes the key itself. A key an item carries is taken, so that it
        // comes back here as a press: Qt's own shortcut map would otherwise
        // match the display shortcuts wherever the menu bar has the focus,
        // and drop a key that a heading and its item both carry.
        if (carried)
            event->accept();
        return carried;
    }
    if (item)
        item->trigger();
    return carried;
}
