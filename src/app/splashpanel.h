#pragma once

#include <QFrame>
#include <QLabel>
#include <QTimer>

// The product logo, drawn rather than loaded so the program needs no image files.
class TQVLogo : public QWidget {
    Q_OBJECT
  public:
    explicit TQVLogo(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label whose text appears one character at a time.
class TQVAppearingLabel : public QLabel {
    Q_OBJECT
  public:
    TQVAppearingLabel(int delayMs, int intervalMs, QWidget* parent);
    void SetAppearingText(const QString& text);

  private:
    void RevealNext();

    QString fullText_;
    int shown_ = 0;
    int intervalMs_;
    QTimer timer_;
};

// The white start-up panel: logo, edition label, status line and room for the setup wizard.
class TQVSplashPanel : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kWidth = 546;
    static constexpr int kHeight = 359;

    explicit TQVSplashPanel(QWidget* parent);

    TQVAppearingLabel* lblMode() const { return lblMode_; }
    QLabel* lblInform() const { return lblInform_; }
    // Where the wizard's page set sits: below the logo, above the status line.
    QRect WizardArea() const;

  private:
    TQVLogo* imgQVLogo_;
    TQVAppearingLabel* lblMode_;
    QLabel* lblInform_;
};
