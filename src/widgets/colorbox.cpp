/*
 * A combo box lists the sixteen colours of a name table, then "Custom...". Every colour entry
 * stores its QColor as item data, while "Custom..." stores none, which is how Activated tells them
 * apart. A colour that is not standard gets one entry, placed right after the standard ones and
 * rewritten for each later such colour.
 */
#include "widgets/colorbox.h"

#include <QColorDialog>
#include <QPixmap>

#include <iterator>

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

constexpr NamedColor kStandard[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Grey", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};
// Also the position where the entry of a non-standard colour is inserted.
constexpr int kStandardCount = static_cast<int>(std::size(kStandard));

QIcon Swatch(const QColor& color) {
    QPixmap pixmap(14, 14);
    pixmap.fill(color);
    return QIcon(pixmap);
}

}  // namespace

TQVColorBox::TQVColorBox(QWidget* parent) : QComboBox(parent) {
    for (int i = 0; i < kStandardCount; ++i) {
        // Inserting at count() appends, so the entries keep the table's order.
        AddColor(QLatin1String(kStandard[i].name), QColor(kStandard[i].rgb), count());
    }
    addItem(QStringLiteral("Custom..."));
    connect(this, &QComboBox::activated, this, &TQVColorBox::Activated);
}

int TQVColorBox::AddColor(const QString& name, const QColor& color, int at) {
    insertItem(at, Swatch(color), name, color);
    return at;
}

QColor TQVColorBox::Color() const {
    return currentData().value<QColor>();
}

void TQVColorBox::SetColor(const QColor& color) {
    // rgb() drops alpha, so a half-transparent red selects the Red entry.
    const QColor opaque = color.rgb();
    for (int i = 0; i < count(); ++i) {
        // Only standard entries are matched here, so a colour that is not standard always lands in
        // the custom entry.
        if (i != customEntry_ && itemData(i).value<QColor>() == opaque) {
            setCurrentIndex(i);
            return;
        }
    }
    if (customEntry_ < 0) {
        // Inserted before "Custom...", which moves down one place. The text is the colour's code
        // in capitals, such as #1A2B3C.
        customEntry_ = AddColor(opaque.name().toUpper(), opaque, kStandardCount);
    } else {
        setItemIcon(customEntry_, Swatch(opaque));
        setItemText(customEntry_, opaque.name().toUpper());
        setItemData(customEntry_, opaque);
    }
    setCurrentIndex(customEntry_);
}

void TQVColorBox::Activated(int index) {
    // Any entry that holds a colour, standard or custom.
    if (itemData(index).isValid()) {
        emit ColorChosen(Color());
        return;
    }
    // "Custom...": the previous colour stays unless another is picked.
    const QColor previous = Color();
    const QColor picked = QColorDialog::getColor(previous, this);
    // A cancelled dialog gives an invalid colour; restoring the previous one moves the selection
    // off "Custom..." again.
    SetColor(picked.isValid() ? picked : previous);
    if (picked.isValid()) {
        emit ColorChosen(Color());
    }
}
