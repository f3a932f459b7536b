/*
 * Pairs a line edit with a button that opens a folder chooser; text and setText go straight to the
 * edit, and choose writes the chosen folder back into it, so the edit alone holds the path.
 */
#include "DirectoryEdit.h"
#include "Prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

DirectoryEdit::DirectoryEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    m_edit->setObjectName(QStringLiteral("edDirectory"));
    m_button->setObjectName(QStringLiteral("btDirectory"));
    m_button->setText(QStringLiteral("…"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    // Focus given to the widget, by tabbing or through a label's buddy, lands in the edit.
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, [this] { choose(); });
}

QString DirectoryEdit::text() const
{
    return m_edit->text();
}

void DirectoryEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void DirectoryEdit::choose()
{
    QFileDialog chooser(this);
    chooser.setObjectName(QStringLiteral("dlgSelectDirectory"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    // The chooser starts in the typed folder only when it exists; otherwise it opens where the
    // platform puts it.
    if (!text().isEmpty() && QDir(text()).exists())
        chooser.setDirectory(text());
    if (Prompts::get().execDialog(chooser) != QDialog::Accepted)
        return;
    const QStringList chosen = chooser.selectedFiles();
    if (!chosen.isEmpty())
        setText(QDir::toNativeSeparators(chosen.first()));
}
