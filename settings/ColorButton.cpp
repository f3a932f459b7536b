#include "ColorButton.h"
#include "ColorValue.h"
#include "Prompts.h"

#include <QColorDialog>
#include <QPainter>

namespace {
const QSize SwatchSize(72, 16);
}

ColorButton::ColorButton(QWidget *parent)
    : QPushButton(parent)
{
    setIconSize(SwatchSize);
    setColorCode(0);
    connect(this, &QPushButton::clicked, this, [this] { choose(); });
}

void ColorButton::setColorCode(qint32 code)
{
    m_code = code;
    QPixmap swatch(SwatchSize);
    swatch.fill(ColorValue::toQColor(code));
    QPainter p(&swatch);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIcon(QIcon(swatch));
}

void ColorButton::choose()
{
    QColorDialog chooser(ColorValue::toQColor(m_code), this);
    chooser.setObjectName(QStringLiteral("dlgColor"));
    if (Prompts::get().execDialog(chooser) == QDialog::Accepted)
        setColorCode(ColorValue::fromQColor(chooser.currentColor()));
}
