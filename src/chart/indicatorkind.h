#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "chart/qvindicator.h"
#include "plot/plottypes.h"
#include "plot/qvfunctionseries.h"

class QLocale;
class TQVTemplateReader;
class XmlElement;

// Where an indicator of a kind is drawn: on the price pane with the price axes, or in a box of
// its own below it.
enum class TQVIndicatorPane { Overlay, Box };

// How a kind is offered in the chart's "Indicators" menu or in a box label's change menu. Items
// of one section stand together between separators, sections in rising order.
struct TQVKindMenuItem {
    QString caption;
    QString hint;
    int section = 0;
};

// What an edit of an indicator writes into: the settings it is drawn with (which templates and
// the workspace keep), also the definition it was built from, and, for the cycle modes, the view
// fitted again afterwards.
enum class TQVEditScope { Drawn, Definition, DefinitionAndView };

// Makes the editors of a kind in its own command group; the chart's indicator controller
// implements it. Every editor acts on the selected indicator of the kind: read gives the value
// its settings show, write changes a copy of them. name is the editor's object name.
class TQVKindEditors {
  public:
    using ReadInt = std::function<int(const TQVIndicator&)>;
    using WriteInt = std::function<void(TQVIndicator&, int)>;
    using ReadDouble = std::function<double(const TQVIndicator&)>;
    using WriteDouble = std::function<void(TQVIndicator&, double)>;

    virtual ~TQVKindEditors() = default;
    // A period, 1 to 200.
    virtual void Period(const QString& caption, const QString& name, ReadInt read,
                        WriteInt write) = 0;
    // A decimal number within limits, with one decimal.
    virtual void Decimal(const QString& caption, const QString& name, double minimum,
                         double maximum, double step, ReadDouble read, WriteDouble write) = 0;
    // A list of entries; read gives the entry shown (-1: none).
    virtual void Choice(const QString& caption, const QString& name, const QStringList& entries,
                        ReadInt read, WriteInt write, TQVEditScope scope = TQVEditScope::Drawn) = 0;
    // The colour and width of a companion line and the button that hides and shows it alone;
    // what names the line in the button's hints ("the Histogram"). names: the colour box, the
    // width editor and the button.
    virtual void Companion(const QString& caption, TQVCompanion which, const QString& what,
                           const QStringList& names) = 0;
};

// One kind of indicator: its code, name and title, the defaults of a new one, its pane, how its
// line is bound to its function with the companion lines and their pens, its editors, and how
// it reads and writes its own attributes and child elements of a template's Indicator element.
// A kind has no state; the chart's kinds are registered once in TQVIndicatorKinds, and nothing
// else in the program branches on an indicator's code.
class TQVIndicatorKind {
  public:
    TQVIndicatorKind(std::uint8_t code, QString name, TQVIndicatorPane pane);
    virtual ~TQVIndicatorKind() = default;
    TQVIndicatorKind(const TQVIndicatorKind&) = delete;
    TQVIndicatorKind& operator=(const TQVIndicatorKind&) = delete;

    std::uint8_t Code() const { return code_; }
    // The name in titles and menus: "Moving Average", "CCI".
    const QString& Name() const { return name_; }
    TQVIndicatorPane Pane() const { return pane_; }
    // Whether an indicator of the kind is drawn at all ("None" is skipped).
    virtual bool Draws() const;

    // Sets the fields of the kind as a new indicator of it has them; the caller sets Function,
    // Width and Visible. Fields of other kinds keep their values.
    virtual void SetDefaults(TQVIndicator& def) const;
    // The title of a line with these settings: the name and the period by default, "Moving
    // Average (18)"; empty for a kind that draws nothing.
    virtual QString Title(const TQVIndicator& settings) const;

    // The items offering the kind; nothing for a kind not offered there.
    virtual std::optional<TQVKindMenuItem> AddItem() const;
    virtual std::optional<TQVKindMenuItem> ChangeItem() const;

    // Binds the kind's function with the settings' parameters to line (replacing the one it
    // had); false for a kind without a function, which leaves line as it is.
    virtual bool Bind(TQVFunctionSeries& line, const TQVIndicator& settings) const;
    // The companion lines the function draws beside its line.
    virtual QList<TQVCompanion> Companions() const;
    // A companion's pen as the settings keep it: the histogram in HistColor and HistWidth, the
    // others in SubColor and SubWidth.
    TQVPen CompanionPen(TQVCompanion which, const TQVIndicator& settings) const;
    void SetCompanionPen(TQVCompanion which, TQVIndicator& settings, const TQVPen& pen) const;
    // The settings field holding a companion's own shown state; nullptr for a companion shown
    // whenever the indicator is.
    virtual std::uint8_t* CompanionSwitch(TQVCompanion which, TQVIndicator& settings) const;
    // A companion that carries the main line's title and whose pen the general colour and width
    // editors change with the main line's (the Bollinger lower band).
    virtual bool FollowsMainLine(TQVCompanion which) const;
    // The value axis of a box: its grid, and whether it writes values with four decimals.
    virtual bool AxisGrid() const;
    virtual bool FourDecimalAxis() const;

    // The cycle mode of a cycle kind (TQVCycles); nothing for the other kinds.
    virtual std::optional<std::uint8_t> Cycles(const TQVIndicator& settings) const;
    virtual void SetCycles(TQVIndicator& settings, std::uint8_t mode) const;
    // Whether a chart opened from a cycle scan shows the scan in a box of the kind.
    virtual bool ShowsScans() const;
    // The object name of the editor that chooses the kind's cycle mode; empty without one.
    virtual QString CyclesEditor() const;

    // The name of the kind's own command group of editors; empty for a kind without one.
    virtual QString EditorGroup() const;
    virtual void BuildEditors(TQVKindEditors& editors) const;
    // Whether the group is shown only while the indicator is.
    virtual bool EditorsFollowVisibility() const;
    // The caption of the period editor every kind shares ("Period:"), when the kind's period is
    // edited there; empty when it is not.
    virtual QString SharedPeriodCaption() const;

    // The kind's attributes and child elements of an Indicator element, after the ones every
    // kind has. Reading fails through reader (a missing child element, a colour that is not
    // hexadecimal).
    virtual void WriteAttributes(XmlElement& element, const TQVIndicator& indicator,
                                 const QLocale& numbers) const;
    virtual void ReadAttributes(const TQVTemplateReader& reader, const XmlElement& element,
                                TQVIndicator& indicator) const;

  protected:
    // The title of a name followed by parameters: "MACD (26:12:9)".
    QString TitleWith(const QStringList& parameters) const;

  private:
    const std::uint8_t code_;
    const QString name_;
    const TQVIndicatorPane pane_;
};
