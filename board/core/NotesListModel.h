#pragma once
#include "CleaningTable.h"

#include <QAbstractTableModel>
#include <QVector>

// The notes page's list: every row with a note, in four read-only columns
// (room, date, action, note) whose titles follow the language.
class NotesListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        RoomColumn,
        DateColumn,
        ActionColumn,
        NoteColumn,
        ColumnCount
    };

    explicit NotesListModel(QObject *parent = nullptr);

    // Reads the list anew.
    void reload(Database &db);
    void setRows(const QVector<CleaningRow> &rows);
    const QVector<CleaningRow> &rows() const { return m_rows; }
    // The column titles of the language.
    void setGreek(bool greek);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QVector<CleaningRow> m_rows;
    bool m_greek = true;
};
