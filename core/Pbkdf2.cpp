#include "core/Pbkdf2.h"

#include <QMessageAuthenticationCode>
#include <QtEndian>

namespace korvale {

QByteArray DeriveKeyPbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                                 int keyLength)
{
    if (iterations < 1 || keyLength < 1)
        return {};
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password);
    QByteArray key;
    key.reserve(keyLength);
    // Each block of the key is U1 ^ U2 ^ ... ^ Uc, where U1 = HMAC(salt || block index) and
    // every later U is the HMAC of the one before.
    for (quint32 blockIndex = 1; key.size() < keyLength; ++blockIndex) {
        char index[sizeof blockIndex];
        qToBigEndian(blockIndex, index);
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, sizeof index);
        QByteArray u = hmac.result();
        QByteArray block = u;
        for (int round = 1; round < iterations; ++round) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char(block[i] ^ u[i]);
        }
        key += block;
    }
    key.truncate(keyLength);
    return key;
}

} // namespace korvale
