#pragma once
#include <QDialog>

// Creates the program's MySQL account, database and tables as an administrator.
class TdlgSetupMySQL : public QDialog {
    Q_OBJECT
public:
    explicit TdlgSetupMySQL(QWidget *owner = nullptr);
    bool FEnglish = false;
    QString FServer;
    QString FUserName;
    QString FPassword;
    QString FDatabaseName;
    bool FCreated = false;
};
