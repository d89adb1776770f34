#include "scripting/vbscript/RegExp.h"

#include "core/ScriptOwnership.h"
#include "scripting/vbscript/Convert.h"
#include "scripting/vbscript/Limits.h"
#include "scripting/vbscript/Runtime.h"
#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

namespace {

// Longer patterns are refused.
constexpr qsizetype MaxPatternLength = 32767;
// Steps one match may take before it is given up; a pattern that backtracks without end meets
// this within a few tens of milliseconds.
constexpr int MaxMatchSteps = 10000000;
// Matches found between two looks for a stop request.
constexpr int MatchesPerLook = 1024;

[[noreturn]] void syntaxError(const QString &why)
{
    Raise(ErrorNumber::RegExpSyntax,
          ErrorDescription(ErrorNumber::RegExpSyntax) + QStringLiteral(": ") + why);
}

// Hands an object to the scripts, which delete it with their last reference.
QObject *scriptOwned(QObject *object)
{
    SetScriptOwned(object);
    return object;
}

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// A pattern in the language's syntax as the library reads it: \uXXXX and \v become \x{...},
// an escaped letter without a meaning of its own is that letter, "$" outside Multiline is the
// very end of the text, and the library's own extensions ("(*VERB)", "(?flags)") are refused,
// as the language knows none of them.
QString translated(const QString &pattern, bool multiline)
{
    static const QString meaningful = QStringLiteral("bBdDwWsSfnrtcx");
    QString out;
    out.reserve(pattern.size() + 16);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const QChar next = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        if (c == QLatin1Char('\\')) {
            if (next.isNull())
                syntaxError(QStringLiteral("the pattern ends with \\"));
            ++i;
            if (next == QLatin1Char('u') && i + 4 < pattern.size()) {
                out += QStringLiteral("\\x{") + pattern.mid(i + 1, 4) + QLatin1Char('}');
                i += 4;
            } else if (next == QLatin1Char('v')) {
                out += QStringLiteral("\\x{0B}");
            } else if (isLetter(next) && !meaningful.contains(next)) {
                out += next;
            } else {
                out += c;
                out += next;
            }
            continue;
        }
        if (inClass) {
            inClass = c != QLatin1Char(']');
        } else if (c == QLatin1Char('[')) {
            inClass = true;
            if (next == QLatin1Char(']')) { // "[]" matches nothing in the language
                out += QStringLiteral("(?!)");
                ++i;
                inClass = false;
                continue;
            }
        } else if (c == QLatin1Char('(') && next == QLatin1Char('*')) {
            syntaxError(QStringLiteral("nothing to repeat"));
        } else if (c == QLatin1Char('(') && next == QLatin1Char('?')) {
            const QChar kind = i + 2 < pattern.size() ? pattern[i + 2] : QChar();
            if (kind != QLatin1Char(':') && kind != QLatin1Char('=') && kind != QLatin1Char('!'))
                syntaxError(QStringLiteral("unexpected quantifier"));
        } else if (c == QLatin1Char('$') && !multiline) {
            out += QStringLiteral("(?![\\s\\S])");
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

Value NewRegExp(Runtime &rt)
{
    return Value::Object(std::make_shared<ObjectRef>(new RegExp(rt), true));
}

void RegExp::SetPattern(const QString &pattern)
{
    if (pattern.size() > MaxPatternLength)
        syntaxError(
            QStringLiteral("the pattern is longer than %1 characters").arg(MaxPatternLength));
    m_pattern = pattern;
    m_compiled.reset();
}

void RegExp::SetIgnoreCase(bool ignore)
{
    m_ignoreCase = ignore;
    m_compiled.reset();
}

void RegExp::SetMultiline(bool multiline)
{
    m_multiline = multiline;
    m_compiled.reset();
}

const QRegularExpression &RegExp::compiled()
{
    if (!m_compiled) {
        QRegularExpression::PatternOptions options;
        if (m_ignoreCase)
            options |= QRegularExpression::CaseInsensitiveOption;
        if (m_multiline)
            options |= QRegularExpression::MultilineOption;
        const QString pattern = QStringLiteral("(*LIMIT_MATCH=%1)").arg(MaxMatchSteps) +
                                translated(m_pattern, m_multiline);
        QRegularExpression expression(pattern, options);
        if (!expression.isValid())
            syntaxError(expression.errorString());
        m_compiled = std::move(expression);
    }
    return *m_compiled;
}

std::vector<MatchData> RegExp::matches(const QString &text, bool all)
{
    const QRegularExpression &expression = compiled();
    std::vector<MatchData> found;
    qsizetype from = 0;
    while (from <= text.size()) {
        const QRegularExpressionMatch match = expression.match(text, from);
        if (!match.isValid())
            Raise(ErrorNumber::OutOfStackSpace,
                  QStringLiteral("Out of stack space: the regular expression takes too many "
                                 "steps on this text"));
        if (!match.hasMatch())
            break;
        MatchData data{match.captured(0), int(match.capturedStart(0)), {}};
        for (int group = 1; group <= expression.captureCount(); ++group) {
            if (match.capturedStart(group) < 0)
                data.Groups.emplace_back();
            else
                data.Groups.emplace_back(match.captured(group));
        }
        found.push_back(std::move(data));
        if (!all)
            break;
        if (qsizetype(found.size()) >= MaxArrayElements)
            Raise(ErrorNumber::OutOfMemory);
        if (found.size() % MatchesPerLook == 0)
            m_rt.Interruptible();
        // An empty match moves on by one character, so that the search ends.
        from = match.capturedEnd(0) + (match.capturedLength(0) == 0 ? 1 : 0);
    }
    return found;
}

bool RegExp::Test(const QString &text)
{
    return !matches(text, false).empty();
}

QObject *RegExp::Execute(const QString &text)
{
    return scriptOwned(
        new MatchCollection(std::make_shared<const std::vector<MatchData>>(matches(text, Global))));
}

QString RegExp::Replace(const QString &text, const QVariant &replacing)
{
    const QString replacement = replacing.typeId() == QMetaType::Bool
                                    ? QString::number(replacing.toBool() ? -1 : 0)
                                    : ToString(FromVariant(replacing));
    const std::vector<MatchData> found = matches(text, Global);
    QString result;
    qsizetype done = 0;
    for (const MatchData &match : found) {
        result += QStringView(text).mid(done, match.FirstIndex - done);
        const qsizetype end = match.FirstIndex + match.Value.size();
        for (qsizetype i = 0; i < replacement.size(); ++i) {
            const QChar c = replacement[i];
            const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
            if (c != QLatin1Char('$') || next.isNull()) {
                result += c;
                continue;
            }
            const int groups = int(match.Groups.size());
            if (next.isDigit() && next != QLatin1Char('0')) {
                // $nn when there are that many groups, else $n.
                int group = next.digitValue();
                int length = 2;
                const QChar second = i + 2 < replacement.size() ? replacement[i + 2] : QChar();
                if (second.isDigit() && group * 10 + second.digitValue() <= groups) {
                    group = group * 10 + second.digitValue();
                    length = 3;
                }
                if (group <= groups) {
                    result += match.Groups[std::size_t(group - 1)].value_or(QString());
                    i += length - 1;
                    continue;
                }
            } else if (next == QLatin1Char('&')) {
                result += match.Value;
                ++i;
                continue;
            } else if (next == QLatin1Char('`')) {
                result += QStringView(text).left(match.FirstIndex);
                ++i;
                continue;
            } else if (next == QLatin1Char('\'')) {
                result += QStringView(text).mid(end);
                ++i;
                continue;
            } else if (next == QLatin1Char('$')) {
                result += c;
                ++i;
                continue;
            }
            result += c;
        }
        MemoryBound::CheckText(result.size());
        done = end;
    }
    result += QStringView(text).mid(done);
    return result;
}

Value MatchCollection::At(int index) const
{
    return Value::Object(
        std::make_shared<ObjectRef>(new Match(m_matches, std::size_t(index)), true));
}

QObject *MatchCollection::Item(int index) const
{
    if (index < 0 || index >= Count())
        Raise(ErrorNumber::InvalidProcedureCall);
    return scriptOwned(new Match(m_matches, std::size_t(index)));
}

QObject *Match::SubMatches() const
{
    return scriptOwned(new vbscript::SubMatches(m_matches, m_index));
}

Value SubMatches::At(int index) const
{
    const auto &group = groups()[std::size_t(index)];
    return group ? Value::String(*group) : Value();
}

QVariant SubMatches::Item(int index) const
{
    if (index < 0 || index >= Count())
        Raise(ErrorNumber::InvalidProcedureCall);
    const auto &group = groups()[std::size_t(index)];
    return group ? QVariant(*group) : QVariant();
}

} // namespace korvale::vbscript
