#pragma once

#include <memory>

namespace korvale {

class Note;

// The chart's notes as a window that makes a note reaches them. The main window implements
// it.
class ChartNoteHost
{
public:
    virtual ~ChartNoteHost() = default;

    // A note saved elsewhere (the news window's headline notes) goes on the chart when the
    // chart shows its symbol and has its notes up.
    virtual void ShowNote(const std::shared_ptr<Note> &note) = 0;
};

} // namespace korvale
