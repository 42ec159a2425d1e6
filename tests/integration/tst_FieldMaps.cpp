/*
 * Checks the global field maps: their size and order, the lookup of entries by column name, and
 * their release. init() builds the maps before each test and each data row, and cleanup() releases
 * them afterwards, so a test works on fresh maps. Data rows name a map by text, which mapNamed()
 * turns into the current global pointer. Entries are then read by position or found by key, and a
 * count of live entries shows whether the release freed them.
 */
#include "integration/FieldMaps.h"

#include <QTest>

using namespace r10::integration;

namespace {
// Holds the addresses of the global pointers and reads the chosen one on each call. Data functions
// run before init(), when the maps are not built, so their rows can carry only names.
const FieldMap* mapNamed(const QString& name) {
    const std::pair<const char*, const FieldMap* const*> maps[] = {
        {"MapaEscalaAbate", &MapaEscalaAbate},
        {"MapaNotaFiscalProdutor", &MapaNotaFiscalProdutor},
        {"MapaIndividuo", &MapaIndividuo},
        {"MapaCarcacaPesoLote", &MapaCarcacaPesoLote},
        {"MapaCarcacaPeso", &MapaCarcacaPeso},
        {"MapaCarcacaLote", &MapaCarcacaLote},
        {"MapaFornecedorSequencia", &MapaFornecedorSequencia},
        {"MapaLadoCarcaca", &MapaLadoCarcaca},
    };
    for (const auto& [mapName, map] : maps) {
        if (name == QLatin1String(mapName))
            return *map;
    }
    // Null means an unknown name here, but a released map gives null as well, so names passed in
    // must match the table exactly.
    return nullptr;
}
} // namespace

class TstFieldMaps : public QObject {
    Q_OBJECT

private slots:
    void init() { buildFieldMaps(); }
    // Runs even after releaseLeavesNothingAllocated(), which has already released the maps, so a
    // second release must do no harm.
    void cleanup() { releaseFieldMaps(); }

    void entriesInOrder_data();
    void entriesInOrder();
    void lookupByKey_data();
    void lookupByKey();
    void blankColumnsAreAllReachableByPosition();
    void releaseLeavesNothingAllocated();
};

// The first entry is pinned by its data set column and the last by its API name. With the count,
// this shows an entry added, lost or moved at either end.
void TstFieldMaps::entriesInOrder_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstKey");
    QTest::addColumn<QString>("lastApiKey");

    QTest::newRow("escala abate") << "MapaEscalaAbate" << 36 << "NUMERO_ORDEM_PRODUCAO"
                                  << "id_monitoramento";
    QTest::newRow("nota fiscal") << "MapaNotaFiscalProdutor" << 3 << "CHAVE_ACESSO"
                                 << "serie";
    QTest::newRow("individuo") << "MapaIndividuo" << 23 << "id_acabamento"
                               << "in_cod_barra_ind";
    QTest::newRow("carcaca peso lote") << "MapaCarcacaPesoLote" << 5 << "DATA_ABATE"
                                       << "in_nr_lote_abate";
    QTest::newRow("carcaca peso") << "MapaCarcacaPeso" << 4 << "DATA_ABATE"
                                  << "in_peso";
    QTest::newRow("carcaca lote") << "MapaCarcacaLote" << 4 << "DATA_ABATE"
                                  << "in_nr_lote_abate";
    QTest::newRow("fornecedor") << "MapaFornecedorSequencia" << 8 << "data_abate"
                                << "v_nr_escala_abate";
    QTest::newRow("lado carcaca") << "MapaLadoCarcaca" << 4 << "dt_abate"
                                  << "in_nr_lado";
}

void TstFieldMaps::entriesInOrder() {
    QFETCH(QString, map);
    QFETCH(int, count);
    QFETCH(QString, firstKey);
    QFETCH(QString, lastApiKey);

    const FieldMap* fieldMap = mapNamed(map);
    QVERIFY(fieldMap);
    // Stops the test on a wrong count, before count - 1 is used as a position.
    QCOMPARE(fieldMap->count(), count);
    QCOMPARE(fieldMap->keyAt(0), firstKey);
    QCOMPARE(fieldMap->at(count - 1).NomeColunaAPI(), lastApiKey);
    // The key of every pair is the entry's own column name.
    for (int i = 0; i < count; ++i)
        QCOMPARE(fieldMap->keyAt(i), fieldMap->at(i).NomeColunaDataSet());
}

