#pragma once
#include <QDialog>

// A window created at start-up that lives until the program ends and is shown
// modally by a handler of the main window. Its caller sets its public fields,
// calls showModal() and reads the fields back when the result is Accepted.
class LastingDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // FormShow, the modal showing, FormClose; QDialog::Accepted or Rejected.
    // FormClose runs however the showing ends, an error included.
    int showModal();

protected:
    // Prepares a showing; false closes the window at once with Rejected.
    virtual bool FormShow() { return true; }
    virtual void FormClose() {}
    // Enter presses the button that has the focus; elsewhere only a button
    // made the window's default, so that Enter in a field of a dialog without
    // one does not close it.
    void keyPressEvent(QKeyEvent *event) override;
};
