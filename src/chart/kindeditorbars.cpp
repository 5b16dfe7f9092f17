/*
 * Builds one command bar for each indicator kind that names an editor group, then has each kind
 * fill its bar through the Builder, which turns the kind's requests into connected widgets. A
 * user's change goes to the TQVKindEditTarget, and each editor also leaves a fill function on its
 * KindBar, which Show runs to load a selected indicator's values into the widgets without sending
 * edits back. Companion editors are also recorded in companions_ so that ShowCompanion can update
 * their button and enabled state. Every editor is kept in editors_ by object name for Editor.
 */
#include "chart/kindeditorbars.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>

#include "chart/commandparts.h"
#include "chart/indicatorkinds.h"
#include "chart/rangeeditor.h"
#include "widgets/colorbox.h"
#include "widgets/commandbar.h"
#include "widgets/rangespinbox.h"

using namespace CommandParts;

// Makes the editors one kind asks for in its bar, connected to the target.
class TQVKindEditorBars::Builder : public TQVKindEditors {
  public:
    // The bar reference points into owner.bars_, so that vector must not grow while a Builder
    // exists.
    Builder(TQVKindEditorBars& owner, const TQVIndicatorKind& kind, KindBar& bar)
        : owner_(owner), target_(owner.target_), kind_(kind), bar_(bar) {}

    // The reader given to ConnectRangeEditor yields 0 while no indicator of this kind is selected,
    // and every change is sent as an edit with the Drawn scope.
    void Period(const QString& caption, const QString& name, ReadInt read,
                WriteInt write) override {
        TQVRangeSpinBox* spin = PeriodEditor();
        Register(spin, name);
        CommandParts::Editor(bar_.bar, caption, spin);
        // Copied into local references so the lambdas capture the kind and the target themselves
        // rather than this Builder, which is destroyed as soon as the kind has built its editors.
        const TQVIndicatorKind& kind = kind_;
        TQVKindEditTarget& target = target_;
        ConnectRangeEditor(
            &owner_, spin,
            [&target, &kind, read] {
                const TQVIndicator* settings = target.SelectedSettings(kind);
                return settings != nullptr ? read(*settings) : 0;
            },
            [&target, &kind, write](int value) {
                target.Edit(
                    kind, [&write, value](TQVIndicator& s) { write(s, value); },
                    TQVEditScope::Drawn);
            });
        // The fill captures the spin box and the reader by value, so it stays usable after the
        // Builder is gone.
        bar_.fills.push_back(
            [spin, read](const TQVIndicator& settings) { spin->ShowValue(read(settings)); });
    }

    void Decimal(const QString& caption, const QString& name, double minimum, double maximum,
                 double step, ReadDouble read, WriteDouble write) override {
        auto* spin = new QDoubleSpinBox;
        Register(spin, name);
        spin->setRange(minimum, maximum);
        spin->setSingleStep(step);
        // One decimal matches the step the kinds pass here; a Bollinger deviation of 2 shows as
        // 2.0.
        spin->setDecimals(1);
        // A new indicator's value until one is shown.
        TQVIndicator defaults;
        // A default-constructed indicator filled by the kind, so a Bollinger bar starts at a
        // deviation of 2.0 before any indicator is shown.
        kind_.SetDefaults(defaults);
        spin->setValue(read(defaults));
        // Without keyboard tracking, valueChanged fires when the user presses Enter or leaves the
        // box, not on each keystroke, so typing 2.5 makes one edit instead of two.
        spin->setKeyboardTracking(false);
        CommandParts::Editor(bar_.bar, caption, spin);
        const TQVIndicatorKind& kind = kind_;
        TQVKindEditTarget& target = target_;
        connect(spin, &QDoubleSpinBox::valueChanged, &owner_, [&target, &kind, write](double v) {
            target.Edit(
                kind, [&write, v](TQVIndicator& s) { write(s, v); }, TQVEditScope::Drawn);
        });
        // Leaving the editor shows the value in use.
        connect(spin, &QDoubleSpinBox::editingFinished, &owner_, [&target, &kind, spin, read] {
            // With nothing of this kind selected, the typed value stays in the box.
            if (const TQVIndicator* settings = target.SelectedSettings(kind)) {
                // Blocked so that restoring the shown value does not raise valueChanged and send
                // another edit.
                const QSignalBlocker blocker(spin);
                spin->setValue(read(*settings));
            }
        });
        // Blocked for the same reason: showing a selected indicator must not edit it.
        bar_.fills.push_back([spin, read](const TQVIndicator& settings) {
            const QSignalBlocker blocker(spin);
            spin->setValue(read(settings));
        });
    }

