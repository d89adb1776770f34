#pragma once

namespace korvale {

// The news window as the breakout scan hands it the items the scan staged in table
// NewsImport. The news subsystem implements it and hands it to Globals::NewsDesk.
class NewsDesk
{
public:
    virtual ~NewsDesk() = default;

    // Moves the staged rows of NewsImport into News, leaving out those that News already
    // holds (the same Symbol, Title and PubDateString), and empties NewsImport. The news
    // window is left loaded or not, as it was found.
    virtual void ImportNews() = 0;
    // Refills the news window's list from News; called only while the window is loaded.
    virtual void RefreshList() = 0;
};

} // namespace korvale
