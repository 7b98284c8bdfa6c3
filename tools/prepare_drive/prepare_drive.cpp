// kq_prepare_drive: puts the starter set on drive C of the drive map when the drive has no
// configuration yet (\kq_syst\kq_card.ini missing), and otherwise leaves the drive alone, so
// that a user's quotes and depots are never overwritten.
#include <cstdio>

#include "platform/drives.h"
#include "tools/starter/starter_set.h"

int main() {
    auto map = platform::drives::map();
    auto c = map.find('C');
    if (c == map.end()) {
        std::fprintf(stderr, "kq_prepare_drive: no drive C in the drive map\n");
        return 1;
    }
    std::string failed;
    bool written = false;
    if (!starter::prepareDrive('C', &written, &failed)) {
        std::fprintf(stderr, "kq_prepare_drive: cannot write %s\n", failed.c_str());
        return 1;
    }
    if (written) std::printf("kq_prepare_drive: starter set written to drive C (%s)\n", c->second.c_str());
    return 0;
}
