#pragma once
#include "LastingDialog.h"

#include <optional>

class Database;
namespace Ui {
class TfrmChangeRoomNumber;
}

// The room-change dialog: shows the room that is left and offers the free
// rooms to move to. With no free room it closes at once with Rejected. Its
// labels keep the language of start-up.
class TfrmChangeRoomNumber : public LastingDialog {
    Q_OBJECT
public:
    explicit TfrmChangeRoomNumber(Database &conn, QWidget *parent = nullptr);
    ~TfrmChangeRoomNumber() override;

    QString FRoomNumber;   // in: the room left; out: the room chosen

    // The room chosen to move the stay of room from to; nothing when the dialog
    // was not accepted.
    std::optional<QString> chooseFor(const QString &from);

    void FormCreate();
    void btnOKClick();

protected:
    bool FormShow() override;
    void FormClose() override;

private:
    Ui::TfrmChangeRoomNumber *ui;
    Database &m_conn;
};

extern TfrmChangeRoomNumber *frmChangeRoomNumber;
