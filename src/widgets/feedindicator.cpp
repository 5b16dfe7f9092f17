/*
 * Drives a status light from a feed state and lays out a row of such lights. SetState stores the
 * state and, for Activity, restarts a single-shot timer; when that timer fires while the light is
 * still in Activity, ActivityEnded drops it back to Ready. paintEvent draws a shaded disc in the
 * colour StateColour gives for the current state. The status panel builds one light and one name
 * label per entry, and both stay hidden until SetIndicatorVisible shows the pair at that index.
 */
#include "widgets/feedindicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

TQVFeedIndicator::TQVFeedIndicator(const QString& name, const QString& timerName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setToolTip(name);
    setFixedSize(14, 14);
    tmrState_.setObjectName(timerName);
    // Single-shot, so it fires once, kActivityMs after the latest Activity report, since each
    // report restarts it.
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
    // The timer can still fire after the state has moved on, for example to Failed; only Activity
    // falls back to Ready, so a later state is not overwritten.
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
    // Reached only for a value outside the listed cases, and then the colour is an invalid QColor.
    return {};
}

void TQVFeedIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = Colour();
    // The highlight sits up and left of the middle: on the fixed 14 px widget its centre is (4.9,
    // 4.9) and its radius 9.8.
    QRadialGradient light(QPointF(width() * 0.35, height() * 0.35), width() * 0.7);
    light.setColorAt(0, colour.lighter(160));
    light.setColorAt(1, colour);
    painter.setBrush(light);
    painter.setPen(QPen(colour.darker(160), 1));
    // Inset by 1.5 px so the 1 px outline stays inside the widget, which leaves an 11 by 11 circle
    // on the 14 px widget.
    painter.drawEllipse(QRectF(1.5, 1.5, width() - 3, height() - 3));
}

TQVDataSourceStatus::TQVDataSourceStatus(const QList<Light>& lights, QWidget* parent)
    : QFrame(parent), caption_(new QLabel(QStringLiteral("Data Source Status"), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(caption_);
    for (const Light& light : lights) {
        auto* indicator = new TQVFeedIndicator(light.name, light.timerName, this);
        auto* name = new QLabel(light.name, this);
        layout->addSpacing(6);
        layout->addWidget(indicator);
        layout->addWidget(name);
        indicator->setVisible(false);
        name->setVisible(false);
        indicators_.push_back(indicator);
        names_.push_back(name);
    }
}

void TQVDataSourceStatus::SetIndicatorVisible(int index, bool visible) {
    // at() throws std::out_of_range for an index beyond the lights given to the constructor.
    indicators_.at(index)->setVisible(visible);
    names_.at(index)->setVisible(visible);
}

bool TQVDataSourceStatus::IsIndicatorVisible(int index) const {
    // isHidden reads this light's own flag rather than whether it is on screen, so the result is
    // true after SetIndicatorVisible(index, true) even while the panel itself is hidden.
    return !indicators_.at(index)->isHidden();
}
