/*
 * Holds the constant table that ties each command name to its one-line summary, its usage text and
 * the function that runs it. FindCommand searches it by name, the program help prints names and
 * summaries, and both --help and UsageError print the usage. The usage is only text here: nothing
 * in the table enforces the options it describes, so a change to a command's arguments must be
 * made in its Run function and in this text together. AllCommands is the way in for code outside
 * this unnamed namespace.
 */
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
    CliCommand{"companies", "print one page of stored companies",
               "usage: corvane-cli [--data DIR] companies (--engine ID | --folder ID | --where "
               "FIELD=TEXT ...)\n"
               "           [--page N]\n"
               "  Prints page N (default 1) of an engine's companies, a favourites folder's or\n"
               "  those matching every --where, MaxPerPage rows in id order, as tab-separated\n"
               "  UTF-8: the running number, then the columns of the result list (公司名称,\n"
               "  联系电话, 传真, 联系地址, 邮政编码, 联系人, 职务, 手机, 主营业务, 邮件地址,\n"
               "  公司主页, 简介, 来源, 引擎ID, 流水号ID, 附加1-8). \"第 P/N 页\" and the\n"
               "  count go to stderr.\n"
               "  FIELD=TEXT finds companies whose FIELD contains TEXT; FIELD is one of\n"
               "  notefrom, name, address, lxr, zw, jyfw, tel, fax, mobile, email.\n"
               "  loaddate=FIRST..LAST (days as YYYY-MM-DD, both included) finds those\n"
               "  collected on those days.\n",
               RunCompanies},
    CliCommand{"compact", "reclaim the space of deleted rows in both database files",
               "usage: corvane-cli [--data DIR] compact\n", RunCompact},
    CliCommand{"db", "copy a store into a shared database or back, keeping every id",
               "usage: corvane-cli [--data DIR] db copy --from (FOLDER | URL) --to (FOLDER | URL)\n"
               "  Copies every engine, category, company, favourite folder, setting and mail\n"
               "  table of one store into another with the same ids: a data folder into a\n"
               "  shared PostgreSQL database (postgresql:// URL) or back. The target must hold\n"
               "  no engines and no companies yet. Progress goes to stderr, the number of rows\n"
               "  copied to stdout.\n",
               RunDb},
    CliCommand{"decrypt", "decipher a company-name template",
               "usage: corvane-cli decrypt HEX [--key KEY]\n"
               "  Prints the plain text of the cipher text HEX, deciphered with KEY or the\n"
               "  template key.\n",
               RunDecrypt},
    CliCommand{"dedupe", "delete duplicate companies, keeping the oldest of each value",
               "usage: corvane-cli [--data DIR] dedupe --field COLUMN\n"
               "           [--engine ID... | --region ID | --industry ID | --keyword-engines | "
               "--all]\n"
               "  For every value of COLUMN (a cominfo column such as name, tel or email) that\n"
               "  occurs more than once among the chosen engines' companies (all without a\n"
               "  choice), keeps the record with the smallest id and deletes the others.\n"
               "  Letter case is ignored and an empty value equals a missing one. Prints the\n"
               "  number deleted; the engines' result counts are recounted. Ctrl-C stops the\n"
               "  run and changes nothing.\n",
               RunDedupe},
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
               "       corvane-cli [--data DIR] engine show ID\n"
               "       corvane-cli [--data DIR] engine update ID FILE\n"
               "  list prints id, name, state, result count and pages (done/total),\n"
               "  tab-separated, in list order; without a choice, every engine.\n"
               "  import prints the new ids, then \"N imported, M skipped\" on stderr.\n"
               "  Engine files are .cpt files (GBK). reset deletes the engine's\n"
               "  companies and sets it back to page 0. show prints every field of the\n"
               "  engine in engine-file order, one \"column: value\" each (the company-name\n"
               "  template deciphered, line breaks as they are). update replaces the\n"
               "  engine's name, templates and settings by those of a one-engine file and\n"
               "  keeps its id, category, counters and companies.\n",
               RunEngine},
    CliCommand{"eval", "evaluate an expression of the URL-template language",
               "usage: corvane-cli eval EXPR\n"
               "  Prints the value of EXPR, for example: corvane-cli eval '(3-1)*20'\n",
               RunEval},
    CliCommand{"export", "export companies to .xls, .xlsx, .csv, .txt or .db",
               "usage: corvane-cli [--data DIR] export --out FILE\n"
               "           [--engine ID... | --region ID | --industry ID | --keyword-engines | "
               "--all]\n"
               "           [--today | --new] [--fields LIST]\n"
               "       corvane-cli [--data DIR] export --out FILE --where FIELD=TEXT... "
               "[--fields LIST]\n"
               "  Writes the chosen engines' companies (all without a choice; --region and\n"
               "  --industry take the engines filed directly under the category), or those\n"
               "  of a query (--where as for companies), to FILE. Its extension chooses the\n"
               "  format: .xls (GBK, 60000 records a file: a larger export writes FILE1.xls,\n"
               "  FILE2.xls, ...), .xlsx, .csv (UTF-8), .txt (tab-separated GBK) or .db (an\n"
               "  SQLite database with the table 公司信息). --today takes the companies\n"
               "  collected today, --new those never exported before; every export marks the\n"
               "  companies it wrote. LIST is 全部字段 (the default) or captions or column\n"
               "  names separated by commas (公司名称,联系电话 or name,tel). Prints the files\n"
               "  written; progress goes to stderr and Ctrl-C stops without leaving a file.\n",
               RunExport},
    CliCommand{"fav", "favourite folders: list, file companies, make and delete folders",
               "usage: corvane-cli [--data DIR] fav list\n"
               "       corvane-cli [--data DIR] fav add FOLDER ID...\n"
               "       corvane-cli [--data DIR] fav move FOLDER ID...\n"
               "       corvane-cli [--data DIR] fav remove ID...\n"
               "       corvane-cli [--data DIR] fav mkdir [--parent FOLDER] NAME\n"
               "       corvane-cli [--data DIR] fav rmdir FOLDER [--with-companies]\n"
               "  list prints id, parent id, icon, companies filed and the name indented by\n"
               "  depth, tab-separated. add files the companies with these IDs in FOLDER;\n"
               "  move does the same for companies filed elsewhere; remove takes them out of\n"
               "  their folder (the companies stay). mkdir prints the new folder's id. rmdir\n"
               "  deletes a folder made by the user that has no sub-folders; the companies\n"
               "  filed in it are deleted with it, so a folder holding any needs\n"
               "  --with-companies.\n",
               RunFav},
    CliCommand{"format", "rewrite telephone and fax numbers, lower-case e-mail and home pages",
               "usage: corvane-cli [--data DIR] format [--tel LAYOUT] [--fax LAYOUT] "
               "[--lower-email]\n"
               "           [--lower-url] [--engine ID... | --region ID | --industry ID |\n"
               "           --keyword-engines | --all]\n"
               "  LAYOUT is one of 01099996666, 010-99996666, (010)99996666, \"010 99996666\",\n"
               "  +86(010)99996666, +86-010-99996666, 086(010)99996666, 086-010-99996666,\n"
               "  86-10-99996666 and \"86 10 99996666\" (10 stands for the area code, 99996666\n"
               "  for the number). Only the fields that change are written, all in one go:\n"
               "  Ctrl-C stops and changes nothing. Prints the number of records changed.\n",
               RunFormat},
    CliCommand{"get", "print a setting (its built-in default when unset)",
               "usage: corvane-cli [--data DIR] get KEY\n"
               "       corvane-cli [--data DIR] get --list\n"
               "  Prints the value of KEY (any letter case); a key that is neither known nor\n"
               "  stored is an error. --list prints every key, its value and its default,\n"
               "  tab-separated.\n",
               RunGet},
    CliCommand{"init", "create or upgrade the data folder and print its databases",
               "usage: corvane-cli [--data DIR] init\n"
               "  Creates main.jdb and cominfo.jdb with the installation data in a new data\n"
               "  folder, or brings an existing one up to the current schema.\n",
               RunInit},
    CliCommand{"lists", "write a contact list: e-mail, telephone, fax, mobile or a pattern",
               "usage: corvane-cli [--data DIR] lists (--email | --tel | --fax | --mobile |\n"
               "           --pattern TEXT | --custom) --out FILE\n"
               "           [--engine ID | --folder ID | --where FIELD=TEXT ...]\n"
               "  Writes one line per company (GBK, CR LF) of an engine, a favourites folder,\n"
               "  a query (as for companies) or all companies: the non-blank values of the\n"
               "  field, or TEXT with merge fields such as <公司名称> or <name> filled in\n"
               "  (--custom takes the pattern of the ExportFormat setting). A pattern lists the\n"
               "  companies whose first merge field is not blank. Nothing is written when\n"
               "  there are no companies.\n",
               RunLists},
    CliCommand{"mail", "send a mail with the mail account of the settings",
               "usage: corvane-cli [--data DIR] mail --to ADDRESS[,ADDRESS...] --subject TEXT "
               "--body FILE\n"
               "           [--attach FILE] [--password-stdin]\n"
               "       corvane-cli [--data DIR] mail --template --company ID [--to "
               "ADDRESS[,ADDRESS...]]\n"
               "           [--attach FILE] [--password-stdin]\n"
               "       corvane-cli [--data DIR] mail --save-password\n"
               "  Sends one mail with the account of the settings: yhSMailType 0 is the\n"
               "  built-in account (xtSMailHost, xtSMailUser, xtSMailPass, xtSMailFrom,\n"
               "  xtSMailPort), 1 your own (yhSMailUser, also the sender; yhSMailHost,\n"
               "  yhSMailPort). --body FILE is UTF-8 text. --template fills the mail\n"
               "  template (COMPANY_NAME, LINKNAME) for stored company ID and sends it to\n"
               "  the company's e-mail address unless --to says otherwise.\n"
               "  Your own account's password comes from the system keyring, where the\n"
               "  desktop program or --save-password (one line from standard input) keeps\n"
               "  it, or with --password-stdin as one line from standard input. A password\n"
               "  goes out only over TLS (STARTTLS; SMTPS on port 465) unless the server is\n"
               "  on this machine or yhSMailPlain is 1.\n"
               "  Exit status 0 only when the server accepted the mail; otherwise the\n"
               "  reason, as the server gave it, goes to stderr.\n",
               RunMail},
    CliCommand{"match", "apply a field template, a list template or an engine to a page",
               "usage: corvane-cli match TEMPLATE FILE [--limit N] [--utf8]\n"
               "       corvane-cli match --list TEMPLATE FILE --base URL [--utf8]\n"
               "       corvane-cli [--data DIR] match --engine ID (--url URL | FILE)\n"
               "  Templates are PCRE regular expressions applied to the GBK bytes of the page\n"
               "  (docs/writing-engines.md explains them). The first form prints the value(s)\n"
               "  a field template finds in the page in FILE (GBK; UTF-8 with --utf8), each cut\n"
               "  to N bytes (default 8000), several joined by \"^\". --list prints the\n"
               "  company-page addresses a list template finds, resolved against URL, one a\n"
               "  line. --engine applies every template of an engine to one company page,\n"
               "  downloaded from URL as a search would (encoding, cookie, Referer) or read\n"
               "  from FILE, and prints each field as a search would store it. A template that\n"
               "  does not compile is reported with the compiler's message (exit 1).\n",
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
                   // The one command whose body stands in the table instead of being declared in
                   // Commands.h. The lambda captures nothing, so it can be part of a constant
                   // table. Its argument list is unnamed and ignored, so extra words after
                   // "version" are accepted, although "--help" is still answered by RunCli before
                   // this runs. Writing to context.out rather than std::cout sends the text to the
                   // stream that the caller of RunCli chose.
                   context.out << "corvane-cli 0.1.0\n";
                   // The lambda's return type is deduced from this line, so another return
                   // statement added to it must have the same type. RunCli passes the value on as
                   // the exit status.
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

// The span points into a constant array that lives as long as the program, so callers may keep
// pointers to its entries, as FindCommand does. It copies nothing and gives read-only access. A
// new command needs an entry in the table, with name, summary, usage and function in that order,
// to be found and listed; its usage must end with a line break, since the code that prints it adds
// none.
std::span<const CliCommand> AllCommands() {
    // The array's length is deduced from its entries and carried into the span, so adding or
    // removing a command needs no count to be changed.
    return kCommands;
}

} // namespace corvane::cli
