// A CUPS daemon of the test's own: its configuration, spool and queue live in a scratch folder,
// it listens on a socket there, and CUPS_SERVER points this process at it, so the system's
// printing setup is never touched. Its one queue "kqtest" (the default printer) hands every job
// to a small backend that writes it into out/job-<id>.out.
#pragma once

#include <filesystem>
#include <string>

class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Empty when the daemon runs; otherwise why it could not be started.
    const std::string& failure() const { return failure_; }

    // Runs a CUPS command line tool (lpadmin, cupsdisable, ...) against this daemon.
    bool tool(const std::string& arguments) const;

    // Waits up to ten seconds for the next job the backend writes and returns its file.
    std::filesystem::path waitForJob(int jobNumber) const;

private:
    void start();
    std::filesystem::path root_;
    pid_t daemon_ = -1;
    std::string failure_;
};
