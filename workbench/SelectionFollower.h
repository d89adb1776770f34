#pragma once

#include <QObject>

namespace korvale {

class MainWindowHost;

// The main window follows what is current and hears the changes announced by what it shows:
// a view whose series changed (its symbol is read again), bars changed in place (the chart is
// drawn again), a portfolio's records replaced (the trade markers are read again), the
// follow-list filter applied or cleared (the explorer is rebuilt).
class SelectionFollower : public QObject
{
    Q_OBJECT
public:
    SelectionFollower(MainWindowHost &window, QObject *parent);

private:
    MainWindowHost &m_window;
    // The current view's, price series' and portfolio's announcements heard.
    QMetaObject::Connection m_viewWatch;
    QMetaObject::Connection m_barsWatch;
    QMetaObject::Connection m_recordsWatch;
};

} // namespace korvale
