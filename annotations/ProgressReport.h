#pragma once

#include <QString>

namespace korvale {

// The progress bar and message panel of the main window's status bar, as a long command over
// the follow list reports through them, and the person's request to stop the command.
class ProgressReport
{
public:
    virtual ~ProgressReport() = default;

    // Shows the bar from 0 to `maximum` with the wait pointer, and lets pending window
    // messages through once; an earlier request to stop is forgotten.
    virtual void Begin(int maximum) = 0;
    // Moves the bar. It may let pending window messages through, so that the bar is painted
    // and Esc reaches the window; no other input is taken meanwhile.
    virtual void SetValue(int value) = 0;
    // The text of the message panel.
    virtual void SetMessage(const QString &text) = 0;
    // Hides the bar and gives the pointer back.
    virtual void End() = 0;
    // True once the person asked the command to stop (Esc) since Begin.
    virtual bool Cancelled() const = 0;
};

// Reports nowhere and is never cancelled: commands run without a window.
class SilentProgress final : public ProgressReport
{
public:
    void Begin(int) override {}
    void SetValue(int) override {}
    void SetMessage(const QString &) override {}
    void End() override {}
    bool Cancelled() const override { return false; }
};

} // namespace korvale
