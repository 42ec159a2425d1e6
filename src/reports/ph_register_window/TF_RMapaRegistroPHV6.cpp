/*
 * Collects the report's filter from the user and turns it into lookups, a preview or a printed
 * report. Control starts in FormShow(), which fills the line list and recalls the last filter; the
 * three text lists then report focus and key events through eventFilter(), and pesquisa() serves
 * their lookups. B_VisualizaClick() reads the widgets into m_filtro, saves them, opens m_report
 * and only then starts its pages. The current row of cds_LinhaProducao is shared state: it must
 * follow the combo box, because codigoEmpresa() reads the company from it. Bad input throws
 * UserError, which ends the report command before open() runs.
 */
#include "reports/ph_register_window/TF_RMapaRegistroPHV6.h"

#include "forms/PrintCommand.h"
#include "forms/ProgressWindow.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/ui/Handler.h"
#include "platform/ui/MessageService.h"
#include "reports/ph_register/HalfCarcassTable.h"
#include "reports/ph_register/PhRegisterMetadata.h"
#include "reports/ph_register_window/RememberedFilter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextBlock>

#include <optional>

namespace r10::ph {

namespace {

constexpr QLatin1StringView Todas("<Todas>");
constexpr QLatin1StringView Todos("<Todos>");

QLabel* caption(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The lines of a list that count: not blank after trimming; each kept exactly as typed.
QStringList countingLines(const QPlainTextEdit* list) {
    QStringList lines;
    for (const QString& line : list->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// The counting lines of a list as whole numbers, up to the first line that is not one; badLine
// then holds its index (else -1).
QList<qint64> wholeNumbers(const QPlainTextEdit* list, int& badLine) {
    QList<qint64> numbers;
    badLine = -1;
    const QStringList lines = list->toPlainText().split(QLatin1Char('\n'));
    // Blank lines yield no number but still count in the index, so badLine points at the line as
    // the user sees it: "5", "", "x" gives the numbers {5} and badLine 2.
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<qint64> number = ReportFilter::wholeNumber(line);
        if (!number) {
            badLine = i;
            break;
        }
        numbers << *number;
    }
    return numbers;
}

} // namespace

// Builds and wires the widgets only. The line list stays empty and no situation is checked until
// FormShow() runs, so the getters have nothing useful to return before the window is shown.
TF_RMapaRegistroPHV6::TF_RMapaRegistroPHV6(db::Connection& connection,
                                           lookup::TF_PesquisaGlobal7Report& pesquisa, QWidget* parent)
    : TCF_Print_Form7(parent)
    , DBLookupComboBoxLinha(new QComboBox(body()))
    , cxDateEditDataAbate(new ui::DateEdit(body()))
    , rgSituacao(new QGroupBox(QStringLiteral("Situação"), body()))
    , m_connection(connection)
    , m_pesquisa(pesquisa)
    , m_report(connection)
    , m_situacao(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("F_RMapaRegistroPHV6"));
    setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    setClientSize(560, 502);

    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setColumnStretch(1, 1);

    DBLookupComboBoxLinha->setObjectName(QStringLiteral("DBLookupComboBoxLinha"));
    grid->addWidget(caption(QStringLiteral("lblLinha"), QStringLiteral("Linha Produção"), body()), 0, 0);
    grid->addWidget(DBLookupComboBoxLinha, 0, 1, 1, 3);
    // The list's current row follows the choice, so the lookups and the emission-date read take
    // the chosen line's company.
    connect(DBLookupComboBoxLinha, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Entry i of the combo box is record i, because FormShow() adds the rows in data set
        // order. An index of -1, sent when nothing is chosen, leaves the data set where it is.
        if (index >= 0 && index < m_report.data().cds_LinhaProducao().recordCount())
            m_report.data().cds_LinhaProducao().moveTo(index);
    });
    // Unlike currentIndexChanged, activated is sent only when the user picks an entry. A line
    // chosen by code does not read the emission-date setting, so FormShow() reads it itself at its
    // end.
    connect(DBLookupComboBoxLinha, &QComboBox::activated, this,
            [this] { ui::runHandler(this, [this] { DBLookupComboBoxLinhaCloseUp(); }); });

