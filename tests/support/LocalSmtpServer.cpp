/*
 * Runs an SMTP server script as a child process and talks to it over three channels: command-line
 * words carry the configuration in, a pipe carries the port back, and files in the object's
 * temporary folder carry the results. The constructor blocks until the port line arrives, so a
 * constructed object has a nonzero port. Events, ReceivedCount and Received cache nothing and
 * reread the folder on each call, so they show what has been written so far. The destructor ends
 * the child before the folder goes.
 */
#include "support/LocalSmtpServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

extern char** environ;

namespace corvane::test {
namespace {

// Returns as soon as the child is started, so the caller must reap the pid with WaitFor. A
// negative stdoutFd leaves standard output inherited; standard error is appended to stderrFile so
// that a failure can be quoted later.
pid_t Spawn(const std::vector<std::string>& words, int stdoutFd,
            const std::filesystem::path& stderrFile) {
    std::vector<char*> argv;
    for (const std::string& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        // The copy on descriptor 1 does not inherit close-on-exec, so it survives into the child
        // although the pipe itself was made with O_CLOEXEC.
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    }
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself; argv only borrows the strings of words, which
    // outlive this call.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + words[0]);
    }
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives -1, so a caller's test against 0 counts it as failed too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void MakeCertificate(const std::filesystem::path& dir) {
    // The address is given as an IP subjectAltName because TLS clients match an IP address against
    // that entry; -nodes leaves the key unencrypted, so nothing asks for a passphrase.
    const pid_t pid = Spawn({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                             "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
                             "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                             (dir / "key.pem").string(), "-out", (dir / "cert.pem").string()},
                            -1, dir / "openssl.err");
    if (WaitFor(pid) != 0) {
        throw std::runtime_error("openssl could not make a test certificate: " +
                                 ReadFileBytes(dir / "openssl.err"));
    }
}

std::string ReadIfPresent(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error) ? ReadFileBytes(file) : std::string();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Reads "PORT <n>" from the server's first line of output.
int ReadPort(int fd) {
    std::string line;
    char c = 0;
    // Reading single bytes stops exactly at the newline. End of file, when the child exits early,
    // ends the loop as well; "PORT 2525" then yields 2525, while an empty or different line yields
    // 0, which the constructor takes as a failed start.
    while (read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    if (line.rfind("PORT ", 0) != 0) {
        return 0;
    }
    return std::stoi(line.substr(5));
}

} // namespace

LocalSmtpServer::LocalSmtpServer(SmtpServerConfig config) {
    std::vector<std::string> words = {CORVANE_SYSTEM_PYTHON, CORVANE_SMTP_SERVER_SCRIPT, "--dir",
                                      dir_.Path().string()};
    if (!config.auth.empty()) {
        words.insert(words.end(), {"--auth", config.auth});
    }
    if (config.starttls || config.implicitTls) {
        MakeCertificate(dir_.Path());
        // When both flags are set, STARTTLS wins.
        words.push_back(config.starttls ? "--starttls" : "--implicit-tls");
        words.insert(words.end(), {(dir_ / "cert.pem").string(), (dir_ / "key.pem").string()});
    }
    for (const std::string& address : config.refuse) {
        words.insert(words.end(), {"--refuse", address});
    }
    if (!config.drop.empty()) {
        words.insert(words.end(), {"--drop", config.drop});
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for the SMTP server");
    }
    pid_ = Spawn(words, fds[1], dir_ / "server.err");
    // The parent's write end must be closed before ReadPort: while it is open, a child that dies
    // without printing would never produce end of file, and the read would block forever.
    close(fds[1]);
    port_ = ReadPort(fds[0]);
    close(fds[0]);
    if (port_ == 0) {
        // A constructor that throws gets no destructor call, so the child is killed and reaped
        // here.
        kill(pid_, SIGKILL);
        WaitFor(pid_);
        throw std::runtime_error("the SMTP test server did not start: " +
                                 ReadIfPresent(dir_ / "server.err"));
    }
}

LocalSmtpServer::~LocalSmtpServer() {
    kill(pid_, SIGTERM);
    // Waiting here matters because dir_ is removed right after this body, and the server writes
    // into it.
    WaitFor(pid_);
}

std::vector<std::string> LocalSmtpServer::Events() const {
    return Lines(ReadIfPresent(dir_ / "events.log"));
}

int LocalSmtpServer::ReceivedCount() const {
    int count = 0;
    std::error_code error;
    // Counts up from msg1.eml to the first gap: with msg1, msg2 and msg4 present the result is 2.
    while (std::filesystem::exists(dir_ / ("msg" + std::to_string(count + 1) + ".eml"), error)) {
        ++count;
    }
    return count;
}

std::optional<ReceivedMail> LocalSmtpServer::Received(int n) const {
    const std::string stem = "msg" + std::to_string(n);
    std::error_code error;
    // The .eml file alone decides whether the message exists; a missing companion file just gives
    // an empty field.
    if (!std::filesystem::exists(dir_ / (stem + ".eml"), error)) {
        return std::nullopt;
    }
    const auto part = [&](std::string_view suffix) {
        return ReadIfPresent(dir_ / (stem + std::string(suffix)));
    };
    return ReceivedMail{part(".eml"),
                        part(".subject"),
                        part(".body"),
                        part(".headers"),
                        part(".attachment-name"),
                        part(".attachment"),
                        Lines(part(".envelope"))};
}

} // namespace corvane::test
