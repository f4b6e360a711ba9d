/*
 * Controls Wi-Fi and the access point by running the nmcli command line tool. Every call goes
 * through run(), which starts the program, collects its output and waits for it to end. change()
 * adds the error text to that output and, on failure, boils it down to one short line in refusal_.
 * A program that can't be started throws, while a command that nmcli turns down makes the setters
 * return false.
 */
#include "platform/NmcliWifiSwitch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vantor {

namespace {

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// A file only this user can read, removed when it goes.
class SecretFile {
public:
    explicit SecretFile(const std::string& contents) {
        std::string pattern = "/tmp/vantor-hotspot-XXXXXX";
        // mkstemp() writes the chosen name over the X's, so it needs a writable, null-terminated
        // copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());  // created 0600
        if (fd < 0) throw std::runtime_error(std::string("can't make a key file: ") + std::strerror(errno));
        path_ = name.data();
        // A short write counts as failure. The file is then removed by hand, because the
        // destructor doesn't run for an object whose constructor throws.
        const bool ok = ::write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
        ::close(fd);
        if (!ok) {
            ::unlink(path_.c_str());
            throw std::runtime_error("can't write the key file");
        }
    }
    ~SecretFile() { ::unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

NmcliWifiSwitch::Result NmcliWifiSwitch::run(const std::vector<std::string>& args, bool withErrors) const {
    int pipeFds[2];
    // Close-on-exec leaves the child only the copies made on its output streams. The parent closes
    // its own write end after the start; with one left open, the read loop would never see the end
    // of the output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (withErrors)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // argv points into these strings, so the list is complete before the pointers are taken:
    // growing it later could move them.
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno.
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error(program + " can't be started: " + std::strerror(rc));
    }
    Result result;
    char buf[512];
    ssize_t n = 0;
    // Reads to the end even once about 64 KB are kept, since a child facing a full pipe would
    // block and never exit.
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0 && result.out.size() < 65536) result.out.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // posix_spawnp reports a missing program as exit 127 of the child.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) throw std::runtime_error(program + " is not installed");
    // -1 stands for a child that did not exit by itself, such as one ended by a signal.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool NmcliWifiSwitch::isWifiEnabled() {
    // Error output is left out here, so a warning can't spoil the comparison with "enabled".
    Result r = run({"radio", "wifi"});
    if (r.exitCode != 0) throw std::runtime_error(program + " radio wifi failed with " + std::to_string(r.exitCode));
    return trimmed(r.out) == "enabled";
}

// "Error: no such profile" is kept as "no such profile". refusal_ is cleared first, so after a
// success it is empty.
bool NmcliWifiSwitch::change(const std::vector<std::string>& args) {
    refusal_.clear();
    const Result r = run(args, true);
    if (r.exitCode == 0) return true;
    // nmcli says what went wrong on its last line ("Error: ...").
    std::string text = trimmed(r.out);
    const std::size_t newline = text.rfind('\n');
    if (newline != std::string::npos) text = text.substr(newline + 1);
    if (text.starts_with("Error: ")) text = text.substr(7);
    // 117 characters and three dots make exactly 120.
    if (text.size() > 120) text = text.substr(0, 117) + "...";
    refusal_ = text.empty() ? program + " failed with exit code " + std::to_string(r.exitCode) : text;
    return false;
}

bool NmcliWifiSwitch::setWifiEnabled(bool enabled) { return change({"radio", "wifi", enabled ? "on" : "off"}); }

bool NmcliWifiSwitch::setWifiApEnabled(const std::string& ssid, const std::string& key, bool enabled) {
    // Only takes the connection down; the profile named after the ssid stays for the next time.
    if (!enabled) return change({"connection", "down", "id", ssid});
    // A desktop's access point runs on its Wi-Fi radio, which the lobby
    // switched off first as a phone needs.
    run({"radio", "wifi", "on"});
    // The profile once (a second add fails harmlessly), then up with the key
    // from a file.
    run({"connection", "add", "type", "wifi", "ifname", "*", "con-name", ssid, "autoconnect", "no", "ssid", ssid,
         "802-11-wireless.mode", "ap", "ipv4.method", "shared", "wifi-sec.key-mgmt", "wpa-psk"});
    // The key travels in a file because a command's arguments show in the process list. The file
    // outlives the command: run() waits for nmcli to end, and only then does this object go and
    // remove it.
    SecretFile secrets("802-11-wireless-security.psk:" + key + "\n");
    return change({"connection", "up", "id", ssid, "passwd-file", secrets.path()});
}

}  // namespace vantor
