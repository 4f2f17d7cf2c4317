/*
 * Stores each mode as its entry's item data, so mode() reads the choice back whatever the entry's
 * label or position; the constructor selects the first entry.
 */
#include "ui/metadata_choice.h"

namespace fotoschlank {

MetadataChoice::MetadataChoice(QWidget* parent) : QComboBox(parent)
{
    addItem(QStringLiteral("keine"), static_cast<int>(MetadataMode::None));
    addItem(QStringLiteral("Datum und Kamera"), static_cast<int>(MetadataMode::DateAndCamera));
    addItem(QStringLiteral("alles außer Ort"), static_cast<int>(MetadataMode::WithoutLocation));
    setCurrentIndex(0);
}

MetadataMode MetadataChoice::mode() const
{
    return static_cast<MetadataMode>(currentData().toInt());
}

}  // namespace fotoschlank
