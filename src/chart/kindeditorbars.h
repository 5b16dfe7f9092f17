#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "chart/indicatorkind.h"

class QAction;
class QWidget;
class TQVCommandBar;

// What the kinds' editors act on: the selected indicator, when it is of their kind.
class TQVKindEditTarget {
  public:
    using Change = std::function<void(TQVIndicator&)>;

    virtual ~TQVKindEditTarget() = default;
    // The settings of the selected indicator when it is of kind; nullptr otherwise.
    virtual const TQVIndicator* SelectedSettings(const TQVIndicatorKind& kind) const = 0;
    // Changes a parameter: the function is bound anew.
    virtual void Edit(const TQVIndicatorKind& kind, const Change& change, TQVEditScope scope) = 0;
    // Changes pens only.
    virtual void EditPens(const TQVIndicatorKind& kind, const Change& change) = 0;
    // Switches a companion line off or on alone.
    virtual void ToggleCompanion(const TQVIndicatorKind& kind, TQVCompanion which) = 0;
};

// The command groups of the indicator kinds that have editors of their own ("Moving Average",
// "Bollinger Bands", "Cycles-Trig", "Cycles-Array", "MACD"), made from what each kind says of
// its editors, with the widgets in them.
class TQVKindEditorBars : public QObject {
    Q_OBJECT
  public:
    TQVKindEditorBars(TQVKindEditTarget& target, QObject* owner);
    ~TQVKindEditorBars() override;

    QList<TQVCommandBar*> Bars() const;
    // The names of the groups, in the kinds' order.
    QStringList Groups() const;
    // Shows the values of settings in the editors of their kind.
    void Show(const TQVIndicator& settings);
    // The shown state of a companion line on its button (caption and hint) and its editors.
    void ShowCompanion(const TQVIndicatorKind& kind, TQVCompanion which, bool shown);
    // An editor (a widget or a button) by its object name; nullptr for none of that type.
    template <class T>
    T* Editor(const QString& name) const {
        return qobject_cast<T*>(editors_.value(name).data());
    }

  private:
    class Builder;
    struct CompanionItems {
        const TQVIndicatorKind* kind = nullptr;
        TQVCompanion which = TQVCompanion::LowerBand;
        QString what;
        QPointer<QAction> button;
        QPointer<QWidget> color;
        QPointer<QWidget> width;
    };
    struct KindBar {
        const TQVIndicatorKind* kind = nullptr;
        TQVCommandBar* bar = nullptr;
        std::vector<std::function<void(const TQVIndicator&)>> fills;
    };

    TQVKindEditTarget& target_;
    std::vector<KindBar> bars_;
    std::vector<CompanionItems> companions_;
    QHash<QString, QPointer<QObject>> editors_;
};
