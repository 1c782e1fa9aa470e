// zelvaro-reader-sim as a user starts it: its device path read from its
// output, its readers read out through the communication library.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/temp_tree.h"
#include "velcomm.h"

namespace {

// The test sets the environment variable named for this port to the printed device just around
// ZGRC_Open.
constexpr int kPort = 8;

// Runs the program as a child with standard output on a pipe, and kills and reaps it on
// destruction unless stop or wait already did.
class SimProgram {
public:
    explicit SimProgram(std::vector<std::string> args)
    {
        int out[2];
        // If the pipe fails, no child starts and both descriptors stay at -1.
        if (::pipe(out) != 0)
            return;
        pid_ = ::fork();
        // In the child, standard output is made the pipe's write end, both original ends are
        // closed, and the program is executed. Exit status 127 reports a failed exec.
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv{const_cast<char*>(READER_SIM_PROGRAM)};
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent closed its write end, so a read reports end of file once the child's output
        // closes.
        out_ = out[0];
    }
    ~SimProgram()
    {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }
    // The first line of the program's output (without its line end), waiting
    // up to `timeoutMs`.
    std::string firstLine(int timeoutMs)
    {
        std::string line;
        char c;
        // Reads byte by byte, and each byte gets the full timeout, so the total wait can exceed
        // it. On timeout or end of file, the partial line is returned, which is empty if nothing
        // came.
        while (line.empty() || line.back() != '\n') {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0 || ::read(out_, &c, 1) != 1)
                return line;
            line.push_back(c);
        }
        line.pop_back();
        return line;
    }
    // Asks the program to end; its exit status, or -1.
    int stop()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        // A child ended by a signal gives -1, so expecting 0 after SIGTERM requires the program to
        // exit normally on it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int wait()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
};

// Gives the local date daysAgo days back as DDMMYYYY, for example 5 March 2001 as "05032001".
std::string dayOf(int daysAgo)
{
    std::time_t t = std::time(nullptr) - static_cast<std::time_t>(daysAgo) * 24 * 3600;
    std::tm local{};
    localtime_r(&t, &local);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d%02d%04d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900);
    return buf;
}

} // namespace

TEST(ReaderSimProgram, ReadersAnswerOnThePrintedDevice)
{
    // Readers at addresses 1 and 2.
    SimProgram sim({"1", "2"});
    const std::string device = sim.firstLine(10000);
    // rfind at position 0 tests for the prefix.
    ASSERT_EQ(device.rfind("/dev/", 0), 0u) << device;

    ::setenv("ZELVARO_COM8", device.c_str(), 1);
    ZGRC_Link* link = ZGRC_Open(kPort);
    ::unsetenv("ZELVARO_COM8");
    ASSERT_NE(link, nullptr);

    testing_support::TempDir dir;
    for (int reader : {1, 2}) {
        SCOPED_TRACE(reader);
        const std::string file = (dir / ("odczyt" + std::to_string(reader) + ".DAT")).string();
        ASSERT_EQ(ZGRC_Read(link, static_cast<uint8_t>(reader), file.c_str(), nullptr), 0);
        // 18 lines: three days times three cards times in and out.
        const std::string bytes = testing_support::readFile(file);
        // Three days of three cards in and out, 23 bytes a line.
        ASSERT_EQ(bytes.size(), 18u * 23u);
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%03d", reader);
        // Each line begins with the reader number in three digits, such as "001".
        for (size_t i = 0; i < bytes.size(); i += 23)
            EXPECT_EQ(bytes.substr(i, 3), prefix) << i;
        // Characters 3 to 10 of the first line hold the date two days back, and those of the last
        // line hold today.
        EXPECT_EQ(bytes.substr(3, 8), dayOf(2));
        EXPECT_EQ(bytes.substr(bytes.size() - 23 + 3, 8), dayOf(0));
    }
    // No reader at another address.
    const std::string none = (dir / "odczyt3.DAT").string();
    EXPECT_NE(ZGRC_Read(link, 3, none.c_str(), nullptr), 0);
    EXPECT_EQ(ZGRC_Close(link), 0);
    EXPECT_EQ(sim.stop(), 0);
}

TEST(ReaderSimProgram, RefusesWhatIsNoReaderAddress)
{
    // Missing, zero, 251 and non-numeric addresses must all print nothing and exit with status 2.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"0"}, {"251"}, {"1", "x"}}) {
        SimProgram sim(args);
        EXPECT_EQ(sim.firstLine(10000), "");
        EXPECT_EQ(sim.wait(), 2);
    }
}
