#include "BoardColors.h"
#include "BoardModel.h"
#include "Globals.h"
#include "TextUtil.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The platform's system colours by index, as the desktop's palette holds them.
const SystemColor SystemColors[] = {
    {QPalette::Active, QPalette::Button},            // 0 scroll bar
    {QPalette::Active, QPalette::Window},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},         // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    {QPalette::Active, QPalette::Window},            // 4 menu
    {QPalette::Active, QPalette::Base},              // 5 window
    {QPalette::Active, QPalette::WindowText},        // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    {QPalette::Active, QPalette::Window},            // 10 active border
    {QPalette::Inactive, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Dark},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlighted text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text},            // 17 disabled (grey) text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 tooltip background
    {QPalette::Active, QPalette::Text},              // 25 (unused)
    {QPalette::Active, QPalette::Link},              // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},         // 27 active caption gradient
    {QPalette::Inactive, QPalette::Highlight},       // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},         // 29 menu highlight
    {QPalette::Active, QPalette::Window},            // 30 menu bar
};

const QString ArrivalGreek = QStringLiteral("Αφιξη");
const QString ArrivalEnglish = QStringLiteral("Arriv");
const QString DepartureGreek = QStringLiteral("Αναχωρ");
const QString DepartureEnglish = QStringLiteral("Depart");

QVariant roleFunction(const BoardModel &model, int col, int row, int role, const void *context)
{
    return static_cast<const BoardColors *>(context)->data(col, row, model.cell(col, row), role);
}

}

QColor BoardColors::toColor(qint32 code)
{
    const quint32 value = static_cast<quint32>(code);
    if (value & 0x80000000u) {
        const quint32 index = value & 0xFFu;
        const QPalette palette = QGuiApplication::palette();
        if (index < sizeof SystemColors / sizeof SystemColors[0])
            return palette.color(SystemColors[index].group, SystemColors[index].role);
        return palette.color(QPalette::Active, QPalette::Text);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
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
    if (text.isEmpty())
        return s;
    const QString marker = markerText(text);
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
               : dayIndex > m_todayIndex  ? m_futureActions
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
    case Qt::BackgroundRole: {
        const Style s = style(col, row, text);
        return s.background.isValid() ? QVariant(QBrush(s.background)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const Style s = style(col, row, text);
        return s.text.isValid() ? QVariant(QBrush(s.text)) : QVariant();
    }
    case Qt::FontRole: {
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
