// The scratch drive the screenshot programs run the whole program on.
#pragma once

#include <QString>

namespace shots {

// Makes `folder`/C the drive C holding the starter set, with the printer drivers and the demo
// card in place, so that startUp can follow; false when the set cannot be written.
bool prepareStarterDrive(const QString& folder);

}  // namespace shots