    // The change scope comes from the kind, so the Cycles choices can use a wider scope than the
    // Drawn scope of the number editors.
    void Choice(const QString& caption, const QString& name, const QStringList& entries,
                ReadInt read, WriteInt write, TQVEditScope scope) override {
        QComboBox* list = ListEditor(entries);
        Register(list, name);
        CommandParts::Editor(bar_.bar, caption, list);
        const TQVIndicatorKind& kind = kind_;
        TQVKindEditTarget& target = target_;
        // activated fires only on a user's choice, so setCurrentIndex in the fill below never
        // triggers an edit through this connection.
        connect(list, &QComboBox::activated, &owner_, [&target, &kind, write, scope](int entry) {
            target.Edit(
                kind, [&write, entry](TQVIndicator& s) { write(s, entry); }, scope);
        });
        bar_.fills.push_back([list, read](const TQVIndicator& settings) {
            const QSignalBlocker blocker(list);
            // A reader may return -1, as the cycle kinds do for the custom mode, which leaves the
            // list with no current entry.
            list->setCurrentIndex(read(settings));
        });
    }

    // Builds a color box, a width spin box and a toggle button for one companion line; names gives
    // their object names in that order.
    void Companion(const QString& caption, TQVCompanion which, const QString& what,
                   const QStringList& names) override {
        TQVColorBox* color = nullptr;
        TQVRangeSpinBox* width = nullptr;
        PenEditors(bar_.bar, caption, color, width);
        QAction* button = Toggle(bar_.bar, QStringLiteral("Hide"));
        Register(color, names.value(0));
        Register(width, names.value(1));
        Register(button, names.value(2));
        // Recorded so that ShowCompanion can find these widgets again by kind and companion.
        owner_.companions_.push_back({&kind_, which, what, button, color, width});

        const TQVIndicatorKind& kind = kind_;
        TQVKindEditTarget& target = target_;
        connect(color, &TQVColorBox::ColorChosen, &owner_,
                [&target, &kind, which](const QColor& chosen) {
                    // Reads the companion's current pen from the settings being edited and
                    // replaces only its color, so the width is kept.
                    target.EditPens(kind, [&kind, which, &chosen](TQVIndicator& s) {
                        TQVPen pen = kind.CompanionPen(which, s);
                        pen.Color = chosen;
                        kind.SetCompanionPen(which, s, pen);
                    });
                });
        ConnectRangeEditor(
            &owner_, width,
            [&target, &kind, which] {
                const TQVIndicator* settings = target.SelectedSettings(kind);
                // Yields 0 while no indicator of this kind is selected.
                return settings != nullptr ? kind.CompanionPen(which, *settings).Width : 0;
            },
            [&target, &kind, which](int pixels) {
                // Replaces only the width of the companion's pen and keeps its color.
                target.EditPens(kind, [&kind, which, pixels](TQVIndicator& s) {
                    TQVPen pen = kind.CompanionPen(which, s);
                    pen.Width = pixels;
                    kind.SetCompanionPen(which, s, pen);
                });
            });
        // The button's caption and checked state are not changed here; they follow when the
        // indicator's values are shown again through the fill below.
        connect(button, &QAction::triggered, &owner_,
                [&target, &kind, which] { target.ToggleCompanion(kind, which); });
        bar_.fills.push_back(
            [&owner = owner_, &kind, which, color, width](const TQVIndicator& settings) {
                const TQVPen pen = kind.CompanionPen(which, settings);
                color->SetColor(pen.Color);
                width->ShowValue(pen.Width);
                // CompanionSwitch takes a non-const indicator, so a copy of the shown settings is
                // passed to it.
                TQVIndicator copy = settings;
                const std::uint8_t* shown = kind.CompanionSwitch(which, copy);
                // A companion with no switch counts as shown. With MACD's histogram, a stored
                // Exponential of 0 shows the button as Show, and the histogram's color and width
                // editors are disabled.
                owner.ShowCompanion(kind, which, shown == nullptr || *shown != 0);
            });
    }

