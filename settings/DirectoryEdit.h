#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// A folder field: the path may be typed, or chosen with the button beside it
// in the platform's folder chooser.
class DirectoryEdit : public QWidget {
    Q_OBJECT
public:
    explicit DirectoryEdit(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // For tests: the edit that holds the path.
    QLineEdit *lineEdit() const { return m_edit; }

    // Opens the folder chooser; a folder chosen there becomes the text, as the
    // chooser gives it.
    void choose();

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
};
