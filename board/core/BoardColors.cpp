/*
 * Turns the settings' colour codes into the drawing values of each board cell, with nothing stored
 * per cell. update copies the eleven colours, the orientation and today's day index into members,
 * so it has to run again after any of them changes. style starts from the cell's kind (corner, day
 * header, room header or data) and then lets an arrival or departure marker text, or the day's
 * place against today, override it. data answers one Qt role at a time from that style, and attach
 * makes the model call data for every role except the display text.
 */
#include "BoardColors.h"
#include "ColorValue.h"
#include "BoardModel.h"
#include "Globals.h"
#include "TextUtil.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace {


const QString ArrivalGreek = QStringLiteral("Αφιξη");
const QString ArrivalEnglish = QStringLiteral("Arriv");
const QString DepartureGreek = QStringLiteral("Αναχωρ");
const QString DepartureEnglish = QStringLiteral("Depart");

// The model's callback: context is the BoardColors given to attach, and the model only keeps the
// pointer, so that object must outlive the model's use of it.
QVariant roleFunction(const BoardModel &model, int col, int row, int role, const void *context)
{
    return static_cast<const BoardColors *>(context)->data(col, row, model.cell(col, row), role);
}

}

QColor BoardColors::toColor(qint32 code)
{
    return ColorValue::toQColor(code);
}

void BoardColors::update(bool vertical, int todayIndex)
{
    m_vertical = vertical;
    m_todayIndex = todayIndex;
    m_roomsBackgr = toColor(Globals::RoomsBackgr);
    m_roomsColor = toColor(Globals::RoomsColor);
    m_datesBackgr = toColor(Globals::DatesBackgr);
    m_datesColor = toColor(Globals::DatesColor);
    m_todayColor = toColor(Globals::TodayColor);
    m_arrDepartBackgr = toColor(Globals::ArrDepartBackgr);
    m_arrivalColor = toColor(Globals::ArrivalColor);
    m_departureColor = toColor(Globals::DepartureColor);
    m_oldActions = toColor(Globals::CleanOldActions);
    m_todayActions = toColor(Globals::CleanTodayActions);
    m_futureActions = toColor(Globals::CleanFutureActions);
}

BoardColors::Kind BoardColors::kind(int col, int row) const
{
    // In vertical orientation column 0 holds the day headers and row 0 the room headers;
    // horizontal orientation swaps them.
    if (col == 0 && row == 0)
        return Kind::Corner;
    if (col == 0)
        return m_vertical ? Kind::DayHeader : Kind::RoomHeader;
    if (row == 0)
        return m_vertical ? Kind::RoomHeader : Kind::DayHeader;
    return Kind::Data;
}

QString BoardColors::markerText(const QString &text)
{
    // One leading "*" is the note mark, so "*Arriv" still counts as an arrival, while "**Arriv"
    // keeps a "*" and does not.
    if (text.startsWith(QLatin1Char('*')))
        return TextUtil::cutBytes(text.mid(1), 12);
    return text;
}

bool BoardColors::isArrival(const QString &markerText)
{
    return markerText == ArrivalGreek || markerText == ArrivalEnglish;
}

bool BoardColors::isDeparture(const QString &markerText)
{
    return markerText == DepartureGreek || markerText == DepartureEnglish;
}

BoardColors::Style BoardColors::style(int col, int row, const QString &text) const
{
    Style s;
    const Kind k = kind(col, row);
    // The day runs down the rows when vertical, so the index compared with today is the row there
    // and the column otherwise.
    const int dayIndex = m_vertical ? row : col;
    if (k == Kind::DayHeader) {
        s.background = m_datesBackgr;
        s.text = dayIndex == m_todayIndex ? m_todayColor : m_datesColor;
        s.bold = true;
    } else if (k == Kind::RoomHeader) {
        s.background = m_roomsBackgr;
        s.text = m_roomsColor;
        s.bold = true;
    }
    // An empty cell keeps only its header style; an empty data cell gets invalid colours and so
    // the grid's own.
    if (text.isEmpty())
        return s;
    const QString marker = markerText(text);
    // A marker takes its colours whatever the cell's kind, header style included.
    if (isArrival(marker)) {
        s.background = m_arrDepartBackgr;
        s.text = m_arrivalColor;
        s.bold = true;
    } else if (isDeparture(marker)) {
        s.background = m_arrDepartBackgr;
        s.text = m_departureColor;
        s.bold = true;
    } else if (k == Kind::Data) {
        // Past, today and future actions differ by their text colour alone.
        s.text = dayIndex == m_todayIndex ? m_todayActions
            : dayIndex > m_todayIndex     ? m_futureActions
                                          : m_oldActions;
    }
    return s;
}

Qt::Alignment BoardColors::alignment(int col)
{
    return col == 0 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter);
}

QVariant BoardColors::data(int col, int row, const QString &text, int role) const
{
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(int(alignment(col)));
    // Each colour and font role recomputes the whole style, so one cell's repaint computes it
    // several times.
    case Qt::BackgroundRole: {
        const Style s = style(col, row, text);
        return s.background.isValid() ? QVariant(QBrush(s.background)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const Style s = style(col, row, text);
        return s.text.isValid() ? QVariant(QBrush(s.text)) : QVariant();
    }
    case Qt::FontRole: {
        // Built once and shared by every call.
        static const QFont bold = [] {
            QFont f;
            f.setBold(true);
            return f;
        }();
        return style(col, row, text).bold ? QVariant(bold) : QVariant();
    }
    default:
        return QVariant();
    }
}

void BoardColors::attach(BoardModel &model) const
{
    model.setRoleFunction(&roleFunction, this);
}
