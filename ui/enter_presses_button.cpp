/*
 * An event filter on the given buttons turns a plain Enter key press into a click and passes other
 * events on.
 */
#include "ui/enter_presses_button.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace fotoschlank {

// eventFilter casts the watched object to QAbstractButton without a check, so the filter may be
// installed on buttons only.
EnterPressesButton::EnterPressesButton(std::initializer_list<QAbstractButton*> buttons, QObject* owner) : QObject(owner)
{
    for (QAbstractButton* button : buttons)
        button->installEventFilter(this);
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that bit is masked out; Enter with Shift or Ctrl is
    // left to the default handling.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // One press for a held key, as with Space.
    if (!key->isAutoRepeat())
        static_cast<QAbstractButton*>(watched)->click();
    // Repeats are consumed as well, though they do not click.
    return true;
}

}  // namespace fotoschlank
