#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TdlgFirstTime;
}

// The first-start dialog: the language and where the data live. It opens with
// its Greek texts whatever the settings say.
class TdlgFirstTime : public QDialog {
    Q_OBJECT
public:
    explicit TdlgFirstTime(QWidget *owner = nullptr);
    ~TdlgFirstTime() override;

    QString FLanguageChoice;   // "Greek" or "English"; empty unless OK was pressed
    QString FEngineChoice;     // "SQLite" or "MySQL"; empty unless OK was pressed

    // Handlers
    // Relabels the dialog in the language chosen; both selections stay.
    void rbgLanguageClick();
    // Takes the two choices and closes the dialog with the result OK.
    void btOKClick();

private:
    std::unique_ptr<Ui::TdlgFirstTime> ui;
};
