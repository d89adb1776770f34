#pragma once

#include "market/DataPoint.h"

#include <QObject>
#include <QString>

namespace korvale {

// A data point as scripts see it: a value with its colour, tag and flags, made by
// DSCollection.CreateDataPoint and appended to a series by DataSeries.Add, which copies it.
class DataPointObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float Value READ Value WRITE SetValue)
    Q_PROPERTY(qint32 Color MEMBER Color)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(bool Excluded READ Excluded WRITE SetExcluded)
    Q_PROPERTY(bool Hidden READ Hidden WRITE SetHidden)
    Q_PROPERTY(bool Flagged READ Flagged WRITE SetFlagged)
    Q_PROPERTY(bool Missing READ Missing WRITE SetMissing)

public:
    DataPoint Point;
    qint32 Color = 0;
    QString Tag;

    float Value() const { return Point.Value; }
    void SetValue(float value) { Point.Value = value; }
    bool Excluded() const { return Point.Excluded(); }
    void SetExcluded(bool on) { Point.SetExcluded(on); }
    bool Hidden() const { return Point.Hidden(); }
    void SetHidden(bool on) { Point.SetHidden(on); }
    bool Flagged() const { return Point.Flagged(); }
    void SetFlagged(bool on) { Point.SetFlagged(on); }
    bool Missing() const { return Point.Missing(); }
    void SetMissing(bool on) { Point.SetMissing(on); }
};

} // namespace korvale
