// kq_make_starter DIRECTORY [--install]
//
// Writes the starter set into DIRECTORY, which stands for a DOS drive: the whole tree of a
// fresh installation, or with --install the flat files of the installation set
// (\kq_inst\kq_in\ of the source drive). The output is the same on every run.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/drives.h"
#include "starter_set.h"

int main(int argc, char** argv) {
    if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--install") != 0) || argc > 3) {
        std::fprintf(stderr, "usage: kq_make_starter DIRECTORY [--install]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "kq_make_starter: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    platform::drives::setMap({{'C', std::filesystem::absolute(argv[1]).string()}});
    std::string failed;
    bool ok = argc == 3 ? starter::writeInstallationFiles("C:", &failed) : starter::writeStarterSet('C', &failed);
    if (!ok) {
        std::fprintf(stderr, "kq_make_starter: cannot write %s\n", failed.c_str());
        return 1;
    }
    return 0;
}
