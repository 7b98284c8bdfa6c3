/*
 * Starts a cupsd in a fresh scratch folder and takes it down again. The constructor runs start(),
 * which lays out the folders, the backend script and two configuration files, forks the daemon,
 * waits for its socket and then sets up the queue through tool(). An early return leaves its
 * reason in failure_, so a caller reads failure() before printing. root_ and daemon_ are filled in
 * as start() gets that far, and the destructor undoes what they record.
 */
#include "private_cups.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// cupsd will not run its jobs as root: as root it runs them as the spooler's own user.
std::string jobUser() {
    if (geteuid() != 0) return getpwuid(geteuid())->pw_name;
    // An empty name tells start() that root finds no lp account to run the jobs as.
    return getpwnam("lp") ? "lp" : "";
}

}  // namespace

PrivateCups::PrivateCups() { start(); }

void PrivateCups::start() {
    const char* daemon = "/usr/sbin/cupsd";
    if (access(daemon, X_OK) != 0) {
        failure_ = "no CUPS daemon at /usr/sbin/cupsd";
        return;
    }
    std::string user = jobUser();
    if (user.empty()) {
        failure_ = "no unprivileged user for the CUPS daemon's jobs";
        return;
    }
    char pattern[] = "/tmp/kq_cups_XXXXXX";
    root_ = mkdtemp(pattern);
    // mkdtemp makes the folder with mode 0700. Under root the jobs run as lp, which could not
    // enter it to reach the backend or out.
    fs::permissions(root_, fs::perms(0755));
    for (const char* folder : {"spool", "cache", "state", "log", "out", "bin/backend"})
        fs::create_directories(root_ / folder);
    // ServerBin points at this bin folder, so CUPS's own helpers are linked in, while bin/backend
    // stays a real folder that holds just kqfile.
    for (const char* part : {"daemon", "notifier", "cups-exec", "filter"})
        if (fs::exists(fs::path("/usr/lib/cups") / part))
            fs::create_symlink(fs::path("/usr/lib/cups") / part, root_ / "bin" / part);
    fs::path backend = root_ / "bin/backend/kqfile";
    // Without arguments a backend lists its device. With a job, $1 is the job id and $6 the file,
    // missing when the data comes on standard input. The rename at the end keeps waitForJob() from
    // finding a half-written .out file.
    write(backend,
          "#!/bin/sh\n"
          "if [ $# -eq 0 ]; then echo 'direct kqfile \"Unknown\" \"Kurslupe test queue\"'; exit 0; fi\n"
          "out=${DEVICE_URI#kqfile:}\n"
          "if [ -n \"$6\" ]; then cat \"$6\" > \"$out/job-$1.part\"; else cat > \"$out/job-$1.part\"; fi\n"
          "mv \"$out/job-$1.part\" \"$out/job-$1.out\"\n");
    fs::permissions(backend, fs::perms(0755));
    std::string socket = (root_ / "cups.sock").string();
    write(root_ / "cupsd.conf",
          "Listen " + socket + "\nLogLevel warn\nErrorLog " + (root_ / "log/error_log").string() + "\nAccessLog " +
              (root_ / "log/access_log").string() + "\nPageLog " + (root_ / "log/page_log").string() +
              "\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
    write(root_ / "cups-files.conf",
          "ServerRoot " + root_.string() + "\nRequestRoot " + (root_ / "spool").string() + "\nCacheDir " +
              (root_ / "cache").string() + "\nStateDir " + (root_ / "state").string() + "\nTempDir " +
              (root_ / "spool").string() + "\nServerBin " + (root_ / "bin").string() +
              "\nDataDir /usr/share/cups\nUser " + user + "\nGroup " +
              (geteuid() == 0 ? "lp" : getgrgid(getegid())->gr_name) + "\nSystemGroup root\n");
    if (geteuid() == 0)
        for (const char* folder : {"spool", "cache", "state", "log", "out"}) {
            struct passwd* lp = getpwnam("lp");
            if (chown((root_ / folder).c_str(), lp->pw_uid, lp->pw_gid) != 0) {
                failure_ = "cannot hand the spool folders to the spooler's user";
                return;
            }
        }

    daemon_ = fork();
    if (daemon_ == 0) {
        std::string conf = (root_ / "cupsd.conf").string(), files = (root_ / "cups-files.conf").string();
        // -f keeps cupsd in the foreground, so daemon_ stays the pid that waitpid and kill act on.
        execl(daemon, daemon, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setenv("CUPS_SERVER", socket.c_str(), 1);
    // Waits at most 100 times 50 ms, five seconds, for the socket to appear.
    for (int attempt = 0; attempt < 100 && !fs::exists(socket); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs. Another result means it has gone,
    // even if its socket file exists.
    if (!fs::exists(socket) || waitpid(daemon_, &status, WNOHANG) != 0) {
        failure_ = "the CUPS daemon did not start";
        return;
    }
    if (!tool("lpadmin -p kqtest -E -v kqfile:" + (root_ / "out").string()) || !tool("lpadmin -d kqtest"))
        failure_ = "the CUPS daemon refused the test queue";
}

PrivateCups::~PrivateCups() {
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        // The daemon must be gone before its folder is removed, or it could still write there.
        waitpid(daemon_, nullptr, 0);
    }
    unsetenv("CUPS_SERVER");
    // The error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
}

bool PrivateCups::tool(const std::string& arguments) const {
    std::string command = "CUPS_SERVER='" + (root_ / "cups.sock").string() + "' " + arguments + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

fs::path PrivateCups::waitForJob(int jobNumber) const {
    fs::path job = root_ / "out" / ("job-" + std::to_string(jobNumber) + ".out");
    for (int attempt = 0; attempt < 200 && !fs::exists(job); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // An empty path means the job did not appear in time.
    return fs::exists(job) ? job : fs::path();
}
