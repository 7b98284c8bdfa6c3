// Every dialog template of the program tells assistive technology, control by control, the role
// its class gives it, the name its template gives it and the state it is in.
#include "accessible_walk.h"
#include "app/framework/dialog_base.h"
#include "app/shell/startup.h"
#include "shell_fixture.h"

namespace {

class AccessibleControls : public ShellTest {};

}  // namespace

TEST_F(AccessibleControls, EveryControlOfEveryTemplateTellsItsRoleNameAndState) {
    registerProgramResources(programInstance);
    EXPECT_GE(platform::testing::checkAccessibleTemplates(programInstance, 100, 199), 20);
}
