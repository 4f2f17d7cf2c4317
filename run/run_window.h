// What the batch run needs from the main window, and nothing more: the status
// label, the progress bar, the stop button, the three readings of the folder
// widgets, event processing, the two message boxes, the hidden JPEG list and
// the two number fields. The window implements it with its controls; tests
// implement it with a recorder.
#pragma once

#include <string>

#include "run/window_shrink.h"

namespace fotoschlank {

enum class StatusColour { Red, BtnFace };

class RunWindow {
public:
    virtual ~RunWindow() = default;

    // Label4: setting caption or colour only marks it for painting;
    // repaintStatus() paints it at once without handling events.
    virtual void setStatusCaption(const std::string& caption) = 0;
    virtual void setStatusColour(StatusColour colour) = 0;
    virtual void repaintStatus() = 0;

    virtual void setProgressPosition(int position) = 0;  // ProgressBar1, 0..100
    virtual void setStopVisible(bool visible) = 0;       // SBuSTOP

    // ShellListView2 and ShellComboBox1.
    virtual int itemCount() const = 0;
    virtual std::string itemPath(int k) const = 0;
    virtual std::string chosenFolderPath() const = 0;

    // Handles every waiting event and returns; never waits.
    virtual void processMessages() = 0;

    // ShowMessage: title caption, no icon, "OK".
    virtual void showMessage(const std::string& text) = 0;
    // The warning question with "&Ja" and "&Nein"; true only for "&Ja".
    virtual bool askWarning(const std::string& text) = 0;

    // ListBox1, the JPEG list. jpegListItem is only asked for an index below
    // the count: nothing but the run changes the list.
    virtual void jpegListClear() = 0;
    virtual void jpegListAdd(const std::string& name) = 0;
    virtual int jpegListCount() const = 0;
    virtual std::string jpegListItem(int k) const = 0;

    // EditBildGroesse and EditDateiGroesse, read afresh at every call.
    virtual FieldTexts fieldTexts() = 0;

    // The check box "Unterordner einbeziehen", read once, when the run lists
    // the folder. A window without it runs over the chosen folder alone.
    virtual bool subfoldersChosen() { return false; }
};

}  // namespace fotoschlank
