#include "core/Pbkdf2.h"

#include <QPasswordDigestor>

#include <gtest/gtest.h>

using namespace korvale;

namespace {

struct DerivationCase
{
    QByteArray Password;
    QByteArray Salt;
    int Iterations;
    int KeyLength;
};

} // namespace

// The derivation gives byte for byte what Qt Network's gives, over one and several blocks, keys
// that end inside a block, empty and long passwords (longer than a SHA-256 block, which HMAC
// hashes first) and the settings the stored users' passwords use.
TEST(Pbkdf2, MatchesQtNetworksDerivation)
{
    const QByteArray userSalt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const DerivationCase cases[] = {
        {"password", "salt", 1, 32},
        {"password", "salt", 2, 32},
        {"password", "salt", 4096, 20},
        {"passwd", "salt", 1, 64},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16},
        {"", "salt", 3, 33},
        {QByteArray(100, 'k'), "salt", 10, 97},
        {"s3cret!", userSalt, 100000, 32},
        {QStringLiteral("Gehéim-€42").toUtf8(), userSalt, 1000, 1},
    };
    for (const DerivationCase &c : cases) {
        SCOPED_TRACE(c.Password.toHex().toStdString() + " " + std::to_string(c.Iterations) + " " +
                     std::to_string(c.KeyLength));
        const QByteArray expected = QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, c.Password, c.Salt, c.Iterations, c.KeyLength);
        ASSERT_EQ(expected.size(), c.KeyLength);
        EXPECT_EQ(DeriveKeyPbkdf2Sha256(c.Password, c.Salt, c.Iterations, c.KeyLength).toHex(),
                  expected.toHex());
    }
}

TEST(Pbkdf2, GivesThePublishedKeyAndNothingForNoIterationsOrLength)
{
    EXPECT_EQ(DeriveKeyPbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    EXPECT_EQ(DeriveKeyPbkdf2Sha256("passwd", "salt", 0, 32), QByteArray());
    EXPECT_EQ(DeriveKeyPbkdf2Sha256("passwd", "salt", -5, 32), QByteArray());
    EXPECT_EQ(DeriveKeyPbkdf2Sha256("passwd", "salt", 1, 0), QByteArray());
}
