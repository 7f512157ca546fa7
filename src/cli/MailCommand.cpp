/*
 * Sends one mail through the configured account, or stores that account's password in the system
 * keyring. RunMail parses the options and checks that they fit together, and the later functions
 * rely on that check when they read options without testing them. Send then opens the store, picks
 * the account, builds the message from a template or from the arguments, and fetches a password
 * when one is needed. Failures past the argument check are thrown as MailFailure and end in
 * GuardedRun.
 */
#include "cli/CatalogueArgs.h"
#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/SecretKeyring.h"
#include "cli/StoreAccess.h"
#include "mail/MailAccount.h"
#include "mail/MailDraft.h"
#include "mail/MailTexts.h"
#include "mail/SendMail.h"
#include "templates/GbkCodec.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace corvane::cli {
namespace {

constexpr std::string_view kCommand = "mail";

const CliOptionSpec kOptions{{"--to", "--subject", "--body", "--company", "--attach"},
                             {},
                             {"--template", "--password-stdin", "--save-password"}};

// A problem the user must fix: printed by GuardedRun, exit 1.
struct MailFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes one line as the password, keeping any spaces in it. An empty line gives an empty password,
// and a last line without a newline is accepted; a stream that ends before any character is a
// failure.
std::string ReadLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line)) {
        throw MailFailure("no password on standard input");
    }
    // Input with CR LF line ends leaves the CR in place after getline, and it would become part of
    // the password.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// UTF-8 text of a file as GBK; refused when converting would change it.
std::string ReadBodyFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw MailFailure("cannot read " + file);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string gbk = Utf8ToGbk(bytes.str());
    // Converting back and comparing reveals any loss. An emoji, for instance, has no GBK code, so
    // the text that comes back differs and the file is refused rather than mailed with damaged
    // text.
    if (GbkToUtf8(gbk) != bytes.str()) {
        throw MailFailure(file + " is not UTF-8 text that GBK can hold");
    }
    return gbk;
}

mail::TMailMessage MessageFromTemplate(store::Database& cominfo, const CliArgs& args) {
    const auto id = ParseId(args.Value("--company").value_or(""));
    if (!id) {
        throw MailFailure("--company takes a company id");
    }
    const auto company = mail::ReadCompanyForMail(cominfo, *id);
    if (!company) {
        throw MailFailure("no company " + std::to_string(*id));
    }
    const auto draft = mail::MailToShownCompany(cominfo, *company);
    if (!draft) {
        throw MailFailure(GbkToUtf8(mail::texts::NoCompanyEmail()));
    }
    mail::TMailMessage message;
    // --to replaces just the recipients; subject and body still come from the company's draft,
    // which therefore has to exist even when --to is given.
    message.recipients = args.Has("--to") ? Utf8ToGbk(*args.Value("--to")) : draft->recipients;
    message.subject = draft->subject;
    message.body = draft->body;
    return message;
}

mail::TMailMessage MessageFromArgs(store::Database& cominfo, const CliArgs& args) {
    // The plain form reads --to, --subject and --body without a test because CombinationProblem
    // has made sure that all three are there. Sender and attachment are left empty here and filled
    // in below for both forms.
    mail::TMailMessage message = args.Has("--template")
                                     ? MessageFromTemplate(cominfo, args)
                                     : mail::TMailMessage{{},
                                                          Utf8ToGbk(*args.Value("--to")),
                                                          Utf8ToGbk(*args.Value("--subject")),
                                                          ReadBodyFile(*args.Value("--body")),
                                                          {}};
    message.sender = mail::SenderAddress(cominfo);
    message.attachment = args.Value("--attach").value_or("");
    return message;
}

// The own account's password: standard input when asked, else the keyring.
std::string OwnPassword(CliContext& context, const CliArgs& args,
                        const mail::TMailAccount& account) {
    if (args.Has("--password-stdin")) {
        return ReadLine(context.in);
    }
    // Service and key must be built just as SavePassword builds them, or a stored password is not
    // found.
    const KeyringLookup found =
        LookupSecret(mail::kKeyringService, mail::KeyringKey(account.user, account.host));
    switch (found.status) {
    case KeyringLookup::Status::Found:
        return found.secret;
    case KeyringLookup::Status::NotFound:
        throw MailFailure("no password for " + GbkToUtf8(account.user) +
                          " in the system keyring; store it with 'corvane-cli mail "
                          "--save-password' or give it with --password-stdin");
    case KeyringLookup::Status::Unavailable:
        // Leaves the switch for the throw below, whose text carries the keyring's own error.
        break;
    }
    throw MailFailure("the system keyring cannot be used (" + found.error +
                      "); give the password with --password-stdin");
}

