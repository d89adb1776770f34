#include "workflow/model/KeyTextArena.h"

#include <algorithm>

namespace plxr {

QString KeyTextArena::Make(const QString &prefix, qint64 number)
{
    char16_t digits[20];
    char16_t *const end = digits + 20;
    char16_t *start = end;
    do {
        *--start = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    const qsizetype size = prefix.size() + (end - start);
    // Each text ends in a null character, as every QString's text does.
    if (BlockChars - m_used < size + 1) {
        if (size + 1 > BlockChars)
            return prefix + QString(reinterpret_cast<const QChar *>(start), end - start);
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
    std::copy(start, end, text + prefix.size());
    text[size] = u'\0';
    m_used += size + 1;
    return QString(std::move(key));
}

} // namespace plxr
