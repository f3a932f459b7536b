#pragma once
#include <QDialog>

// The first-start dialog: language and where the data live.
class TdlgFirstTime : public QDialog {
    Q_OBJECT
public:
    explicit TdlgFirstTime(QWidget *owner = nullptr);
    QString FLanguageChoice;   // "Greek" or "English"
    QString FEngineChoice;     // "SQLite" or "MySQL"
};
