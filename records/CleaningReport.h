#pragma once
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QLineEdit;
namespace Ui {
class TfrmCleaningReport;
}

// The daily cleaning report window: the six columns of the day with their
// totals, the day's notes and a free remark; prints as often as wanted.
class TfrmCleaningReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCleaningReport(QWidget *owner = nullptr);
    ~TfrmCleaningReport() override;

    // Sets the captions of the language; the window's title and "PDF" stay.
    void FormCreate();
    // Takes copies of the report's lists and puts the note lines into the notes memo.
    void SetReportData(double reportDate, const QStringList &cleaningRooms, const QStringList &towelRooms,
                       const QStringList &sheetRooms, const QStringList &changeRooms,
                       const QStringList &departureRooms, const QStringList &arrivalTexts,
                       const QStringList &reportNotes);
    // Fills the column memos and their totals.
    void FormShow();
    // Prints what the window shows; throws AppError when the printer cannot be used.
    void btPrintClick();

    double FReportDate = 0;
    QStringList FCleaningRooms;
    QStringList FTowelRooms;
    QStringList FSheetRooms;
    QStringList FChangeRooms;
    QStringList FDepartureRooms;
    QStringList FArrivalTexts;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Column {
        const QStringList *list;
        QPlainTextEdit *memo;
        QLineEdit *total;
        bool arrivals;
    };
    QVector<Column> columns() const;   // in the order of the printout

    Ui::TfrmCleaningReport *ui;
    bool m_filled = false;
};

extern TfrmCleaningReport *frmCleaningReport;
