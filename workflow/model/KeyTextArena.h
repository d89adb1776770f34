#pragma once

#include <QString>

namespace plxr {

// Makes key texts such as "Token42" without an allocation of their own: each text is a
// part of a large shared text block, which the texts share as copies of one QString share
// theirs. A key so made is an ordinary QString: changing one gives it its own copy first,
// as Qt does for any shared text, and the block goes when its last key is gone.
class KeyTextArena
{
public:
    // The prefix followed by the number in decimal.
    QString Make(const QString &prefix, qint64 number);

private:
    // Characters per block: a few hundred keys.
    static constexpr qsizetype BlockChars = 4096;
    static constexpr int MaxDigits = 19;

    void setDigits(qint64 number);

    QString m_block;
    qsizetype m_used = BlockChars;
    // The digits of the last number made, right-aligned: keys are mostly made in counting
    // order, and the next number's digits are the last ones counted up by one.
    char16_t m_digits[MaxDigits];
    int m_digitCount = 0;
    qint64 m_number = -1;
};

} // namespace plxr
