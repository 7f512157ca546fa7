/*
 * Follows the mail template from the database to a finished draft: storing it, replacing the two
 * company words, and addressing the result to a company. Stored and merged text is GBK while the
 * literals here are UTF-8, so the tests convert on the way in and again before comparing readable
 * results. The fixture gives each store test a fresh folder.
 */
#include "mail/MailTemplate.h"
#include "mail/MailDraft.h"

#include "store/DataFolder.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::mail {
namespace {

class MailTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        result_ = store::OpenDataFolder(dir_.Path());
        ASSERT_EQ(result_.status, store::OpenStatus::Created) << result_.detail;
    }
    store::Database& Cominfo() { return result_.store->Cominfo(); }

    test::TempDir dir_;
    store::OpenResult result_;
};

TEST_F(MailTemplateTest, TheTemplateIsTheFirstRecordAndStaysOneAfterRewrites) {
    EXPECT_EQ(ReadMailTemplate(Cominfo()).title, "");
    WriteMailTemplate(Cominfo(), {Utf8ToGbk("您好 COMPANY_NAME"), Utf8ToGbk("第一行\r\n第二行")});
    // The second write must replace the first: the read returns the new pair, and the table still
    // holds one row.
    WriteMailTemplate(Cominfo(), {Utf8ToGbk("报价"), Utf8ToGbk("正文")});
    const TMailTemplate stored = ReadMailTemplate(Cominfo());
    EXPECT_EQ(stored.title, Utf8ToGbk("报价"));
    EXPECT_EQ(stored.body, Utf8ToGbk("正文"));
    EXPECT_EQ(Cominfo().Query("SELECT * FROM mailmb").size(), 1u);
}

TEST(MergeCompanyFieldsTest, ReplacesBothWordsExactlyAndLeavesTheRest) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Matching is case-sensitive, so company_name stays. Words that touch are both replaced, and a
    // word is found without spaces around it.
    const Case cases[] = {
        {"尊敬的LINKNAME：COMPANY_NAME的朋友", "尊敬的王经理：华星公司的朋友"},
        {"COMPANY_NAME COMPANY_NAME", "华星公司 华星公司"},
        {"company_name linkname Company_Name", "company_name linkname Company_Name"},
        {"COMPANY_NAMELINKNAME", "华星公司王经理"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GbkToUtf8(MergeCompanyFields(Utf8ToGbk(c.text), Utf8ToGbk("华星公司"),
                                               Utf8ToGbk("王经理"))),
                  c.expected)
            << c.text;
    }
}

TEST_F(MailTemplateTest, MailToShownCompanyFillsTheDraftFromTheTemplate) {
    // The address carries blanks and a line break that the draft must drop.
    const TShownCompany company{Utf8ToGbk("华星公司"), Utf8ToGbk("王经理"), "  sales@hx.com \r\n"};
    // Without a stored template the draft is addressed but empty.
    auto draft = MailToShownCompany(Cominfo(), company);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->recipients, "sales@hx.com");
    EXPECT_EQ(draft->subject, "");
    EXPECT_EQ(draft->body, "");
    EXPECT_EQ(draft->nickname, Utf8ToGbk("王经理"));

    WriteMailTemplate(Cominfo(), {Utf8ToGbk("致COMPANY_NAME"), Utf8ToGbk("LINKNAME您好")});
    // The same company as before, so the filled subject and body can come only from the template
    // just stored.
    draft = MailToShownCompany(Cominfo(), company);
    ASSERT_TRUE(draft);
    EXPECT_EQ(GbkToUtf8(draft->subject), "致华星公司");
    EXPECT_EQ(GbkToUtf8(draft->body), "王经理您好");

    // An address of nothing but white space yields no draft at all, although name and contact are
    // present.
    EXPECT_FALSE(MailToShownCompany(Cominfo(), {company.name, company.linkName, " \t"}));
}

} // namespace
} // namespace corvane::mail