    cxDateEditDataAbate->setObjectName(QStringLiteral("cxDateEditDataAbate"));
    cxDateEditDataAbate->setFixedWidth(120);
    grid->addWidget(caption(QStringLiteral("lblDataAbate"), QStringLiteral("Data do Abate"), body()), 1, 0);
    grid->addWidget(cxDateEditDataAbate, 1, 1, Qt::AlignLeft);

    edtDestinos =
        addList(QStringLiteral("edtDestinos"), QStringLiteral("Habilitação"), b_pesquisaDestino,
                QStringLiteral("b_pesquisaDestino"), lblDestinos, QStringLiteral("lblDestinos"), Todas, 2);
    edtLote = addList(QStringLiteral("edtLote"), QStringLiteral("Lote"), btnLote, QStringLiteral("btnLote"),
                      txtLote, QStringLiteral("txtLote"), Todas, 3);
    edtCamara = addList(QStringLiteral("edtCamara"), QStringLiteral("Câmara"), btnCamara,
                        QStringLiteral("btnCamara"), txtCamara, QStringLiteral("txtCamara"), Todas, 4);
    // addList() has set the button pointers by now through its reference parameters; these calls
    // must stay after it.
    b_pesquisaDestino->setOnClick([this](QObject*) { b_pesquisaDestinoClick(); });
    btnLote->setOnClick([this](QObject*) { btnLoteClick(); });
    btnCamara->setOnClick([this](QObject*) { btnCamaraClick(); });

    rgSituacao->setObjectName(QStringLiteral("rgSituacao"));
    auto* situacoes = new QHBoxLayout(rgSituacao);
    const QStringList items = {QStringLiteral("Conforme"), QStringLiteral("Não Conforme"),
                               QStringLiteral("Todas")};
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items.at(i), rgSituacao);
        item->setObjectName(QStringLiteral("rgSituacaoItem%1").arg(i));
        // The button's id is its index in items, and that is also its ReportFilter::Situacao
        // value: 0 Conforme, 1 NaoConforme, 2 Todas. Reordering the items would change what
        // situacao() hands to the report.
        m_situacao->addButton(item, i);
        situacoes->addWidget(item);
    }
    grid->addWidget(rgSituacao, 5, 0, 1, 4);
    connect(m_situacao, &QButtonGroup::idToggled, this, [this] { situationTabStop(); });
    situationTabStop();

    // One handler serves both report commands.
    B_Imprime->setOnClick([this](QObject* sender) { B_VisualizaClick(sender); });

    setTabOrder(DBLookupComboBoxLinha, cxDateEditDataAbate);
    setTabOrder(cxDateEditDataAbate, edtDestinos);
    setTabOrder(edtDestinos, b_pesquisaDestino);
    setTabOrder(b_pesquisaDestino, edtLote);
    setTabOrder(edtLote, btnLote);
    setTabOrder(btnLote, edtCamara);
    setTabOrder(edtCamara, btnCamara);
    QWidget* previous = btnCamara;
    // All the buttons join the chain although only the checked one takes the Tab key, so the stop
    // comes after btnCamara whichever one is checked.
    for (QAbstractButton* item : m_situacao->buttons()) {
        setTabOrder(previous, item);
        previous = item;
    }
}

