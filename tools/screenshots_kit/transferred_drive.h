// The scratch drive of the screenshot programs that show a dialog after a day's transfer.
#pragma once

#include <string>

namespace shots {

// Makes a scratch folder the drive C with the starter history up to the day before the demo
// broadcast, then runs the day's transfer through the demo card and takes the card away again.
// Returns the folder, for demoacquisition::removeDrive, or an empty string when the starter set
// cannot be written.
std::string prepareTransferredDrive();

}  // namespace shots
