#pragma once

#include "core/PropertyTable.h"

namespace korvale {

class ReruZuvud;

// The main window's chart and tool settings as one property sheet: shown in the property
// grid when the window is the current object, and stored per user in SavedProperty under
// class and key "ReruZuvud" (saved at unload, applied again at start-up).
class WindowSettings : public TablePropertySheet<WindowSettings>
{
public:
    explicit WindowSettings(ReruZuvud &window) : m_window(window) {}

    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

private:
    // The 19 items, read at the moment of the call. An edit applies the value with its effect
    // (a symbol or view switch, a reload); a value that does not convert is shown. Stored items
    // (SetProperties) mostly only set the value, with no switch, reload or redraw; a failing
    // item is passed over, and Dirty is cleared afterwards.
    const PropertyTable<WindowSettings> &Properties() const override;
    void setDisplayPeriods(qint32 count);

    ReruZuvud &m_window;
    bool m_dirty = false;
};

} // namespace korvale
