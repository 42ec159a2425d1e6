/*
 * Creates field-map entries and keeps a process-wide count of the live ones. Each constructor adds
 * one and the destructor takes one off, so liveCount() is back at zero once the last entry is
 * gone; assignment changes no count because it makes no object.
 */
#include "integration/TDeDadosParaJSON.h"

namespace r10::integration {

namespace {
// Built and released on the thread that loads the module; read-only in between.
int s_liveEntries = 0;
} // namespace

TDeDadosParaJSON TDeDadosParaJSON::Create(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                          TJSONTipoCampo ATipoDoCampoJSon) {
    return TDeDadosParaJSON(ANomeColunaDataSet, ANomeColunaAPI, ATipoDoCampoJSon);
}

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet)
    , FNomeColunaAPI(ANomeColunaAPI)
    , FTipoDoCampoJSON(ATipoDoCampoJSon) {
    ++s_liveEntries;
}

TDeDadosParaJSON::TDeDadosParaJSON(const TDeDadosParaJSON& other)
    : FNomeColunaDataSet(other.FNomeColunaDataSet)
    , FNomeColunaAPI(other.FNomeColunaAPI)
    , FTipoDoCampoJSON(other.FTipoDoCampoJSON) {
    ++s_liveEntries;
}

// A moved-from entry still counts until its destructor runs: moving one entry into a container
// gives 2, then 1 when the source dies.
TDeDadosParaJSON::TDeDadosParaJSON(TDeDadosParaJSON&& other) noexcept
    : FNomeColunaDataSet(std::move(other.FNomeColunaDataSet))
    , FNomeColunaAPI(std::move(other.FNomeColunaAPI))
    , FTipoDoCampoJSON(other.FTipoDoCampoJSON) {
    ++s_liveEntries;
}

TDeDadosParaJSON::~TDeDadosParaJSON() {
    --s_liveEntries;
}

int TDeDadosParaJSON::liveCount() {
    return s_liveEntries;
}

} // namespace r10::integration
