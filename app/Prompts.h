#pragma once
#include "Progress.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QProgressDialog;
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
    enum class Kind {
        Confirmation,
        Warning
    };
    virtual bool askYesNo(const QString &caption, const QString &text, Kind kind = Kind::Confirmation) = 0;
    // An input box with OK and Cancel; value holds the proposal and receives the answer.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // Shows a window modally; returns its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog &dialog) = 0;
    // Where long work reports its progress; by default nowhere.
    virtual Progress &progress() { return Progress::none(); }
};

// The progress of long work as a modal dialog without a cancel button: it
// appears once the work has lasted showAfterMs, keeps the windows painted and
// takes no other input meanwhile, so that no second action starts in the
// middle of the work. The work cannot be stopped half-way.
class DialogProgress : public Progress {
public:
    explicit DialogProgress(int showAfterMs = 1000);
    ~DialogProgress() override;
    void begin(const QString &text, int steps) override;
    void advance(int done) override;
    void end() override;
    // The dialog while it is shown, else nullptr.
    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    int m_showAfterMs;
    QString m_text;
    int m_steps = 0;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

namespace Prompts {
Prompter &get();
// For tests: installs another prompter; nullptr returns to the real dialogs.
void install(Prompter *prompter);
// Runs a dialog's handler as the event loop would: an error it lets go is
// reported with showError and the dialog goes on.
void runGuarded(const std::function<void()> &work);
}
