#pragma once

#include "lookup/pgStyle.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace r10::lookup {

// Parameters of the next Open of the multi-selection lookup dialog. The initial values are the
// values after a reset.
struct TParametrosPesquisa {
    // The caller's SELECT statement without a closing semicolon; in multiple-selection mode its
    // first column is the selection mark SEL (the constant 0).
    QString Sql;
    // Not read by the dialog (its own ResultField is).
    QVariant ResultField = 1;
    // Search column preselected, counted from 1 over the searchable columns.
    QVariant DefaultField = 2;
    // Operator preselected, counted from 1 ("Contendo").
    QVariant DefaultOperator = 3;
    // Name of the active-flag column; empty means: "ATIVO" when the statement mentions it.
    QString nomeCampoAtivo;
    // Not read by the dialog.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    // Values bound by name to the parameters of Sql (":name"), so callers never paste values into
    // the statement text.
    QVariantMap Parametros;
    // What the empty grid says when the statement has no row at all ("Nenhum lote abatido em …");
    // empty: a general text.
    QString textoSemRegistros;
};

} // namespace r10::lookup
