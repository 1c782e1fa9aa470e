#pragma once
// Another program's save, stopped once its temporary is written: a forked
// process runs the save, and the first write into a save's temporary (a name
// platform::isRewriteTempName accepts) is written whole and then waits until
// the test lets it go on or kills it. Everything the save opens, it opens
// after the fork. Header-only: the test links the platform library itself.
#include "platform/file.h"

#include <climits>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class ZapisWToku {
public:
    // `zapis` runs in the other process; its result is the save's success.
    explicit ZapisWToku(const std::function<bool()>& zapis)
    {
        int stopped[2];
        int go[2];
        if (::pipe(stopped) != 0 || ::pipe(go) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(stopped[0]);
            ::close(go[1]);
            bool waited = false;
            platform::setWriteHook([&](int fd, const void* buf, size_t n) -> ssize_t {
                const ssize_t w = ::write(fd, buf, n);
                const std::string name = nameOfDescriptor(fd);
                if (!waited && platform::isRewriteTempName(name)) {
                    waited = true;
                    const std::string line = name + "\n";
                    (void)!::write(stopped[1], line.data(), line.size());
                    char c;
                    (void)!::read(go[0], &c, 1);
                }
                return w;
            });
            const bool ok = zapis();
            if (!waited)
                (void)!::write(stopped[1], "\n", 1);
            ::_exit(ok ? 0 : 1);
        }
        ::close(stopped[1]);
        ::close(go[0]);
        if (pid_ < 0) {
            ::close(stopped[0]);
            ::close(go[1]);
            ADD_FAILURE() << "no fork";
            return;
        }
        go_ = go[1];
        char c;
        while (::read(stopped[0], &c, 1) == 1 && c != '\n')
            temp_ += c;
        ::close(stopped[0]);
    }
    ~ZapisWToku()
    {
        if (pid_ > 0)
            dokoncz();
    }
    ZapisWToku(const ZapisWToku&) = delete;
    ZapisWToku& operator=(const ZapisWToku&) = delete;

    // The name of the temporary the save stopped at; empty when it wrote none.
    const std::string& tymczasowy() const { return temp_; }

    // Lets the save go on to its end; true when it succeeded.
    bool dokoncz()
    {
        if (pid_ <= 0)
            return false;
        ::close(go_);
        int rc = -1;
        const bool ended = ::waitpid(pid_, &rc, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
    }

    // Ends the stopped save as a crash would: its temporary stays behind.
    void zabij()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(go_);
        pid_ = -1;
    }

private:
    static std::string nameOfDescriptor(int fd)
    {
        char target[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return {};
        const std::string path(target, static_cast<size_t>(n));
        const auto slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    pid_t pid_ = -1;
    int go_ = -1;
    std::string temp_;
};

} // namespace testing_support
