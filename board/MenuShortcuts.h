#pragma once
#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// Runs the menu item whose shortcut was pressed in the main window.
//
// The Greek and English twins carry the same keys, and so do the board grid's
// pop-up menu and the main menu; Qt's own shortcut map would call such keys
// ambiguous and run nothing. The items therefore keep their shortcuts for
// display only (widget context, which matches only where the menu bar has the
// focus, and this filter takes such keys before Qt's shortcut map sees them),
// and this filter decides:
// only the installed menus of the current language count; with the board grid
// focused the pop-up's item comes first, then the main menu's; a heading, which
// has no command, takes the key and runs nothing.
// Each key press runs at most one item, once.
class MenuShortcuts : public QObject {
    Q_OBJECT
public:
    // Watches key presses on the grid and on the window (keys that its other
    // widgets leave unused reach the window).
    MenuShortcuts(QWidget *window, QWidget *grid);

    void setMenus(QMenu *mainMenu, QMenu *gridPopup);

    // The key as the menus write it. A letter typed on the Greek keyboard
    // counts as the Latin letter on the same key, so that K works whichever
    // layout is active.
    static QKeySequence keyOf(const QKeyEvent &event);

    // The item carrying key that a press runs, nullptr when none runs;
    // carried is set when some current item carries the key at all.
    QAction *itemFor(const QKeySequence &key, bool fromGrid, bool *carried = nullptr) const;

    // Gives an item its shortcut for display without entering Qt's shortcut map.
    static void setDisplayShortcut(QAction *item, const QKeySequence &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QWidget *m_grid;
    QPointer<QMenu> m_mainMenu;
    QPointer<QMenu> m_gridPopup;
};
