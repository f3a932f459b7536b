#pragma once
#include <QPushButton>

// A button that shows a colour setting as a swatch; a click opens the colour
// chooser, and the colour chosen there becomes the button's colour.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    // The colour as the settings hold it; a system colour stays one until
    // another colour is chosen.
    qint32 colorCode() const { return m_code; }
    void setColorCode(qint32 code);

    // Opens the colour chooser on the button's colour.
    void choose();

private:
    qint32 m_code = 0;
};
