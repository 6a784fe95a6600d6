/*
 * Execute clears FExecuting after a normal return and before passing an exception on, so the
 * dialog can run again either way.
 */
#include "shell/FNavOpenDlg.h"

#include "rtl/Exceptions.h"

bool TNavDialog::Execute() {
    if (FExecuting) throw Exception(std::string(ClassName()) + " already executing");
    FExecuting = true;
    try {
        const bool Result = DoExecute();
        FExecuting = false;
        return Result;
    } catch (...) {
        FExecuting = false;
        throw;
    }
}

void TNavDialog::DoInitialized() {
    if (OnInitialized) OnInitialized(this);
}
