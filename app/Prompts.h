#pragma once
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Every message box, question, input box and modal window goes through here,
// so that tests answer them without a modal loop.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A message box with one text and an OK button.
    virtual void showMessage(const QString &text) = 0;
    // The default report of an error that a handler let go.
    virtual void showError(const QString &text) = 0;
    // A Yes/No question; true for Yes. A warning asks before something that cannot be undone.
    enum class Kind { Confirmation, Warning };
    virtual bool askYesNo(const QString &caption, const QString &text, Kind kind = Kind::Confirmation) = 0;
    // An input box with OK and Cancel; value holds the proposal and receives the answer.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // Shows a window modally; returns its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog &dialog) = 0;
};

namespace Prompts {
Prompter &get();
// Installs another prompter (tests); nullptr returns to the real dialogs.
void install(Prompter *prompter);
// Runs a dialog's handler as the event loop would: an error it lets go is
// reported with showError and the dialog goes on.
void runGuarded(const std::function<void()> &work);
}
