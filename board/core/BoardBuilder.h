#pragma once
#include <QString>
#include <QVector>
#include <functional>

class BoardModel;
struct CleaningRow;
class Database;
class RoomTable;

// Builds the board's cell texts from the room table and table cleaning.
class BoardBuilder {
public:
    struct Result {
        bool empty = true;           // no booked room: a 1 by 1 grid
        bool readCleaning = false;   // cleaning had rows (the scroll position is then restored)
    };

    // Fills the model anew. The new board is built aside and shown whole once
    // table cleaning is read (then `shown` is called): a read that fails leaves
    // the model as it was. Rows of rooms the table does not know are not drawn;
    // when there are any, the cleaning rows whose room table rooms no longer
    // holds are deleted, after the board is shown.
    static Result build(BoardModel &model, const RoomTable &rooms, Database &db, bool vertical,
                        const std::function<void()> &shown = {});

    // "Δευ  05/01": the day's short name, two spaces, day/month.
    static QString dayHeader(double date);
    // The cell text for an action code over the text the cell holds (markers
    // stay): the board puts each row of a day, in the order written, over the
    // cell's text so, and a row whose code has no label of its own (a note
    // alone) leaves the text as it was.
    static QString actionText(int code, const QString &current);
    // The code whose label a day of these rows (in the order written) shows,
    // by actionText's rule; -1 when no row shows one. What a refusal checks.
    static int shownAction(const QVector<CleaningRow> &rows);
    // The label of the refusable codes, Cleaning to TowelsSheets (for the
    // refusal "#" texts and the report); empty for any other code.
    static QString baseLabel(int code);
};
