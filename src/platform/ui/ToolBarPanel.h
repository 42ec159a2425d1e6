#pragma once

#include <QFrame>

class QHBoxLayout;

namespace r10::ui {

class ClickButton;

// The white tool-bar strip across the top of the module's windows: Panel_ToolBar (height 37)
// holding the white spacer Panel_TopToolBar (height 5), the tool bar (height 30) and the
// bottom-line bevel Bevel_Panel (height 3). The tool bar is a plain row of widgets, so that its
// buttons show and hide like any widget.
class ToolBarPanel : public QFrame {
    Q_OBJECT
public:
    ToolBarPanel(const QString& toolBarName, QWidget* parent);

    QWidget* toolBar() const { return m_toolBar; }

    // A flat button of the given size (in pixels) with a bold navy caption.
    ClickButton* addButton(const QString& name, const QString& caption, const QString& hint, QSize size);
    // An empty divider of the given width; white draws it in the strip's white.
    QWidget* addGap(const QString& name, int width, bool white = false);

private:
    QWidget* m_toolBar;
    QHBoxLayout* m_items;
};

} // namespace r10::ui
