#include "depot_templates.h"

#include "cost_dialog.h"
#include "file_dialog.h"
#include "rename_copy_dialog.h"

void registerDepotTemplates(HINSTANCE instance) {
    registerFileDialogTemplate(instance);
    registerRenameCopyTemplate(instance);
    registerCostDialogTemplate(instance);
}
