#include "ColorButton.h"
#include "ColorValue.h"
#include "Prompts.h"

#include <QColorDialog>
#include <QPainter>

namespace {
const QSize SwatchSize(72, 16);

// The colour chooser's hue and luminance fields divide by their own size when
// they paint (Qt 6.4): a chooser whose window is made a few pixels small,
// which the window system may do whatever its minimum size, must not squeeze
// them below a size they can draw.
void keepPickersDrawable(QColorDialog &chooser)
{
    const int least = 32;
    for (QWidget *w : chooser.findChildren<QWidget *>()) {
        const QByteArray kind = w->metaObject()->className();
        if (kind == "QColorPicker" || kind == "QColorLuminancePicker")
            w->setMinimumSize(w->minimumSize().expandedTo(QSize(qMin(w->maximumWidth(), least), least)));
    }
}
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
    keepPickersDrawable(chooser);
    if (Prompts::get().execDialog(chooser) == QDialog::Accepted)
        setColorCode(ColorValue::fromQColor(chooser.currentColor()));
}
