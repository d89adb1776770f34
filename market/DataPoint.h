#pragma once

#include <QtGlobal>

namespace korvale {

// One value of a data series with its attribute flags. The rarely used colour and tag of a
// point live in side tables of the series, so that a point stays eight bytes.
struct DataPoint
{
    enum Flag : qint32
    {
        ExcludedBit = 1,
        HiddenBit = 2,
        FlaggedBit = 4,
        MissingBit = 8
    };

    float Value = 0;
    qint32 Attributes = 0;

    // An excluded point has no meaningful value; calculations and drawing skip it.
    bool Excluded() const { return Attributes & ExcludedBit; }
    bool Hidden() const { return Attributes & HiddenBit; }
    bool Flagged() const { return Attributes & FlaggedBit; }
    bool Missing() const { return Attributes & MissingBit; }
    void SetExcluded(bool on) { set(ExcludedBit, on); }
    void SetHidden(bool on) { set(HiddenBit, on); }
    void SetFlagged(bool on) { set(FlaggedBit, on); }
    void SetMissing(bool on) { set(MissingBit, on); }

    static DataPoint Included(float value) { return {value, 0}; }
    static DataPoint ExcludedPoint() { return {0, ExcludedBit}; }

private:
    void set(Flag bit, bool on) { Attributes = on ? (Attributes | bit) : (Attributes & ~bit); }
};

} // namespace korvale
