#include "ColorValue.h"

#include <QGuiApplication>
#include <QPalette>

namespace ColorValue {

namespace {

// The system colours the settings may name, by their index, in the desktop's palette.
QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 1: case 12: return palette.color(QPalette::Window);
    case 4: case 15: return palette.color(QPalette::Button);
    case 5: return palette.color(QPalette::Base);
    case 7: case 8: return palette.color(QPalette::Text);
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Mid);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::WindowText);
    }
}

}

QColor toQColor(qint32 value)
{
    const quint32 v = static_cast<quint32>(value);
    if (v & 0x80000000u)
        return systemColor(static_cast<int>(v & 0xFFu));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

}
