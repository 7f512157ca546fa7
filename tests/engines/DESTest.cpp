/*
 * Checks the DES functions against known answers, by round trips and on edge cases of padding,
 * keys and damaged input. DesEncryptHex fills the text with zero bytes to blocks of eight and
 * writes hex; DesDecryptHex reads the hex back and drops the zeros at the end. EncryptTemplate and
 * DecryptTemplate apply the same cipher to collection templates.
 */
#include "engines/DES.h"
#include "engines/TemplateKey.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>

namespace corvane {
namespace {

// Key and plain text are held as raw bytes, but the cipher stays in hex, the form DesEncryptHex
// returns.
struct KnownAnswer {
    std::string key;
    std::string plain;
    std::string cipherHex;
};

// Reads two digits per byte: "4142" gives "AB". An odd last digit is ignored, and std::stoi throws
// on a pair that does not start with a hex digit.
std::string HexToBytes(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Lines "KEYHEX PLAINHEX CIPHERHEX"; "#" starts a comment line.
std::vector<KnownAnswer> ReadVectors(const std::string& fileName) {
    std::istringstream lines(test::ReadFileBytes(test::SharedTestdataDir() / fileName));
    std::vector<KnownAnswer> vectors;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, plain, cipher;
        // Lines with fewer than three words are skipped silently; the test therefore insists that
        // each file yields at least one vector.
        if (line.empty() || line[0] == '#' || !(words >> key >> plain >> cipher)) {
            continue;
        }
        vectors.push_back({HexToBytes(key), HexToBytes(plain), cipher});
    }
    return vectors;
}

TEST(Des, MatchesPublishedVectors) {
    for (const char* file : {"des-vectors.txt", "des-vectors-ascii-keys.txt"}) {
        const std::vector<KnownAnswer> vectors = ReadVectors(file);
        ASSERT_FALSE(vectors.empty()) << file;
        for (const KnownAnswer& v : vectors) {
            EXPECT_EQ(DesEncryptHex(v.plain, v.key), v.cipherHex) << file << " " << v.cipherHex;
            // Zeros at the end of a text cannot be told from padding once decrypted, so the way
            // back is checked just for texts that end in another byte.
            if (v.plain.back() != '\0') {
                EXPECT_EQ(DesDecryptHex(v.cipherHex, v.key), v.plain) << file;
            }
        }
    }
}

TEST(Des, RoundTripsRandomTextsAndKeys) {
    // A fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int i = 0; i < 2000; ++i) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        // Gives keys of 0 to 11 bytes, both shorter and longer than the eight that DES uses.
        std::string key(static_cast<std::size_t>(length(random) % 12), '\0');
        for (char& c : text) {
            c = static_cast<char>(byte(random));
        }
        for (char& c : key) {
            c = static_cast<char>(byte(random));
        }
        // A text ending in a zero byte is refused by DesEncryptHex, so its last byte is replaced.
        if (!text.empty() && text.back() == '\0') {
            text.back() = 'x';
        }
        const std::string cipher = DesEncryptHex(text, key);
        // Blocks are rounded up and each takes 16 hex digits: 9 bytes give (9 + 7) / 8 = 2 blocks,
        // or 32 digits.
        ASSERT_EQ(cipher.size(), (text.size() + 7) / 8 * 16);
        ASSERT_EQ(DesDecryptHex(cipher, key), text);
    }
}

TEST(Des, PadsShortBlocksWithZeros) {
    EXPECT_EQ(DesEncryptHex("", "key"), "");
    EXPECT_EQ(DesDecryptHex("", "key"), "");
    // A text that fills its block exactly gets no additional padding block.
    EXPECT_EQ(DesEncryptHex("12345678", "key").size(), 16u);
    EXPECT_EQ(DesEncryptHex("123456789", "key").size(), 32u);
    // The first block is "abc" with its five zeros written out; the x keeps the text from ending
    // in a zero. Blocks are encrypted independently, so the first 16 digits must agree.
    const std::string spelledOut("abc\0\0\0\0\0x", 9);
    EXPECT_EQ(DesEncryptHex("abc", "key"), DesEncryptHex(spelledOut, "key").substr(0, 16));
}

TEST(Des, RefusesTextEndingInZeroByte) {
    try {
        DesEncryptHex(std::string("ab\0", 3), "key");
        FAIL() << "no DesError";
    } catch (const DesError& error) {
        EXPECT_STREQ(error.what(), "Error: the last char is NULL char.");
    }
    // A zero inside the text is allowed and comes back.
    EXPECT_EQ(DesDecryptHex(DesEncryptHex(std::string("a\0b", 3), "k"), "k"),
              std::string("a\0b", 3));
}

TEST(Des, KeyUsesOnlyItsFirstEightBytesPaddedWithZeros) {
    EXPECT_EQ(DesEncryptHex("company", "ABCDEFGH1234"), DesEncryptHex("company", "ABCDEFGH9999"));
    // DES ignores the lowest bit of each key byte, so the changed letter must differ in another
    // one: H is 48 hex and X is 58, while I, 49, would give the same cipher.
    EXPECT_NE(DesEncryptHex("company", "ABCDEFGH"), DesEncryptHex("company", "ABCDEFGX"));
    EXPECT_EQ(DesEncryptHex("company", "abc"),
              DesEncryptHex("company", std::string("abc\0\0\0\0\0", 8)));
}

TEST(Des, DecryptToleratesCaseAndStrayCharacters) {
    const std::string cipher = DesEncryptHex("name template", "key");
    std::string lower = cipher;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(DesDecryptHex(lower, "key"), "name template");
    // An odd last digit and an incomplete last block are dropped.
    EXPECT_EQ(DesDecryptHex(cipher + "ABCDE", "key"), "name template");
    // A non-hex character counts as nothing: "Z5" reads as the byte 05.
    std::string text = "t";
    // Looks for a cipher starting with 0, so that putting Z there leaves the value of the byte
    // unchanged. Letters after the eighth no longer alter the first block, so one of the first
    // eight lengths has to fit.
    while (DesEncryptHex(text, "key")[0] != '0') {
        text += "t";
    }
    std::string marked = DesEncryptHex(text, "key");
    marked[0] = 'Z';
    EXPECT_EQ(DesDecryptHex(marked, "key"), text);
}

TEST(Des, PlainStoredValueDoesNotComeBackUnchanged) {
    // These 13 characters make six pairs, less than one block of eight bytes, so nothing is left
    // to decrypt. The 23 characters below make eleven pairs: one block is decrypted, into other
    // text.
    EXPECT_EQ(DesDecryptHex("<title>(.*)</", "key"), "");
    EXPECT_NE(DesDecryptHex("<td>name:</td>(.*)</td>", "key"), "<td>name:</td>(.*)</td>");
}

TEST(TemplateCipher, RoundTripsWithTheTemplateKey) {
    const std::string gbkTemplate = "<td>\xB9\xAB\xCB\xBE</td>(.*)</td>"; // 公司
    const std::string cipher = EncryptTemplate(gbkTemplate, kDefaultTemplateKey);
    // Just the first eight bytes of the template key count, and the GBK bytes pass through the
    // cipher like any others.
    EXPECT_EQ(cipher, DesEncryptHex(gbkTemplate, kDefaultTemplateKey.substr(0, 8)));
    EXPECT_EQ(DecryptTemplate(cipher, kDefaultTemplateKey), gbkTemplate);
    EXPECT_NE(DecryptTemplate(cipher, "another"), gbkTemplate);
    EXPECT_THROW(EncryptTemplate(std::string("x\0", 2), kDefaultTemplateKey), DesError);
}

} // namespace
} // namespace corvane
