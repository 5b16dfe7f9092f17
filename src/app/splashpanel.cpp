/*
 * Draws the start-up panel: a hand-painted logo, a mode label that types its text out one
 * character at a time, and a status line across the bottom. Each part sits at a fixed pixel
 * position on a fixed-size white frame. WizardArea gives the space left between the logo and the
 * status line for the setup wizard.
 */
#include "app/splashpanel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

TQVLogo::TQVLogo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgQVLogo"));
}

void TQVLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An 8 px margin all round the widget bounds the drawing.
    const QRectF area = rect().adjusted(8, 8, -8, -8);

    // A rising trend with two cycles riding on it: what the program finds in prices.
    const QRectF chart(area.left(), area.top() + 4, 110, area.height() - 8);
    QPainterPath trend;
    QPainterPath cycle;
    // There are 121 samples, one pixel apart. The trend climbs a two-hundredth of the chart height
    // per step, 0.6 of it in all. The cycle line rides 18 px above the trend, with a swing of at
    // most 20 px (14 plus 6).
    for (int step = 0; step <= 120; ++step) {
        const double x = chart.left() + step;
        const double base = chart.bottom() - step * chart.height() / 200.0;
        const double wave = 14 * std::sin(step / 9.0) + 6 * std::sin(step / 3.2);
        if (step == 0) {
            trend.moveTo(x, base);
            cycle.moveTo(x, base - wave - 18);
        } else {
            trend.lineTo(x, base);
            cycle.lineTo(x, base - wave - 18);
        }
    }
    painter.setPen(QPen(QColor(0x9E, 0xB8, 0xD9), 2, Qt::DashLine));
    painter.drawPath(trend);
    QLinearGradient stroke(chart.topLeft(), chart.topRight());
    stroke.setColorAt(0, QColor(0x1F, 0x4E, 0x9A));
    stroke.setColorAt(1, QColor(0x2E, 0x9A, 0x5C));
    painter.setPen(QPen(QBrush(stroke), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(cycle);

    QFont word(QStringLiteral("Tahoma"));
    // The word is 62 percent of the area's height, capped at 64 px.
    word.setPixelSize(qMin(64, static_cast<int>(area.height() * 0.62)));
    word.setBold(true);
    painter.setFont(word);
    painter.setPen(QColor(0x1F, 0x3A, 0x6B));
    const QRectF wordArea(chart.right() + 14, area.top(), area.width() - chart.width() - 14,
                          area.height() * 0.72);
    painter.drawText(wordArea, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quovale"));

    QFont tagline(QStringLiteral("Tahoma"));
    tagline.setPixelSize(13);
    painter.setFont(tagline);
    painter.setPen(QColor(0x55, 0x66, 0x80));
    // The tagline starts 6 px above the bottom of the word area, tucked under the word.
    const QRectF tagArea(wordArea.left() + 4, wordArea.bottom() - 6, wordArea.width(), 22);
    painter.drawText(tagArea, Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Cycle and trend analysis for traders"));
}

TQVAppearingLabel::TQVAppearingLabel(int delayMs, int intervalMs, QWidget* parent)
    : QLabel(parent), intervalMs_(intervalMs) {
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, &TQVAppearingLabel::RevealNext);
}

void TQVAppearingLabel::SetAppearingText(const QString& text) {
    fullText_ = text;
    shown_ = 0;
    setText(QString());
    timer_.start();
}

// Also guards an empty text, where the first timeout shows nothing and stops.
void TQVAppearingLabel::RevealNext() {
    if (shown_ >= fullText_.size()) {
        return;
    }
    ++shown_;
    setText(fullText_.left(shown_));
    // The timer is restarted only while characters remain: with "AB" and both times 100 ms, "A"
    // shows at 100 ms and "AB" at 200 ms, then it stops.
    if (shown_ < fullText_.size()) {
        timer_.start(intervalMs_);
    }
}

TQVSplashPanel::TQVSplashPanel(QWidget* parent)
    : QFrame(parent),
      imgQVLogo_(new TQVLogo(this)),
      lblMode_(new TQVAppearingLabel(100, 100, this)),
      lblInform_(new QLabel(this)) {
    setObjectName(QStringLiteral("pnlSplash"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(kWidth, kHeight);

    imgQVLogo_->setGeometry(10, 8, kWidth - 20, 104);

    lblMode_->setObjectName(QStringLiteral("lblMode"));
    QFont modeFont(QStringLiteral("Tahoma"));
    modeFont.setPixelSize(37);
    modeFont.setBold(true);
    modeFont.setItalic(true);
    lblMode_->setFont(modeFont);
    QPalette maroon = lblMode_->palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    lblMode_->setPalette(maroon);
    // Sits at the panel's right edge over the logo strip, hidden until something shows it.
    lblMode_->setGeometry(kWidth - 110, 40, 100, 48);
    lblMode_->hide();

    lblInform_->setObjectName(QStringLiteral("lblInform"));
    QFont informFont = lblInform_->font();
    informFont.setBold(true);
    lblInform_->setFont(informFont);
    lblInform_->setAlignment(Qt::AlignCenter);
    lblInform_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lblInform_->setGeometry(8, kHeight - 32, kWidth - 16, 24);
}

QRect TQVSplashPanel::WizardArea() const {
    // Starts at y 166, below the logo, and ends 42 px above the bottom, which is 10 px above the
    // status line, with the same 8 px side margins.
    return QRect(8, 166, kWidth - 16, kHeight - 208);
}
