#include "UserEdit.h"
#include "Globals.h"
#include "Prompts.h"
#include "SettingsTexts.h"
#include "ui_UserEdit.h"

#include <QTextDocument>

TfrmUserEdit::TfrmUserEdit(QWidget *owner)
    : QDialog(owner), ui(std::make_unique<Ui::TfrmUserEdit>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmUserEdit"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(560, 480);
    connect(ui->btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    FormCreate();
}

TfrmUserEdit::~TfrmUserEdit() = default;

void TfrmUserEdit::FormCreate()
{
    setWindowTitle(SettingsTexts::parametersTitle());
    if (!m_file.load()) {
        Prompts::get().showMessage(SettingsTexts::parametersFileError(Globals::IsGreek()));
        return;
    }
    ui->memParameters->setPlainText(m_file.text());
}

QString TfrmUserEdit::editedText() const
{
    // The raw text keeps non-breaking spaces; its paragraph marks are the line breaks.
    QString text = ui->memParameters->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TfrmUserEdit::btOKClick()
{
    // The file is replaced in one step: a failed write leaves it as it was.
    if (!m_file.save(editedText())) {
        if (m_file.changedMeanwhile()) {
            // Another program wrote the file while it was shown here: nothing is
            // written, and the editor stays open on the file as it is now.
            Prompts::get().showMessage(SettingsTexts::parametersChangedMeanwhile(Globals::IsGreek()));
            FormCreate();
            return;
        }
        // Nothing was written: the editor stays open with the text as typed, so
        // that the user can try again once the reason has gone.
        Prompts::get().showMessage(SettingsTexts::parametersNotWritten(Globals::IsGreek(), m_file.errorString()));
        return;
    }
    accept();
}
