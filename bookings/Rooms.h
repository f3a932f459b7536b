#pragma once
#include "LastingDialog.h"
#include "RoomsStore.h"

#include <functional>

class Database;
class RoomsListModel;
namespace Ui {
class TfrmRooms;
}

// The rooms editor: adds a room with its capacity, deletes a room with its
// cleaning rows, and renumbers a room by editing its number in the list. Its
// texts are Greek only.
class TfrmRooms : public LastingDialog {
    Q_OBJECT
public:
    explicit TfrmRooms(Database &conn, QWidget *parent = nullptr);
    ~TfrmRooms() override;

    void btnNewRoomClick();
    void btDeleteClick();

protected:
    bool FormShow() override;
    void FormClose() override;

private:
    // Reads the rooms into the list again, keeping the current line where it can.
    void openList();
    // Runs a change of the table, then shows the rooms again, also when the change failed.
    void changeThenReopen(const std::function<void()> &change);
    // Renumbers the room of a line of the list; false when nothing changed.
    bool renumber(int row, const QString &typedNumber);
    void moveTo(int row);
    // Tells the user when another desk changed the room of a line meanwhile.
    void reportChange(RoomsStore::Change change, const QString &room);

    Ui::TfrmRooms *ui;
    Database &m_conn;
    RoomsListModel *m_list;
};

extern TfrmRooms *frmRooms;
