// Drive C of a scratch folder with the starter set (prepared on Monday 23 December 1996), and
// kqtool itself run on it as a user runs it.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch_drive.h"
#include "tools/starter/starter_set.h"

namespace kqtest {

class KqtoolDrive : public ScratchDrive {
protected:
    static constexpr PackedDate preparedOn = 19961223;

    explicit KqtoolDrive(std::string prefix) : ScratchDrive(std::move(prefix), {}) {}
    void SetUp() override {
        ScratchDrive::SetUp();
        freshDrive();
    }

    // Drive C holds the starter set and nothing else.
    void freshDrive() {
        for (const auto& entry : std::filesystem::directory_iterator(driveC()))
            std::filesystem::remove_all(entry.path());
        std::string failed;
        ASSERT_TRUE(starter::writeStarterSet('C', preparedOn, &failed)) << failed;
    }

    // The program itself with drive C the scratch drive; its exit code and all it wrote.
    int run(const std::string& arguments, std::string* output = nullptr) {
        const std::filesystem::path out = root / "kqtool.out";
        const std::string command = "KQ_DRIVES='C=" + driveC().string() + "' " + KQTOOL_PATH + " " + arguments + " >'" +
                                    out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        if (output) {
            std::ifstream in(out);
            std::stringstream text;
            text << in.rdbuf();
            *output = text.str();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace kqtest
