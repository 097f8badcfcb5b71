/*
 * Checks that contentDigest gives the expected hex SHA-256 digest of fixed texts, and that
 * fileDigest of a file on disk equals contentDigest of the same bytes, with no digest for a file
 * that is not there.
 */
#include "TempFolder.h"
#include "vordix/ContentDigest.h"

#include <gtest/gtest.h>

#include <fstream>

using vordix::contentDigest;

// The standard's test vectors, the padding's edges (55, 56 and 64 bytes) and
// a file read in chunks give the same digest as its bytes.
TEST(ContentDigest, Sha256OfKnownTextsAndOfAFile)
{
    EXPECT_EQ(contentDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(contentDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(contentDigest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // In SHA-256, 55 bytes leave room for the 0x80 byte and the 8-byte length in one 64-byte
    // block, 56 bytes do not, and 64 bytes fill a block exactly, so each of these three takes a
    // different padding path.
    EXPECT_EQ(contentDigest(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(contentDigest(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(contentDigest(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");

    TempFolder folder;
    // Binary mode writes these non-ASCII bytes unchanged, so the file holds exactly the string
    // that contentDigest is compared with.
    const std::string bytes(200000, '\xe4');
    std::ofstream(folder.path() / "LIESMICH.txt", std::ios::binary) << bytes;
    EXPECT_EQ(vordix::fileDigest(folder.path() / "LIESMICH.txt"), contentDigest(bytes));
    // A missing file gives std::nullopt rather than the digest of an empty text.
    EXPECT_EQ(vordix::fileDigest(folder.path() / "fehlt.txt"), std::nullopt);
}
