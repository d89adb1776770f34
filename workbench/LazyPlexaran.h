#pragma once

#include "workflow/control/Plexaran.h"

#include <functional>
#include <optional>
#include <vector>

class QWindow;

namespace korvale {

// The strategy page's diagram, made the first time something reaches it (the page's first
// display, a command on the diagram), so that a start-up on the chart page doesn't build it.
// It dereferences like the pointer it stands for; IfMade looks without making.
class LazyPlexaran
{
public:
    explicit LazyPlexaran(QWidget *parent) : m_parent(parent) {}
    LazyPlexaran(const LazyPlexaran &) = delete;
    LazyPlexaran &operator=(const LazyPlexaran &) = delete;

    plxr::Plexaran &operator*() const { return made(); }
    plxr::Plexaran *operator->() const { return &made(); }
    operator plxr::Plexaran *() const { return &made(); }
    // The diagram, or nullptr while nothing has reached it.
    plxr::Plexaran *IfMade() const { return m_diagram; }

    // Makes the diagram right after the window's first frame, so that the window shows without
    // waiting for it (and on first use when that comes earlier).
    void MakeAfterFirstFrame(QWindow &window);
    // Runs step on the diagram as it is made, in the order given; at once when it has been.
    // What is done to the diagram before it is made is such a step, so that it meets what it
    // would have met.
    void WhenMade(std::function<void(plxr::Plexaran &)> step);

    // The background colour set before the diagram is made reads back without making it.
    qint32 BackColor() const;
    void SetBackColor(qint32 color);

private:
    plxr::Plexaran &made() const;

    QWidget *m_parent;
    mutable plxr::Plexaran *m_diagram = nullptr;
    mutable std::vector<std::function<void(plxr::Plexaran &)>> m_steps;
    std::optional<qint32> m_backColor;
};

} // namespace korvale
