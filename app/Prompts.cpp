/*
 * Turns each Prompter call into a real Qt dialog parented to the active window, with one
 * statically held DialogPrompter as the default. Prompts::get returns the installed prompter or
 * that default, and runGuarded reports an AppError or std::exception thrown by a handler through
 * it. DialogProgress opens its modal window only once the work has outlasted its delay.
 */
#include "Prompts.h"
#include "AppError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

// Returns nullptr when no window of the program is active; the boxes then have no parent.
QWidget *activeParent()
{
    return QApplication::activeWindow();
}

class DialogPrompter : public Prompter {
public:
    void showMessage(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, activeParent());
        box.exec();
    }
    void showError(const QString &text) override
    {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, activeParent());
        box.exec();
    }
    bool askYesNo(const QString &caption, const QString &text, Kind kind) override
    {
        QMessageBox box(kind == Kind::Warning ? QMessageBox::Warning : QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, activeParent());
        return box.exec() == QMessageBox::Yes;
    }
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override
    {
        bool ok = false;
        // value is proposed as the box's text and is overwritten only on OK, so Cancel leaves the
        // caller's text as it was.
        QString answer = QInputDialog::getText(activeParent(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = answer;
        return ok;
    }
    int execDialog(QDialog &dialog) override
    {
        return dialog.exec();
    }
    Progress &progress() override
    {
        return m_progress;
    }
private:
    DialogProgress m_progress;
};

// Neither Escape nor the window's close button ends it: the work goes on and
// the other windows would take input again.
class WorkDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    void reject() override {}
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

DialogPrompter realPrompter;
Prompter *current = nullptr;

}

DialogProgress::DialogProgress(int showAfterMs)
    : m_showAfterMs(showAfterMs)
{
}

DialogProgress::~DialogProgress() = default;

void DialogProgress::begin(const QString &text, int steps)
{
    m_text = text;
    m_steps = steps;
    m_clock.start();
}

void DialogProgress::advance(int done)
{
    if (!m_dialog) {
        // Nothing is shown before begin starts the clock, after end, or while less than
        // m_showAfterMs has passed; with the default 1000, an advance at 400 ms returns without a
        // window.
        if (!m_clock.isValid() || m_clock.elapsed() < m_showAfterMs)
            return;
        // qMax keeps the range at least 0..1 when begin was given 0 or fewer steps.
        m_dialog = std::make_unique<WorkDialog>(m_text, QString(), 0, qMax(m_steps, 1), activeParent());
        m_dialog->setWindowTitle(QApplication::applicationName());
        m_dialog->setCancelButton(nullptr);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        // Without these, reaching the maximum would reset and hide the window before end.
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    // Out-of-range counts are clamped, so an overshooting count shows a full bar.
    m_dialog->setValue(qBound(0, done, m_dialog->maximum()));
    // The dialog is modal: the other windows are painted but take no input.
    QCoreApplication::processEvents();
}

void DialogProgress::end()
{
    // Destroying the window ends its modality; the invalid clock keeps a later advance without
    // begin from showing anything.
    m_dialog.reset();
    m_clock.invalidate();
}

namespace Prompts {

Prompter &get()
{
    return current ? *current : realPrompter;
}

void install(Prompter *prompter)
{
    current = prompter;
}

void runGuarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const AppError &e) {
        get().showError(e.message());
    } catch (const std::exception &e) {
        get().showError(QString::fromUtf8(e.what()));
    }
}

}
