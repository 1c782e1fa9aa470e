/*
 * Turns the arguments into a program folder, enters it with chdir, then makes the data folders and
 * copies each template to its target without replacing anything. The relative folder and file
 * names are only resolved after that chdir, so the order in run matters. Templates whose targets
 * now exist are then deleted.
 */
#include "demogen.h"

#include "platform/file.h"
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

namespace demogen {
namespace {

// A default file counts as placed only when a plain file stands at its name.
bool targetPresent(const std::string& resolved)
{
    struct stat st{};
    return ::stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Uses lstat, so any entry counts as a source, even a dangling link.
bool entryExists(const std::string& resolved)
{
    struct stat st{};
    return ::lstat(resolved.c_str(), &st) == 0;
}

} // namespace

std::string commandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // For example, argv {"demogen", "Program", "Łódź"} gives "Program Łódź"; with argc 1 the
        // result is empty.
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

std::string programFolder(const std::string& commandLine)
{
    // The size check keeps a lone quote as it is.
    if (commandLine.size() >= 2 && commandLine.front() == '"' && commandLine.back() == '"')
        return commandLine.substr(1, commandLine.size() - 2);
    return commandLine;
}

bool CreateDataTree(std::ostream& err)
{
    // Failures are ignored here; a missing folder surfaces later as a copy that fails and is
    // reported.
    for (const char* folder : kDataFolders)
        ::mkdir(platform::resolvePath(folder).c_str(), 0777);

    bool allPlaced = true;
    for (const TemplateFile& t : kTemplates) {
        const std::string source = platform::resolvePath(t.source);
        const std::string target = platform::resolvePath(t.target);
        // A missing template is not counted as a failure.
        if (targetPresent(target) || !entryExists(source))
            continue;
        platform::FileError e = platform::FileError::None;
        if (platform::copyFileNoReplace(source, target, &e))
            continue;
        // Someone placed it between our look and the move: it is there.
        if (e == platform::FileError::Exists && targetPresent(target))
            continue;
        err << "Demogen: nie udało się umieścić pliku " << t.target << " (wzorzec " << t.source
            << " zostaje).\n";
        allPlaced = false;
    }
    return allPlaced;
}

void DeleteTemplateFiles()
{
    // A template whose copy failed keeps its source for a later run.
    for (const TemplateFile& t : kTemplates)
        if (targetPresent(platform::resolvePath(t.target)))
            ::unlink(platform::resolvePath(t.source).c_str());
}

int run(int argc, const char* const* argv, std::ostream& err)
{
    const std::string line = commandLine(argc, argv);
    // An empty command line changes nothing and exits 0.
    if (line.empty())
        return 0;

    const std::string folder = programFolder(line);
    struct stat st{};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::chdir(folder.c_str()) != 0) {
        err << "Demogen: folder programu \"" << folder
            << "\" nie istnieje lub nie można do niego wejść; nic nie zostało zmienione.\n";
        return 1;
    }
    const bool placed = CreateDataTree(err);
    // This runs even after a failed placement, since it touches only templates that were placed.
    DeleteTemplateFiles();
    return placed ? 0 : 1;
}

} // namespace demogen
