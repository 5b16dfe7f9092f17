#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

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
    // What the reader left out or limited of a file that asked for more than is restored.
    QStringList notes;
};

// The workspace file ("workspace.xml" in the data folder):
//   <QVWorkspace ID="QVWorkspace-v1.0" RestoreCharts="1" Layout="0" ActiveChart="0">
//     <Chart Source="3" Symbol="NMB" Group="Daily" Interval="0" Template="QVForex.xml"
//            Style="1" Points="120" LastShown="2024-03-13T12:00:00"
//            Window="Maximized" Left="0" Top="0" Width="899" Height="450">
//       <Indicators>
//         <Indicator Active="1" Function="12" Period="30" Color="FF0000" Width="1" Visible="1"
//                    Style="0" Hidden="1"/>
//       </Indicators>
//       <TrendLine Pane="0" Color="0000FF" Width="1" Start="2024-03-01T00:00:00.000"
//                  StartValue="101.5" End="2024-03-12T00:00:00.000" EndValue="108.25"/>
//     </Chart>
//   </QVWorkspace>
// Source and Interval are the ordinals the settings file uses. Style, Points, LastShown and the
// window's place are left out when the chart has none (LastShown: the view ends at the last
// bar). Indicators holds the chart's indicators in the template file's Indicator form (numbers
// with a "." whatever the user's locale), boxes first, Hidden="1" on those the trader hid; a
// chart without it (as earlier versions wrote it) draws its template's. A TrendLine's Pane is 0
// for the price and n for the nth box; its ends are date-times and values. A file that is not
// well-formed, is not a workspace, or holds a value this program does not write is refused as a
// whole. A file that asks for more than the program restores (kMaxRestoredCharts charts,
// kMaxChartIndicators indicators and kMaxTrendLines trend lines a chart, lines kMaxLineWidth
// pixels wide) is cut to it, and the notes tell what was cut.
namespace WorkspaceFile {

inline constexpr const char* kFileName = "workspace.xml";
// No trader works with more charts open at once: 64 fill a screen as 8 by 8 tiles of a few
// dozen bars each, and each chart holds its own history and indicators.
inline constexpr int kMaxRestoredCharts = 64;
// More trend lines than this on one chart cover the bars they are drawn over.
inline constexpr int kMaxTrendLines = 100;

// Nothing when the file cannot be read or is refused; error then says why.
std::optional<TQVStoredWorkspace> Read(const QString& fileName, QString* error = nullptr);
std::optional<TQVStoredWorkspace> Parse(const QByteArray& text, QString* error = nullptr);
QByteArray Serialize(const TQVStoredWorkspace& workspace);
// Replaces the file in one step.
bool Write(const QString& fileName, const TQVStoredWorkspace& workspace, QString* error = nullptr);

}  // namespace WorkspaceFile
