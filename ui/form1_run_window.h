// The main window's controls as the batch run sees them.
#pragma once

#include "run/run_window.h"

namespace fotoschlank {

// A forward declaration is enough for the reference held below; only the implementation needs the
// whole form.
class TForm1;

// Keeps no state of its own beyond the reference to the form, so the form must outlive this
// object.
class Form1RunWindow : public RunWindow {
public:
    explicit Form1RunWindow(TForm1& form) : form_(form) {}

    void setStatusCaption(const std::string& caption) override;
    void setStatusColour(StatusColour colour) override;
    void repaintStatus() override;
    void setProgressPosition(int position) override;
    void setStopVisible(bool visible) override;
    int itemCount() const override;
    std::string itemPath(int k) const override;
    std::string chosenFolderPath() const override;
    void processMessages() override;
    void showMessage(const std::string& text) override;
    bool askWarning(const std::string& text) override;
    // The list box is itself the store of the names: jpegListItem reads back what jpegListAdd put
    // there, with rows counted from 0.
    void jpegListClear() override;
    void jpegListAdd(const std::string& name) override;
    int jpegListCount() const override;
    std::string jpegListItem(int k) const override;
    FieldTexts fieldTexts() override;
    bool subfoldersChosen() override;

private:
    TForm1& form_;
};

}  // namespace fotoschlank