// For keys that are not found, the last two columns are only fillers and are not compared.
void TstFieldMaps::lookupByKey_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index"); // -1: not found
    QTest::addColumn<QString>("apiKey");
    QTest::addColumn<int>("type");

    QTest::newRow("same case") << "MapaIndividuo"
                               << "data_abate" << 3 << "in_dt_abate" << int(tpDate);
    QTest::newRow("other case") << "MapaIndividuo"
                                << "DATA_ABATE" << 3 << "in_dt_abate" << int(tpDate);
    QTest::newRow("numeric type") << "MapaIndividuo"
                                  << "Peso" << 20 << "in_peso" << int(tpNumeric);
    // Several entries of this map have a single blank as their column name; the lookup stops at
    // the first, at position 6.
    QTest::newRow("first blank wins") << "MapaEscalaAbate"
                                      << " " << 6 << "faz_num_lar_lau" << int(tpString);
    QTest::newRow("upper-case map, lower-case key")
        << "MapaCarcacaPesoLote"
        << "id_lote_ecotrace" << 4 << "in_nr_lote_abate" << int(tpString);
    QTest::newRow("absent") << "MapaLadoCarcaca"
                            << "nr_banda" << -1 << "" << 0;
    // The key is not trimmed or padded, so an empty text does not match the blank entries.
    QTest::newRow("empty is not blank") << "MapaEscalaAbate"
                                        << "" << -1 << "" << 0;
}

void TstFieldMaps::lookupByKey() {
    QFETCH(QString, map);
    QFETCH(QString, key);
    QFETCH(int, index);
    QFETCH(QString, apiKey);
    QFETCH(int, type);

    const FieldMap* fieldMap = mapNamed(map);
    QCOMPARE(fieldMap->indexOf(key), index);
    const TDeDadosParaJSON* entry = fieldMap->find(key);
    // indexOf() and find() must agree: a null pointer exactly when the index is -1.
    QCOMPARE(entry != nullptr, index >= 0);
    if (entry) {
        QCOMPARE(entry->NomeColunaAPI(), apiKey);
        QCOMPARE(int(entry->TipoDoCampoJSON()), type);
    }
}

// A lookup by " " gives only the first of these five entries, so code that needs the others has to
// go by position. The expected list is in map order.
void TstFieldMaps::blankColumnsAreAllReachableByPosition() {
    QStringList blankApiKeys;
    for (int i = 0; i < MapaEscalaAbate->count(); ++i) {
        if (MapaEscalaAbate->keyAt(i) == QLatin1String(" "))
            blankApiKeys << MapaEscalaAbate->at(i).NomeColunaAPI();
    }
    QCOMPARE(blankApiKeys,
             QStringList({QStringLiteral("faz_num_lar_lau"), QStringLiteral("faz_num_licenca_ambiental"),
                          QStringLiteral("faz_num_licenca_operacao"), QStringLiteral("faz_num_sisbov"),
                          QStringLiteral("dt_alteracao_escala")}));
}

void TstFieldMaps::releaseLeavesNothingAllocated() {
    // One term per map, 87 in all, the same counts as in entriesInOrder_data(); a new entry
    // changes both. The counter covers all live entries, so any left by an earlier test would show
    // here too.
    QCOMPARE(TDeDadosParaJSON::liveCount(), 36 + 3 + 23 + 5 + 4 + 4 + 8 + 4);
    releaseFieldMaps();
    QCOMPARE(TDeDadosParaJSON::liveCount(), 0);
    // The global pointers must be null again after the release, not left pointing at freed maps.
    for (const char* name :
         {"MapaEscalaAbate", "MapaNotaFiscalProdutor", "MapaIndividuo", "MapaCarcacaPesoLote",
          "MapaCarcacaPeso", "MapaCarcacaLote", "MapaFornecedorSequencia", "MapaLadoCarcaca"})
        QVERIFY2(!mapNamed(QLatin1String(name)), name);
}

QTEST_APPLESS_MAIN(TstFieldMaps)
#include "tst_FieldMaps.moc"
