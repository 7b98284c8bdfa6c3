/*
 * Binds each acquisition dialog class to its template, help context and registration function in a
 * constant table that outlives every span returned.
 */
#include "acquisition_dialogs.h"

#include "acquisition_dialog.h"
#include "page_locks_dialog.h"

namespace {

constexpr DialogEntry dialogs[] = {
    dialogEntry<AcquisitionDialog>(acquisitionTemplateId, acquisitionHelpContext, registerAcquisitionTemplate),
    dialogEntry<PageLocksDialog>(pageLocksTemplateId, pageLocksHelpContext, registerPageLocksTemplate),
};

}  // namespace

std::span<const DialogEntry> acquisitionDialogs() { return dialogs; }
