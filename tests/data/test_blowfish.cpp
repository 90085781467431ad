/*
 * Tests the Blowfish class against known ECB vectors and then the rules around it: key length
 * limits, how a longer IV string folds into eight bytes, padding by whole blocks, and how DecFile
 * and DecString strip that padding, refuse damaged input with the file's name and the reason, and
 * report a failed write. fromHex and toHex turn the vectors' hex text into bytes and back in upper
 * case, so results compare as strings.
 */
#include "core/error.h"
#include "core/files.h"
#include "data/blowfish.h"
#include "support/errortext.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

// Takes two digits at a time, and a trailing odd digit is ignored because the loop needs i + 1
// below the size.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

TEST(Blowfish, PublishedTestVectors) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    // The author's published ECB vectors, including variable key lengths.
    const Vector vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
        {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
        {"F0E1D2C3", "FEDCBA9876543210", "BE1E639408640F05"},
        {"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
    };
    for (const auto& v : vectors) {
        Blowfish bf;
        // Each vector gets a fresh object so no key schedule carries over. encryptBlocks and
        // decryptBlocks work on the buffer in place and add no padding, so one 8-byte block goes
        // in and one comes out.
        bf.InitialiseString(fromHex(v.key));
        std::string block = fromHex(v.plain);
        bf.encryptBlocks(reinterpret_cast<unsigned char*>(block.data()), block.size());
        EXPECT_EQ(toHex(block), v.cipher) << "key " << v.key;
        bf.decryptBlocks(reinterpret_cast<unsigned char*>(block.data()), block.size());
        EXPECT_EQ(toHex(block), v.plain) << "key " << v.key;
    }
}

TEST(Blowfish, KeyAndVectorRules) {
    Blowfish bf;
    // The key must be 1 to 56 bytes: 0 and 57 are refused with the same message, while 1 and 56
    // are accepted.
    EXPECT_EQ(test::errorText([&] { bf.InitialiseString(""); }), "Blowfish: Key must be between 1 and 56 bytes");
    EXPECT_EQ(test::errorText([&] { bf.InitialiseString(std::string(57, 'k')); }),
              "Blowfish: Key must be between 1 and 56 bytes");
    EXPECT_EQ(test::errorText([&] { bf.InitialiseString(std::string(56, 'k')); }), "(no error)");
    EXPECT_EQ(test::errorText([&] { bf.InitialiseString("k"); }), "(no error)");

    bf.LoadIVString("Salt Marble");
    // "Salt Marble" is 11 bytes, so the first 8 fill the IV and the remaining "ble" is XORed onto
    // positions 0 to 2, which is why the expected array starts with 'S' ^ 'b'.
    const std::array<unsigned char, 8> iv{'S' ^ 'b', 'a' ^ 'l', 'l' ^ 'e', 't', ' ', 'M', 'a', 'r'};
    EXPECT_EQ(bf.iv(), iv);
    EXPECT_TRUE(bf.ivSet());

    // After Burn both key and IV read as unset, so string and file operations fail with "Key not
    // set" until a new key is loaded.
    bf.Burn();
    EXPECT_FALSE(bf.keySet());
    EXPECT_FALSE(bf.ivSet());
    EXPECT_EQ(test::errorText([&] { bf.EncString("x"); }), "Blowfish: Key not set");
    test::TempDir dir("bf-keys");
    writeFileAtomic(dir / "in", std::string(8, 'x'));
    EXPECT_EQ(test::errorText([&] { bf.DecFile(dir / "in", dir / "out"); }), "Blowfish: Key not set");
}

TEST(Blowfish, PaddingIsAFullBlockWhenTheTextFillsItsBlocks) {
    Blowfish bf;
    bf.InitialiseString("K7395");
    const std::string thirteen = "Hello, world!";
    std::string cipher = bf.EncString(thirteen);
    // 13 bytes pad to 16 with three bytes of value 3. 16 bytes already fill two blocks, so a whole
    // third block of eight 8s is added, giving 24.
    ASSERT_EQ(cipher.size(), 16u);
    bf.decryptBlocks(reinterpret_cast<unsigned char*>(cipher.data()), cipher.size());
    EXPECT_EQ(cipher, thirteen + "\3\3\3");

    std::string sixteen(16, 'a');
    cipher = bf.EncString(sixteen);
    ASSERT_EQ(cipher.size(), 24u);
    bf.decryptBlocks(reinterpret_cast<unsigned char*>(cipher.data()), cipher.size());
    EXPECT_EQ(cipher, sixteen + std::string(8, '\x08'));
}

