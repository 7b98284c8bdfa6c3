// The heap use of the whole benchmark program, counted by its own operator new and delete, to
// show what an operation holds at its peak.
#pragma once

namespace heapcount {

long long live();  // bytes allocated now
long long peak();  // the most bytes allocated at once since resetPeak
void resetPeak();  // from now on the peak starts at what is allocated now

}  // namespace heapcount
