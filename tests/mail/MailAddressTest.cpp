#include "mail/MailAddress.h"

#include <gtest/gtest.h>

namespace corvane::mail {
namespace {

TEST(MailAddressTest, OneAddressNeedsTheFirstDotWellAfterTheAtSign) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"sales@abc.com", true},
        {"a@bc.d", true},
        {"sales@mail.abc.com.cn", true},
        // The local part's dot comes first, so the rule fails it.
        {"zhang.san@abc.com", false},
        {"sales@.abc.com", false},
        {"sales@abc", false},
        {"sales.abc.com", false},
        {"", false},
        // Nothing may end the SMTP command or the header line early.
        {"a@b.com\r\nRCPT TO:<x@y.com>", false},
        {"a@b.com\nBcc: x@y.com", false},
        {"a@b.com> NOTIFY=NEVER", false},
        {"a b@c.com", false},
        {"\"x\"@y.com", false},
        {"a@b.com;c@d.com", false},
        {"\xD5\xC5@abc.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMailAddress(c.text), c.valid) << c.text;
    }
}

TEST(MailAddressTest, EveryRecipientOfAListIsChecked) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"a@b.com", true},
        {"a@b.com,c@d.com", true},
        {" a@b.com , c@d.com ,", true},
        // The first address alone would pass; the second does not.
        {"a@b.com,zhang.san@d.com", false},
        {"a@b.com,not an address", false},
        {"a@b.com,c@d.com\r\nDATA", false},
        {"", false},
        {" , ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMailAddressList(c.text), c.valid) << c.text;
    }
    EXPECT_EQ(SplitMailAddresses(" a@b.com ,, c@d.com,"),
              (std::vector<std::string>{"a@b.com", "c@d.com"}));
}

} // namespace
} // namespace corvane::mail