  private:
    // Sets the object name and maps the name to the editor; a second editor with the same name
    // replaces the first in the hash.
    void Register(QObject* editor, const QString& name) {
        editor->setObjectName(name);
        owner_.editors_.insert(name, editor);
    }

    // The object that owns editors_ and companions_, which Register and Companion fill.
    TQVKindEditorBars& owner_;
    TQVKindEditTarget& target_;
    const TQVIndicatorKind& kind_;
    KindBar& bar_;
};

// Kinds whose EditorGroup is empty get no bar, and the bars keep the order of
// TQVIndicatorKinds::All().
TQVKindEditorBars::TQVKindEditorBars(TQVKindEditTarget& target, QObject* owner)
    : QObject(owner), target_(target) {
    for (const TQVIndicatorKind* kind : TQVIndicatorKinds::All()) {
        const QString group = kind->EditorGroup();
        if (group.isEmpty()) {
            continue;
        }
        // The bar is a child of this object, with the group text used both as its name and as its
        // caption.
        bars_.push_back({kind, new TQVCommandBar(group, group, this), {}});
    }
    // The builders keep references into the list: it is complete before they run.
    for (KindBar& bar : bars_) {
        Builder builder(*this, *bar.kind, bar);
        bar.kind->BuildEditors(builder);
    }
}

TQVKindEditorBars::~TQVKindEditorBars() = default;

// In the same order as bars_, and so in the order of the kinds.
QList<TQVCommandBar*> TQVKindEditorBars::Bars() const {
    QList<TQVCommandBar*> bars;
    for (const KindBar& bar : bars_) {
        bars.append(bar.bar);
    }
    return bars;
}

QStringList TQVKindEditorBars::Groups() const {
    QStringList groups;
    for (const KindBar& bar : bars_) {
        groups.append(bar.bar->Name());
    }
    return groups;
}

// Finds the kind from the settings' function and runs that kind's fills in the order its editors
// were built; a kind without an editor group has no bar, and nothing changes.
void TQVKindEditorBars::Show(const TQVIndicator& settings) {
    const TQVIndicatorKind* kind = &TQVIndicatorKinds::Of(settings.Function);
    for (const KindBar& bar : bars_) {
        if (bar.kind == kind) {
            for (const auto& fill : bar.fills) {
                fill(settings);
            }
        }
    }
}

void TQVKindEditorBars::ShowCompanion(const TQVIndicatorKind& kind, TQVCompanion which,
                                      bool shown) {
    for (const CompanionItems& items : companions_) {
        // Records whose button has been destroyed are skipped, since the QPointer is then null.
        if (items.kind != &kind || items.which != which || !items.button) {
            continue;
        }
        items.button->setChecked(shown);
        items.button->setText(shown ? QStringLiteral("Hide") : QStringLiteral("Show"));
        // With the Cycles-Array smooth line shown, the hint reads "Hide the Fourier Smooth Line".
        items.button->setToolTip((shown ? QStringLiteral("Hide ") : QStringLiteral("Show ")) +
                                 items.what);
        items.color->setEnabled(shown);
        items.width->setEnabled(shown);
    }
}
