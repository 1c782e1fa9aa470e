// The installer run as a process on temporary program folders: the tree it
// leaves, byte for byte, its exit code and what it says on standard error.
#include "testing/temp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Relative path -> file bytes, or kFolder for a folder.
using Tree = std::map<std::string, std::string>;
// Marks a folder entry in a Tree, so no file content in these tests may equal this text or it
// would read as a folder.
const std::string kFolder = "<folder>";

// Records every entry under root by its path relative to root; a missing root gives an empty Tree,
// so an emptiness check also passes when the folder is gone.
Tree snapshot(const fs::path& root)
{
    Tree t;
    if (!fs::exists(root))
        return t;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        t[rel] = e.is_directory() ? kFolder : readFile(e.path());
    }
    return t;
}

// std::map sorts a folder's key before the longer keys of its contents (for example "TEMP" before
// "TEMP/000.EXP"), so each folder is made before anything inside it; root is made even for an
// empty tree.
void build(const fs::path& root, const Tree& t)
{
    fs::create_directories(root);
    for (const auto& [rel, content] : t) {
        if (content == kFolder)
            fs::create_directories(root / rel);
        else
            writeFile(root / rel, content);
    }
}

// Template contents: distinct bytes with zeros and high bytes in them.
const std::string kLo("\x01\x01\x02\x03\x00\xff LO", 9);
// Each constant is built with an explicit length so the zero bytes stay inside the string; a plain
// literal would end at the first zero.
const std::string kLp("\x00\x13\x03\x00\x9c LP", 8);
const std::string kExp("\xd9\xe0\x00 EXP\r\n", 9);
const std::string kFmt(std::string(40, '\x20') + std::string("\x00\xb9 FMT", 6));

// The program folder as the build leaves it; withFormat false drops FORMAT.DAT to model a missing
// template.
Tree templates(bool withFormat = true)
{
    Tree t{{"TEMP", kFolder},
           {"TEMP/LISTA_OB.LO", kLo},
           {"TEMP/LISTA_PR.LP", kLp},
           {"TEMP/000.EXP", kExp}};
    if (withFormat)
        t["TEMP/FORMAT.DAT"] = kFmt;
    return t;
}

// The data tree under the given spelling with its nine subfolders, plus TEMP, all empty.
Tree folders(const std::string& dane = "DANE")
{
    Tree t{{"TEMP", kFolder}, {dane, kFolder}};
    for (const char* sub : {"ARCHIWUM", "CZYTNIKI", "EKSPORTY", "GRP", "MISC", "ODCZYTY", "PERSONEL",
                            "PLANY", "RAPORTY"})
        t[dane + "/" + sub] = kFolder;
    return t;
}

// A finished installation: the tree, its four default files, TEMP empty.
Tree installed()
{
    Tree t = folders();
    // The two layouts go to RAPORTY, the export definition and its format to EKSPORTY.
    t["DANE/RAPORTY/LISTA_OB.LO"] = kLo;
    t["DANE/RAPORTY/LISTA_PR.LP"] = kLp;
    t["DANE/EKSPORTY/000.EXP"] = kExp;
    t["DANE/EKSPORTY/FORMAT.DAT"] = kFmt;
    return t;
}

// On equal keys b's entry wins, so this both adds and replaces entries.
Tree plus(Tree a, const Tree& b)
{
    for (const auto& [k, v] : b)
        a[k] = v;
    return a;
}

// Erasing a key that is not there leaves the tree unchanged.
Tree minus(Tree a, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        a.erase(k);
    return a;
}

// exitCode stays -1 when the pipe fails or the child does not exit normally, so it matches no
// expected code.
struct Outcome {
    int exitCode = -1;
    std::string err;
};

// Runs the installer with `args`, started in `startDir`.
Outcome runDemogen(const fs::path& startDir, const std::vector<std::string>& args)
{
    // A failed pipe returns the default Outcome: exit code -1 and no error text.
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return {};
    const pid_t pid = ::fork();
    // In the child, standard error goes into the pipe; a failed chdir or execv ends with 127 so
    // the case fails on its exit code.
    if (pid == 0) {
        ::close(pipeFd[0]);
        ::dup2(pipeFd[1], STDERR_FILENO);
        if (::chdir(startDir.c_str()) != 0)
            ::_exit(127);
        // execv takes writable char pointers ending in nullptr; `copies` keeps writable strings
        // alive until the call.
        std::vector<char*> argv;
        std::string program = DEMOGEN_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFd[1]);
    Outcome r;
    char buf[512];
    ssize_t n;
    // read returns 0 only once every write end is closed, which is why the parent closed its own
    // copy first; otherwise this loop would never end. A read error (-1) also stops it.
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0)
        r.err.append(buf, static_cast<size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// errLines is the expected count of newlines on standard error; with runs above 1 only the last
// run's Outcome is checked.
struct Case {
    const char* name;
    Tree before;                                                  // the program folder
    std::function<std::vector<std::string>(const fs::path&)> args; // from the program folder
    bool startInProgram;  // started in the program folder itself, not in an empty one
    Tree after;
    int exitCode;
    int errLines;
    int runs = 1;
};

// The program folder's path has a blank in its last part, so this checks that such a path still
// passes as one argument.
std::vector<std::string> folderArg(const fs::path& prog) { return {prog.string()}; }

} // namespace

