/*
 * Works out an engine's templates from one list page by a chain of steps, each needing what the
 * one before left in the members. The links of the list page give the company-link and list URL
 * templates, which are then tried on list pages 1 and 3. Only if that check holds are two company
 * pages downloaded and compared to get the field templates. The result is filled as the steps go,
 * so a failed run still carries the earlier findings, and WizardEngineRecord turns it into an
 * engine record.
 */
#include "engines/EngineWizard.h"

#include "base/DebugLog.h"
#include "engines/EngineFields.h"
#include "engines/HtmlTokenizer.h"
#include "engines/PageEncoding.h"
#include "expr/ExprParser.h"
#include "templates/GbkCodec.h"
#include "templates/LinkResolve.h"
#include "templates/Regex.h"
#include "templates/TemplateMatch.h"
#include "templates/TextClean.h"
#include "templates/UrlTemplate.h"

#include <fstream>

namespace corvane::engines {
namespace {

// The check needs more company links than this on list pages 1 and 3.
constexpr std::size_t kMinCompanyLinks = 3;

// A page as the wizard reads it: GBK text and the charset it came in.
struct SamplePage {
    std::string text;
    PageCharset charset = PageCharset::Unknown;
};

// Only a page recognized as UTF-8 is converted; any other is passed on byte for byte, with its
// charset kept for the later choice of encoding.
SamplePage AsGbk(std::string bytes) {
    const PageCharset charset = CharsetOf(bytes);
    return {charset == PageCharset::Utf8 ? Utf8ToGbk(bytes) : std::move(bytes), charset};
}

std::string WithScheme(std::string address) {
    if (address.find("://") == std::string::npos) {
        address.insert(0, "http://");
    }
    return address;
}

// Turns each kind of line break into CRLF: a\r\nb\nc becomes a\r\nb\r\nc. A write error is logged
// and does not end the run.
void WriteTempFile(const std::filesystem::path& file, const std::string& page) {
    if (file.empty()) {
        return;
    }
    std::string lines;
    lines.reserve(page.size() + page.size() / 40);
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The CR of a pair is dropped here because its LF writes both bytes on the next round.
        if (page[i] == '\r' && i + 1 < page.size() && page[i + 1] == '\n') {
            continue;
        }
        if (page[i] == '\n' || page[i] == '\r') {
            lines += "\r\n";
        } else {
            lines += page[i];
        }
    }
    // Binary mode keeps the stream from adding a second CR on Windows.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << lines;
    if (!out) {
        DebugLog("wizard: cannot write " + file.string());
    }
}

class Wizard {
public:
    Wizard(const WizardRequest& request, const WizardWords& words, const PageFetch& fetch,
           const LogLine& log)
        : request_(request), words_(words), fetch_(fetch), log_(log) {}

    WizardResult Run() {
        address_ = WithScheme(TrimControl(request_.address));
        // Tests the request, not address_, which holds at least the scheme by now.
        if (TrimControl(request_.address).empty()) {
            result_.failure = NoAddressMessage();
            // A member is not moved implicitly on return; the Wizard is spent after Run.
            return std::move(result_);
        }
        if (ReadListPage() && FindCompanyLinks() && FindListUrl() && CheckTemplates()) {
            DeriveFields();
        }
        return std::move(result_);
    }

private:
    // gbkTail is already GBK and is added after the conversion, so it is not converted twice.
    void Log(const std::string& utf8, const std::string& gbkTail = {}) const {
        if (log_) {
            log_(Utf8ToGbk(utf8) + gbkTail);
        }
    }

    // Returns false so that a step can end with it and stop the chain in Run.
    bool Fail(const std::string& utf8) {
        result_.failure = Utf8ToGbk(utf8);
        Log(utf8);
        return false;
    }

    std::string Download(const std::string& address) const {
        if (request_.referer) {
            return fetch_.withReferer(address);
        }
        return fetch_.plain(address);
    }

    bool ReadListPage() {
        Log("正在下载页面...");
        std::string bytes = Download(address_);
        // A second try makes sense only when the first used the plain download; with referer set
        // it would repeat the same call.
        if (bytes.empty() && !request_.referer) {
            Log("inet方式下载页面失败，尝试socket方式下载...");
            bytes = fetch_.withReferer(address_);
        }
        if (bytes.empty()) {
            return Fail("下载页面失败，请检查您输入的网址或网络连接");
        }
        listPage_ = AsGbk(std::move(bytes));
        WriteTempFile(request_.tempFile, listPage_.text);
        Log("下载页面完成!");
        Log("正在分析分类页面,请稍候...!");
        LogLine debugLine;
        if (request_.debug) {
            debugLine = log_;
        }
        links_ = CollectLinks(TokenizeHtml(listPage_.text), words_.formattingTags, debugLine);
        Log("分析页面分析完成!");
        return true;
    }

    bool FindCompanyLinks() {
        Log("正在分析企业页面模板,请稍候...");
        const CompanyLinks found = DeriveCompanyLinkTemplate(links_, words_.companyWords);
        if (found.linkTemplate.empty()) {
            return Fail("企业页面模板分析失败!");
        }
        result_.companyLinkTemplate = found.linkTemplate;
        result_.firstCompanyLink = found.first;
        result_.secondCompanyLink = found.second;
        Log("企业页面模板分析成功:", found.linkTemplate);
        return true;
    }

