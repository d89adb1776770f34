#include "workflow/model/KeyTextArena.h"

#include <algorithm>

namespace plxr {

void KeyTextArena::setDigits(qint64 number)
{
    char16_t *const end = m_digits + MaxDigits;
    const bool next = m_digitCount > 0 && m_number >= 0 && number > 0 && number - 1 == m_number;
    m_number = number;
    if (next) {
        // Counting up: trailing nines turn to zeros and the digit before them goes up by one;
        // a number of nines only is written anew.
        const char16_t *const first = end - m_digitCount;
        char16_t *digit = end;
        while (digit != first && digit[-1] == u'9')
            --digit;
        if (digit != first) {
            ++digit[-1];
            std::fill(digit, end, u'0');
            return;
        }
    }
    char16_t *start = end;
    do {
        *--start = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    m_digitCount = int(end - start);
}

QString KeyTextArena::Make(const QString &prefix, qint64 number)
{
    setDigits(number);
    const char16_t *const digits = m_digits + MaxDigits - m_digitCount;
    const qsizetype size = prefix.size() + m_digitCount;
    // Each text ends in a null character, as every QString's text does.
    if (BlockChars - m_used < size + 1) {
        if (size + 1 > BlockChars)
            return prefix + QString(reinterpret_cast<const QChar *>(digits), m_digitCount);
        m_block = QString(BlockChars, Qt::Uninitialized);
        m_used = 0;
    }
    // The block is never shown or changed through m_block: only the part after m_used, which
    // no key refers to yet, is written, and a key refers to the block like a copy of m_block.
    QString::DataPointer key = m_block.data_ptr();
    key.ptr += m_used;
    key.size = size;
    char16_t *text = key.ptr;
    std::copy_n(reinterpret_cast<const char16_t *>(prefix.constData()), prefix.size(), text);
    std::copy_n(digits, m_digitCount, text + prefix.size());
    text[size] = u'\0';
    m_used += size + 1;
    return QString(std::move(key));
}

} // namespace plxr
