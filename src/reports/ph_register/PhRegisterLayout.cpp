/*
 * Assembles the printed form of the pH register as a tree of nested reports, bands and print
 * objects, all placed in millimetres. PhRegisterLayout::build() sets the page and hangs the page
 * header, the chamber group, the opening detail, the closing summary and the page footer on the
 * main report. Builder functions return finished child reports by value, and subreport() wraps
 * them into an object of the parent's band. Nothing here reads data: texts and sums carry field
 * names, and some labels start empty or hidden. Objects are tied together by name and by list
 * order, so renaming or reordering them changes more than the line touched.
 */
#include "reports/ph_register/PhRegisterLayout.h"

#include <array>

namespace r10::ph {

namespace {

using report::Band;
using report::ColumnOrder;
using report::LineOrientation;
using report::PrintObject;
using report::Report;
using report::SystemVariableKind;
using report::TextStyle;

// Silver fills the title bars of the chamber header, the tables and the legends; LightGrey below
// is kept for the R10 box and the heading of the reasons table.
const QColor Silver(192, 192, 192);
const QColor LightGrey(238, 238, 238);

// Horizontal flags without a vertical one; the rect's top places the text vertically.
constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Right = Qt::AlignRight;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;

// Names the last argument of font(), so that calls read font(8, Right, Bold). It follows the
// alignment, so bold left-aligned text has to spell out Left.
enum Weight { Regular, Bold };

// Left, top, width and height in millimetres, not two corners: mm(28.046, 18.785, 105.304, 3.44)
// ends at 133.35. Objects inside a region keep the coordinates of the band, as
// ppRegionConformePara shows.
QRectF mm(qreal left, qreal top, qreal width, qreal height) {
    return QRectF(left, top, width, height);
}

// Sets size, alignment and weight; the rest of the style keeps its defaults, so callers set italic
// or colour on the finished object.
TextStyle font(qreal sizePt, Qt::Alignment alignment = Left, Weight weight = Regular) {
    TextStyle style;
    style.sizePt = sizePt;
    style.alignment = alignment;
    style.bold = weight == Bold;
    return style;
}

// Labels size themselves to their captions, the aligned edge staying in place.
PrintObject label(const QString& name, const QString& caption, const QRectF& rect, const TextStyle& style) {
    // With automatic sizing the rect mainly fixes the aligned edge. In the page header "Linha
    // Produção:" (2.117 + 24.871) and "Data do Abate:" (5.292 + 21.696) both end at 26.988, though
    // their captions differ in length.
    PrintObject object = PrintObject::label(name, caption, rect, style);
    object.autoSize = true;
    return object;
}

// Unlike label(), this leaves automatic sizing and word wrap untouched; a caller whose field may
// outgrow the rect has to turn one of them on. An omitted format leaves displayFormat empty.
PrintObject text(const QString& name, const QString& field, const QRectF& rect, const TextStyle& style,
                 const QString& displayFormat = {}) {
    PrintObject object = PrintObject::dataText(name, field, rect, style);
    object.displayFormat = displayFormat;
    return object;
}

// Takes the object by value and hands it back, so that it can wrap a text() call inside a band's
// object list. It is used for lot numbers, total hours and the carcass count, where a zero prints
// as nothing.
PrintObject blankWhenZero(PrintObject object) {
    object.blankWhenZero = true;
    return object;
}

// The defaults give an opaque white box with a black border, which belongs in the list before the
// texts it frames. Passing std::nullopt drops the fill or the stroke; a box listed after its texts
// needs the missing fill, or it would cover them.
PrintObject box(const QString& name, const QRectF& rect,
                const std::optional<QColor>& fill = QColor(Qt::white),
                const std::optional<QColor>& stroke = QColor(Qt::black)) {
    PrintObject object = PrintObject::box(name, rect);
    object.fill = fill;
    object.stroke = stroke;
    return object;
}

// The rect has no width: left gives the position and height the length of the line.
PrintObject vline(const QString& name, qreal left, qreal top, qreal height) {
    return PrintObject::line(name, LineOrientation::Vertical, mm(left, top, 0.0, height));
}

// Takes the extent across the line as well, which differs between callers: 0.794 for the rule
// above the footer texts, 0.529 or 0.265 for the lines over the three roles.
PrintObject hline(const QString& name, qreal left, qreal top, qreal width, qreal height) {
    return PrintObject::line(name, LineOrientation::Horizontal, mm(left, top, width, height));
}

// Bands are of fixed height unless dynamic is passed; a band holding a subreport or a stretching
// object has to pass true. A braced list of objects is copied into the vector, because
// initializer_list elements are const, so PrintObject must stay copyable even where a caller
// writes std::move inside the braces.
Band band(const QString& name, qreal heightMm, std::vector<PrintObject> objects, bool dynamic = false) {
    Band result;
    result.name = name;
    result.heightMm = heightMm;
    result.dynamic = dynamic;
    result.objects = std::move(objects);
    return result;
}

// Zero margins make the child's x = 0 coincide with the left edge of its subreport object, so
// child coordinates can be added to the parent's. Only the lots grid asks for a left margin.
Report childReport(const QString& name, qreal leftMarginMm = 0.0) {
    Report child;
    child.name = name;
    child.pageSetup.marginsMm = QMarginsF(leftMarginMm, 0.0, 0.0, 0.0);
    return child;
}

// The child is moved into the object, which then owns it; later changes have to go through the
// object or be made before this call. keepTogether stays false unless asked for.
PrintObject subreport(const QString& name, const QRectF& rect, Report child, bool keepTogether = false) {
    PrintObject object = PrintObject::subreport(name, rect, std::move(child));
    object.keepTogether = keepTogether;
    return object;
}

// The A4 landscape width less both side margins set in build(): 297 - 2 x 6.35 = 284.3. Only the
// page number uses this constant; frames and subreports write 284.3 out, so a change of paper or
// margins has to be carried to those too.
constexpr qreal PrintableWidth = 284.3;

// In these patterns mm is the month and nn the minutes, as the next one shows. Qt's own date
// patterns use MM for the month and mm for minutes, so these strings cannot be handed to
// QDateTime::toString unchanged.
constexpr QLatin1StringView DateFormat("dd/mm/yyyy");
constexpr QLatin1StringView DateTimeFormat("dd/mm/yyyy hh:nn:ss");

// Page header --------------------------------------------------------------------------------------

Band ppHeaderBand1() {
    // The rect is only 0.794 mm wide. Being right-aligned and sized automatically, the text grows
    // leftwards from 270.669 + 0.794 = 271.463.
    PrintObject sif = text(QStringLiteral("ppDBText21"), QStringLiteral("SIF"),
                           mm(270.669, 42.333, 0.794, 3.705), font(8, Right));
    sif.style.italic = true;
    // Without this the value would have to fit the 0.794 mm rect.
    sif.autoSize = true;
    // The frame comes first, so that its white fill lies behind the texts, and it ends exactly at
    // the band's height: 17.727 + 29.898 = 47.625. The band is not dynamic, so it does not grow
    // for long filter lists. ppLblProcedencia, ppLblLote and ppLblCamara start empty; their names
    // are the handle for filling in the heading texts of the filter.
    return band(QStringLiteral("ppHeaderBand1"), 47.625,
                {box(QStringLiteral("ppShape30"), mm(0, 17.727, 284.3, 29.898)),
                 PrintObject::image(QStringLiteral("ppImage1"), mm(0, 1.058, 44.979, 16.404)),
                 label(QStringLiteral("ppLabel12"), QStringLiteral("Registro de pH em Meias Carcaças"),
                       mm(186.267, 11.113, 97.367, 5.821), font(14, Right, Bold)),
                 label(QStringLiteral("ppLabel13"), QStringLiteral("Linha Produção:"),
                       mm(2.117, 18.785, 24.871, 3.44), font(8, Right, Bold)),
                 text(QStringLiteral("ppDBText6"), QStringLiteral("DESCRICAO_LINHA"),
                      mm(28.046, 18.785, 105.304, 3.44), font(8)),
                 label(QStringLiteral("ppLabel14"), QStringLiteral("Data do Abate:"),
                       mm(5.292, 22.754, 21.696, 3.44), font(8, Right, Bold)),
                 text(QStringLiteral("ppDBText10"), QStringLiteral("DATA_ABATE"),
                      mm(28.046, 22.754, 26.988, 3.44), font(8), DateFormat),
                 sif,
                 label(QStringLiteral("ppLabel16"), QStringLiteral("Situação:"), mm(14.288, 38.1, 12.7, 3.44),
                       font(8, Left, Bold)),
                 text(QStringLiteral("ppDBText15"), QStringLiteral("SITUACAO_FILTRO"),
                      mm(28.046, 38.1, 26.988, 3.44), font(8)),
                 label(QStringLiteral("ppLabel25"), QStringLiteral("Habilitação:"),
                       mm(10.9, 26.723, 16.087, 3.387), font(8, Right, Bold)),
                 label(QStringLiteral("ppLabel26"), QStringLiteral("Lote:"), mm(19.95, 30.692, 6.773, 3.302),
                       font(8, Right, Bold)),
                 label(QStringLiteral("ppLabel27"), QStringLiteral("Câmara:"),
                       mm(15.896, 34.396, 11.091, 3.302), font(8, Right, Bold)),
                 label(QStringLiteral("ppLblProcedencia"), {}, mm(28.046, 26.723, 18.711, 3.302), font(8)),
                 label(QStringLiteral("ppLblLote"), {}, mm(28.046, 30.692, 8.805, 3.302), font(8)),
                 label(QStringLiteral("ppLblCamara"), {}, mm(28.046, 34.396, 13.208, 3.302), font(8)),
                 box(QStringLiteral("ppShape31"), mm(273.58, 41.01, 10.583, 6.35), LightGrey, std::nullopt),
                 label(QStringLiteral("ppLabel29"), QStringLiteral("R10"), mm(275.696, 41.804, 7.144, 4.763),
                       font(11, Right, Bold))});
}

// Chamber header: the lots of the chamber, seven to a row -----------------------------------------

Report ppChildReport2() {
    Report lots = childReport(QStringLiteral("ppChildReport2"), 3.81);
    // Seven columns, each 5.588 mm wide and starting 5.588 mm after the one before. With the 3.81
    // margin they end at 3.81 + 7 x 5.588 = 42.926, inside the 47.89 mm of ppSubReport2; an eighth
    // would end at 48.514. AcrossThenDown fills a row of lots before starting the next.
    lots.columns = {7, 5.588, 5.588, ColumnOrder::AcrossThenDown};
    lots.detail = band(QStringLiteral("ppDetailBand3"), 4.763,
                       {blankWhenZero(text(QStringLiteral("ppDBText18"), QStringLiteral("LOTE"),
                                           mm(0.794, 0.529, 3.175, 3.429), font(7, Right)))});
    return lots;
}

// The chamber header, ppGroupHeaderBand1. The same objects head each further opening of the chamber
// (ppTitleBandAbertura), so that every opening shows its own times, count and lots.
Band chamberHeader(const QString& name) {
    // The band is dynamic, so its outline must follow it; with a fixed box the frame would stop at
    // 21.696 mm when the header grows.
    PrintObject frame = box(QStringLiteral("ppShape5"), mm(0, 0, 284.3, 21.696));
    frame.stretchWithBand = true;
    // The lots as a range list, where the grid would need more rows than the header has room for
    // (LotList): from the grid's first cell to a little short of the frame's right edge.
    PrintObject lotRanges =
        PrintObject::label(QStringLiteral("ppLblLotes"), {}, mm(236.115, 16.933, 46.85, 3.44), font(7));
    // The label starts where the grid's first lot text does: 231.511 (subreport) + 3.81 (child
    // margin) + 0.794 (text) = 236.115. Moving the grid means moving this label too. It ends at
    // 282.965, so longer range lists have to wrap.
    lotRanges.wordWrap = true;
    // Grid and label occupy the same place, so they are alternatives: whoever shows this label has
    // to hide ppSubReport2, or both print over each other.
    lotRanges.visible = false;
    PrintObject maturacao = text(QStringLiteral("ppDBText5"), QStringLiteral("DESC_MATURACA"),
                                 mm(244.475, 0.529, 38.629, 3.704), font(9, Centre, Bold));
    // White, because the text stands on the black ppShape23; it must stay behind that box in the
    // list below to be drawn on top of it.
    maturacao.style.color = Qt::white;
    // Called for two bands, so every object name below except the band's own occurs twice in the
    // finished tree: in the group header and in the title of ppChildReport3. Code that looks an
    // object up by name has to reach both copies. List order matters too: ppShape9 ends at 244.74
    // and ppShape23 starts at 243.682, so the black box covers the end of the silver bar.
    return band(
        name, 21.696,
        {frame,
         box(QStringLiteral("ppShape9"), mm(0.265, 0.265, 244.475, 4.763), Silver, Silver),
         text(QStringLiteral("ppDBText8"), QStringLiteral("DESCRICAO_CAMARA"),
              mm(17.463, 0.794, 79.375, 3.704), font(9, Left, Bold)),
         label(QStringLiteral("ppLabel6"), QStringLiteral("Abertura:"), mm(12.171, 9.79, 14.288, 3.175),
               font(8, Right, Bold)),
         text(QStringLiteral("ppDBText3"), QStringLiteral("DATA_ABERTURA_CAMARA"),
              mm(27.252, 9.79, 40.481, 3.175), font(8), DateTimeFormat),
         label(QStringLiteral("ppLabel5"), QStringLiteral("Fechamento:"), mm(7.144, 5.821, 19.315, 3.175),
               font(8, Right, Bold)),
         text(QStringLiteral("ppDBText2"), QStringLiteral("DATA_FECHAMENTO_CAMARA"),
              mm(27.252, 5.821, 40.481, 3.175), font(8), DateTimeFormat),
         label(QStringLiteral("ppLabel11"), QStringLiteral("Total Horas:"), mm(69.586, 16.933, 16.404, 3.44),
               font(8, Left, Bold)),
         blankWhenZero(text(QStringLiteral("ppDBText7"), QStringLiteral("TOTAL_HORAS"),
                            mm(87.842, 16.933, 17.463, 3.429), font(8))),
         label(QStringLiteral("ppLabel3"), QStringLiteral("Câmara:"), mm(3.969, 0.794, 12.7, 3.704),
               font(9, Left, Bold)),
         box(QStringLiteral("ppShape23"), mm(243.682, 0, 40.481, 5.027), QColor(Qt::black)),
         maturacao,
         label(QStringLiteral("ppLabel18"), QStringLiteral("Número de Carcaças na Câmara:"),
               mm(196.321, 12.965, 47.361, 3.387), font(8, Left, Bold)),
         blankWhenZero(text(QStringLiteral("ppDBText17"), QStringLiteral("TOTAL_CABECAS_CAMARA"),
                            mm(245.798, 12.965, 17.463, 3.429), font(8, Right))),
         label(QStringLiteral("ppLabel19"), QStringLiteral("Identificação dos Lotes:"),
               mm(196.321, 16.933, 33.867, 3.44), font(8, Left, Bold)),
         subreport(QStringLiteral("ppSubReport2"), mm(231.511, 16.404, 47.89, 3.969), ppChildReport2()),
         lotRanges,
         label(QStringLiteral("ppLabel23"), QStringLiteral("Data Início Coleta:"),
               mm(0.794, 13.494, 26.194, 3.175), font(8, Right, Bold)),
         label(QStringLiteral("ppLabel24"), QStringLiteral("Data Final Coleta:"),
               mm(0, 17.198, 26.458, 3.175), font(8, Right, Bold)),
         text(QStringLiteral("ppDBText19"), QStringLiteral("DATA_INICIO_COLETA"),
              mm(27.252, 13.494, 40.481, 3.175), font(8), DateTimeFormat),
         text(QStringLiteral("ppDBText20"), QStringLiteral("DATA_FIM_COLETA"),
              mm(27.252, 17.198, 40.481, 3.175), font(8), DateTimeFormat)},
        true);
}

// Half carcasses of one opening: a table of eight columns, in two newspaper columns -----------------

// One column of the table: its heading cell and label, its row cell and data text.
struct TableColumn {
    // TableColumns fills these members by position. Reordering them, or swapping two neighbours of
    // the same type, still compiles and silently puts names or measures in the wrong place.
    const char* headerBox = nullptr;
    qreal headerLeft = 0, headerWidth = 0;
    const char* heading = nullptr;
    const char* headingText = nullptr;
    // Kept apart from the data's alignment: "Seq." is headed to the right while its values are
    // centred.
    Qt::Alignment headingAlignment;
    const char* rowBox = nullptr;
    qreal rowLeft = 0, rowWidth = 0;
    const char* dataText = nullptr;
    const char* field = nullptr;
    // textLeft and textWidth place the heading as well as the data. textTop applies to the data
    // row alone: 0 for SISBOV and pH, DataTop for the others.
    qreal textLeft = 0, textTop = 0, textWidth = 0;
    Qt::Alignment alignment;
    // An empty string means no format. The pH column's has two sections, the second for negative
    // values, both with two decimals.
    const char* displayFormat = nullptr;
};

// Room for two heading lines: the lower one starts at 3.704 and ends at 3.704 + 2.91 = 6.614.
constexpr qreal HeaderHeight = 7.144;
// The height a row cell starts with; ppDetailBand5 itself is 3.704 high, and the cells stretch
// with it.
constexpr qreal RowHeight = 3.175;
// DataTop + DataHeight = 0.265 + 2.91 = 3.175, so a one-line text ends exactly at RowHeight.
// Change the three together.
constexpr qreal DataTop = 0.265;
constexpr qreal DataHeight = 2.91;

// Column 7 ("Conforme Para") and the two-line heading of column 8 are built apart.
const TableColumn TableColumns[] = {
    {"ppShape17", 0, 6.879, "ppLabel35", "Lote", Right, "ppShape21", 0, 6.879, "ppDBText27", "LOTE", 0.529,
     DataTop, 5.556, Right, ""},
    {"ppShape1", 6.615, 8.2, "ppLabel4", "Seq.", Right, "ppShape4", 6.615, 8.2, "ppDBText9", "SEQUENCIAL",
     7.144, DataTop, 7.142, Centre, ""},
    {"ppShape26", 14.55, 8.73, "ppLabel30", "Banda", Centre, "ppShape27", 14.551, 8.73, "ppDBText23", "BANDA",
     15.211, DataTop, 7.408, Centre, ""},
    {"ppShape24", 23.016, 15.875, "ppLabel28", "Habilitação", Centre, "ppShape25", 23.016, 15.875,
     "ppDBText22", "PROCEDENCIA", 24.471, DataTop, 12.965, Centre, ""},
    {"ppShape16", 38.626, 19.844, "ppLabel36", "SISBOV", Centre, "ppShape20", 38.626, 19.844, "ppDBText26",
     "NUMERO_DIA", 39.42, 0, 17.992, Centre, ""},
    {"ppShape15", 58.206, 8.467, "ppLabel37", "pH", Right, "ppShape19", 58.206, 8.467, "ppDBText25",
     "VALOR_PH", 59.397, 0, 6.085, Right, "#,0.00;-#,0.00"},
};

// Table strings such as "Habilitação" hold non-ASCII characters, so they must be decoded as UTF-8,
// and the source must be compiled with UTF-8 literals. A null pointer gives a null QString.
QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

Band ppColumnHeaderBand2() {
    // Boxes and headings are gathered apart and joined at the end. Headings size themselves and
    // may pass their cell's edge, where the white fill of a box listed later would cut them off.
    std::vector<PrintObject> boxes;
    std::vector<PrintObject> headings;
    // Headings stand over their column's data text.
    for (const TableColumn& column : TableColumns) {
        // Neighbouring cells overlap by about 0.265 mm, so that their borders fall on each other
        // instead of showing as double lines: Lote ends at 6.879 and Seq. starts at 6.615.
        boxes.push_back(
            box(utf8(column.headerBox), mm(column.headerLeft, 0, column.headerWidth, HeaderHeight)));
        headings.push_back(label(utf8(column.heading), utf8(column.headingText),
                                 mm(column.textLeft, 3.704, column.textWidth, DataHeight),
                                 font(7, column.headingAlignment, Bold)));
    }
    boxes.push_back(box(QStringLiteral("ppShape14"), mm(66.408, 0, 55.834, HeaderHeight)));
    boxes.push_back(box(QStringLiteral("ppShape2"), mm(121.973, 0, 19.579, HeaderHeight)));
    // Has the left edge and width of the STATUS text in ppDetailBand5, so that the heading stays
    // centred over it.
    headings.push_back(label(QStringLiteral("ppLabel38"), QStringLiteral("Conforme Para"),
                             mm(67.2, 3.704, 54.239, DataHeight), font(7, Centre, Bold)));
    // One heading split over two labels, hyphenated by hand: this part stands at 1.058 and
    // "ssificação" below it at 3.704, both from the same left edge.
    headings.push_back(label(QStringLiteral("ppLabel40"), QStringLiteral("Motivo Descla-"),
                             mm(123.031, 1.058, 16.669, DataHeight), font(7)));
    headings.push_back(label(QStringLiteral("ppLabel15"), QStringLiteral("ssificação"),
                             mm(123.031, 3.704, 11.378, DataHeight), font(7)));
    // Appending after the last box puts the headings on top. The strings and styles are moved out,
    // so headings must not be used afterwards.
    for (PrintObject& heading : headings)
        boxes.push_back(std::move(heading));
    return band(QStringLiteral("ppColumnHeaderBand2"), HeaderHeight, std::move(boxes));
}

// A cell of a half-carcass row: it grows with the row's tallest text, so that a wrapped status
// stays on its (red) cell and no cell border strikes through a text.
PrintObject rowCell(const QString& name, qreal left, qreal width) {
    PrintObject cell = box(name, mm(left, 0, width, RowHeight));
    cell.stretchWithBand = true;
    return cell;
}

Band ppDetailBand5() {
    // The same split as in the column header: cells first, texts after them, so that no opaque
    // cell hides a neighbour's text.
    std::vector<PrintObject> boxes;
    std::vector<PrintObject> texts;
    for (const TableColumn& column : TableColumns) {
        boxes.push_back(rowCell(utf8(column.rowBox), column.rowLeft, column.rowWidth));
        texts.push_back(text(utf8(column.dataText), utf8(column.field),
                             mm(column.textLeft, column.textTop, column.textWidth, DataHeight),
                             font(7, column.alignment), utf8(column.displayFormat)));
    }

    // The status text wraps and grows its region, and so the row and its cells.
    PrintObject status = text(QStringLiteral("ppDBText24"), QStringLiteral("STATUS"),
                              mm(67.2, DataTop, 54.239, DataHeight), font(6, Centre));
    // The status is the one text of this row that wraps. Its extra lines raise the region, the
    // region raises the dynamic band, and the cells stretch with the band.
    status.wordWrap = true;
    // The region is listed among the boxes, so its status text is drawn before ppShape6. That is
    // harmless only while they do not meet: the text ends at 67.2 + 54.239 = 121.439 and ppShape6
    // starts at 121.978.
    boxes.push_back(
        PrintObject::region(QStringLiteral("ppRegionConformePara"), mm(66.411, 0, 55.827, 3.702),
                            {rowCell(QStringLiteral("ppShape18"), 66.408, 55.836), std::move(status)}));
    boxes.push_back(rowCell(QStringLiteral("ppShape6"), 121.978, 19.574));
    // Not wrapped, so a long list of codes does not make the row taller; it has 17.727 mm for its
    // text.
    texts.push_back(text(QStringLiteral("ppDBText11"), QStringLiteral("ANOMALIAS"),
                         mm(123.031, DataTop, 17.727, 2.646), font(6, Centre)));
    for (PrintObject& item : texts)
        boxes.push_back(std::move(item));
    return band(QStringLiteral("ppDetailBand5"), 3.704, std::move(boxes), true);
}

Report ppChildReport3() {
    // Its own page (A4 with a 1.27 mm left margin) sizes the two columns at 144.69 mm; the table
    // starts at the subreport's left edge, so that its two columns span the printable width
    // (142.748 + 141.552 = 284.3 mm) and its last column ends at the right margin.
    Report halves = childReport(QStringLiteral("ppChildReport3"));
    // The third value is where the second column starts. The columns are wider (144.69) than that
    // step, yet the tables do not collide: the first ends at 121.978 + 19.574 = 141.552, which
    // leaves 1.196 mm before 142.748. DownThenAcross fills the left column before the right one.
    halves.columns = {2, 144.69, 142.748, ColumnOrder::DownThenAcross};
    // A further opening of the chamber starts under its own header; where it starts a page, the
    // chamber header repeated there already shows it.
    halves.title = chamberHeader(QStringLiteral("ppTitleBandAbertura"));
    // The title must already be assigned, as it is dereferenced here.
    halves.title->omitAtPageTop = true;
    halves.columnHeader = ppColumnHeaderBand2();
    halves.detail = ppDetailBand5();
    halves.columnFooter = band(QStringLiteral("ppColumnFooterBand2"), 0.0, {});
    return halves;
}

// Chamber footer: half carcasses by status, then the chamber's legend -----------------------------

// A column line of a status row: it runs down the row however tall a wrapped status makes it.
PrintObject rowLine(const char* name, qreal left, qreal height) {
    // height is only the starting length, normally the height of the row's band; stretching does
    // the rest.
    PrintObject line = vline(utf8(name), left, 0, height);
    line.stretchWithBand = true;
    return line;
}

// One row of a table of half carcasses by status (a chamber's or the grand totals): three column
// lines, the quantity and the status. names: the three lines, the quantity text, the status text.
// The row grows when its status wraps (the report wraps a status whose cut would read as another's).
Band statusRow(const QString& name, qreal heightMm, const std::array<const char*, 5>& names) {
    // The names go by role, not by position on paper: the fourth is the quantity, printed on the
    // right, the fifth the status, printed on the left. Swapping them compiles and only exchanges
    // the object names. A list with fewer than five leaves null pointers, which become empty
    // names.
    return band(
        name, heightMm,
        {rowLine(names[0], 0, heightMm), rowLine(names[1], 41.54, heightMm),
         rowLine(names[2], 62.971, heightMm),
         text(utf8(names[3]), QStringLiteral("QUANTIDADE"), mm(46.302, DataTop, 12.171, DataHeight),
              font(7, Right)),
         text(utf8(names[4]), QStringLiteral("STATUS"), mm(1.852, DataTop, 36.513, DataHeight), font(7))},
        true);
}

Report ppChildReport4() {
    Report legend = childReport(QStringLiteral("ppChildReport4"));
    // The heading of the range column is itself a field, DESCRICAO_PH, so it comes from the
    // legend's data and not from a fixed caption. The two heading boxes meet around 72.231, where
    // ppLine7 continues the division in the rows, and both parts end at 103.981.
    legend.title = band(QStringLiteral("ppTitleBand3"), 13.229,
                        {box(QStringLiteral("ppShape12"), mm(0, 3.44, 103.981, 5.027), Silver),
                         box(QStringLiteral("ppShape11"), mm(72.231, 8.202, 31.75, 5.027)),
                         label(QStringLiteral("ppLabel2"), QStringLiteral("Legenda"),
                               mm(1.323, 4.233, 13.229, 3.704), font(9, Left, Bold)),
                         box(QStringLiteral("ppShape13"), mm(0, 8.202, 72.496, 5.027)),
                         label(QStringLiteral("ppLabel10"), QStringLiteral("Descrição"),
                               mm(1.323, 9.26, 12.7, 3.175), font(8)),
                         text(QStringLiteral("ppDBText16"), QStringLiteral("DESCRICAO_PH"),
                              mm(74.613, 9.26, 27.517, 3.175), font(8, Right))});
    legend.detail = band(QStringLiteral("ppDetailBand4"), 3.704,
                         {box(QStringLiteral("ppShape22"), mm(0, 0, 103.981, 3.704), std::nullopt),
                          text(QStringLiteral("ppDBText13"), QStringLiteral("DESCRICAO"),
                               mm(1.323, DataTop, 69.586, DataHeight), font(7)),
                          vline(QStringLiteral("ppLine7"), 72.231, 0, 3.704),
                          text(QStringLiteral("ppDBText14"), QStringLiteral("PH"),
                               mm(74.613, DataTop, 27.517, DataHeight), font(7, Right))});
    return legend;
}

Report ppChildReport1() {
    // In the space above the table's heading, shown only when some of the half carcasses it counts
    // print no row.
    PrintObject notPrinted = label(QStringLiteral("ppLblMeiasNaoImpressas"), {}, mm(1.852, 2.646, 59.0, 2.91),
                                   font(7, Left, Bold));
    // Hidden until there is something to report. It ends at 2.646 + 2.91 = 5.556, clear of the
    // silver bar at 6.879, so showing it moves nothing.
    notPrinted.visible = false;
    Report totals = childReport(QStringLiteral("ppChildReport1"));
    totals.title = band(
        QStringLiteral("ppTitleBand1"), 17.992,
        {box(QStringLiteral("ppShape8"), mm(41.54, 12.965, 21.696, 5.027)),
         box(QStringLiteral("ppShape3"), mm(0, 6.879, 63.236, 6.35), Silver),
         label(QStringLiteral("ppLabel1"), QStringLiteral("Total de Meias Carcaças"),
               mm(1.852, 8.202, 36.83, 3.81), font(9, Left, Bold)),
         box(QStringLiteral("ppShape7"), mm(0, 12.965, 41.804, 5.027)),
         label(QStringLiteral("ppLabel8"), QStringLiteral("Status"), mm(1.852, 14.023, 8.086, 3.26), font(8)),
         label(QStringLiteral("ppLabel9"), QStringLiteral("Quantidade"), mm(45.773, 14.288, 12.615, 2.879),
               font(7, Right)),
         notPrinted});
    totals.detail = statusRow(QStringLiteral("ppDetailBand2"), 3.44,
                              {"ppLine5", "ppLine1", "ppLine3", "ppDBText4", "ppDBText1"});
    // The sum uses the left edge and width of the quantity in statusRow(), so both end at 46.302 +
    // 12.171 = 58.473 and the digits line up. The legend hangs in this summary, and so follows the
    // last status row and the total however many rows there are.
    totals.summary =
        band(QStringLiteral("ppSummaryBand2"), 17.992,
             {box(QStringLiteral("ppShape10"), mm(0, 0, 63.236, 4.498), std::nullopt),
              PrintObject::dataSum(QStringLiteral("ppDBCalc1"), QStringLiteral("QUANTIDADE"),
                                   mm(46.302, 0.529, 12.171, DataHeight), font(7, Right)),
              vline(QStringLiteral("ppLine2"), 41.54, 0, 4.233),
              subreport(QStringLiteral("ppSubReport4"), mm(0, 9.26, 284.3, 5.027), ppChildReport4(), true)},
             true);
    return totals;
}

// Closing summary: grand totals with the general legend, then the disqualification reasons --------

Report ppChildReport7() {
    Report legend = childReport(QStringLiteral("ppChildReport7"));
    // ppShape44 comes after the three vertical lines and covers their upper 4.41 mm, so they
    // appear to start below the silver bar. Here the range heading is a plain label, where the
    // chamber legend prints a field.
    legend.title = band(
        QStringLiteral("ppTitleBand5"), 9.26,
        {box(QStringLiteral("ppShape43"), mm(72.675, 4.234, 37.747, 5.027), QColor(Qt::white), std::nullopt),
         label(QStringLiteral("ppLabel45"), QStringLiteral("Descrição ph Aceito"),
               mm(1.323, 5.027, 25.929, 3.704), font(8)),
         label(QStringLiteral("pplblDescrPH"), QStringLiteral("PH"), mm(104.775, 4.498, 3.44, 3.704),
               font(8, Right)),
         vline(QStringLiteral("ppLine15"), 0, 0, 9.26), vline(QStringLiteral("ppLine16"), 110.161, 0, 9.26),
         vline(QStringLiteral("ppLine17"), 72.141, 0, 9.26),
         box(QStringLiteral("ppShape44"), mm(0.18, 0, 110.243, 4.41), Silver),
         label(QStringLiteral("ppLabel46"), QStringLiteral("Legenda"), mm(1.323, 0.705, 13.229, 3.704),
               font(9, Left, Bold))});
    // The frame is last in the list, on top of the texts and lines. It must keep its missing fill;
    // a filled box here would blank every row.
    legend.detail = band(QStringLiteral("ppDetailBand8"), 4.233,
                         {text(QStringLiteral("ppDBText34"), QStringLiteral("DESCRICAO"),
                               mm(1.323, 0.532, 69.586, DataHeight), font(7)),
                          text(QStringLiteral("ppDBText35"), QStringLiteral("PH"),
                               mm(74.613, 0.532, 33.69, DataHeight), font(7, Right)),
                          vline(QStringLiteral("ppLine14"), 72.231, 0, 4.233),
                          vline(QStringLiteral("ppLine19"), 110.16, 0, 4.233),
                          box(QStringLiteral("ppShape45"), mm(0, 0, 110.42, 4.233), std::nullopt)});
    return legend;
}

Report ppChildReport6() {
    Report totals = childReport(QStringLiteral("ppChildReport6"));
    // The "Total Geral" bar spans the page, while the table below it keeps the 63.236 mm and the
    // column positions that statusRow() draws to.
    totals.title = band(
        QStringLiteral("ppTitleBand4"), 19.315,
        {box(QStringLiteral("ppShape38"), mm(0, 14.288, 41.804, 5.027)),
         box(QStringLiteral("ppShape39"), mm(0, 7.936, 63.236, 6.35), Silver),
         box(QStringLiteral("ppShape40"), mm(41.54, 14.288, 21.696, 5.027)),
         label(QStringLiteral("ppLabel44"), QStringLiteral("Total de Meias Carcaças"),
               mm(1.852, 9.258, 36.83, 3.81), font(9, Left, Bold)),
         label(QStringLiteral("ppLabel42"), QStringLiteral("Quantidade"), mm(45.773, 15.435, 12.615, 2.879),
               font(7, Right)),
         label(QStringLiteral("ppLabel43"), QStringLiteral("Status"), mm(1.852, 15.17, 8.086, 3.26), font(8)),
         box(QStringLiteral("ppShape37"), mm(0.265, 0.265, 283.987, 4.763), Silver, Silver),
         label(QStringLiteral("ppLabel41"), QStringLiteral("Total Geral"), mm(109.802, 0.794, 16.14, 3.969),
               font(9, Centre, Bold))});
    totals.detail = statusRow(QStringLiteral("ppDetailBand7"), 3.969,
                              {"ppLine10", "ppLine11", "ppLine12", "ppDBText31", "ppDBText32"});
    // The grand total is an empty label and not a sum as in the chamber's table, so it prints
    // nothing until a caption is set under this name. It ends at 44.186 + 14.287 = 58.473, in line
    // with the quantities above.
    totals.summary =
        band(QStringLiteral("ppSummaryBand4"), 12.171,
             {subreport(QStringLiteral("ppSubReport7"), mm(0, 7.144, 284.3, 5.027), ppChildReport7()),
              vline(QStringLiteral("ppLine13"), 41.54, 0, 4.233),
              box(QStringLiteral("ppShape41"), mm(0, 0, 63.236, 4.498), std::nullopt),
              label(QStringLiteral("ppLblTotalGeral"), {}, mm(44.186, 1.323, 14.287, 3.175), font(7, Right))},
             true);
    return totals;
}

Report ppChildReport5() {
    Report reasons = childReport(QStringLiteral("ppChildReport5"));
    // The column divisions are boxes 0.265 mm wide at 14.288 and 148.432, the same positions at
    // which the row cells below begin.
    reasons.title = band(QStringLiteral("ppTitleBand2"), 14.552,
                         {box(QStringLiteral("ppShape28"), mm(0.265, 7.144, 166.159, 7.408), LightGrey),
                          label(QStringLiteral("ppLabel31"), QStringLiteral("Quantidade"),
                                mm(150.019, 10.054, 14.552, 3.175), font(8, Right)),
                          label(QStringLiteral("ppLabel32"), QStringLiteral("Descrição"),
                                mm(16.669, 9.79, 12.615, 3.26), font(8)),
                          box(QStringLiteral("ppShape29"), mm(148.432, 7.144, 0.265, 7.408)),
                          label(QStringLiteral("ppLabel33"), QStringLiteral("Motivo Desclassificações"),
                                mm(0.529, 1.852, 38.65, 3.81), font(9, Left, Bold)),
                          box(QStringLiteral("ppShape32"), mm(14.288, 7.144, 0.265, 7.408)),
                          label(QStringLiteral("ppLabel34"), QStringLiteral("Código"),
                                mm(1.323, 9.79, 11.113, 3.44), font(8, Right))});
    // The three cells overlap by 0.265 to 0.529 mm and end at 148.432 + 17.992 = 166.424, the
    // right edge of the heading (0.265 + 166.159).
    reasons.detail = band(QStringLiteral("ppDetailBand6"), 4.763,
                          {box(QStringLiteral("ppShape33"), mm(0.265, 0, 14.552, 4.763)),
                           box(QStringLiteral("ppShape34"), mm(148.432, 0, 17.992, 4.763)),
                           box(QStringLiteral("ppShape35"), mm(14.288, 0, 134.409, 4.763)),
                           text(QStringLiteral("ppDBText28"), QStringLiteral("QTDE"),
                                mm(151.607, 0.529, 11.377, 3.44), font(8, Right)),
                           text(QStringLiteral("ppDBText29"), QStringLiteral("DESCRICAO"),
                                mm(16.669, 0.529, 128.852, 3.44), font(8)),
                           text(QStringLiteral("ppDBText30"), QStringLiteral("CODIGO"),
                                mm(1.588, 0.529, 10.848, 3.44), font(8, Right))});
    // The total is given more width than a row's QTDE but the same right edge: 145.786 + 17.198
    // and 151.607 + 11.377 both give 162.984.
    reasons.summary = band(QStringLiteral("ppSummaryBand3"), 10.583,
                           {box(QStringLiteral("ppShape36"), mm(0.265, 0, 166.159, 4.763)),
                            PrintObject::dataSum(QStringLiteral("ppDBCalc2"), QStringLiteral("QTDE"),
                                                 mm(145.786, 0.794, 17.198, 3.175), font(8, Right)),
                            label(QStringLiteral("ppLabel39"), QStringLiteral("Total"),
                                  mm(5.821, 0.794, 6.615, 3.44), font(8, Left, Bold))},
                           true);
    return reasons;
}

Band ppSummaryBand1() {
    PrintObject reasons =
        subreport(QStringLiteral("ppSubReport5"), mm(0, 6.085, 284.3, 5.292), ppChildReport5(), true);
    // Refers to the grand totals subreport by name. That table grows with its rows, and without
    // the shift the reasons would be printed over it; renaming ppSubReport6 means changing this
    // string.
    reasons.shiftRelativeTo = QStringLiteral("ppSubReport6");
    // The gap already present in the design: 6.085 - (0 + 5.292) = 0.793.
    reasons.shiftGapMm = 0.793;
    // Shown instead of the two tables when the filter found no chamber opening.
    PrintObject nothingFound =
        label(QStringLiteral("ppLblNenhumaMeiaCarcaca"), PhRegisterLayout::emptyReportCaption(),
              mm(1.323, 1.058, 100.0, 3.969), font(9, Left, Bold));
    // It shares the top of the band with ppSubReport6, so showing it calls for hiding both
    // subreports.
    nothingFound.visible = false;
    Band summary = band(QStringLiteral("ppSummaryBand1"), 11.906,
                        {subreport(QStringLiteral("ppSubReport6"), mm(0, 0, 284.3, 5.292), ppChildReport6()),
                         std::move(reasons), std::move(nothingFound)},
                        true);
    // The grand totals start on a page of their own, apart from the last chamber's footer.
    summary.newPage = true;
    return summary;
}

// Page footer ----------------------------------------------------------------------------------------

Band ppFooterBand1() {
    // The emission date is this object and its caption ppLabel7; suppressing the date means hiding
    // both, or a lone "Emissão:" remains.
    PrintObject printDate =
        PrintObject::systemVariable(QStringLiteral("ppSystemVariable1"), SystemVariableKind::PrintDate,
                                    mm(234.421, 19.315, 14.288, 3.704), font(8));
    printDate.displayFormat = DateFormat;
    // "Página N de M" ends at the printable area's right edge whatever its digits: the box grows to
    // the left.
    PrintObject pageNumber = PrintObject::systemVariable(
        QStringLiteral("ppSystemVariable2"), SystemVariableKind::PageNumberOfCount,
        mm(PrintableWidth - 11.113, 19.315, 11.113, 3.175), font(8, Right));
    pageNumber.autoSize = true;
    // The three lines leave 12.965 mm free above them, and each role is centred under its line:
    // the first line's middle is 3.44 + 29.369 = 32.809, and so is that of its label.
    // ppNomeUsuario is only the caption; the user's name is the field in ppDBText12.
    return band(QStringLiteral("ppFooterBand1"), 22.49,
                {label(QStringLiteral("ppLabel17"), PhRegisterLayout::supplierCaption(),
                       mm(0.794, 19.315, 25.823, 3.302), font(8)),
                 hline(QStringLiteral("ppLine6"), 0, 19.05, 284.3, 0.794), printDate, pageNumber,
                 label(QStringLiteral("ppNomeUsuario"), QStringLiteral("Usuario:"),
                       mm(104.511, 19.315, 10.583, 3.175), font(8)),
                 text(QStringLiteral("ppDBText12"), QStringLiteral("USUARIO"),
                      mm(116.681, 19.315, 51.065, 3.175), font(8)),
                 label(QStringLiteral("ppLabel7"), QStringLiteral("Emissão:"),
                       mm(221.986, 19.315, 11.642, 3.175), font(8)),
                 hline(QStringLiteral("ppLine4"), 3.44, 12.965, 58.738, 0.529),
                 hline(QStringLiteral("ppLine8"), 112.713, 12.965, 58.738, 0.265),
                 hline(QStringLiteral("ppLine9"), 224.632, 12.965, 58.738, 0.529),
                 label(QStringLiteral("ppLabel20"), QStringLiteral("Inspetor de Qualidade"),
                       mm(13.494, 13.494, 38.629, 3.44), font(8, Centre, Bold)),
                 label(QStringLiteral("ppLabel21"), QStringLiteral("Supervisor de Qualidade"),
                       mm(122.767, 13.494, 38.629, 3.44), font(8, Centre, Bold)),
                 label(QStringLiteral("ppLabel22"), QStringLiteral("Garantia de Qualidade"),
                       mm(234.686, 13.494, 38.629, 3.44), font(8, Centre, Bold))});
}

} // namespace

report::Report PhRegisterLayout::build() {
    Report ppRelatorio;
    ppRelatorio.name = QStringLiteral("ppRelatorio");
    // A4 in landscape. PrintableWidth and the 284.3 mm frames depend on this width and the margins
    // below.
    ppRelatorio.pageSetup.paperMm = QSizeF(297.0, 210.0);
    // The height left is 210 - 12.7 = 197.3 mm. Less page header (47.625), page footer (22.49),
    // chamber header (21.696) and table heading (7.144), 98.345 mm remain, or 26 unwrapped rows of
    // 3.704 in each of the two columns. Raising any of those bands costs rows on every such page.
    ppRelatorio.pageSetup.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    // A detail of this report is a whole chamber opening (ppDetailBand1), not a half-carcass row.
    ppRelatorio.maxDetailsPerPage = 30;
    ppRelatorio.pageHeader = ppHeaderBand1();

    report::Group ppGroup1;
    ppGroup1.name = QStringLiteral("ppGroup1");
    // A group lasts while ID_CAMARA stays the same from row to row, so several openings of one
    // chamber share a group. The rows must arrive with each chamber's openings together, or a
    // chamber would be split into several groups.
    ppGroup1.field = QStringLiteral("ID_CAMARA");
    ppGroup1.newPage = true;
    // Repeats the chamber header on continuation pages; the title of ppChildReport3 relies on this
    // when it is omitted at the top of a page.
    ppGroup1.reprintHeader = true;
    ppGroup1.header = chamberHeader(QStringLiteral("ppGroupHeaderBand1"));
    // As a group footer, the totals and the legend come once per chamber, after its last opening,
    // and not after each opening.
    ppGroup1.footer = band(
        QStringLiteral("ppGroupFooterBand1"), 3.969,
        {subreport(QStringLiteral("ppSubReport1"), mm(0, 0, 188.119, 3.969), ppChildReport1(), true)}, true);
    // Moved from, so the group must be complete before this point.
    ppRelatorio.groups.push_back(std::move(ppGroup1));

    // The 197.38 mm of this rect do not bound the table: its two columns take their width from the
    // column settings of ppChildReport3 and span 284.3 mm.
    ppRelatorio.detail = band(
        QStringLiteral("ppDetailBand1"), 3.704,
        {subreport(QStringLiteral("ppSubReport3"), mm(0, 0, 197.38, 3.704), ppChildReport3(), true)}, true);
    ppRelatorio.summary = ppSummaryBand1();
    ppRelatorio.pageFooter = ppFooterBand1();
    return ppRelatorio;
}

} // namespace r10::ph
