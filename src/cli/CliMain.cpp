/*
 * Turns the words of a command line into one command run and an exit status. RunCli first takes
 * the leading --data and --db options into a CliContext, then finds the command by name through
 * FindCommand and passes the remaining words to its run function. Help requests and usage errors
 * are answered before the debug log is opened, so they do not reach the data folder. Results and
 * requested help go to out, while complaints go to err. UsageError is the shared way for commands
 * to reject their arguments.
 */
#include "cli/CliCommand.h"

#include "store/DataFolder.h"
#include "store/DebugLogFile.h"

#include <algorithm>
#include <exception>

namespace corvane::cli {
namespace {

// Heads the full help and also follows the errors about a missing option value, a missing command
// and an unknown command, so it ends with a line break of its own.
constexpr std::string_view kProgramUsage =
    "usage: corvane-cli [--data DIR] [--db URL] COMMAND [ARGS...]\n"
    "       corvane-cli COMMAND --help\n";

// Lists the commands in table order, because it walks AllCommands without sorting.
void PrintProgramHelp(std::ostream& out) {
    out << kProgramUsage << "\ncommands:\n";
    for (const CliCommand& command : AllCommands()) {
        out << "  " << command.name;
        // Pads the name to 12 columns: "engine" has 6 letters and gets 6 blanks. A name of 12 or
        // more, such as "practice-site" with 13, gets a single blank, which also keeps the
        // unsigned subtraction from wrapping round to a huge count.
        out << std::string(command.name.size() < 12 ? 12 - command.name.size() : 1, ' ');
        out << command.summary << "\n";
    }
    out << "\nThe data folder is --data DIR, else $CORVANE_HOME, else ~/.local/share/Corvane.\n"
           "The store is the shared PostgreSQL database of --db URL, else $CORVANE_DB, else the\n"
           "URL in db.conf of the data folder, else the data folder's own files. Passwords come\n"
           "from ~/.pgpass or PGPASSWORD.\n";
}

// Looks at every word after the command name, not just the first. A "--help" or "-h" that is meant
// as the value of an option therefore also shows the usage instead of running the command.
bool WantsHelp(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--help") != args.end() ||
           std::find(args.begin(), args.end(), "-h") != args.end();
}

} // namespace

// Compares the whole name with letter case, so neither "Engine" nor the abbreviation "eng" finds
// "engine". Callers that pass a name typed by the user must handle the null result.
const CliCommand* FindCommand(std::string_view name) {
    for (const CliCommand& command : AllCommands()) {
        if (command.name == name) {
            // The loop variable is a reference to an entry of the constant table, so its address
            // stays valid after the return. Looping over copies would hand back a dangling
            // pointer.
            return &command;
        }
    }
    return nullptr;
}

// Returns the exit status as well as printing, so a command can reject its arguments with a single
// return statement. With an empty problem only the usage is shown.
int UsageError(CliContext& context, const CliCommand& command, std::string_view problem) {
    if (!problem.empty()) {
        context.err << "corvane-cli " << command.name << ": " << problem << "\n";
    }
    // No line break is added here, because each usage text in the command table ends with one.
    context.err << command.usage;
    return kExitUsage;
}

// Supplies standard input for the ordinary program run; the overload below lets a caller provide
// another input stream.
int RunCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    return RunCli(argv, std::cin, out, err);
}

int RunCli(const std::vector<std::string>& argv, std::istream& in, std::ostream& out,
           std::ostream& err) {
    CliContext context{out, err, std::nullopt, in};
    // Element 0 is the program's own name. With an empty argv the index is already past the end,
    // which leads to the usage error below.
    std::size_t next = 1;
    // Stops at the first word that is neither option, so --data or --db after the command name is
    // left to the command itself. For "corvane-cli --data d engine list", next goes from 1 to 3,
    // the name is "engine" and args holds only "list". When an option is repeated, the last value
    // wins.
    while (next < argv.size() && (argv[next] == "--data" || argv[next] == "--db")) {
        // Only the presence of a following word is checked, not its form, so "--data --db" takes
        // "--db" as the folder.
        if (next + 1 >= argv.size()) {
            err << "corvane-cli: " << argv[next] << " needs a value\n" << kProgramUsage;
            return kExitUsage;
        }
        if (argv[next] == "--data") {
            context.dataDir = argv[next + 1];
        } else {
            context.databaseUrl = argv[next + 1];
        }
        next += 2;
    }
    if (next >= argv.size()) {
        err << kProgramUsage << "Try 'corvane-cli --help'.\n";
        return kExitUsage;
    }
    const std::string& name = argv[next];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintProgramHelp(out);
        return kExitOk;
    }
    const CliCommand* command = FindCommand(name);
    if (command == nullptr) {
        err << "corvane-cli: unknown command '" << name << "'\n" << kProgramUsage;
        return kExitUsage;
    }
    // The name at next is known to exist, so next + 1 is at most argv.end() and a command without
    // arguments gets an empty list.
    const std::vector<std::string> args(argv.begin() + static_cast<std::ptrdiff_t>(next) + 1,
                                        argv.end());
    // Comes before the log is opened and before run, so asking for a command's usage does none of
    // its work.
    if (WantsHelp(args)) {
        out << command->usage;
        return kExitOk;
    }
    // Held only for its lifetime: it is created before the command starts and destroyed when
    // RunCli returns, so it covers the whole run, including the error report in the handler.
    const store::DebugLogFile debugLog(store::ResolveDataFolder(context.dataDir));
    try {
        // The command's own return value becomes the exit status unchanged.
        return command->run(context, args);
    } catch (const std::exception& error) {
        // A store that refuses a write (a read-only folder, a full disk) ends
        // the command with the file and the reason, never with an abort.
        context.err << "corvane-cli " << command->name << ": " << error.what() << "\n";
        return kExitFailure;
    }
}

} // namespace corvane::cli
