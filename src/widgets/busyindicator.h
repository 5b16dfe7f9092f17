#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

// A small panel over the middle of its parent window saying what is being waited for, with a
// running bar, while work goes on that has no measurable progress (a download). It follows its
// parent's size and lets the mouse through.
class TQVBusyIndicator : public QWidget {
    Q_OBJECT
  public:
    explicit TQVBusyIndicator(QWidget* parent);

    QString Text() const;
    // Shows the panel with text, or hides it for an empty text.
    void SetText(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();

    QLabel* label_;
    QProgressBar* bar_;
};
