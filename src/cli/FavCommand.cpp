/*
 * Manages the folders of favourite companies. RunFav takes the first word as the verb,
 * ParseRequest checks the remaining words and turns them into a FavRequest, and Run opens the
 * store and acts on it. The two share the list of verbs: Run relies on ParseRequest having refused
 * unknown verbs and wrong word counts. Listed rows and the result of mkdir go to context.out,
 * counts of changed companies to context.err.
 */
#include "cli/CatalogueArgs.h"
#include "cli/Commands.h"
#include "cli/StoreAccess.h"
#include "cli/TableOutput.h"
#include "results/Favourites.h"
#include "results/ResultsError.h"
#include "templates/GbkCodec.h"

#include <map>

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "fav";

// Ids given as words; nullopt with `problem` when one is no number.
std::optional<std::vector<std::int64_t>> Ids(std::span<const std::string> words,
                                             std::string& problem) {
    // One bad word rejects the whole list, so a request is never carried out for part of its IDs.
    std::vector<std::int64_t> ids;
    for (const std::string& word : words) {
        const auto id = ParseId(word);
        if (!id) {
            problem = "not an ID: " + word;
            return std::nullopt;
        }
        ids.push_back(*id);
    }
    if (ids.empty()) {
        problem = "needs company IDs";
        return std::nullopt;
    }
    return ids;
}

int List(CliContext& context, store::DataStore& store) {
    for (const results::FavNode& node : results::LoadFavouriteTree(store.Cominfo())) {
        // The name is indented by two spaces per level, so depth 2 gives four; the company count
        // is asked for each folder in turn.
        context.out << node.fav.ID << '\t' << node.fav.ParentID << '\t' << node.icon << '\t'
                    << results::CompaniesInFolder(store.Cominfo(), node.fav.ID) << '\t'
                    << std::string(static_cast<std::size_t>(node.depth) * 2, ' ');
        WriteCell(context.out, node.fav.Name);
        context.out << '\n';
    }
    return kExitOk;
}

struct FavRequest {
    // For add and move the target, for mkdir the parent, for rmdir the folder to delete; 0 for
    // list and remove, which name none.
    std::int64_t folder = 0;
    std::vector<std::int64_t> ids;
};

// The folder and company ids of a subcommand; nullopt with `problem` when
// the words do not fit it.
std::optional<FavRequest> ParseRequest(const std::string& verb, const CliArgs& args,
                                       std::string& problem) {
    const auto& words = args.Positional();
    FavRequest request;
    if (verb == "list") {
        problem = "list takes no arguments";
        return words.empty() ? std::optional(request) : std::nullopt;
    }
    if (verb == "add" || verb == "move" || verb == "remove") {
        const bool withFolder = verb != "remove";
        // "add 5 11 12" gives folder 5 and IDs 11 and 12; "remove 11" gives folder 0 and ID 11.
        // "add" alone also takes folder 0, so the complaint comes from Ids: "needs company IDs".
        const auto folder = withFolder && !words.empty() ? ParseId(words[0]) : std::int64_t{0};
        if (!folder) {
            problem = "FOLDER must be a folder ID";
            return std::nullopt;
        }
        // The first word is dropped only if it was the folder; subspan(1) on an empty span would
        // be undefined.
        const auto ids =
            Ids(std::span(words).subspan(withFolder && !words.empty() ? 1 : 0), problem);
        if (!ids) {
            return std::nullopt;
        }
        return FavRequest{*folder, *ids};
    }
    if (verb == "mkdir" || verb == "rmdir") {
        // Without --parent mkdir uses parent 0; its NAME is not stored in the request but read
        // again by Run.
        const auto folder = verb == "mkdir" ? ParseId(args.Value("--parent").value_or("0"))
                                            : ParseId(words.empty() ? "" : words[0]);
        problem = verb == "mkdir" ? "mkdir needs one NAME and --parent a folder ID"
                                  : "rmdir needs one folder ID";
        if (!folder || words.size() != 1) {
            return std::nullopt;
        }
        return FavRequest{*folder, {}};
    }
    problem = "unknown subcommand " + verb;
    return std::nullopt;
}

int Run(CliContext& context, const std::string& verb, const CliArgs& args,
        const FavRequest& request) {
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    store::Database& cominfo = store->Cominfo();
    if (verb == "list") {
        return List(context, *store);
    }
    if (verb == "add" || verb == "move") {
        // add and move make the same call and differ only in the message.
        const std::int64_t changed = results::FileCompanies(cominfo, request.folder, request.ids);
        context.err << changed << (verb == "add" ? " filed in folder " : " moved to folder ")
                    << request.folder << "\n";
    } else if (verb == "remove") {
        context.err << results::UnfileCompanies(cominfo, request.ids)
                    << " taken out of their folder\n";
    } else if (verb == "mkdir") {
        context.out << results::NewFolder(cominfo, request.folder, Utf8ToGbk(args.Positional()[0]))
                    << '\n';
    } else {
        // Only rmdir is left here. A verb added to ParseRequest without its own branch above would
        // end up deleting a folder.
        const std::int64_t filed = results::CompaniesInFolder(cominfo, request.folder);
        // An empty folder goes without the flag; one holding 3 companies is kept until
        // --with-companies is given.
        if (filed > 0 && !args.Has("--with-companies")) {
            context.err << "corvane-cli fav: folder " << request.folder << " holds " << filed
                        << " companies; deleting it deletes them too (add --with-companies)\n";
            return kExitFailure;
        }
        context.err << results::DeleteFolder(cominfo, request.folder) << " companies deleted\n";
    }
    return kExitOk;
}

} // namespace

int RunFav(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand(kCommand);
    if (args.empty()) {
        return UsageError(context, command, "needs list, add, move, remove, mkdir or rmdir");
    }
    std::string problem;
    // One grammar serves all verbs; --parent is read only by mkdir and --with-companies only by
    // rmdir.
    const auto parsed = CliArgs::Parse({args.begin() + 1, args.end()},
                                       {{"--parent"}, {}, {"--with-companies"}}, problem);
    const auto request = parsed ? ParseRequest(args[0], *parsed, problem) : std::nullopt;
    if (!request) {
        return UsageError(context, command, problem);
    }
    return GuardedRun(context, kCommand, [&] { return Run(context, args[0], *parsed, *request); });
}

} // namespace corvane::cli
