#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "chart/chartstate.h"
#include "mainwindow/mainframe.h"

// How a chart window was shown.
enum class TQVWindowShow : uint8_t { Normal, Maximized, Minimized };

// One chart window of a workspace.
struct TQVStoredChart {
    TQVChartState state;
    // Where the window was while the layout mode left its place to the user (Standard): its
    // normal geometry, and whether it was maximised or minimised. Empty in the other modes.
    QRect geometry;
    TQVWindowShow show = TQVWindowShow::Normal;
};

// The charts that were open when the program closed, in the order of the Charts list, and the
// layout they were in.
struct TQVStoredWorkspace {
    // Whether the charts reopen at the next start.
    bool restoreCharts = true;
    LayoutMode layout = LayoutMode::AutoTile;
    int activeChart = -1;  // index into charts; -1 for none
    std::vector<TQVStoredChart> charts;
};

// The workspace file ("workspace.xml" in the data folder):
//   <QVWorkspace ID="QVWorkspace-v1.0" RestoreCharts="1" Layout="0" ActiveChart="0">
//     <Chart Source="3" Symbol="NMB" Group="Daily" Interval="0" Template="QVForex.xml"
//            Style="1" Points="120" LastShown="2024-03-13T12:00:00"
//            Window="Maximized" Left="0" Top="0" Width="899" Height="450"/>
//   </QVWorkspace>
// Source and Interval are the ordinals the settings file uses. Style, Points, LastShown and the
// window's place are left out when the chart has none (LastShown: the view ends at the last
// bar). A file that is not well-formed, is not a workspace, or holds a value this program does
// not write is refused as a whole.
namespace WorkspaceFile {

inline constexpr const char* kFileName = "workspace.xml";

// Nothing when the file cannot be read or is refused; error then says why.
std::optional<TQVStoredWorkspace> Read(const QString& fileName, QString* error = nullptr);
std::optional<TQVStoredWorkspace> Parse(const QByteArray& text, QString* error = nullptr);
QByteArray Serialize(const TQVStoredWorkspace& workspace);
// Replaces the file in one step.
bool Write(const QString& fileName, const TQVStoredWorkspace& workspace, QString* error = nullptr);

}  // namespace WorkspaceFile
