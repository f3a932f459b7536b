/*
 * Lets the user pick a free room to move a stay to. chooseFor stores the room being left in
 * FRoomNumber and shows the dialog through showModal. showModal calls FormShow, which fills the
 * list of free rooms from the database, and FormClose, which empties it again. OK copies the
 * chosen room into FRoomNumber before accepting, so the field holds the answer only on Accepted.
 */
#include "ChangeRoomNumber.h"
#include "BookingTexts.h"
#include "Globals.h"
#include "RoomsTable.h"
#include "ui_ChangeRoomNumber.h"

// Points to the first dialog constructed and is cleared by that dialog's destructor.
TfrmChangeRoomNumber *frmChangeRoomNumber = nullptr;

TfrmChangeRoomNumber::TfrmChangeRoomNumber(Database &conn, QWidget *parent)
    : LastingDialog(parent), ui(new Ui::TfrmChangeRoomNumber), m_conn(conn)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmChangeRoomNumber"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    FormCreate();
    if (!frmChangeRoomNumber)
        frmChangeRoomNumber = this;
}

TfrmChangeRoomNumber::~TfrmChangeRoomNumber()
{
    if (frmChangeRoomNumber == this)
        frmChangeRoomNumber = nullptr;
    delete ui;
}

std::optional<QString> TfrmChangeRoomNumber::chooseFor(const QString &from)
{
    FRoomNumber = from;
    if (showModal() != QDialog::Accepted)
        return std::nullopt;
    return FRoomNumber;
}

void TfrmChangeRoomNumber::FormCreate()
{
    const bool greek = Globals::IsGreek();
    ui->lbFromRoom->setText(BookingTexts::fromRoomLabel(greek));
    ui->lbToRoom->setText(BookingTexts::toRoomLabel(greek));
}

bool TfrmChangeRoomNumber::FormShow()
{
    ui->dblupRooms->clear();
    ui->dblupRooms->addItems(RoomsTable(m_conn).freeRooms());
    // An empty list returns false, which showModal turns into Rejected without showing the window.
    if (ui->dblupRooms->count() == 0)
        return false;
    ui->dblupRooms->setCurrentIndex(0);
    ui->txtRoomNumber->setText(FRoomNumber);
    return true;
}

void TfrmChangeRoomNumber::FormClose()
{
    ui->dblupRooms->clear();
}

void TfrmChangeRoomNumber::btnOKClick()
{
    FRoomNumber = ui->dblupRooms->currentText();
    accept();
}
