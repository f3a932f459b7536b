#pragma once
// Shared by the rooms, bookings, room-change and departure tests: the whole
// program on both engines with helpers to seed rooms, stays and actions, to
// compare the tables before and after, and to make a chosen statement fail.
#include "TestSupport.h"
#include "BoardCells.h"
#include "BoardGrid.h"
#include "Database.h"
#include "DateValue.h"
#include "Globals.h"
#include "Tersolins.h"
#include "Varduna.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTableView>
#include <functional>

class BookingsTest : public ProgramTest {
protected:
    double today = 0;

    void SetUp() override
    {
        ProgramTest::SetUp();
        // A fixed day keeps the arithmetic of every test readable.
        today = DateValue::fromDate(QDate(2024, 6, 10));
        DateValue::setToday(today);
    }

    void addRoom(const QString &number, int pax = 2)
    {
        db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, book_baby, double_bed, arrival, departure) "
                     "VALUES (:n, :p, 0, 0, 0, 0, 0)",
                     {{"n", number}, {"p", pax}});
    }

    void bookRoom(const QString &number, double arrival, double departure, int roomPax = 2, int pax = 2,
                  int baby = 0, int doubleBed = 0)
    {
        db().execute("INSERT INTO rooms (room_number, room_pax, book_pax, book_baby, double_bed, arrival, departure) "
                     "VALUES (:n, :rp, :p, :b, :d, :a, :dep)",
                     {{"n", number}, {"rp", roomPax}, {"p", pax}, {"b", baby}, {"d", doubleBed}, {"a", arrival}, {"dep", departure}});
    }

    void addCleaning(const QString &room, double day, int code, const QString &note = QString())
    {
        BoardCells::addRow(db(), room, day, code, note);
    }

    // "day:code:note" of a cleaning row, its day counted from today.
    static QString cleaningRow(double day, int code, const QString &note = QString())
    {
        return QStringLiteral("%1:%2:%3").arg(day).arg(code).arg(note);
    }
    // cleaningRow of each cleaning row of a room, by day.
    QStringList cleaningOf(const QString &room)
    {
        QStringList rows;
        QSqlQuery q = db().exec("SELECT cleaning_date, cleaning_action, cleaning_note FROM cleaning "
                                "WHERE room_number = :r ORDER BY cleaning_date",
                                {{"r", room}});
        while (q.next())
            rows << cleaningRow(q.value(0).toDouble() - today, q.value(1).toInt(), q.value(2).toString());
        return rows;
    }

    // Every row of a table as text, sorted: equal dumps mean equal tables.
    QStringList dump(const char *table)
    {
        QStringList rows;
        QSqlQuery q = db().exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
            rows << fields.join(QLatin1Char(' '));
        }
        rows.sort();
        return rows;
    }

    QStringList dumpAll()
    {
        QStringList all;
        for (const char *table : {"rooms", "cleaning", "archive", "departures"})
            all << QLatin1String(table) << dump(table);
        return all;
    }

    // Makes every `event` ("INSERT", "UPDATE", "DELETE") on `table` fail with the
    // database's own error, or only the rows for which `condition` holds (it may
    // name NEW.column or OLD.column).
    void failOn(const char *event, const char *table, const QString &condition = QString())
    {
        const QString name = QStringLiteral("planned_%1_%2").arg(QLatin1String(event), QLatin1String(table)).toLower();
        const QString when = condition.isEmpty() ? QStringLiteral("1 = 1") : condition;
        if (engine() == DbEngine::SQLite)
            db().executeRaw(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 "
                                           "BEGIN SELECT RAISE(ABORT, 'planned failure'); END")
                                .arg(name, QLatin1String(event), QLatin1String(table), when));
        else
            db().executeRaw(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW BEGIN IF %4 THEN "
                                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'planned failure'; END IF; END")
                                .arg(name, QLatin1String(event), QLatin1String(table), when));
    }

    // The room numbers on the board, in their order.
    QStringList boardRooms() const
    {
        QStringList rooms;
        const BoardGrid *grid = win->sgrdCleaning();
        const int lines = Globals::OrientVertical ? grid->ColCount() : grid->RowCount();
        for (int k = 1; k < lines; ++k)
            rooms << (Globals::OrientVertical ? grid->Cells(k, 0) : grid->Cells(0, k));
        return rooms;
    }

    // Opens the rooms editor from the File menu; `work` acts in it while it is shown.
    void inEditor(const std::function<void(QDialog &)> &work)
    {
        prompter.dialogHandlers.push_back([work](QDialog &d) {
            d.show();
            work(d);
            d.reject();
            return int(QDialog::Rejected);
        });
        win->actionNamed("mnFileRooms")->trigger();
    }
    // The room numbers that the rooms editor's list shows, in its order.
    static QStringList listed(QDialog &d)
    {
        QStringList numbers;
        const QAbstractItemModel *m = child<QTableView>(d, "DBGrid1")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            numbers << m->index(r, 0).data().toString();
        return numbers;
    }

    // Selects the board cell of a room on a day.
    void selectCell(const QString &room, double day)
    {
        ASSERT_TRUE(boardRooms().contains(room)) << room.toStdString();
        BoardCells::select(win, room, day);
    }

    template <typename T>
    static T *child(QDialog &d, const char *name)
    {
        T *w = d.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static QStringList items(QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    // Chooses an item of a drop-down list as the user does.
    static void choose(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};
