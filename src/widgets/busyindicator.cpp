/*
 * Shows a small panel centred over its parent window, holding a label and a progress bar with no
 * end. SetText shows and places the panel, or hides it when the text is empty. A filter on the
 * parent places it again whenever the parent is resized while it shows.
 */
#include "widgets/busyindicator.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

TQVBusyIndicator::TQVBusyIndicator(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), bar_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("BusyIndicator"));
    // Clicks pass through the panel to the widgets below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#BusyIndicator { background: #f5f9fd; border: 1px solid #8db2e3;"
                       " border-radius: 4px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 12);
    label_->setAlignment(Qt::AlignCenter);
    bar_->setRange(0, 0);  // running without a measure
    bar_->setTextVisible(false);
    bar_->setFixedHeight(10);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    // parent must not be null: the filter is installed on it here, and Place reads its size.
    parent->installEventFilter(this);
    hide();
}

QString TQVBusyIndicator::Text() const {
    // Hidden, it gives an empty string even though the label keeps its last text.
    return isHidden() ? QString() : label_->text();
}

void TQVBusyIndicator::SetText(const QString& text) {
    label_->setText(text);
    if (text.isEmpty()) {
        hide();
        return;
    }
    Place();
    show();
    raise();
}

void TQVBusyIndicator::Place() {
    // At least 240 wide, or the label's width plus 40. A 300-wide label gives 340, which starts at
    // x 230 in an 800-wide parent.
    const QSize size(std::max(240, label_->sizeHint().width() + 40), sizeHint().height());
    const QWidget* parent = parentWidget();
    setGeometry(
        QRect(QPoint((parent->width() - size.width()) / 2, (parent->height() - size.height()) / 2),
              size));
}

bool TQVBusyIndicator::eventFilter(QObject* watched, QEvent* event) {
    // Only while visible: SetText places the panel before showing it, so resizes while it is
    // hidden need no work.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        Place();
    }
    return QWidget::eventFilter(watched, event);
}
