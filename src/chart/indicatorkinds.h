#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

#include "chart/indicatorkind.h"

// The one table of indicator kinds: the built-in ones (indicatorkinds.cpp lists them, one line
// each, in the order the menus offer them) and those registered later. A code without a kind
// of its own, as a damaged file may hold, draws an empty box.
class TQVIndicatorKinds {
  public:
    // The kind of a code, or the empty box for an unknown code.
    static const TQVIndicatorKind& Of(std::uint8_t code);
    // The kind of a code; nullptr for a code without a kind of its own.
    static const TQVIndicatorKind* Find(int code);
    // Every kind, in menu order.
    static QList<const TQVIndicatorKind*> All();
    // The first kind that shows a cycle scan on a chart opened from it; nullptr when none does.
    static const TQVIndicatorKind* ScanKind();
    // Adds a kind after the others; false, keeping the table as it is, when its code has a kind.
    static bool Register(std::unique_ptr<TQVIndicatorKind> kind);
    // Takes a registered kind out again (a kind a test made for itself).
    static void Unregister(std::uint8_t code);
};

// The name of a code's kind ("Moving Average"); empty for an unknown code.
QString IndicatorTypeName(std::uint8_t code);
// A code whose kind draws on the price pane.
bool IsOverlayType(std::uint8_t code);
// The settings a new indicator of a kind starts with: Function, Width 1, shown, and the kind's
// defaults. Fields of other kinds keep their values, so a changed definition keeps what it does
// not use.
void SetKindDefaults(TQVIndicator& def, int code);
