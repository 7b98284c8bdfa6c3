// The accessibility walk over a program's dialog templates: each template is made into a dialog
// with a bare dialog procedure, and every control is checked against its template item: the
// role its class gives it (one table from class and style to role), the name its template gives
// it, its disabled, checkable and checked state, a list's lines, and its place in the tree.
#pragma once

#include "win/types.h"

namespace platform::testing {

// Checks every template registered for `instance` with an id from `first` to `last`, failing
// the test at each control that tells assistive technology something else; answers how many
// templates it walked.
int checkAccessibleTemplates(HINSTANCE instance, WORD first, WORD last);

}  // namespace platform::testing
