// The main window's choice "Metadaten:": which Exif the outputs keep, in the
// window's words for the tool's three modes. It starts at "keine" (the
// outputs the window always wrote) and is not stored between starts.
#pragma once

#include <QComboBox>

#include "engine/exif_filter.h"

namespace fotoschlank {

class MetadataChoice : public QComboBox {
    Q_OBJECT

public:
    explicit MetadataChoice(QWidget* parent = nullptr);

    // The mode of the entry shown now.
    MetadataMode mode() const;
};

}  // namespace fotoschlank