// Makes the group a single stop for the Tab key: the checked button accepts it, the others take
// focus only by a click. It has to run again at every toggle, and while nothing is checked no
// button accepts Tab.
void TF_RMapaRegistroPHV6::situationTabStop() {
    for (QAbstractButton* item : m_situacao->buttons())
        item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Adds one row to the form: title, list, lookup button and status label. The button and the label
// go back through the reference parameters, the list as the result. The body's layout must already
// be the QGridLayout the constructor makes, since the cast does not check it.
QPlainTextEdit* TF_RMapaRegistroPHV6::addList(const QString& name, const QString& title,
                                              ui::ClickButton*& button, const QString& buttonName,
                                              QLabel*& label, const QString& labelName,
                                              const QString& emptyText, int row) {
    auto* grid = static_cast<QGridLayout*>(body()->layout());
    auto* list = new QPlainTextEdit(body());
    list->setObjectName(name);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on instead of entering a tab character, which ReportFilter::wholeNumber() would
    // refuse in a lot or chamber line.
    list->setTabChangesFocus(true);
    list->installEventFilter(this);

    button = new ui::ClickButton(buttonName, QStringLiteral("..."), body());
    button->setToolTip(QStringLiteral("Pesquisar (F3)"));
    // After its list in the tab order; Space opens the lookup, as F3 does in the list.
    button->setFocusPolicy(Qt::StrongFocus);

    label = new QLabel(emptyText, body());
    label->setObjectName(labelName);
    label->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    label->setMinimumWidth(70);

    grid->addWidget(caption(QStringLiteral("lbl") + name, title, body()), row, 0, Qt::AlignTop);
    grid->addWidget(list, row, 1);
    grid->addWidget(button, row, 2, Qt::AlignTop);
    grid->addWidget(label, row, 3, Qt::AlignTop);
    return list;
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. Running FormShow() then would throw away what the user has typed, so only a show made
// by the program runs it.
void TF_RMapaRegistroPHV6::showEvent(QShowEvent* event) {
    TCF_Print_Form7::showEvent(event);
    if (!event->spontaneous())
        ui::runHandler(this, [this] { FormShow(); });
}

// Stands in for exit and key-down events on the three lists. The handlers run before the list
// itself sees the event, and the event is then passed on to the base class, so handling a key here
// does not by itself swallow it.
bool TF_RMapaRegistroPHV6::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtDestinos || watched == edtLote || watched == edtCamara) {
        if (event->type() == QEvent::FocusOut) {
            ui::runHandler(this, [&] {
                if (watched == edtDestinos)
                    edtDestinosExit();
                else if (watched == edtLote)
                    edtLoteExit();
                else
                    edtCamaraExit();
            });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            ui::runHandler(this, [&] {
                if (watched == edtDestinos)
                    edtDestinosKeyDown(key);
                else if (watched == edtLote)
                    edtLoteKeyDown(key);
                else
                    edtCamaraKeyDown(key);
            });
        }
    }
    return TCF_Print_Form7::eventFilter(watched, event);
}

// The order matters: the line list must be filled before recall() can find the remembered line in
// it, and the emission-date setting is read last because it depends on the company of the line
// finally chosen.
void TF_RMapaRegistroPHV6::FormShow() {
    setDataAbate(QDate::currentDate());

    PhRegisterData& data = m_report.data();
    data.openLinhaProducao();
    db::ClientDataSet& linhas = data.cds_LinhaProducao();
    {
        // Adding the first entry to an empty combo box selects it, which would call moveTo() on
        // the very data set the loop is walking. Signals therefore stay blocked until the list is
        // complete.
        const QSignalBlocker blocker(DBLookupComboBoxLinha);
        DBLookupComboBoxLinha->clear();
        for (linhas.first(); !linhas.eof(); linhas.next())
            DBLookupComboBoxLinha->addItem(linhas.text(QStringLiteral("DESCRICAO")),
                                           linhas.value(QStringLiteral("ID_LINHA_PRODUCAO")));
        // With the signals blocked, nothing moves the data set along with the combo box, so both
        // are set to the first row by hand.
        linhas.first();
        DBLookupComboBoxLinha->setCurrentIndex(linhas.isEmpty() ? -1 : 0);
    }

    setSituacao(ReportFilter::Todas);
    if (const std::optional<RememberedFilter> remembered = RememberedFilter::load())
        recall(*remembered);
    readImprimiDataEmissao();
}

// The user's last filter, but for the date; a line no longer offered leaves the first one chosen.
void TF_RMapaRegistroPHV6::recall(const RememberedFilter& remembered) {
    const int line = DBLookupComboBoxLinha->findData(remembered.lineId);
    // Signals are live here: changing to entry 2 also moves cds_LinhaProducao to index 2, which
    // the company lookup in codigoEmpresa() relies on.
    if (line >= 0)
        DBLookupComboBoxLinha->setCurrentIndex(line);
    setSituacao(remembered.situation);
    edtDestinos->setPlainText(remembered.qualifications);
    edtLote->setPlainText(remembered.lots);
    edtCamara->setPlainText(remembered.chambers);
    // Setting the text causes no focus change, so the exit handlers are called directly to bring
    // the labels in step with the lists.
    edtDestinosExit();
    edtLoteExit();
    edtCamaraExit();
}

void TF_RMapaRegistroPHV6::DBLookupComboBoxLinhaCloseUp() {
    readImprimiDataEmissao();
}

double TF_RMapaRegistroPHV6::codigoEmpresa() {
    // An empty list reads as company 0, which has no parameters and no chambers.
    const db::ClientDataSet& linhas = m_report.data().cds_LinhaProducao();
    return linhas.isEmpty() ? 0.0 : linhas.value(QStringLiteral("CODIGO_EMPRESA")).toDouble();
}

