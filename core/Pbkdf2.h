#pragma once

#include <QByteArray>

namespace korvale {

// PBKDF2 with HMAC-SHA-256 as its pseudo-random function (RFC 8018, section 5.2): the first
// keyLength bytes of the key derived from password and salt in the given number of
// iterations. Empty when iterations or keyLength is below 1.
QByteArray DeriveKeyPbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                                 int keyLength);

} // namespace korvale