TEST(Blowfish, DecFileRemovesPaddingFromTheLastChunkOnly) {
    test::TempDir dir("bf-chunks");
    Blowfish bf;
    bf.InitialiseString("K7395");
    // DecFile reads 4096-byte chunks, and these sizes put the padding around that boundary. For
    // example, 4088 bytes encipher to 4096 with a full padding block at the end of the only chunk,
    // and 4096 bytes encipher to 4104, leaving the padding alone in an 8-byte second chunk.
    for (size_t size : {0u, 1u, 7u, 8u, 4087u, 4088u, 4095u, 4096u, 4097u, 8191u, 12288u}) {
        std::string text;
        for (size_t i = 0; i < size; ++i)
            text += static_cast<char>((i * 7 + 3) & 0xFF); // includes bytes 1..8 at the end of chunks
        writeFileAtomic(dir / "DB.ini", bf.EncString(text));
        bf.DecFile(dir / "DB.ini", dir / "Temp");
        EXPECT_EQ(readFile(dir / "Temp"), text) << size << " bytes";
    }
}

TEST(Blowfish, LargeTextsDecipheredInPartsMatchTheChunkedFileDecipher) {
    // Above a megabyte the text is deciphered in parts on several threads; the parts must meet
    // exactly, whatever the size's remainder.
    test::TempDir dir("bf-parts");
    Blowfish bf;
    bf.InitialiseString("K7395");
    // 2 MiB - 1 pads with one byte to exactly 2 MiB, 3 MiB gains a full extra block, and 5 MiB +
    // 13 gains three bytes, so the parts meet with different remainders.
    for (size_t size : {(size_t{2} << 20) - 1, size_t{3} << 20, (size_t{5} << 20) + 13}) {
        std::string text(size, '\0');
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
        const std::string cipher = bf.EncString(text);
        writeFileAtomic(dir / "DB.ini", cipher);
        bf.DecFile(dir / "DB.ini", dir / "Temp"); // one 4 KB chunk after another
        EXPECT_EQ(readFile(dir / "Temp"), text) << size << " bytes";
        EXPECT_EQ(bf.DecString(cipher, "DB.ini"), text) << size << " bytes";
    }
}

TEST(Blowfish, DecFileRefusesDamagedContainers) {
    test::TempDir dir("bf-refuse");
    Blowfish bf;
    bf.InitialiseString("K7395");
    // Enciphering without padding lets each case choose the last plain byte, which decryption then
    // reads as the padding count.
    const auto encipherRaw = [&](std::string plain) { // no padding added
        bf.encryptBlocks(reinterpret_cast<unsigned char*>(plain.data()), plain.size());
        return plain;
    };
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "length of 0 bytes is not a positive multiple of 8"},
        {"thirteen bytes", std::string(13, 'x'), "length of 13 bytes is not a positive multiple of 8"},
        {"padding count 0", encipherRaw(std::string(15, 'a') + '\0'), "padding count is 0, not 1 to 8"},
        {"padding count 9", encipherRaw(std::string(4095, 'a') + '\x09'), "padding count is 9, not 1 to 8"},
        {"padding count 255", encipherRaw(std::string(7, 'a') + '\xFF'), "padding count is 255, not 1 to 8"},
    };
    for (const auto& c : cases) {
        writeFileAtomic(dir / "DB.ini", c.content);
        const std::string message = test::errorText([&] { bf.DecFile(dir / "DB.ini", dir / "Temp"); });
        // DecFile's message must hold the input path, and both DecFile and DecString must give the
        // same reason.
        EXPECT_NE(message.find((dir / "DB.ini").string()), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(test::errorText([&] { bf.DecString(c.content, "DB.ini"); }).find(c.reason) != std::string::npos,
                  true)
            << c.name;
    }
}

TEST(Blowfish, ShortWriteIsReported) {
    test::TempDir dir("bf-full");
    Blowfish bf;
    bf.InitialiseString("K7395");
    // 100000 bytes give enough output that writing it to /dev/full, where every write fails for
    // lack of space, must report the failure.
    writeFileAtomic(dir / "DB.ini", bf.EncString(std::string(100000, 'z')));
    // A full disk: the message names the file written and the cause.
    EXPECT_EQ(test::errorText([&] { bf.DecFile(dir / "DB.ini", "/dev/full"); }),
              "Blowfish: Error writing output file /dev/full: No space left on device");
}
