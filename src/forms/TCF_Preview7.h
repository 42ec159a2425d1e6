#pragma once

#include "forms/TNumEdit.h"
#include "platform/report/export/PdfMetadata.h"
#include "platform/report/page/Document.h"
#include "platform/ui/ClickButton.h"

#include <QDialog>
#include <QPrinter>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QMenu;

namespace r10::report {
struct Report;
}

namespace r10::forms {

class PageThumbnailModel;
class ReportViewer;

// The modal window in which a report is shown before it is printed: page navigation, a page
// field, zoom choices, page thumbnails, printing and exit. Made for one preview and released
// afterwards.
class TCF_Preview7 : public QDialog {
    Q_OBJECT
public:
    // Produces the pages of the report (the engine's fill).
    using Generator = std::function<report::Document()>;

    explicit TCF_Preview7(QWidget* parent = nullptr);

    // Shows the window modally; the pages are generated once, when the page field is first
    // entered, which happens as the window shows. Returns when the window closes.
    void Execute(Generator Report);
    // The same for a report definition, filled by the engine with its default options. The
    // definition must stay alive while the window is open.
    void Execute(report::Report& Report);

    // The properties kept with the pages when the user saves them as an archive (B_Arquiva); by
    // default only the document's title.
    void setArchiveMetadata(const report::PdfMetadata& metadata) { m_archiveMetadata = metadata; }
    // Saves the pages shown as a report archive; throws r10::Error when the file cannot be written.
    void saveArchive(const QString& filePath);
    // Shows the pages of a report archive instead of the report's, which is then not generated;
    // throws r10::UserError when the file is not a valid archive (the pages shown stay).
    void openArchive(const QString& filePath);

    bool Executed = false;

    QFrame* ToolBar1;
    ui::ClickButton* B_Sair;
    ui::ClickButton* B_Imprime;
    ui::ClickButton* B_Arquiva;
    ui::ClickButton* B_Abre;
    QFrame* Panel2;
    QLabel* Label2 = nullptr;
    ui::ClickButton* SpeedButton3;
    ui::ClickButton* SpeedButton4;
    TNumEdit* NumEdit1;
    ui::ClickButton* SpeedButton5;
    ui::ClickButton* SpeedButton6;
    QFrame* Panel3;
    QLabel* Label3 = nullptr;
    QComboBox* AdrockComboBox1;
    QListView* lvMiniaturas;
    ReportViewer* ppViewer1;
    QFrame* Panel1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void AdrockComboBox1Change();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void B_ArquivaClick(QObject* Sender);
    void B_AbreClick(QObject* Sender);
    void showDocument(report::Document document);
    void generate();
    QAction* addMenuItem(const QString& name, const QString& caption, const QKeySequence& key,
                         const std::function<void()>& action);

    Generator m_generate;
    PageThumbnailModel* m_thumbnails;
    QPrinter m_printer;
    report::PdfMetadata m_archiveMetadata;
};

} // namespace r10::forms
