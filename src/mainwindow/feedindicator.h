#pragma once

#include <QColor>
#include <QFrame>
#include <QTimer>

#include "app/mainframe.h"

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

// Panel 0 of the status bar: the text "Data Source Status" and the four data sources' lights,
// all hidden until the main window reveals the feeds it offers.
class TQVDataSourceStatus : public QFrame {
    Q_OBJECT
  public:
    explicit TQVDataSourceStatus(QWidget* parent);

    // By data source kind: 0 Sharenet Data Feed, 1 eSignal Data Feed, 2 MetaStock Database,
    // 3 Sharenet DN Database.
    TQVFeedIndicator* Indicator(int index) const { return indicators_[index]; }
    void SetIndicatorVisible(int index, bool visible);
    bool IsIndicatorVisible(int index) const;

  private:
    QLabel* caption_;
    TQVFeedIndicator* indicators_[4];
    QLabel* names_[4];
};
