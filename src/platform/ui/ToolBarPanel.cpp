/*
 * Stacks a spacer, the tool bar and a bottom line in a strip of fixed height, and fills the tool
 * bar's row from left to right. The constructor ends the row with a stretch, and both add methods
 * insert just before it, so it must stay the last item.
 */
#include "platform/ui/ToolBarPanel.h"

#include "platform/ui/ClickButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace r10::ui {

namespace {
void paintWhite(QWidget* widget) {
    // A child widget does not fill its own background by default; without this the white Window
    // colour would not be painted.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    widget->setPalette(palette);
}
} // namespace

// m_toolBar is declared before m_items in the class, so it already exists when the row layout is
// built on it.
ToolBarPanel::ToolBarPanel(const QString& toolBarName, QWidget* parent)
    : QFrame(parent)
    , m_toolBar(new QWidget(this))
    , m_items(new QHBoxLayout(m_toolBar)) {
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(37);
    paintWhite(this);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel_TopToolBar"));
    top->setFixedHeight(5);
    paintWhite(top);

    m_toolBar->setObjectName(toolBarName);
    m_toolBar->setFixedHeight(30);
    paintWhite(m_toolBar);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(0);
    // Takes up the free width, which keeps the items packed at the left.
    m_items->addStretch();

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(m_toolBar);
    layout->addStretch();
    layout->addWidget(bevel);
}

ClickButton* ToolBarPanel::addButton(const QString& name, const QString& caption, const QString& hint,
                                     QSize size) {
    // The tool bar is the parent and deletes the button with itself; callers get a pointer they do
    // not own.
    auto* button = new ClickButton(name, caption, m_toolBar);
    button->setToolTip(hint);
    button->setFixedSize(size);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    // Navy while it can be clicked; a disabled button keeps the style's greyed text.
    QPalette palette = button->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    // With two items and the stretch, count() is 3, so the button goes in at index 2: after both
    // items, ahead of the stretch.
    m_items->insertWidget(m_items->count() - 1, button);
    return button;
}

QWidget* ToolBarPanel::addGap(const QString& name, int width, bool white) {
    auto* gap = new QWidget(m_toolBar);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    if (white)
        paintWhite(gap);
    m_items->insertWidget(m_items->count() - 1, gap);
    return gap;
}

} // namespace r10::ui