// The answer is kept in m_filtro, from where readFiltro() copies it into the next filter. It must
// be read again whenever the chosen line changes.
void TF_RMapaRegistroPHV6::readImprimiDataEmissao() {
    m_filtro.imprimiDataEmissao = m_report.data().readImprimiDataEmissao(codigoEmpresa());
}

// The line's ID is the entry's item data, not its position; with nothing chosen it is 0.
double TF_RMapaRegistroPHV6::linhaProducao() const {
    return DBLookupComboBoxLinha->currentIndex() < 0 ? 0.0 : DBLookupComboBoxLinha->currentData().toDouble();
}

QDate TF_RMapaRegistroPHV6::dataAbate() const {
    return cxDateEditDataAbate->date();
}

void TF_RMapaRegistroPHV6::setDataAbate(const QDate& date) {
    cxDateEditDataAbate->setDate(date);
}

// Returns quietly for a valid date, and for a blank field when blankRefused is false. A blank
// field with blankRefused true, and text that is no date, put the focus on the field with its text
// selected and throw UserError, so the caller's remaining steps do not run.
void TF_RMapaRegistroPHV6::checkDataAbate(bool blankRefused) {
    // A date that is no date would run the statements for no day and read as "nothing that day".
    const bool blank = cxDateEditDataAbate->isBlank();
    if (blank ? !blankRefused : dataAbate().isValid())
        return;
    cxDateEditDataAbate->setFocus();
    cxDateEditDataAbate->selectAll();
    throw UserError(blank ? QStringLiteral("Informe a Data do Abate antes de emitir o relatório.")
                          : QStringLiteral("Data do abate inválida: %1").arg(cxDateEditDataAbate->text()));
}

// The checked button's id, or -1 while none is checked.
int TF_RMapaRegistroPHV6::situacao() const {
    return m_situacao->checkedId();
}

// An index without a button changes nothing. Checking a button unchecks the previous one, as the
// group is exclusive by default.
void TF_RMapaRegistroPHV6::setSituacao(int itemIndex) {
    if (QAbstractButton* item = m_situacao->button(itemIndex))
        item->setChecked(true);
}

// Lookups ------------------------------------------------------------------------------------------

void TF_RMapaRegistroPHV6::b_pesquisaDestinoClick() {
    // Qualifications depend on neither the date nor the company, so there is no date check and the
    // statement gets no parameters. They are text, hence false for numeros.
    pesquisa(edtDestinos, PhRegisterData::ChaveProcedencia, QStringLiteral("PesquisaDestino"), {}, false,
             {QStringLiteral("Nenhuma habilitação cadastrada."),
              QStringLiteral("Nenhuma outra habilitação cadastrada.")},
             &TF_RMapaRegistroPHV6::edtDestinosExit);
}

