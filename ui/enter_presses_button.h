// Enter and keypad Enter press the focused button, as Space does. Qt's push
// buttons take Enter only in dialogs or as a default button, and the main
// window's buttons have no default role: Enter in an edit field presses none.
#pragma once

#include <initializer_list>

#include <QObject>

class QAbstractButton;

namespace fotoschlank {

class EnterPressesButton : public QObject {
public:
    // Watches the buttons; the filter belongs to `owner`.
    EnterPressesButton(std::initializer_list<QAbstractButton*> buttons, QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace fotoschlank