TEST(DemogenProcess, BuildsTheTreeAndPlacesTheDefaultFilesWithoutOverwriting)
{
    // An installation's own data kept over a rerun, under other spellings.
    const Tree ownTree = {{"dane", kFolder},
                          {"dane/raporty", kFolder},
                          {"dane/raporty/lista_pr.lp", "own layout"},
                          {"dane/EKSPORTY", kFolder},
                          {"dane/EKSPORTY/000.EXP", "own export"}};
    // "dane", "raporty" and "EKSPORTY" count as the data tree, RAPORTY and EKSPORTY under other
    // spellings: the installation's own lista_pr.lp and 000.EXP are kept, only the two missing
    // default files are added, and TEMP ends empty even for the templates that were not placed.
    Tree ownAfter = plus(minus(folders("dane"), {"dane/RAPORTY", "dane/EKSPORTY"}), ownTree);
    ownAfter["dane/raporty/LISTA_OB.LO"] = kLo;
    ownAfter["dane/EKSPORTY/FORMAT.DAT"] = kFmt;

    // With EKSPORTY a file, its two files cannot be placed and stay in TEMP while the rest is
    // installed; the case expects exit code 1 and two error lines.
    Tree blockedAfter = plus(minus(installed(), {"DANE/EKSPORTY/000.EXP", "DANE/EKSPORTY/FORMAT.DAT"}),
                             {{"DANE/EKSPORTY", "not a folder"},
                              {"TEMP/000.EXP", kExp},
                              {"TEMP/FORMAT.DAT", kFmt}});

    const std::vector<Case> cases = {
        {"no argument", templates(), [](const fs::path&) { return std::vector<std::string>{}; }, true,
         templates(), 0, 0},
        {"empty argument", templates(), [](const fs::path&) { return std::vector<std::string>{""}; },
         true, templates(), 0, 0},
        {"fresh folder", templates(), folderArg, false, installed(), 0, 0},
        {"fresh folder run twice", templates(), folderArg, false, installed(), 0, 0, 2},
        {"finished tree again", installed(), folderArg, false, installed(), 0, 0},
        {"existing tree of other spelling", plus(templates(), ownTree), folderArg, false, ownAfter, 0,
         0},
        {"template missing", templates(false), folderArg, false,
         minus(installed(), {"DANE/EKSPORTY/FORMAT.DAT"}), 0, 0},
        {"folder in quotes", templates(),
         [](const fs::path& p) { return std::vector<std::string>{"\"" + p.string() + "\""}; }, false,
         installed(), 0, 0},
        {"folder split at its blank", templates(),
         [](const fs::path& p) {
             // Splits the path at its last blank into two arguments, which the installer must join
             // back into one folder.
             const std::string s = p.string();
             const auto blank = s.rfind(' ');
             return std::vector<std::string>{s.substr(0, blank), s.substr(blank + 1)};
         },
         false, installed(), 0, 0},
        {"folder does not exist", templates(),
         [](const fs::path& p) { return std::vector<std::string>{(p / "brak").string()}; }, true,
         templates(), 1, 1},
        {"folder is a file", templates(),
         [](const fs::path& p) { return std::vector<std::string>{(p / "TEMP/000.EXP").string()}; },
         true, templates(), 1, 1},
        {"export folder is a file", plus(templates(), {{"DANE", kFolder}, {"DANE/EKSPORTY", "not a folder"}}),
         folderArg, false, blockedAfter, 1, 2},
    };

    // Each case gets its own temporary root, so no state carries from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const fs::path prog = root / "Program Zelvaro";
        const fs::path empty = root / "start";
        build(prog, c.before);
        fs::create_directories(empty);

        Outcome r;
        // Runs twice in "fresh folder run twice": the second run finds a finished tree and must
        // leave it as it is.
        for (int run = 0; run < c.runs; ++run)
            r = runDemogen(c.startInProgram ? prog : empty, c.args(prog));

        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.errLines) << r.err;
        EXPECT_EQ(snapshot(prog), c.after);
        // Whenever a folder is given, the working folder the installer starts in must stay empty.
        EXPECT_TRUE(snapshot(empty).empty());
        // A folder that does not exist must not be created.
        EXPECT_FALSE(fs::exists(prog / "brak"));
    }
}
