#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TdlgAbout;
}

// The about box: the database engine and the version.
class TdlgAbout : public QDialog {
    Q_OBJECT
public:
    explicit TdlgAbout(QWidget *owner = nullptr);
    ~TdlgAbout() override;

    // Handlers
    void FormCreate();

private:
    std::unique_ptr<Ui::TdlgAbout> ui;
};
