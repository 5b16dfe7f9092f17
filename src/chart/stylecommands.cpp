// The "Chart Style" and "Price Chart" bars of a chart window.

#include <QAction>
#include <QActionGroup>

#include "chart/commandparts.h"
#include "chart/stylecontroller.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"

using namespace CommandParts;

namespace {

// Builds the exclusive Chart Style group: each toggle stores its TQVPriceStyle as int data, which
// SelectStyle reads back, and is also kept in styleButtons at the style's index.
void AddStyleBar(TQVStyleCommands& c, QWidget* owner) {
    c.tbarStyle =
        new TQVCommandBar(QStringLiteral("Chart Style"), QStringLiteral("Chart Style"), owner);
    c.styleGroup = new QActionGroup(c.tbarStyle);
    c.styleGroup->setExclusive(true);
    // The table fixes the order of the buttons on the bar; styleButtons is filled by style value,
    // so this order need not follow the enum.
    const struct {
        TQVPriceStyle style;
        const char* caption;
    } buttons[] = {
        {qvpsCloseLine, "Close Line"},
        {qvpsCandleStick, "Candle Stick"},
        {qvpsCandleBar, "Candle Bar"},
        {qvpsCandleHiLo, "Candle HiLo"},
        {qvpsCandleOpenClose, "Candle OpenClose"},
        {qvpsCandleLine, "Candle Line"},
    };
    for (const auto& b : buttons) {
        QAction* button = Toggle(c.tbarStyle, QLatin1String(b.caption));
        button->setData(static_cast<int>(b.style));
        c.styleGroup->addAction(button);
        c.styleButtons[b.style] = button;
    }
    // Stairs sits outside the style group, so it never takes part in the exclusive choice.
    c.btnStyleStairs = Toggle(c.tbarStyle, QStringLiteral("Stairs"));
    c.btnStyleStairs->setEnabled(false);
}

// Adds the editors in bar order: line pen, candle colours, Fourier pen with its Hide button, then
// the volume colour with its Hide button.
void AddPriceBar(TQVStyleCommands& c, QWidget* owner) {
    c.tbarPriceEdit =
        new TQVCommandBar(QStringLiteral("Price Chart"), QStringLiteral("Price Chart"), owner);
    PenEditors(c.tbarPriceEdit, QStringLiteral("Line:"), c.cbColorLine, c.spinWidthLine);
    c.cbColorCandleUp = new TQVColorBox;
    Editor(c.tbarPriceEdit, QStringLiteral("Candle Up:"), c.cbColorCandleUp);
    c.cbColorCandleDown = new TQVColorBox;
    Editor(c.tbarPriceEdit, QStringLiteral("Candle Down:"), c.cbColorCandleDown);
    PenEditors(c.tbarPriceEdit, QStringLiteral("Fourier:"), c.cbColorFourier, c.spinWidthFourier);
    c.btnVisFourier = Command(c.tbarPriceEdit, QStringLiteral("Hide"));
    c.cbColorVolume = new TQVColorBox;
    Editor(c.tbarPriceEdit, QStringLiteral("Volume:"), c.cbColorVolume);
    c.btnVisVolume = Command(c.tbarPriceEdit, QStringLiteral("Hide"));
}

}  // namespace

// The style bar is built before the price bar, and both belong to owner.
TQVStyleCommands TQVStyleCommands::Create(QWidget* owner) {
    TQVStyleCommands commands;
    AddStyleBar(commands, owner);
    AddPriceBar(commands, owner);
    return commands;
}
