/*
 * Binds each entry of a fixed table of Alt keys to a control found by its object name. Install
 * makes one window-wide shortcut for each control the window holds, and that shortcut presses the
 * control. For looks a control's key up in the same table, so a control's key and the key it
 * answers to stay the same.
 */
#include "WizardKeys.h"

#include <QShortcut>
#include <QWidget>
#include <array>

#include "ControlPress.h"

namespace ravelkit::WizardKeys {

namespace {

struct ControlKey {
    const char* control;  // the control's object name
    QKeyCombination key;
};

constexpr std::array Keys{
    ControlKey{"but8", Qt::ALT | Qt::Key_N},   // next
    ControlKey{"but7", Qt::ALT | Qt::Key_B},   // back (previous)
    ControlKey{"but1", Qt::ALT | Qt::Key_1},   // introduction
    ControlKey{"but2", Qt::ALT | Qt::Key_2},   // demonstration
    ControlKey{"but3", Qt::ALT | Qt::Key_3},   // create account
    ControlKey{"but4", Qt::ALT | Qt::Key_4},   // test account
    ControlKey{"but5", Qt::ALT | Qt::Key_5},   // manage account
    ControlKey{"but6", Qt::ALT | Qt::Key_6},   // exit
    ControlKey{"but11", Qt::ALT | Qt::Key_L},  // log in
};

}  // namespace

void Install(QWidget& window) {
    for (const ControlKey& key : Keys) {
        QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(key.control));
        // A control the window lacks gets no shortcut, and the rest of the table is still bound.
        if (control == nullptr) {
            continue;
        }
        auto* shortcut = new QShortcut(QKeySequence(key.key), &window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);  // a key held down presses once
        // The control is the connection's context, so the connection ends when the control is
        // destroyed.
        QObject::connect(shortcut, &QShortcut::activated, control, [control] { PressControl(*control); });
    }
}

QKeySequence For(const QWidget& control) {
    for (const ControlKey& key : Keys) {
        if (control.objectName() == QLatin1String(key.control)) {
            return QKeySequence(key.key);
        }
    }
    return {};
}

}  // namespace ravelkit::WizardKeys
