/*
 * Gives long-lived dialogs a show cycle that always ends in FormClose and an Enter key that
 * presses only a focused button.
 */
#include "LastingDialog.h"
#include "Prompts.h"

#include <QKeyEvent>
#include <QPushButton>

int LastingDialog::showModal()
{
    int result = QDialog::Rejected;
    try {
        if (FormShow())
            result = Prompts::get().execDialog(*this);
    } catch (...) {
        // FormClose runs before the error is rethrown, so the dialog is cleaned up on every path.
        FormClose();
        throw;
    }
    FormClose();
    return result;
}

void LastingDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return && !event->modifiers())
        || (event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    if (enter && focused && focused->isEnabled()) {
        focused->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
