#pragma once

#include <QString>
#include <QtGlobal>

#include "chart/chartenvironment.h"
#include "data/barmodel.h"
#include "mainwindow/mainframe.h"
#include "mainwindow/releasenotice.h"

class QWidget;

// What the main window needs of the program around it, beyond what its chart windows need:
// finishing start-up, its placement and layout, the chart options, the feeds' log-ins and
// switches, and help and support. The engine implements it.
class TQVMainEnvironment : public TQVChartEnvironment {
  public:
    // Start-up: reads the settings (or runs the setup wizard), after which StartupDone holds;
    // SettingsLoaded says whether the user went through with it.
    virtual void InitUserSettings() = 0;
    virtual bool StartupDone() const = 0;
    virtual bool SettingsLoaded() const = 0;
    virtual void HideStartupWindow() = 0;
    // The main window registers itself, and unregisters with nullptr.
    virtual void SetMainFrame(TQVMainFrame* frame) = 0;
    virtual const QString& Title() const = 0;
    // The folder of the user's settings and the program's own files.
    virtual const QString& DataPath() const = 0;

    // Placement and layout.
    virtual int Top() const = 0;
    virtual int Left() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void WriteInt(const QString& section, const QString& name, int value) = 0;
    virtual LayoutMode DefLayout() const = 0;
    virtual void SetDefLayout(LayoutMode value) = 0;

    // Chart options.
    virtual void SetAutoZoom(bool value) = 0;
    virtual void SetDataDisplay(int value) = 0;
    virtual void SetDataLoad(int value) = 0;

    // Feeds: the stored switch states and the log-ins of the feeds that need one.
    virtual void WriteSourceInt(TQVDataSource source, const QString& name, int value) = 0;
    virtual QString Username(TQVDataSource source) const = 0;
    virtual void SetUsername(TQVDataSource source, const QString& value) = 0;
    virtual void SetPassword(TQVDataSource source, const QString& value) = 0;
    // The desktop data application's main window, kept behind the program's; may be nullptr.
    virtual QWidget* ESWindow() const = 0;

    // Waits ms milliseconds while processing events.
    virtual void Pause(quint32 ms) = 0;

    // Help and support.
    virtual void OnlineHelp() = 0;
    virtual void ShowSupportLog(QWidget* parent) = 0;
    virtual void ContactSupport() = 0;
    virtual ReleaseNotice::AboutFacts AboutFacts() const = 0;
};
