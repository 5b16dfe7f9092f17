#pragma once

#include <vector>

#include "data/barmodel.h"
#include "data/interfacedata.h"

// The data sources the program offers, as the windows see them: one row per source that has a
// data interface, whether it is switched on in this run, and its interface while it is. The
// engine keeps the table; switches, status lights, log-in boxes, source and interval buttons
// are all driven from it, so the windows never branch on which feed they talk to.
class TQVFeedTable {
  public:
    virtual ~TQVFeedTable() = default;

    // The rows, in the order the windows offer the sources.
    virtual const std::vector<TQVFeedTraits>& Feeds() const = 0;
    // The source's interface; nullptr while it is off or when it has none.
    virtual TQVInterfaceData* Interface(TQVDataSource source) const = 0;
    virtual bool Active(TQVDataSource source) const = 0;
    // Switching on waits for the service while events are processed.
    virtual void SetActive(TQVDataSource source, bool on) = 0;
    // The folder a source reads its data from (a source whose row names a folder group); empty
    // while none is chosen.
    virtual QString DataFolder(TQVDataSource source) const = 0;
    // Makes folder the source's data folder and stores it in the settings; a source that is on
    // lists the new folder at once, and its open histories carry on from their files. A folder
    // that cannot be read is refused with a message to the user, and false returned.
    virtual bool SetDataFolder(TQVDataSource source, const QString& folder) = 0;

    // The row of a source; nullptr when it has no interface.
    const TQVFeedTraits* Traits(TQVDataSource source) const;
    bool AnyActive() const;
    // The source a new chart opens on: the preferred one unless it is an inactive feed, then
    // the first active feed in table order, and no source when none is active.
    TQVDataSource SourceFallback(TQVDataSource preferred) const;
    // Asks the user for the source's data folder, starting at the current one, and sets it;
    // false when the user cancelled or the folder was refused.
    bool ChooseDataFolder(TQVDataSource source);
};
