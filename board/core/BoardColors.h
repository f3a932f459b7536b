#pragma once
#include <QColor>
#include <QString>
#include <QVariant>

class BoardModel;

// How each cell of the board is drawn: its background, text colour, boldness
// and alignment, from its position, its text, the orientation and the day
// index of today. The view asks for these through the model's roles, so
// nothing is stored per cell.
class BoardColors {
public:
    enum class Kind {
        Corner,
        DayHeader,
        RoomHeader,
        Data
    };

    // What the table of kinds gives a cell; an invalid colour keeps the grid's own.
    struct Style {
        QColor background;
        QColor text;
        bool bold = false;
    };

    // A colour code of the settings: red in the lowest byte, then green, then
    // blue; with the top bit set, the platform's system colour whose index is
    // the low byte (17: the colour of disabled text). The one place that turns
    // a code into a colour.
    static QColor toColor(qint32 code);

    // Takes the eleven cell colours from the settings, the orientation and the
    // day index of today; the board shows them from its next repaint on.
    void update(bool vertical, int todayIndex);

    Kind kind(int col, int row) const;
    // The text compared with the markers: without one leading "*" (the rest cut
    // to 12 bytes), or the whole text.
    static QString markerText(const QString &text);
    // A marker of either language.
    static bool isArrival(const QString &markerText);
    static bool isDeparture(const QString &markerText);

    Style style(int col, int row, const QString &text) const;
    // Column 0 right-justified, every other column centred.
    static Qt::Alignment alignment(int col);

    // The value of a drawing role; an invalid value leaves the grid's own.
    QVariant data(int col, int row, const QString &text, int role) const;
    // Makes the model answer its drawing roles from this object.
    void attach(BoardModel &model) const;

private:
    bool m_vertical = false;
    int m_todayIndex = 0;
    QColor m_roomsBackgr, m_roomsColor, m_datesBackgr, m_datesColor, m_todayColor;
    QColor m_arrDepartBackgr, m_arrivalColor, m_departureColor;
    QColor m_oldActions, m_todayActions, m_futureActions;
};