mail::TMailAccount UsableAccount(store::Database& cominfo) {
    mail::TMailAccount account = mail::ActiveMailAccount(cominfo);
    if (const auto problem = mail::AccountProblem(account)) {
        throw MailFailure(GbkToUtf8(*problem));
    }
    return account;
}

int SavePassword(CliContext& context, store::Database& cominfo) {
    const mail::TAccountSettings settings = mail::ReadAccountSettings(cominfo);
    // User and host make up the keyring key, so both must be set before a password can be filed
    // under it. The check also comes before standard input is read.
    if (settings.user.empty() || settings.host.empty()) {
        throw MailFailure("set yhSMailUser and yhSMailHost first");
    }
    const std::string key = mail::KeyringKey(settings.user, settings.host);
    std::string error;
    if (!StoreSecret(mail::kKeyringService, key, "Corvane SMTP " + key, ReadLine(context.in),
                     error)) {
        throw MailFailure("the system keyring cannot take the password (" + error + ")");
    }
    context.out << "password stored in the system keyring for " << key << "\n";
    return kExitOk;
}

// The order keeps failures cheap: account and message are checked before a password is asked for,
// so a faulty message neither touches the keyring nor waits on standard input.
int Send(CliContext& context, const CliArgs& args) {
    const auto store = OpenStoreForCli(context);
    if (!store) {
        return kExitFailure;
    }
    store::Database& cominfo = store->Cominfo();
    // Leaves before UsableAccount, so storing a password needs just the user and host, not an
    // account that passes AccountProblem.
    if (args.Has("--save-password")) {
        return SavePassword(context, cominfo);
    }
    mail::TMailAccount account = UsableAccount(cominfo);
    const mail::TMailMessage message = MessageFromArgs(cominfo, args);
    if (const auto problem = mail::CheckMailMessage(message)) {
        throw MailFailure(GbkToUtf8(problem->boxText));
    }
    // --password-stdin replaces the password even for an account that does not need one of its
    // own.
    if (mail::NeedsOwnPassword(account) || args.Has("--password-stdin")) {
        account.password = OwnPassword(context, args, account);
    }
    const mail::TSmtpResult result = mail::SendMailMessage(mail::SmtpServerFor(account), message);
    if (!result.ok) {
        throw MailFailure("发送失败！失败原因：" + GbkToUtf8(result.error));
    }
    context.out << "发送完成: " << GbkToUtf8(message.recipients) << "\n";
    return kExitOk;
}

// Which options go together; empty when the combination is sound.
std::string CombinationProblem(const CliArgs& args) {
    if (!args.Positional().empty()) {
        return "unexpected argument " + args.Positional().front();
    }
    if (args.Has("--save-password")) {
        return args.Has("--to") || args.Has("--template") || args.Has("--subject")
                   ? "--save-password takes no other option"
                   : "";
    }
    if (args.Has("--template")) {
        if (!args.Has("--company") || args.Has("--subject") || args.Has("--body")) {
            return "--template needs --company ID and no --subject or --body";
        }
        return "";
    }
    if (!args.Has("--to") || !args.Has("--subject") || !args.Has("--body") ||
        args.Has("--company")) {
        return "needs --to, --subject and --body, or --template --company ID";
    }
    return "";
}

} // namespace

int RunMail(CliContext& context, const std::vector<std::string>& args) {
    const CliCommand& command = *FindCommand(kCommand);
    std::string problem;
    const auto parsed = CliArgs::Parse(args, kOptions, problem);
    if (!parsed) {
        return UsageError(context, command, problem);
    }
    problem = CombinationProblem(*parsed);
    if (!problem.empty()) {
        return UsageError(context, command, problem);
    }
    return GuardedRun(context, kCommand, [&] { return Send(context, *parsed); });
}

} // namespace corvane::cli
