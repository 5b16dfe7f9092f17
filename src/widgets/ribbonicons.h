#pragma once

#include <QIcon>

// The main window's command icons, drawn rather than loaded so the program needs no image files.
namespace RibbonIcons {
QIcon NewChart();
// A wave under a lens: the cycle scanner.
QIcon Scanner();
QIcon AutoTile();
QIcon AutoMax();
QIcon Charts();
QIcon DataSources();
QIcon AutoZoom();
QIcon Help();
QIcon SupportLog();
QIcon Support();
QIcon About();
QIcon Exit();
// The product glyph on the application button.
QIcon Product();
}  // namespace RibbonIcons