void TF_RMapaRegistroPHV6::btnLoteClick() {
    // A blank date ends in a warning and no lookup. Past this test the field holds something, so
    // checkDataAbate(false) can only object to text that is no date.
    if (cxDateEditDataAbate->isBlank()) {
        ui::MessageService::warning(
            this, QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. "));
        return;
    }
    checkDataAbate(false);
    const QString dia = dataAbate().toString(QStringLiteral("dd/MM/yyyy"));
    pesquisa(edtLote, PhRegisterData::ChaveLote, QStringLiteral("PesquisaLote"), empresaEData(), true,
             {QStringLiteral("Nenhum lote abatido em %1 na empresa da linha escolhida.").arg(dia),
              QStringLiteral("Nenhum outro lote abatido em %1 na empresa da linha escolhida.").arg(dia)},
             &TF_RMapaRegistroPHV6::edtLoteExit);
}

void TF_RMapaRegistroPHV6::btnCamaraClick() {
    // A blank date passes here, unlike in the lot lookup: the search still opens, and its no-rows
    // text asks for the date. An invalid QDate formats as an empty string, which is how the code
    // below recognises the case.
    checkDataAbate(false);
    // Without a date the lookup finds no opening: it says what is missing.
    const QString dia = dataAbate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString semData =
        QStringLiteral("Informe a Data do Abate para ver as câmaras com abertura no dia.");
    pesquisa(
        edtCamara, PhRegisterData::ChavePesquisaCamara, QStringLiteral("PesquisaCamara"), empresaEData(),
        true,
        {dia.isEmpty()
             ? semData
             : QStringLiteral("Nenhuma câmara com abertura em %1 na empresa da linha escolhida.").arg(dia),
         dia.isEmpty()
             ? semData
             : QStringLiteral("Nenhuma outra câmara com abertura em %1 na empresa da linha escolhida.")
                   .arg(dia)},
        &TF_RMapaRegistroPHV6::edtCamaraExit);
}

// Runs one lookup for a list: stores the list's present entries under chave, sets up the shared
// search object, opens it and appends what was chosen. The first text of noRows is for an empty
// list, the second for one that already has entries.
void TF_RMapaRegistroPHV6::pesquisa(QPlainTextEdit* list, int chave, const QString& statement,
                                    const QVariantMap& parametros, bool numeros,
                                    const std::array<QString, 2>& noRows,
                                    void (TF_RMapaRegistroPHV6::*exitHandler)()) {
    // What the list holds already goes to the selection list, which the statement leaves out.
    PhRegisterData& data = m_report.data();
    // For a numeric list with a bad line, writeWholeNumbers() stores the numbers above that line
    // and then throws, so the search does not open.
    if (numeros)
        writeWholeNumbers(list,
                          [&](const QList<qint64>& lidos) { data.selectionLists().replace(chave, lidos); });
    else
        data.selectionLists().replace(chave, countingLines(list));

    // The same search object serves all three lookups, so each of these settings is assigned on
    // every call; one left out would keep the value of the previous lookup.
    m_pesquisa.parametrosPesquisa.Sql = m_connection.sql(statement);
    m_pesquisa.parametrosPesquisa.Parametros = parametros;
    m_pesquisa.parametrosPesquisa.utilizaMultiplasSelecao = true;
    m_pesquisa.parametrosPesquisa.textoSemRegistros = noRows.at(countingLines(list).isEmpty() ? 0 : 1);
    // The lookup belongs to the module's hidden owner window, not to this one: closed, it leaves no
    // window active, and the keys would go nowhere.
    const auto back = qScopeGuard([this] { activateWindow(); });
    const std::optional<QStringList> valores = m_pesquisa.Open();
    if (!valores)
        return;
    // Each value becomes a line of its own, the form in which countingLines() and wholeNumbers()
    // read the list back.
    for (const QString& valor : *valores)
        list->appendPlainText(valor);
    list->setFocus();
    (this->*exitHandler)();
}

// The lot and chamber lookups offer what belongs to the chosen line's company and slaughter date,
// both bound as values.
QVariantMap TF_RMapaRegistroPHV6::empresaEData() {
    return {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa()}, {QStringLiteral("DATA_ABATE"), dataAbate()}};
}

// List keys and status labels ----------------------------------------------------------------------

void TF_RMapaRegistroPHV6::edtDestinosKeyDown(int key) {
    if (key == Qt::Key_F3)
        b_pesquisaDestino->performClick();
}

void TF_RMapaRegistroPHV6::edtLoteKeyDown(int key) {
    if (key == Qt::Key_F3)
        btnLoteClick();
}

void TF_RMapaRegistroPHV6::edtCamaraKeyDown(int key) {
    if (key == Qt::Key_F3)
        btnCamaraClick();
}

// Text made only of blanks counts as an empty list, in agreement with countingLines(), which drops
// such lines.
void TF_RMapaRegistroPHV6::edtDestinosExit() {
    lblDestinos->setText(edtDestinos->toPlainText().trimmed().isEmpty() ? Todas : QString());
}

void TF_RMapaRegistroPHV6::edtLoteExit() {
    txtLote->setText(edtLote->toPlainText().trimmed().isEmpty() ? Todos : QString());
}

void TF_RMapaRegistroPHV6::edtCamaraExit() {
    txtCamara->setText(edtCamara->toPlainText().trimmed().isEmpty() ? Todas : QString());
}

// Report -----------------------------------------------------------------------------------------

