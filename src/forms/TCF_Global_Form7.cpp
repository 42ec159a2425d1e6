#include "forms/TCF_Global_Form7.h"

#include "platform/ui/ToolBarPanel.h"
#include "platform/ui/WindowPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace r10::forms {

namespace {
constexpr char16_t EnterChar = 13;

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The character a key press types, as the key-press handler sees it. Only a bare Enter types
// the Enter character; with Ctrl or Shift it is a line break for a multi-line text.
QChar typedChar(const QKeyEvent* event) {
    if (isEnterKey(event))
        return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier ? QChar(EnterChar) : QChar();
    return event->text().size() == 1 ? event->text().at(0) : QChar();
}

// Ctrl+Enter (and Shift+Enter) in a multi-line text starts a new line, as on the platform the
// users come from; the text control itself would ignore Ctrl+Enter.
bool breakLine(QObject* watched, const QKeyEvent* event) {
    auto* text = qobject_cast<QPlainTextEdit*>(watched);
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!text || text->isReadOnly() || !isEnterKey(event) ||
        (modifiers != Qt::ControlModifier && modifiers != Qt::ShiftModifier))
        return false;
    text->textCursor().insertText(QStringLiteral("\n"));
    text->ensureCursorVisible();
    return true;
}
} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent)
    : QDialog(parent)
    , m_toolBarPanel(new ui::ToolBarPanel(QStringLiteral("ToolBar1"), this))
    , m_body(new QWidget(this)) {
    setObjectName(QStringLiteral("CF_Global_Form7"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    m_body->setObjectName(QStringLiteral("Panel_Client"));

    m_toolBarPanel->addGap(QStringLiteral("Template_Separator1"), 4);
    m_toolBarPanel->addGap(QStringLiteral("Panel_Separator_1"), 1, true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBarPanel);
    layout->addWidget(m_body, 1);
    setClientSize(615, 335);

    // Keys go to the focused control first; watching whatever takes the focus inside this window
    // gives the window its key preview, for controls a derived window adds later too.
    connect(qApp, &QApplication::focusChanged, &m_focusHook,
            [this](QWidget*, QWidget* now) { watchFocusWidget(now); });
}

void TCF_Global_Form7::setVisible(bool visible) {
    // A dialog centres itself on its parent, which is the module's hidden owner window at the
    // screen's corner; a window moved once keeps its place.
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved))
        ui::centreOnHostScreen(this);
    QDialog::setVisible(visible);
}

void TCF_Global_Form7::setClientSize(int width, int height) {
    setFixedSize(width, height);
}

void TCF_Global_Form7::watchFocusWidget(QWidget* now) {
    if (now && now != this && now->window() == this)
        now->installEventFilter(this);
}

bool TCF_Global_Form7::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isAncestorOf(qobject_cast<QWidget*>(watched)))
        return QDialog::eventFilter(watched, event);
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (breakLine(watched, keyEvent))
        return true;
    QChar key = typedChar(keyEvent);
    if (key.isNull())
        return false;
    FormKeyPress(key);
    return key.isNull();
}

void TCF_Global_Form7::FormKeyPress(QChar& key) {
    if (key != QChar(EnterChar))
        return;
    if (auto* grid = qobject_cast<QAbstractItemView*>(focusWidget()); grid && grid->model()) {
        // The grid moves to the next column, from the last back to the first, and gets Enter too.
        const QModelIndex current = grid->currentIndex();
        const int columns = grid->model()->columnCount(current.parent());
        const int column = current.column() < columns - 1 ? current.column() + 1 : 0;
        grid->setCurrentIndex(grid->model()->index(qMax(current.row(), 0), column, current.parent()));
        return;
    }
    key = QChar();
    focusNextChild();
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* event) {
    // A plain window of the toolkit; Esc is not a close command here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCF_Global_Form7::SetFlagField(db::ClientDataSet& dataSet, const QStringList& fields,
                                    db::ProviderFlags flags) {
    for (const QString& name : fields) {
        db::FieldDef& field = dataSet.fieldByName(name);
        field.providerFlags = flags;
        field.required = false;
    }
}

void TCF_Global_Form7::SetFlagKey(db::ClientDataSet& dataSet, const QStringList& keys) {
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        db::FieldDef& field = dataSet.fieldByName(dataSet.field(i).name);
        if (keys.contains(field.name, Qt::CaseSensitive))
            field.providerFlags = db::ProviderFlags(db::pfInUpdate) | db::pfInWhere | db::pfInKey;
        else
            field.providerFlags &= ~db::ProviderFlags(db::pfInWhere);
    }
}

} // namespace r10::forms
