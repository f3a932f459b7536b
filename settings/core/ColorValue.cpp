#include "ColorValue.h"

#include <QGuiApplication>
#include <QPalette>

namespace ColorValue {

namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The platform's system colours by index, as the desktop's palette holds them.
const SystemColor SystemColors[] = {
    {QPalette::Active, QPalette::Button},              // 0 scroll bar
    {QPalette::Active, QPalette::Window},              // 1 desktop
    {QPalette::Active, QPalette::Highlight},           // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},         // 3 inactive caption
    {QPalette::Active, QPalette::Window},              // 4 menu
    {QPalette::Active, QPalette::Base},                // 5 window
    {QPalette::Active, QPalette::WindowText},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},          // 7 menu text
    {QPalette::Active, QPalette::Text},                // 8 window text
    {QPalette::Active, QPalette::HighlightedText},     // 9 caption text
    {QPalette::Active, QPalette::Window},              // 10 active border
    {QPalette::Inactive, QPalette::Window},            // 11 inactive border
    {QPalette::Active, QPalette::Dark},                // 12 application workspace
    {QPalette::Active, QPalette::Highlight},           // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},     // 14 highlighted text
    {QPalette::Active, QPalette::Button},              // 15 button face
    {QPalette::Active, QPalette::Dark},                // 16 button shadow
    {QPalette::Disabled, QPalette::Text},              // 17 disabled (grey) text
    {QPalette::Active, QPalette::ButtonText},          // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},   // 19 inactive caption text
    {QPalette::Active, QPalette::Light},               // 20 button highlight
    {QPalette::Active, QPalette::Shadow},              // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},            // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},         // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},         // 24 tooltip background
    {QPalette::Active, QPalette::Text},                // 25 (unused)
    {QPalette::Active, QPalette::Link},                // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},           // 27 active caption gradient
    {QPalette::Inactive, QPalette::Highlight},         // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},           // 29 menu highlight
    {QPalette::Active, QPalette::Window},              // 30 menu bar
};

}

QColor toQColor(qint32 value)
{
    const quint32 v = static_cast<quint32>(value);
    if (v & 0x80000000u) {
        const quint32 index = v & 0xFFu;
        const QPalette palette = QGuiApplication::palette();
        if (index < sizeof SystemColors / sizeof SystemColors[0])
            return palette.color(SystemColors[index].group, SystemColors[index].role);
        return palette.color(QPalette::Active, QPalette::Text);
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 fromQColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

}
