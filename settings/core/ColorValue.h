#pragma once
#include <QColor>
#include <QtGlobal>

// A colour setting as the settings file holds it: red in the lowest byte,
// green next, blue third; with the top bit set, a system colour by the index
// in the low byte.
namespace ColorValue {
QColor toQColor(qint32 value);
// The code of a colour as the settings hold it (never a system colour).
qint32 fromQColor(const QColor &color);
}
