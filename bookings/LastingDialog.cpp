#include "LastingDialog.h"
#include "Prompts.h"

int LastingDialog::showModal()
{
    int result = QDialog::Rejected;
    try {
        if (FormShow())
            result = Prompts::get().execDialog(*this);
    } catch (...) {
        FormClose();
        throw;
    }
    FormClose();
    return result;
}
