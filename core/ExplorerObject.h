#pragma once

#include <QObject>
#include <QString>

namespace korvale {

// What every object shown in the explorer answers, read by name by the explorer, object
// paths and scripts: its class identifier, key, name, caption, description and the picture
// key of its tree node.
class ExplorerObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key READ Key)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(QString ImageKey READ ImageKey CONSTANT)

public:
    using QObject::QObject;

    virtual QString Class() const = 0;
    virtual QString Key() const = 0;
    virtual QString Name() const = 0;
    virtual QString Caption() const = 0;
    virtual QString Description() const = 0;
    virtual QString ImageKey() const = 0;
};

} // namespace korvale
