#pragma once

#include "platform/db/ClientDataSet.h"

#include <QDialog>
#include <QStringList>

namespace r10::ui {
class ToolBarPanel;
}

namespace r10::forms {

// Base of the module's report screens: the white tool bar across the top and Enter moving through
// the window like Tab. A QDialog so that the host may show it modally or not; Esc does not close
// it.
//
// Derived windows put their controls into body() and buttons into toolBarPanel().
class TCF_Global_Form7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget* parent = nullptr);

    // Sets the flags of each named field, in order, to exactly flags and clears its required flag.
    // An unknown name fails with the data layer's "field not found" error; the names before it
    // stay changed.
    static void SetFlagField(db::ClientDataSet& dataSet, const QStringList& fields, db::ProviderFlags flags);
    // Fields named in keys (case-sensitive) become {pfInUpdate, pfInWhere, pfInKey}; every other
    // field loses pfInWhere.
    static void SetFlagKey(db::ClientDataSet& dataSet, const QStringList& keys);

    // The first show centres the window on the screen of the host's window.
    void setVisible(bool visible) override;

    ui::ToolBarPanel* toolBarPanel() const { return m_toolBarPanel; }
    // The client area below the tool bar, where a derived window lays out its controls.
    QWidget* body() const { return m_body; }

protected:
    // Key preview: sees every typed character of the window's controls before them. Clearing key
    // keeps it from the control.
    virtual void FormKeyPress(QChar& key);

    // Fixes the client area; the window is not resizable.
    void setClientSize(int width, int height);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void watchFocusWidget(QWidget* now);

    ui::ToolBarPanel* m_toolBarPanel;
    QWidget* m_body;
    // Context of the application-wide focus hook: destroyed with this class's part of the window,
    // so that the hook never runs while ~QDialog hides what is left of it.
    QObject m_focusHook;
};

} // namespace r10::forms
