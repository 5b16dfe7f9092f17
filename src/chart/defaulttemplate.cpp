#include "chart/defaulttemplate.h"

#include <QDir>
#include <QFileInfo>

#include "analysis/qvfunctioncycles.h"

namespace {

constexpr std::uint8_t kCandleStick = 1;

TQVIndicator& AddIndicator(TQVTemplate& added, IndicatorType type, TQVColor color, int period) {
    TQVIndicator& indicator = added.Indicators.Add();
    indicator.Active = true;
    indicator.Visible = true;
    indicator.Function = type;
    indicator.Color = color;
    indicator.Width = 1;
    indicator.Period = period;
    return indicator;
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
    // Boxes before overlays, as a chart saves them.
    AddIndicator(made, qvitCyclesTrig, qvcolor::Red, 0).SetCycles(qv::qvcAll);
    AddIndicator(made, qvitTrendic, qvcolor::Blue, 36);
    AddIndicator(made, qvitMovingAverage, qvcolor::Fuchsia, 18);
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
