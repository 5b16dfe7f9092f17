/*
 * Draws the status lights and lays four of them out with name labels in one panel. SetState
 * repaints only when the state changes; each Activity report restarts the single-shot timer, and
 * ActivityEnded then turns a light still at Activity back to Ready. The panel builds lights and
 * labels in index order and hides each pair until SetIndicatorVisible shows it.
 */
#include "mainwindow/feedindicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

TQVFeedIndicator::TQVFeedIndicator(const QString& name, const QString& timerName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setToolTip(name);
    setFixedSize(14, 14);
    tmrState_.setObjectName(timerName);
    tmrState_.setSingleShot(true);
    tmrState_.setInterval(kActivityMs);
    connect(&tmrState_, &QTimer::timeout, this, &TQVFeedIndicator::ActivityEnded);
}

void TQVFeedIndicator::SetState(FeedState state) {
    if (state == FeedState::Activity) {
        tmrState_.start();  // restarts a running timer
    }
    // Activity is reported for every bar update; the light repaints only when its colour changes.
    if (state != state_) {
        state_ = state;
        update();
    }
}

void TQVFeedIndicator::ActivityEnded() {
    // A light that went to Off or Failed in the meantime keeps that state when the timer runs out.
    if (state_ == FeedState::Activity) {
        state_ = FeedState::Ready;
        update();
    }
}

QColor TQVFeedIndicator::StateColour(FeedState state) {
    switch (state) {
        case FeedState::Off:
            return QColor(0xB4, 0xB4, 0xB4);
        case FeedState::Ready:
            return QColor(0xF2, 0xD0, 0x24);
        case FeedState::Activity:
            return QColor(0x2E, 0xB8, 0x3C);
        case FeedState::Failed:
            return QColor(0xD9, 0x2B, 0x2B);
    }
    // Reached only for a value outside the enum; it gives an invalid colour.
    return {};
}

void TQVFeedIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = Colour();
    // For the 14-pixel light the highlight centre sits at (4.9, 4.9) with radius 9.8, which lights
    // the upper left.
    QRadialGradient light(QPointF(width() * 0.35, height() * 0.35), width() * 0.7);
    light.setColorAt(0, colour.lighter(160));
    light.setColorAt(1, colour);
    painter.setBrush(light);
    painter.setPen(QPen(colour.darker(160), 1));
    // Inset by 1.5 so the 1-pixel outline stays inside: an 11-pixel circle on the 14-pixel widget.
    painter.drawEllipse(QRectF(1.5, 1.5, width() - 3, height() - 3));
}

TQVDataSourceStatus::TQVDataSourceStatus(QWidget* parent)
    : QFrame(parent), caption_(new QLabel(QStringLiteral("Data Source Status"), this)) {
    static const char* const kNames[4] = {"Sharenet Data Feed", "eSignal Data Feed",
                                          "MetaStock Database", "Sharenet DN Database"};
    static const char* const kTimers[4] = {"tmrSNState", "tmrESState", "tmrMSState",
                                           "tmrSNDNState"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(caption_);
    for (int i = 0; i < 4; ++i) {
        indicators_[i] =
            new TQVFeedIndicator(QLatin1String(kNames[i]), QLatin1String(kTimers[i]), this);
        names_[i] = new QLabel(QLatin1String(kNames[i]), this);
        layout->addSpacing(6);
        layout->addWidget(indicators_[i]);
        layout->addWidget(names_[i]);
        SetIndicatorVisible(i, false);
    }
}

void TQVDataSourceStatus::SetIndicatorVisible(int index, bool visible) {
    indicators_[index]->setVisible(visible);
    names_[index]->setVisible(visible);
}

bool TQVDataSourceStatus::IsIndicatorVisible(int index) const {
    // isHidden reads the light's own flag, so this holds even while the panel itself is not shown
    // yet.
    return !indicators_[index]->isHidden();
}
