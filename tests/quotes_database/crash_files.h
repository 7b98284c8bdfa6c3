// The files a database operation touches, as an independent reader finds them after a crash,
// the crash test of such an operation (crash_points.h), and the records these tests start from.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "crash_points.h"
#include "depot/depot_files.h"
#include "quote_reader.h"
#include "quotes/database/data_file.h"
#include "quotes/database/data_file_replace.h"

namespace kqtest {

// A name field padded with blanks to 20 characters.
inline void setName(char* field, size_t size, const char* name) { std::snprintf(field, size, "%-20s", name); }

// A position in a depot, of the market MN.
inline DepotPosition depotPosition(const char* name, int16_t number, int32_t quantity) {
    DepotPosition p;
    setName(p.name, sizeof p.name, name);
    std::strcpy(p.marketCode, "MN");
    p.securityNumber = number;
    p.quantity = quantity;
    return p;
}

struct CrashFiles {
    std::string dataPath, backupPath;   // the data file, found in its backup while it is not whole
    std::vector<std::string> replaced;  // protocol, last-day and depot files, replaced beside their
                                        // names ("~" previous, "$" new)
    FileImages previous, next;

    std::vector<std::string> all() const {
        std::vector<std::string> paths = {dataPath};
        paths.insert(paths.end(), replaced.begin(), replaced.end());
        return paths;
    }

    static std::string beside(const std::string& path, char mark) {
        std::string side = path;
        side[side.size() - 3] = mark;
        return side;
    }

    void restore() const {
        putImages(previous);
        putImages({{backupPath, ""}});
        for (const std::string& file : replaced) {
            putImages({{beside(file, '~'), ""}, {beside(file, '$'), ""}});
            if (!file.ends_with(".qxd")) continue;
            const std::string intent = file.substr(0, file.size() - 3) + "qxi";  // depot_intent.h
            putImages({{intent, ""}, {beside(intent, '~'), ""}});
        }
    }

    // 'P' previous, 'N' new, 'X' neither.
    char stateOf(const std::string& path) const {
        const std::string now = hostBytes(path);
        if (now == previous.at(path)) return 'P';
        if (now == next.at(path)) return 'N';
        if (path == dataPath)
            return checkDataFile(dataPath.c_str()) != ReadResult::ok && hostBytes(backupPath) == previous.at(path)
                       ? 'P'
                       : 'X';
        if (hostBytes(beside(path, '~')) == previous.at(path)) return 'P';
        return hostBytes(beside(path, '$')) == next.at(path) ? 'N' : 'X';
    }

    // The state of all files: "" for neither (the failure names each file's state).
    std::string state() const {
        std::string states;
        for (const std::string& path : all()) states += stateOf(path);
        if (states.find('X') != std::string::npos) {
            ADD_FAILURE() << "files found (data file, then the files replaced beside their names): " << states;
            return "";
        }
        if (states.find('N') == std::string::npos) return "previous";
        return states.find('P') == std::string::npos ? "new" : "part done";
    }

    // The user's answer Yes to taking back the whole backup of a data file left not whole, and
    // the action once more.
    ReplaceResult rewrite(const std::function<ReplaceResult()>& action) const {
        ReplaceResult result = action();
        if (result == ReplaceResult::dataNotWhole && restoreFromBackup(dataPath.c_str(), backupPath.c_str()))
            result = action();
        return result;
    }

    // Cuts `action` off at every step: its new state is that of one ordinary run from the
    // previous; after every second run the data file holds the new state and `checkSecondRun`
    // looks at the rest. With `nextOperation`, each cut is first followed by it (the next
    // ordinary operation on what the crash left), and `checkNothingLost` looks with the tests'
    // own reader whether everything held before is still there.
    std::map<std::string, int> cutOffEverywhere(const std::string& name, const std::function<void()>& action,
                                                const std::function<void()>& checkSecondRun,
                                                const std::function<void()>& nextOperation = {},
                                                const std::function<bool()>& checkNothingLost = {}) {
        restore();
        action();
        next = imagesOf(all());
        EXPECT_NE(next, previous);
        auto found = cutOffAtEveryStep({
            name,
            [this] { restore(); },
            action,
            {},
            [&] { return state(); },
            [&] {
                EXPECT_TRUE(hostBytes(dataPath) == next.at(dataPath)) << "data file";
                EXPECT_EQ(checkDataFile(dataPath.c_str()), ReadResult::ok);
                checkSecondRun();
            },
            nextOperation,
            checkNothingLost,
        });
        EXPECT_EQ(found.count("neither"), 0u);
        if (nextOperation) EXPECT_EQ(found.at(lostAfterNextOperation), 0);
        return found;
    }
};

}  // namespace kqtest
