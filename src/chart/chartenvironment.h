#pragma once

#include <QString>

#include "base/platform/platform.h"
#include "data/barmodel.h"
#include "data/feedtable.h"

// What a chart window needs of the program around it: the feed table, the template folder,
// the user's chart defaults with their setters (which store a changed value in the settings),
// the log and the message boxes. The engine implements it.
class TQVChartEnvironment : public TQVFeedTable {
  public:
    virtual const QString& TemplatePath() const = 0;
    virtual const QString& DefTemplate() const = 0;
    virtual void SetDefTemplate(const QString& value) = 0;
    virtual TQVInterval DefInterval() const = 0;
    virtual void SetDefInterval(TQVInterval value) = 0;
    virtual TQVDataSource DefDataSource() const = 0;
    virtual void SetDefDataSource(TQVDataSource value) = 0;
    virtual bool AutoZoom() const = 0;
    virtual int DataDisplay() const = 0;
    virtual int DataLoad() const = 0;

    // Records an entry when its level is the program's log level.
    virtual void Log(const QString& title, const QString& description, int level = 1) = 0;
    virtual MessageBoxes& Boxes() = 0;
};