    bool FindListUrl() {
        Log("正在分析企业列表模板,请稍候...");
        result_.listUrlTemplate = DeriveListUrlTemplate(links_, address_, request_.askNextPage);
        if (result_.listUrlTemplate.empty()) {
            return Fail("企业列表模板分析失败!");
        }
        Log("企业列表模板分析成功:", result_.listUrlTemplate);
        result_.pageCount = HighestListPage(links_, address_, result_.listUrlTemplate);
        return true;
    }

    // The company links the template finds on a list page.
    std::vector<std::string> CompanyLinksOn(const std::string& page) const {
        std::vector<std::string> found;
        try {
            // After a RegexError the list holds what was found so far, and CheckTemplates judges
            // it by its length.
            MatchAllToList(page, result_.companyLinkTemplate, &found);
        } catch (const RegexError& error) {
            DebugLog(std::string("wizard company-link template: ") + error.what());
        }
        return found;
    }

    // Equal texts mean the page number in the template has no effect, so pages 1 and 3 must
    // differ, and both need at least four company links.
    bool CheckTemplates() {
        Log("正在验证企业列表模板及企业页面模板,请稍候...");
        try {
            // An ExprError here leaves page3_ empty, which the test below turns into a failure.
            page3Address_ = BuildPageUrl(result_.listUrlTemplate, 3);
            page1_ = AsGbk(Download(BuildPageUrl(result_.listUrlTemplate, 1)));
            page3_ = AsGbk(Download(page3Address_));
        } catch (const ExprError& error) {
            DebugLog(std::string("wizard list URL template: ") + error.what());
        }
        const std::vector<std::string> links1 = CompanyLinksOn(page1_.text);
        const std::vector<std::string> links3 = CompanyLinksOn(page3_.text);
        if (page1_.text.empty() || page3_.text.empty() || page1_.text == page3_.text ||
            links1.size() <= kMinCompanyLinks || links3.size() <= kMinCompanyLinks) {
            return Fail("企业列表模板及企业页面模板验证失败");
        }
        result_.lastLinkOfPage3 = CleanLink(links3.back());
        return true;
    }

    void DeriveFields() {
        Log("企业列表模板及企业页面模板验证成功!");
        Log("正在分析企业信息采集模板...");
        // Each link is resolved against the list page it belongs to: the first link against the
        // entered address, the last against page 3.
        const SamplePage pageA = AsGbk(Download(ResolveLink(address_, result_.firstCompanyLink)));
        const SamplePage pageB =
            AsGbk(Download(ResolveLink(page3Address_, result_.lastLinkOfPage3)));
        result_.encoding =
            EncodingOfSamples(page1_.charset, page3_.charset, pageA.charset, pageB.charset);
        result_.fieldTemplates =
            DeriveFieldTemplates(pageA.text, pageB.text, words_.rows, words_.repair, log_);
        // WizardEngineRecord pairs templates with rows by index, so there has to be one per row,
        // empty where none was found.
        result_.fieldTemplates.resize(words_.rows.size());
        result_.complete = true;
    }

    const WizardRequest& request_;
    const WizardWords& words_;
    const PageFetch& fetch_;
    const LogLine& log_;
    std::string address_;
    SamplePage listPage_;
    SamplePage page1_;
    SamplePage page3_;
    std::string page3Address_;
    PageLinks links_;
    WizardResult result_;
};

} // namespace

WizardWords LoadWizardWords(store::Database& main) {
    WizardWords words;
    words.rows = LoadFieldRows(main);
    words.formattingTags = LoadWordList(main, "urlkey", "urlkey");
    words.companyWords = LoadWordList(main, "comkey", "comname");
    // The position in repair is the number of the row it serves: DeriveFieldTemplates uses list 0
    // for row 0, so the order matters.
    words.repair = {words.companyWords, LoadWordList(main, "comkey", "comlxr"),
                    LoadWordList(main, "comkey", "comzw")};
    return words;
}

WizardResult RunEngineWizard(const WizardRequest& request, const WizardWords& words,
                             const PageFetch& fetch, const LogLine& log) {
    return Wizard(request, words, fetch, log).Run();
}

EngineFileRecord WizardEngineRecord(const WizardResult& result, const std::vector<TCom>& rows,
                                    const std::string& name, bool referer) {
    EngineFileRecord record;
    record.name = name;
    record.listTemplate = result.companyLinkTemplate;
    record.listUrl = result.listUrlTemplate;
    record.pageCount = result.pageCount;
    record.encoding = result.encoding;
    record.referer = referer;
    // Stops at the shorter list, as a failed run may have no field templates at all.
    for (std::size_t k = 0; k < rows.size() && k < result.fieldTemplates.size(); ++k) {
        if (std::string* field = FieldTemplateOf(record, rows[k].fieldname)) {
            *field = result.fieldTemplates[k];
        }
    }
    return record;
}

const std::string& NoAddressMessage() {
    static const std::string text = Utf8ToGbk("请先输入网址");
    return text;
}

} // namespace corvane::engines
