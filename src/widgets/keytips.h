#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QShortcut;
class QWidget;
class TQVRibbon;
class TQVRibbonGroup;

// Ribbon key tips as Alt shortcuts. Alt with a tab's letter opens that tab and waits for one
// more letter naming a command on it (Alt+H, then A opens About); Alt with a command's letter
// runs that command of the open tab at once (Alt+N on the Home tab opens a new chart). A tab's
// letter wins over a command's letter; a hidden tab's letter falls through to the commands.
class TQVKeyTips : public QObject {
    Q_OBJECT
  public:
    // Takes the tabs' letters from the ribbon; window is the scope of the shortcuts.
    TQVKeyTips(TQVRibbon& ribbon, QWidget* window);

    void Add(int tab, QChar letter, QAction* action, TQVRibbonGroup* group);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Tip {
        int tab;
        QChar letter;
        QPointer<QAction> action;
        QPointer<TQVRibbonGroup> group;
    };

    void EnsureShortcut(QChar letter);
    void AltLetter(QChar letter);
    bool Trigger(int tab, QChar letter);
    void Arm(int tab);
    void Disarm();

    TQVRibbon& ribbon_;
    QWidget* window_;
    QList<Tip> tips_;
    QHash<QChar, QShortcut*> shortcuts_;
    int armedTab_ = -1;
};