void TF_RMapaRegistroPHV6::refuse(QPlainTextEdit* list, int line) {
    // The line index counts from 0 and the message from 1, so index 2 is reported as "linha 3".
    const QString text = list->toPlainText().split(QLatin1Char('\n')).at(line);
    // The command took the focus away; the user corrects the line where it stands.
    list->setFocus();
    QTextCursor cursor(list->document()->findBlockByNumber(line));
    // Keeping the anchor at the start of the block selects the whole line, so typing replaces it.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    list->setTextCursor(cursor);
    // The typed text is inserted last: a "%1" inside it is then left alone instead of being taken
    // for a placeholder. Any list other than edtLote is reported as a chamber list.
    throw UserError((list == edtLote ? QStringLiteral("Lote inválido na linha %1: \"%2\"")
                                     : QStringLiteral("Câmara inválida na linha %1: \"%2\""))
                        .arg(line + 1)
                        .arg(text));
}

// Hands over the numbers before the first bad line and only then refuses that line: "12", "x",
// "14" writes {12} and throws for the second line. The 14 is not read.
void TF_RMapaRegistroPHV6::writeWholeNumbers(QPlainTextEdit* list,
                                             const std::function<void(const QList<qint64>&)>& write) {
    int badLine = -1;
    const QList<qint64> numeros = wholeNumbers(list, badLine);
    write(numeros);
    if (badLine >= 0)
        refuse(list, badLine);
}

// The strict counterpart of writeWholeNumbers(): with a bad line it throws before returning, so
// the caller gets the complete list or none.
QList<qint64> TF_RMapaRegistroPHV6::readWholeNumbers(QPlainTextEdit* list) {
    int badLine = -1;
    QList<qint64> numeros = wholeNumbers(list, badLine);
    if (badLine >= 0)
        refuse(list, badLine);
    return numeros;
}

ReportFilter TF_RMapaRegistroPHV6::readFiltro() {
    // Starting from a copy keeps imprimiDataEmissao, the one field no widget here supplies. As
    // m_filtro itself is not touched, a refused line leaves the previous filter whole.
    ReportFilter filtro = m_filtro;
    filtro.lineId = linhaProducao();
    filtro.slaughterDate = dataAbate();
    filtro.situation = situacao();
    // In the order the lists are written: the chamber list names its bad line first.
    filtro.chambers = readWholeNumbers(edtCamara);
    filtro.lots = readWholeNumbers(edtLote);
    filtro.qualifications = countingLines(edtDestinos);
    return filtro;
}

// The metadata is built now, from the report as it stands, while the half carcasses are read when
// the preview calls the function. That function captures this window, so it must not be called
// after the window is gone.
void TF_RMapaRegistroPHV6::preparePreview(forms::TCF_Preview7& preview) {
    preview.setArchiveMetadata(PhRegisterMetadata::of(m_report));
    preview.setRowsSource([this] { return HalfCarcassTable::read(m_report.data()); });
}

// Serves preview and print, told apart by the sender. The date and, for printing, the printer are
// checked before the lists are read, and the data is opened last, so the cheap checks come before
// the statements.
void TF_RMapaRegistroPHV6::B_VisualizaClick(QObject* sender) {
    TCF_Print_Form7::B_VisualizaClick(sender);
    checkDataAbate(true);
    const bool printing = sender == B_Imprime;
    if (printing)
        forms::PrintCommand::requirePrinter(forms::PrintCommand::From::FilterWindow);
    m_filtro = readFiltro();
    // Saved after readFiltro(), so lists with a refused line are not remembered, but before
    // open(), so the filter is kept even if opening the data fails. The lists are stored as typed,
    // blank lines included.
    RememberedFilter{m_filtro.lineId, m_filtro.situation, edtDestinos->toPlainText(), edtLote->toPlainText(),
                     edtCamara->toPlainText()}
        .save();
    m_report.open(m_filtro);

    if (sender == B_Visualiza) {
        // The preview gets a function that starts a generation rather than finished pages.
        Preview([this] { return m_report.start(); });
    } else if (printing) {
        // A big day takes minutes: the pages are built under a progress window the user can stop.
        report::FillRun run = m_report.start();
        {
            // The inner block destroys the progress window before printing begins. When fill()
            // returns false the method ends here and nothing is printed.
            forms::ProgressWindow progress(this);
            if (!progress.fill(run))
                return;
        }
        // Printing takes the document out of the run; an empty result means there is nothing to
        // tell the user.
        const QString printed = forms::PrintCommand::print(this, run.takeDocument(), printer());
        if (!printed.isEmpty())
            ui::MessageService::information(this, printed);
    }
}

} // namespace r10::ph
