// The preview's archive buttons, driven as a user would: Arquiva saves the pages shown through
// its file dialog, Abre shows an archive's pages instead of the report's (without generating it),
// and a file that is not an archive leaves the pages shown with the error box.

#include "forms/ReportViewer.h"
#include "forms/TCF_Preview7.h"
#include "platform/report/archive/ReportArchive.h"
#include "platform/report/export/JsonExporter.h"
#include "platform/report/page/BoxElement.h"
#include "platform/ui/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace r10;
using forms::TCF_Preview7;

namespace {

report::Document pages(int count, qreal top) {
    report::Document document;
    for (int number = 1; number <= count; ++number) {
        report::Page page;
        page.number = number;
        page.elements.push_back(report::BoxElement{QRectF(10, top + number, 100, 20),
                                                   Qt::yellow,
                                                   Qt::black,
                                                   report::kThinLineMm,
                                                   QStringLiteral("ppShape1"),
                                                   {}});
        document.appendPage(page);
    }
    return document;
}

QString tempPath(const QString& name) {
    const QString dir = qEnvironmentVariable("R10_TEST_TMP", QDir::tempPath());
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// Answers the file dialog the button opens: types the file name and presses Enter.
void answerFileDialog(const QString& objectName, const QString& filePath) {
    QTimer::singleShot(0, [objectName, filePath] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), objectName);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(filePath);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

// Runs steps once the preview's modal loop has started, then closes it.
template <typename Steps> void whenShown(TCF_Preview7& preview, Steps steps) {
    QTimer::singleShot(0, &preview, [&preview, steps]() mutable {
        steps();
        preview.close();
    });
}

} // namespace

class TestPreviewArchive : public QObject {
    Q_OBJECT
private slots:
    void saveThenOpen();
    void foreignFileKeepsThePages();
};

void TestPreviewArchive::saveThenOpen() {
    const QString path = tempPath(QStringLiteral("preview.r10arq"));
    QFile::remove(path);
    {
        TCF_Preview7 preview;
        whenShown(preview, [&] {
            answerFileDialog(QStringLiteral("ArchiveSaveDialog"), path);
            QTest::mouseClick(preview.B_Arquiva, Qt::LeftButton);
            // The status line says what was saved where.
            QCOMPARE(preview.L_Status->text(), QStringLiteral("Relatório arquivado em \"%1\" (3 páginas).")
                                                   .arg(QDir::toNativeSeparators(path)));
        });
        preview.Execute([] { return pages(3, 10); });
    }
    QCOMPARE(report::JsonExporter::toJson(report::ReportArchive::read(path).document),
             report::JsonExporter::toJson(pages(3, 10)));

    int generations = 0;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        answerFileDialog(QStringLiteral("ArchiveOpenDialog"), path);
        QTest::mouseClick(preview.B_Abre, Qt::LeftButton);
        QCOMPARE(preview.ppViewer1->pageCount(), 3);
        QCOMPARE(report::JsonExporter::toJson(preview.ppViewer1->document()),
                 report::JsonExporter::toJson(pages(3, 10)));
        QCOMPARE(preview.ppViewer1->absolutePageNo(), 1);
        // Entering the page field again shows the archive, it does not generate the report.
        preview.NumEdit1->setFocus();
        QCOMPARE(preview.ppViewer1->pageCount(), 3);
    });
    preview.Execute([&] {
        ++generations;
        return pages(5, 50);
    });
    QCOMPARE(generations, 1);
}

void TestPreviewArchive::foreignFileKeepsThePages() {
    const QString path = tempPath(QStringLiteral("not-an-archive.r10arq"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    ui::ScriptedMessages messages;
    TCF_Preview7 preview;
    whenShown(preview, [&] {
        answerFileDialog(QStringLiteral("ArchiveOpenDialog"), path);
        QTest::mouseClick(preview.B_Abre, Qt::LeftButton);
        QCOMPARE(messages.count(), 1);
        QVERIFY2(
            messages.messages().at(0).text.contains(QStringLiteral("não é um arquivo de relatório do R10")),
            qPrintable(messages.messages().at(0).text));
        QCOMPARE(preview.ppViewer1->pageCount(), 2);
        QVERIFY(preview.isVisible());
    });
    preview.Execute([] { return pages(2, 10); });
}

QTEST_MAIN(TestPreviewArchive)
#include "tst_PreviewArchive.moc"
