/*
 * Holds the German help text as a static table of strings and returns it as a QStringList, one
 * entry for each string in table order.
 */
#include "ui/info_text.h"

namespace fotoschlank {

// The folder name 'Komprimiert' and the prefix 'klein_' are typed into the text by hand, so a
// change to how outputs are named must be repeated here. A sentence may run over several entries:
// "einem/mehreren " ends one and "Bytes" opens the next. Each entry needs its comma, as the
// compiler would join two neighbouring literals into one line without an error.
QStringList infoTextLines()
{
    // Trailing blanks belong to the text: several lines were broken by hand.
    static const char* const lines[] = {
        "Informationen zum JPG - Dateiformat",
        "",
        "Das JPG - Bildformat ist ein für das Internet weit verbreitetes Bildformat, da es - bei guter Bildqualität - ",
        "relativ wenig Speicherplatz benötigt. Die JPG-Dateien sind komprimierte Bilddateien und deshalb relativ ",
        "klein - im Unterschied zum BMP-Format, bei denen jeder einzelne Farbpunkt (Pixel) mit ",
        "einem/mehreren ",
        "Bytes gespeichert werden muss. Hier können Dateien schnell einige MByte groß werden ...",
        "",
        "Die Kompressionsrate einer JPG - Datei kann man erhöhen um noch kleinere Dateien zu erreichen - ",
        "allerdings auf Kosten der Bildqualität. Dies fällt meist beim Internet nicht sehr ins Gewicht im Unterschied ",
        "zu einem Foto / Bildausdruck. Andererseits wären lange Ladezeiten für Bilder beim Surfen sehr lästig ...",
        "",
        "Was macht das aufgerufene Programm?",
        "",
        "Das Programm verkleinert - wenn nötig - JPG-Dateien auf eine vorgewählte Bild- und Dateigröße.",
        "",
        "Wie wird das Programm bedient?",
        "1.\tMan wählt einen Ordner, der JPG-Dateien enthält. Die Anzahl der JPG-Dateien wird angezeigt.",
        "2.\tMan klickt auf den Schalter 'Erstelle komprimierte JPGs'",
        "3.\tDas Programm erzeugt nun im gewählten Ordner den Unterordner 'Komprimiert' und speichert ",
        "dort alle JPG-Dateien - eventuell verkleinert - unter fast demselben Namen - mit vorangestelltem 'klein_' ",
        "ab. ",
        "Das kann ein bischen Zeit dauern ...",
        "4.\tFERTIG",
        "",
        " ",
        "FEHLER BITTE DORNEWAL MITTEILEN.",
    };
    // The loop takes its length from the table, so an added line needs no count changed here. The
    // umlauts must reach fromUtf8 as UTF-8 bytes.
    QStringList result;
    for (const char* line : lines)
        result.append(QString::fromUtf8(line));
    return result;
}

}  // namespace fotoschlank
