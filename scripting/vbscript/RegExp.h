#pragma once

#include "scripting/vbscript/HostCall.h"

#include <QObject>
#include <QRegularExpression>
#include <optional>

// New RegExp: regular expressions in the language's own syntax (that of JScript) on
// QRegularExpression, with a bound on the pattern's length and on the steps of one match.
namespace korvale::vbscript {

class Runtime;

// A new RegExp object, owned by the scripts.
Value NewRegExp(Runtime &rt);

// One match: its text, where it starts (from 0) and the text of each group, none for a group
// that took no part.
struct MatchData
{
    QString Value;
    int FirstIndex = 0;
    std::vector<std::optional<QString>> Groups;
};
using Matches = std::shared_ptr<const std::vector<MatchData>>;

class RegExp final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Pattern READ Pattern WRITE SetPattern)
    Q_PROPERTY(bool IgnoreCase READ IgnoreCase WRITE SetIgnoreCase)
    Q_PROPERTY(bool Global MEMBER Global)
    Q_PROPERTY(bool Multiline READ Multiline WRITE SetMultiline)

public:
    explicit RegExp(Runtime &rt) : m_rt(rt) {}

    QString Pattern() const { return m_pattern; }
    void SetPattern(const QString &pattern);
    bool IgnoreCase() const { return m_ignoreCase; }
    void SetIgnoreCase(bool ignore);
    bool Multiline() const { return m_multiline; }
    void SetMultiline(bool multiline);
    bool Global = false;

    Q_INVOKABLE bool Test(const QString &text);
    // A MatchCollection of the first match, or of every match when Global.
    Q_INVOKABLE QObject *Execute(const QString &text);
    // The text with the first match, or every match when Global, replaced: $1 to $99 stand for
    // a group, $& for the match, $` and $' for the text before and after it, $$ for $. The
    // replacement is taken as text, a Boolean as the number it stands for ("-1", "0").
    Q_INVOKABLE QString Replace(const QString &text, const QVariant &replacement);

private:
    const QRegularExpression &compiled();
    // The matches from the start of the text on: one, or every one when `all`.
    std::vector<MatchData> matches(const QString &text, bool all);

    Runtime &m_rt;
    QString m_pattern;
    bool m_ignoreCase = false;
    bool m_multiline = false;
    std::optional<QRegularExpression> m_compiled;
};

// The matches of an Execute, from 0 to Count - 1.
class MatchCollection final : public QObject, public ScriptCollection
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ Count)

public:
    explicit MatchCollection(Matches matches) : m_matches(std::move(matches)) {}
    int Count() const override { return int(m_matches->size()); }
    Value At(int index) const override;
    Q_INVOKABLE QObject *Item(int index) const;

private:
    Matches m_matches;
};

class Match final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Value")
    Q_PROPERTY(QString Value READ Value)
    Q_PROPERTY(int FirstIndex READ FirstIndex)
    Q_PROPERTY(int Length READ Length)
    Q_PROPERTY(QObject *SubMatches READ SubMatches)

public:
    Match(Matches matches, std::size_t index) : m_matches(std::move(matches)), m_index(index) {}
    QString Value() const { return data().Value; }
    int FirstIndex() const { return data().FirstIndex; }
    int Length() const { return int(data().Value.size()); }
    QObject *SubMatches() const;

private:
    const MatchData &data() const { return (*m_matches)[m_index]; }

    Matches m_matches;
    std::size_t m_index;
};

// The groups of a match, from 0 to Count - 1; a group that took no part is Empty.
class SubMatches final : public QObject, public ScriptCollection
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ Count)

public:
    SubMatches(Matches matches, std::size_t index) : m_matches(std::move(matches)), m_index(index)
    {
    }
    int Count() const override { return int(groups().size()); }
    vbscript::Value At(int index) const override;
    Q_INVOKABLE QVariant Item(int index) const;

private:
    const std::vector<std::optional<QString>> &groups() const
    {
        return (*m_matches)[m_index].Groups;
    }

    Matches m_matches;
    std::size_t m_index;
};

} // namespace korvale::vbscript
