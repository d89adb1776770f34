// A strategy's property sheet: its name, description and the settings of its back-test. Any
// edit marks the strategy changed, which also asks for a new cast of its net.
#include "strategy/Strategy.h"

#include "platform/DialogService.h"
#include "platform/VBConvert.h"

namespace korvale {

const PropertyTable<Strategy> &Strategy::Properties() const
{
    using S = Strategy;
    using V = const QVariant &;
    const auto name = [](S &s, V value) { s.SetName(vb::CString(value)); };
    static const PropertyTable<Strategy> table{
        .Rows =
            {{.Name = QStringLiteral("Name"),
              .Help = QStringLiteral("User provided unique name."),
              .Get = [](S &s) -> QVariant { return s.m_name; },
              .Set = name,
              // A sheet handed back whole renames only to a new name: its own name
              // would be refused as in use.
              .Load =
                  [name](S &s, V value) {
                      if (value.toString() != s.m_name)
                          name(s, value);
                  }},
             {.Name = QStringLiteral("Description"),
              .Type = PropertyType::LongText,
              .Help = QStringLiteral("Description."),
              .Get = [](S &s) -> QVariant { return s.m_description; },
              .Set = [](S &s, V value) { s.m_description = vb::CString(value); }},
             {.Name = QStringLiteral("MinDuration"),
              .Type = PropertyType::Choice,
              .Help = QStringLiteral(
                  "Consecutive periods a signal must last before a position is taken."),
              .Get = [](S &s) -> QVariant { return int(s.MinDuration); },
              .Set = [](S &s, V value) { s.MinDuration = vb::CInt(value); }},
             {.Name = QStringLiteral("IgnoreFirst"),
              .Type = PropertyType::YesNo,
              .Help = QStringLiteral(
                  "Determines whether the first signal will invoke a trade during back "
                  "testing."),
              .Get = [](S &s) -> QVariant { return s.IgnoreFirst; },
              .Set = [](S &s, V value) { s.IgnoreFirst = vb::CBool(value); },
              .Options = YesNoChoices()},
             {.Name = QStringLiteral("StopLimit"),
              .Type = PropertyType::Number,
              .Help = QStringLiteral(
                  "Value used to set stop - either percent of price or multiple of ATR."),
              .Get = [](S &s) -> QVariant { return s.m_stopLimit; },
              .Set = [](S &s, V value) { s.m_stopLimit = vb::CSng(value); }},
             {.Name = QStringLiteral("StopReversal"),
              .Type = PropertyType::YesNo,
              .Help = QStringLiteral("Reverse stopped position rather than wait for next signal."),
              .Get = [](S &s) -> QVariant { return s.StopReversal; },
              .Set = [](S &s, V value) { s.StopReversal = vb::CBool(value); },
              .Options = YesNoChoices()},
             {.Name = QStringLiteral("StopStrategy"),
              .Type = PropertyType::Choice,
              .Help =
                  QStringLiteral("Determines the type of stop loss strategy used in backtesting."),
              .Get = [](S &s) -> QVariant { return s.m_stopStrategy; },
              .Set = [](S &s, V value) { s.m_stopStrategy = vb::CLng(value); },
              .Options =
                  NumberedChoices({QStringLiteral("None"), QStringLiteral("Fixed"),
                                   QStringLiteral("Trailing"), QStringLiteral("TrailingATR")})},
             {.Name = QStringLiteral("TradeExecution"),
              .Type = PropertyType::Choice,
              .Help = QStringLiteral("Sets date and price of transactions when in backtesting."),
              .Get = [](S &s) -> QVariant { return s.m_tradeExecution; },
              .Set = [](S &s, V value) { s.m_tradeExecution = vb::CLng(value); },
              .Options =
                  NumberedChoices({QStringLiteral("CurrentClose"), QStringLiteral("NextOpen")})},
             {.Name = QStringLiteral("UseCovers"),
              .Type = PropertyType::YesNo,
              .Help = QStringLiteral("Cover positions when buy/sell signal returns to neutral?"),
              .Get = [](S &s) -> QVariant { return s.UseCovers; },
              .Set = [](S &s, V value) { s.UseCovers = vb::CBool(value); },
              .Options = YesNoChoices()},
             {.Name = QStringLiteral("Tag"),
              .Get = [](S &s) -> QVariant { return s.Tag; },
              .Set = [](S &s, V value) { s.Tag = vb::CString(value); }}},
        .ShowErrors = MsgBox::OKOnly,
        .LoadClearsDirty = true};
    return table;
}

} // namespace korvale
