#pragma once
#include "Database.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TdlgSetupMySQL;
}

// Creates the program's MySQL account, database and tables as an administrator.
// Opened: server, name and password editable, Connect the default button.
// Connected: the server locked, the database name shown, the name and password
// edits holding the proposal for the new account, Create the default button.
class TdlgSetupMySQL : public QDialog {
    Q_OBJECT
public:
    explicit TdlgSetupMySQL(QWidget *owner = nullptr);
    ~TdlgSetupMySQL() override;

    bool FEnglish = false;   // in: English texts instead of Greek
    QString FServer;         // in/out, as typed and trimmed
    QString FUserName;       // in: the administrator; out: the new account
    QString FPassword;       // in: the administrator's; out: the new account's
    QString FDatabaseName;   // in/out
    bool FCreated = false;   // out: account, database and tables were created

    // Handlers; they throw AppError/DbError, which the dialog reports.
    void FormShow();
    // Connects as the administrator and proposes the new account.
    void btConnectClick();
    // Checks the names, asks, creates the account, the database and its tables.
    void btCreateClick();

    // The name check of every name joined into SQL; shows its own message when
    // the name fails.
    bool ValidateName(const QString &name, bool AllowDigits);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showInvalid(const QString &name);
    bool ValidateServer(const QString &server);
    void setTitle();

    std::unique_ptr<Ui::TdlgSetupMySQL> ui;
    QString m_adminName;    // the account that connected
    Database UniBravenna;   // the administrator's own connection, never UniConn
};
