#pragma once

#include "forms/TNumEdit.h"
#include "platform/report/export/DataTable.h"
#include "platform/report/export/PdfMetadata.h"
#include "platform/report/fill/ReportFiller.h"
#include "platform/report/page/Document.h"
#include "platform/ui/ClickButton.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTimer>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;

namespace r10::forms {

class PageThumbnailModel;
class ReportViewer;

// The modal window in which a report is shown before it is printed: page navigation, a page
// field, zoom choices, page thumbnails, printing and exit. Made for one preview and released
// afterwards.
//
// A report run step by step (Execute with a Stepper) shows its pages as they are completed: page 1
// before the window takes input, then one step per turn of the event loop, while the user pages,
// zooms and scrolls. L_Progresso says which page is being built; B_Cancela and Esc stop the
// generation and keep the pages built so far; closing the window stops it too. Once the last page
// is built the early pages are drawn again with the final page count. Imprime and Arquiva wait for
// the last page; after a cancel they refuse, since the pages shown are not the whole report.
class TCF_Preview7 : public QDialog {
    Q_OBJECT
public:
    // Produces the pages of the report at once.
    using Generator = std::function<report::Document()>;
    // Starts a fill of the report's pages, which the window runs step by step.
    using Stepper = std::function<report::FillRun()>;
    // The rows of the report shown, for a spreadsheet (CSV): those its pages print.
    using RowsSource = std::function<report::DataTable()>;

    explicit TCF_Preview7(QWidget* parent = nullptr);
    ~TCF_Preview7() override;

    // Shows the window modally; the pages are generated once, when the page field is first
    // entered, which happens as the window shows. Returns when the window closes.
    void Execute(Generator Report);
    void Execute(Stepper Report);
    // The same for a report definition, filled step by step by the engine with its default
    // options. The definition must stay alive while the window is open.
    void Execute(report::Report& Report);

    // Whether pages are still being built.
    bool generating() const { return m_run.has_value(); }
    // Stops the generation; the pages built so far stay shown.
    void cancelGeneration();

    // The properties kept with the pages when the user saves them as an archive (B_Arquiva); by
    // default only the document's title.
    void setArchiveMetadata(const report::PdfMetadata& metadata) { m_archiveMetadata = metadata; }
    // Where B_Exporta reads the report's rows; without one it offers PDF only.
    void setRowsSource(RowsSource rows) { m_rows = std::move(rows); }
    // Writes the pages shown as a PDF (with the archive's properties) or, for a path ending in
    // ".csv", the report's rows as CSV, with the writers of "r10ph report"; returns the status
    // line's text. Throws r10::Error when the file cannot be written (an existing one is kept).
    QString exportTo(const QString& filePath);
    // Saves the pages shown as a report archive; throws r10::Error when the file cannot be written.
    void saveArchive(const QString& filePath);
    // Shows the pages of a report archive instead of the report's, which is then not generated
    // (or no longer); throws r10::UserError when the file is not a valid archive (the pages shown
    // stay).
    void openArchive(const QString& filePath);

    bool Executed = false;

    QFrame* ToolBar1 = nullptr;
    ui::ClickButton* B_Sair = nullptr;
    ui::ClickButton* B_Imprime = nullptr;
    ui::ClickButton* B_Arquiva = nullptr;
    ui::ClickButton* B_Abre = nullptr;
    ui::ClickButton* B_Exporta = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    ui::ClickButton* firstPageButton = nullptr;
    ui::ClickButton* priorPageButton = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    ui::ClickButton* nextPageButton = nullptr;
    ui::ClickButton* lastPageButton = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* AdrockComboBox1 = nullptr;
    QListView* lvMiniaturas = nullptr;
    ReportViewer* ppViewer1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* L_Status = nullptr;
    QLabel* L_Progresso = nullptr;
    ui::ClickButton* B_Cancela = nullptr;
    // The find bar (Ctrl+F): a text looked for in the pages' texts, whatever its case and accents;
    // Enter and F3 the next page's, Shift with them the one before; Esc closes the bar.
    QFrame* pnlProcura = nullptr;
    QLineEdit* edtProcura = nullptr;
    ui::ClickButton* B_ProcuraAnterior = nullptr;
    ui::ClickButton* B_ProcuraProxima = nullptr;
    QLabel* L_Procura = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* goToPageAction = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    QAction* Sair1 = nullptr;
    QAction* findAction = nullptr;
    QAction* findNextAction = nullptr;
    QAction* findPreviousAction = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    QFrame* buildPaging(QWidget* parent);
    QFrame* buildZoom(QWidget* parent);
    void buildThumbnails();
    void buildStatus();
    void buildFindBar();
    void buildMenu();
    void layOut();
    void connectHandlers();
    QAction* addMenuItem(const QString& name, const QString& caption, const QKeySequence& key,
                         const std::function<void()>& action);

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void AdrockComboBox1Change();
    // The zoom list shows the percentage the keys or the wheel chose, when it offers it.
    void showSteppedZoom();
    void showFindBar();
    void hideFindBar();
    // Marks the next text (or the one before) holding what edtProcura holds, from the one marked
    // or else from the page shown, going round the pages built.
    void find(bool forward);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void B_ImprimeClick();
    void B_SairClick();
    void B_ArquivaClick();
    void B_AbreClick();
    void B_ExportaClick();
    void Sair1Click();

    void showModally();
    void showDocument(report::Document document);
    void generate();
    // Runs one step of the generation and shows the pages it completed; false once it has ended.
    bool generateStep();
    void showCompletedPages();
    void finishGeneration();
    // Ends the generation without its last pages: cancelled, failed or replaced by an archive.
    void stopGeneration(const QString& progressText);
    // Before the pages leave the window: builds the rest; refuses pages a cancel left incomplete.
    void requireWholeReport();

    Generator m_generate;
    Stepper m_start;
    // Fills a report definition given to Execute, keeping its measured texts.
    report::ReportFiller m_filler;
    std::optional<report::FillRun> m_run;
    QTimer m_nextStep;
    // Since the thumbnail list last heard of new pages (see showCompletedPages()).
    QElapsedTimer m_thumbnailsGrown;
    bool m_incomplete = false;
    // Page 1 is still to be drawn on the screen before the generation goes on; the generation
    // waits at most FirstPageWaitMs for the window to be shown.
    bool m_firstPageToPaint = false;
    QElapsedTimer m_firstPageWait;
    static constexpr int FirstPageWaitMs = 250;
    PageThumbnailModel* m_thumbnails;
    QPrinter m_printer;
    report::PdfMetadata m_archiveMetadata;
    RowsSource m_rows;
    // The text found last: its page (0-based) and element; -1 when none.
    int m_foundPage = -1;
    int m_foundElement = -1;
};

} // namespace r10::forms
