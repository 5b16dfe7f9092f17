#include "chart/defaulttemplate.h"

#include <QDir>
#include <QFileInfo>

#include "chart/indicatorkinds.h"

namespace {

constexpr std::uint8_t kCandleStick = 1;

// A switched-on indicator of a kind with the settings a new one gets.
void AddIndicator(TQVTemplate& added, IndicatorType type) {
    TQVIndicator& indicator = added.Indicators.Add();
    indicator.Active = true;
    SetKindDefaults(indicator, type);
}

}  // namespace

TQVTemplate DefaultTemplate(const QString& templatePath) {
    TQVTemplate made(templatePath);
    made.PriceStyle = kCandleStick;
    made.LineColor = qvcolor::Black;
    made.LineWidth = 1;
    made.UpColor = qvcolor::Green;
    made.DownColor = qvcolor::Red;
    made.FourierVisible = true;
    made.FourierColor = qvcolor::Blue;
    made.FourierWidth = 2;
    made.VolumeVisible = true;
    made.VolumeColor = qvcolor::Grey;
    made.VolumeWidth = 1;
    // Boxes before overlays, as a chart saves them: an all-cycles Cycles-Trig in red, a 36-bar
    // Trendic in blue and an 18-bar moving average in fuchsia.
    AddIndicator(made, qvitCyclesTrig);
    AddIndicator(made, qvitTrendic);
    AddIndicator(made, qvitMovingAverage);
    return made;
}

bool EnsureDefaultTemplate(const QString& templatePath, QString* error) {
    const QString name = QString::fromLatin1(kDefaultTemplateName);
    if (QFileInfo::exists(templatePath + QLatin1Char('/') + name + QStringLiteral(".xml"))) {
        return true;
    }
    QDir().mkpath(templatePath);
    return DefaultTemplate(templatePath).SaveTemplate(name, error);
}
