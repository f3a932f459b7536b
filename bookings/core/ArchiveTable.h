#pragma once
#include <QString>
#include <QVector>
#include <QSqlQuery>

class Database;

// One row of table archive: a room's action on one day of a finished stay.
struct ArchiveRow {
    double day = 0;
    int action = 0;
};

// The statements on table archive, one at a time on the given connection, each
// with bound parameters: the departure processing writes the history of a
// stay, the history window reads a room's history, the main window empties it.
class ArchiveTable {
public:
    explicit ArchiveTable(Database &db) : m_db(db) {}

    // One row: the arrival or the departure record that frames a stay.
    void insert(const QString &room, double day, int action);
    // Copies every cleaning row of a room, whatever its day and its code.
    void copyCleaning(const QString &room);
    // The rows of a room, oldest day first.
    QVector<ArchiveRow> ofRoom(const QString &room);
    // The number of rows in the history.
    int count();
    // Empties the history in one transaction, only while it holds shown rows
    // (count() when the user was asked): false, and nothing deleted, when
    // another desk added to the history (a departure processing, an import) or
    // emptied it meanwhile.
    bool removeAll(int shown);
    // What the user is told when removeAll found another count.
    static QString changedMeanwhileMessage(bool greek);
    // Every row in the columns of the export file "Archive.txt".
    QSqlQuery exportRows();

private:
    Database &m_db;
};
