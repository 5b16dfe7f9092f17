#pragma once

#include <QPointer>
#include <QString>

#include "chart/qvindic.h"

class QMenu;
class TQVAnnotation;
class TQVAxis;

// An indicator box: an indicator in a pane of its own below the price pane, with its own value
// axis on the right (VertAxis), a separator axis at its top (HorizAxis) and a caption label at
// its top left (Label). The chart places the pane and the label (its pane layout); the box makes
// them and shows or hides them with itself.
//
// Its kind binds the function and says how the value axis looks; a kind without a function
// (Relative Price, OBV, OBVO, Volatility) gives an empty box (axes and label, no line, no title).
//
// Build makes label, line and axes, binds the function with the value axis' grid and format,
// titles line and label, and then applies SetVisible(def.Active). Destruction frees the label,
// deletes the two custom axes from the chart (the value axis first), then the line.
class TQVIndicBox : public TQVIndic {
    Q_OBJECT
  public:
    explicit TQVIndicBox(int id = 0);
    ~TQVIndicBox() override;

    // Caption label, separator axis and value axis; nullptr before Build.
    TQVAnnotation* Label() const;
    TQVAxis* HorizAxis() const;
    TQVAxis* VertAxis() const;
    // Chart identifiers of the two custom axes; -1 before Build.
    int HorizAxisID() const { return horizAxisId_; }
    int VertAxisID() const { return vertAxisId_; }
    // The change-indicator menu, set by the creator; the box only keeps it.
    QMenu* Menu() const;
    void SetMenu(QMenu* menu);

    // Shows or hides the line with its companions, the two axes and the label.
    void SetVisible(bool visible) override;
    QString Title() const override;

  signals:
    // The caption label was clicked (the chart pops up Menu beside it). A handler must not
    // delete the box directly: the click is still being delivered.
    void LabelClick(TQVIndicBox* box);

  protected:
    // Label, line, axes (the line on them), all hidden.
    void CreateParts(const TQVIndicator& def) override;
    void ReleaseParts() override;
    bool BindFunction(const TQVIndicator& settings) override;
    void SetTitle(const QString& title) override;

  private:
    void CreateLabel();
    void CreateAxes();
    void ReleaseBoxParts();

    QPointer<TQVAnnotation> label_;
    QPointer<TQVAxis> horizAxis_;
    QPointer<TQVAxis> vertAxis_;
    int horizAxisId_ = -1;
    int vertAxisId_ = -1;
    QPointer<QMenu> menu_;
    QString defaultFormat_;  // of a new value axis
};
