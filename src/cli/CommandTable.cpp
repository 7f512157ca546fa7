#include "cli/Commands.h"

#include <array>

namespace corvane::cli {
namespace {

// Keep sorted by name; help lists them in this order.
constexpr std::array kCommands = {
    CliCommand{"category", "list, add and delete region and industry categories",
               "usage: corvane-cli [--data DIR] category list\n"
               "       corvane-cli [--data DIR] category add (--region | --industry) --parent ID "
               "NAME\n"
               "       corvane-cli [--data DIR] category delete [--region | --industry] ID\n"
               "  list prints the tree top to bottom: id, parent id, kind (1 region, 0 industry,\n"
               "  -1 keyword node, -2 scheduled-task node) and the name indented by depth,\n"
               "  tab-separated. add prints the new id (--parent 0 for the top level).\n"
               "  delete also deletes the engines filed in the category and their companies;\n"
               "  its sub-categories stay.\n",
               RunCategory},
    CliCommand{"compact", "reclaim the space of deleted rows in both database files",
               "usage: corvane-cli [--data DIR] compact\n", RunCompact},
    CliCommand{"decrypt", "decipher a company-name template",
               "usage: corvane-cli decrypt HEX [--key KEY]\n"
               "  Prints the plain text of the cipher text HEX, deciphered with KEY or the\n"
               "  template key.\n",
               RunDecrypt},
    CliCommand{"encrypt", "encipher a company-name template",
               "usage: corvane-cli encrypt TEXT [--key KEY]\n"
               "  Prints TEXT enciphered with KEY or the template key, as hex digits.\n",
               RunEncrypt},
    CliCommand{"engine", "list, import, export, copy, move, delete and reset engines",
               "usage: corvane-cli [--data DIR] engine list [--keyword-engines | --region ID | "
               "--industry ID]\n"
               "       corvane-cli [--data DIR] engine import FILE (--region ID | --industry ID | "
               "--keyword)\n"
               "       corvane-cli [--data DIR] engine export ID FILE\n"
               "       corvane-cli [--data DIR] engine export-category (--region ID | --industry "
               "ID) FILE\n"
               "       corvane-cli [--data DIR] engine copy ID (--region ID | --industry ID | "
               "--keyword)\n"
               "       corvane-cli [--data DIR] engine move ID (--region ID | --industry ID)\n"
               "       corvane-cli [--data DIR] engine delete ID\n"
               "       corvane-cli [--data DIR] engine reset ID\n"
               "  list prints id, name, state, result count and pages (done/total),\n"
               "  tab-separated, in list order; without a choice, every engine.\n"
               "  import prints the new ids, then \"N imported, M skipped\" on stderr.\n"
               "  Engine files are .cpt files (GBK). reset deletes the engine's\n"
               "  companies and sets it back to page 0.\n",
               RunEngine},
    CliCommand{"eval", "evaluate an expression of the URL-template language",
               "usage: corvane-cli eval EXPR\n"
               "  Prints the value of EXPR, for example: corvane-cli eval '(3-1)*20'\n",
               RunEval},
    CliCommand{"get", "print a setting (its built-in default when unset)",
               "usage: corvane-cli [--data DIR] get KEY\n", RunGet},
    CliCommand{"init", "create or upgrade the data folder and print its databases",
               "usage: corvane-cli [--data DIR] init\n"
               "  Creates main.jdb and cominfo.jdb with the installation data in a new data\n"
               "  folder, or brings an existing one up to the current schema.\n",
               RunInit},
    CliCommand{"match", "apply a field template to a saved page",
               "usage: corvane-cli match TEMPLATE FILE [--limit N] [--utf8]\n"
               "  Prints the value(s) the field template finds in the page in FILE (GBK\n"
               "  bytes; UTF-8 with --utf8), each cut to N bytes (default 8000).\n",
               RunMatch},
    CliCommand{"practice-site", "serve a practice directory site on this machine",
               "usage: corvane-cli [--data DIR] practice-site [--port P]\n"
               "  Serves a small directory site (four categories, forty companies, a keyword\n"
               "  search page) on http://127.0.0.1:P/ (default 18080; 0 picks a free port)\n"
               "  until Ctrl+C, and writes the engine files practice.cpt (category engine)\n"
               "  and practice-keyword.cpt (keyword engine) for that address into the data\n"
               "  folder. Import them with engine import and collect with search.\n",
               RunPracticeSite},
    CliCommand{"resolve", "make a link absolute against a page address",
               "usage: corvane-cli resolve PAGE-ADDRESS LINK\n", RunResolve},
    CliCommand{"search", "collect companies with engines (a category or keyword run)",
               "usage: corvane-cli [--data DIR] search (--engine ID... | --region ID | --industry "
               "ID | --keyword-engines)\n"
               "           [--keyword TEXT] [--threads N] [--sites N] [--debug] [--debug-pages]\n"
               "  Searches the chosen category engines, or with --keyword the chosen keyword\n"
               "  engines, in engine list order, until every engine is complete. --region and\n"
               "  --industry choose the engines filed directly under that category.\n"
               "  --threads (1-32) and --sites (1-5) override MaxThread and MaxSearch for this\n"
               "  run. Ctrl-C stops the run: buffered companies are saved and searching engines\n"
               "  are paused; the next search resumes each engine where it stopped. A new\n"
               "  keyword starts the keyword engines again from page 1. Progress goes to\n"
               "  stderr, a summary (id, name, state, results, pages per engine, and what went\n"
               "  wrong: failed pages and why, pages that gave nothing, templates that do not\n"
               "  compile) to stdout. Exits 1 when companies could not be saved, or when an\n"
               "  engine had failures and gave no company. --debug shows every page fetched\n"
               "  (its first 300 characters), why a page gave nothing and the values of every\n"
               "  company; --debug-pages shows whole pages.\n",
               RunSearch},
    CliCommand{"set", "store a setting", "usage: corvane-cli [--data DIR] set KEY VALUE\n", RunSet},
    CliCommand{"url", "build a list-page address from a URL template",
               "usage: corvane-cli url TEMPLATE --page N [--keyword K] [--region R]\n"
               "  Fills keyword, region and page placeholders and evaluates <expressions>.\n",
               RunUrl},
    CliCommand{"version", "print the program version", "usage: corvane-cli version\n",
               [](CliContext& context, const std::vector<std::string>&) {
                   context.out << "corvane-cli 0.1.0\n";
                   return kExitOk;
               }},
    CliCommand{"wizard", "derive an engine from a list page of a directory site",
               "usage: corvane-cli [--data DIR] wizard URL [--referer] [--debug] [--next URL]\n"
               "           [--out FILE.cpt --name NAME [--pages N]]\n"
               "  Derives an engine from list page 1 of a directory site at URL, as the engine\n"
               "  editor's wizard does: the list URL template with its page-number expression\n"
               "  (checked against list pages 1 and 3), the company-link template, and the\n"
               "  field templates found by comparing two company pages. The wizard's log goes\n"
               "  to stderr; the templates to stdout, one \"caption<TAB>template\" line each.\n"
               "  --referer fetches every page with a Referer header; --debug also logs every\n"
               "  text of the list page; --next gives the address of list page 2 when no link\n"
               "  on page 1 leads there. With --out the engine is written as a one-engine file\n"
               "  for \"engine import\"; its page count is --pages, else the highest page the\n"
               "  paging links of page 1 reach. Exit 1 when a step fails or no company-name\n"
               "  template is found (then nothing is written).\n",
               RunWizard},
};

} // namespace

std::span<const CliCommand> AllCommands() {
    return kCommands;
}

} // namespace corvane::cli
