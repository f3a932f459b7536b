/*
 * Tests, run once per engine, that BatchInsert writes cleaning rows that read back unchanged and
 * that a trigger refusing one row undoes everything inside inTransaction, including an undoable
 * emptying of the table. cleaningRows renders the table as text so each test compares the whole
 * table at once.
 */
#include "TestSupport.h"
#include "AppError.h"
#include "BatchInsert.h"
#include "Database.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {
// Values passed to add follow this column order.
const QStringList Columns = {"room_number", "cleaning_action", "cleaning_date", "cleaning_note"};
}

// BatchInsert inserts a row per statement on SQLite and many rows per
// statement on MySQL: the rows read back alike on both, and a row the
// database refuses takes the whole transaction back.
class Batch : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        prepareDatabase();
    }
    QStringList cleaningRows()
    {
        QStringList rows;
        // Rows come back in action_id order as room|action|date|note|kind, with the date at two
        // decimals, so 45400.5 prints as 45400.50.
        QSqlQuery q = db().exec(QStringLiteral("SELECT room_number, cleaning_action, cleaning_date, cleaning_note "
                                               "FROM cleaning ORDER BY action_id"));
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(q.value(0).toString())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toDouble(), 0, 'f', 2)
                        .arg(q.value(3).toString())
                        .arg(q.value(3).isNull() ? QStringLiteral("null") : QStringLiteral("text"));
        return rows;
    }
};

TEST_P(Batch, RowsReadBackAsGivenOverSeveralBatches)
{
    // More rows than one batch holds, and some left over.
    QStringList expected;
    inTransaction(db(), [&] {
        BatchInsert insert(db(), "cleaning", Columns, 7);
        // Seventeen rows at seven per batch make batches of 7, 7 and 3, and finish writes the last
        // 3.
        for (int i = 0; i < 17; ++i) {
            // Odd i gives Greek text such as Δ3, even i a number such as 104, and notes for
            // multiples of three are null QStrings, yet every expected row ends in text.
            const QString room = i % 2 ? QStringLiteral("Δ%1").arg(i) : QString::number(100 + i);
            const QString note = i % 3 == 0 ? QString() : QStringLiteral("Ζητά πετσέτες, %1").arg(i);
            insert.add({room, i % 16, 45400.5 + i, note});
            expected << QStringLiteral("%1|%2|%3|%4|text").arg(room).arg(i % 16).arg(45400.5 + i, 0, 'f', 2).arg(note);
        }
        insert.finish();
    });
    EXPECT_EQ(cleaningRows(), expected);
}

TEST_P(Batch, RefusedRowTakesTheTransactionBack)
{
    db().execute("INSERT INTO cleaning (room_number, cleaning_date, cleaning_action, cleaning_note) "
                 "VALUES ('1', 45400, 0, 'old')");
    const QStringList before = cleaningRows();
    // The trigger syntax differs per engine, but both raise the message checked in the catch.
    if (engine() == DbEngine::SQLite)
        db().executeRaw("CREATE TRIGGER refuse BEFORE INSERT ON cleaning WHEN NEW.room_number = 'bad' "
                        "BEGIN SELECT RAISE(ABORT, 'refused here'); END");
    else
        db().executeRaw("CREATE TRIGGER refuse BEFORE INSERT ON cleaning FOR EACH ROW "
                        "IF NEW.room_number = 'bad' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused here'; "
                        "END IF");
    try {
        inTransaction(db(), [&] {
            db().emptyTable("cleaning", Database::Emptying::Undoable);
            BatchInsert insert(db(), "cleaning", Columns, 4);
            // Row 8 is the first of the third batch of four, so the emptying and eight rows
            // precede the refusal.
            for (int i = 0; i < 10; ++i)
                insert.add({i == 8 ? QStringLiteral("bad") : QString::number(i), 0, 45401.0 + i, QString()});
            insert.finish();
        });
        ADD_FAILURE() << "the refused row went in";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("refused here"))) << e.message().toStdString();
    }
    // The pre-existing row must still be there.
    EXPECT_EQ(cleaningRows(), before);
}

INSTANTIATE_ENGINES(Batch);
