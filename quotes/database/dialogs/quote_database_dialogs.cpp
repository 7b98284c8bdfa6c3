#include "quote_database_dialogs.h"

#include "archive_export_dialog.h"
#include "archive_import_dialog.h"
#include "protocol_review_dialog.h"
#include "quote_correction_dialog.h"
#include "security_selection_box.h"

namespace {

constexpr DialogEntry dialogs[] = {
    dialogEntry<ProtocolReviewDialog>(protocolReviewTemplateId, protocolReviewHelpContext,
                                      registerProtocolReviewTemplate),
    dialogEntry<SecuritySelectionBox>(selectionBoxTemplateId, 0, registerSelectionBoxTemplate),
    dialogEntry<QuoteCorrectionDialog>(quoteCorrectionTemplateId, quoteCorrectionHelpContext,
                                       registerQuoteCorrectionTemplate),
    dialogEntry<ArchiveExportDialog>(archiveExportTemplateId, archiveExportHelpContext, registerArchiveExportTemplate),
    dialogEntry<ArchiveImportDialog>(archiveImportTemplateId, archiveImportHelpContext, registerArchiveImportTemplate),
};

}  // namespace

std::span<const DialogEntry> quoteDatabaseDialogs() { return dialogs; }
