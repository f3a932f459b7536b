#include "Prompts.h"
#include "AppError.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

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
        QString answer = QInputDialog::getText(activeParent(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok)
            value = answer;
        return ok;
    }
    int execDialog(QDialog &dialog) override
    {
        return dialog.exec();
    }
};

DialogPrompter realPrompter;
Prompter *current = nullptr;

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
