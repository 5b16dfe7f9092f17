#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QTimer>

#include <vector>

#include "data/feedstate.h"

class QLabel;

// One data source's state light in the status bar: grey when off, yellow when ready, green
// while data arrives, red when failed. Activity turns yellow again half a second after the
// last data, so a stream of data keeps the light green.
class TQVFeedIndicator : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kActivityMs = 500;

    // name is the source's name, shown as the light's hint; timerName names its state timer.
    TQVFeedIndicator(const QString& name, const QString& timerName, QWidget* parent);

    void SetState(FeedState state);
    FeedState State() const { return state_; }
    static QColor StateColour(FeedState state);
    QColor Colour() const { return StateColour(state_); }
    const QTimer& StateTimer() const { return tmrState_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void ActivityEnded();

    FeedState state_ = FeedState::Off;
    QTimer tmrState_;
};

// A status-bar panel: the text "Data Source Status" and one named light per data source, all
// hidden until the window reveals the ones it offers.
class TQVDataSourceStatus : public QFrame {
    Q_OBJECT
  public:
    struct Light {
        QString name;       // shown beside the light and as its hint
        QString timerName;  // the name of its state timer
    };

    // The lights in the order given, which is the order of their indices.
    TQVDataSourceStatus(const QList<Light>& lights, QWidget* parent);

    TQVFeedIndicator* Indicator(int index) const { return indicators_.at(index); }
    void SetIndicatorVisible(int index, bool visible);
    bool IsIndicatorVisible(int index) const;

  private:
    QLabel* caption_;
    std::vector<TQVFeedIndicator*> indicators_;
    std::vector<QLabel*> names_;
};
