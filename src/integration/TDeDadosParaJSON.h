#pragma once

#include "integration/TJSONTipoCampo.h"

#include <QString>

namespace r10::integration {

// One field-map entry: the dataset column that supplies a value, the JSON key it is sent under
// and its JSON type. A column name of a single blank means no column of the product fills the key.
//
// Every live entry is counted, so that the unload can be shown to leave none behind.
class TDeDadosParaJSON {
public:
    static TDeDadosParaJSON Create(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon);

    TDeDadosParaJSON(const TDeDadosParaJSON& other);
    TDeDadosParaJSON(TDeDadosParaJSON&& other) noexcept;
    TDeDadosParaJSON& operator=(const TDeDadosParaJSON& other) = default;
    TDeDadosParaJSON& operator=(TDeDadosParaJSON&& other) noexcept = default;
    ~TDeDadosParaJSON();

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    void SetNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    void SetTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

    // Entries alive in the process right now.
    static int liveCount();

private:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

} // namespace r10::integration
