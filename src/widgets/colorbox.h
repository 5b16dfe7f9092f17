#pragma once

#include <QColor>
#include <QComboBox>

// A drop-down of colours: the sixteen standard colours by name, each with a swatch, and
// "Custom..." for any other colour. A colour that is not standard shows as an entry of its own.
class TQVColorBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TQVColorBox(QWidget* parent = nullptr);

    QColor Color() const;
    // Shows color without reporting a choice.
    void SetColor(const QColor& color);

  signals:
    // The user chose a colour.
    void ColorChosen(const QColor& color);

  private:
    void Activated(int index);
    int AddColor(const QString& name, const QColor& color, int at);

    int customEntry_ = -1;  // the entry of a colour that is not standard
};
