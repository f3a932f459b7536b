#pragma once
#include "BoardModel.h"
#include "HistoryDays.h"

#include <QDialog>

class Database;
namespace Ui {
class TfrmArchive;
}

// The history window: one room's past, day by day. It lives from start-up to
// the end and sets its captions once, in the language of start-up.
class TfrmArchive : public QDialog {
    Q_OBJECT
public:
    explicit TfrmArchive(Database &conn, QWidget *owner = nullptr);
    ~TfrmArchive() override;

    // Sets the captions of the language.
    void FormCreate();
    // Fills the room list and leaves the grid with its title row alone.
    void FormShow();
    void FormClose();
    // Builds the history of the room chosen in the list.
    void dblupRoomsSelect();

    BoardModel &dates() { return m_dates; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Ui::TfrmArchive *ui;
    Database &m_conn;
    BoardModel m_dates;
    HistoryDays m_history;
    QString m_columnTitle;
};

extern TfrmArchive *frmArchive;
