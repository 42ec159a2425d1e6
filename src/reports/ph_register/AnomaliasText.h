#pragma once

#include <QString>
#include <QStringList>

namespace r10::ph {

// The anomaly codes of a half carcass as the database concatenates them (ANOMALIAS, e.g. "3,7"),
// read as the report's comma-delimited lists are read. A blank is a space or a control character.
class AnomaliasText {
public:
    // The items of the text, in order:
    // - the comma is the delimiter; blanks before and after an item are skipped;
    // - a blank inside an item ends it (what follows starts the next item): "3 7" gives 3 and 7;
    // - a text in double quotes is one item without its quotes (a doubled quote inside stands for one
    //   quote): "\"3 7\"" gives "3 7";
    // - two commas in a row, or a comma that ends the text, give an empty item: "3,,7" gives 3, "" and 7;
    //   a comma followed only by blanks gives none;
    // - an empty or blank text gives no item.
    static QStringList split(const QString& text);

    // The text without its leading and trailing blanks.
    static QString trimmed(const QString& text);

    static bool isBlank(QChar c) { return c.unicode() <= 0x20; }
};

} // namespace r10::ph
