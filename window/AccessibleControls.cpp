#include "AccessibleControls.h"

#include <QAccessibleWidget>
#include <QMetaObject>

#include "ClickLabel.h"
#include "ControlPress.h"
#include "PictureBox.h"
#include "Unit1.h"
#include "WizardKeys.h"

namespace ravelkit::AccessibleControls {

namespace {

// A control of ours that may take clicks. Its role is read from the control each time,
// not fixed when the interface is made: Qt makes it as soon as the control is named or
// given a text, before the window has said what the control is for. A control that is
// pressable has a press action that runs its click handler, and names its key.
class AccessibleClickable : public QAccessibleWidget {
public:
    explicit AccessibleClickable(QWidget* control) : QAccessibleWidget(control) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = role() == QAccessible::Link;
        return state;
    }

    QStringList actionNames() const override {
        const QStringList inherited = QAccessibleWidget::actionNames();
        return pressable() ? QStringList{pressAction()} + inherited : inherited;
    }

    // The press waits for the event loop: assistive technology asks over the bus and
    // must have its answer before the handler runs, since a handler can keep the loop
    // busy with a message box for as long as the box stays open.
    void doAction(const QString& action) override {
        if (action != pressAction() || !pressable()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Qt drops the call when the control is gone before it runs.
        QMetaObject::invokeMethod(
            widget(), [control = widget()] { PressControl(*control); }, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        const QKeySequence key = WizardKeys::For(*widget());
        if (action == pressAction() && pressable() && !key.isEmpty()) {
            return {key.toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

protected:
    bool pressable() const {
        const QAccessible::Role kind = role();
        return kind == QAccessible::PushButton || kind == QAccessible::Link;
    }
};

// A picture: a push button, a link, or a graphic to look at.
class AccessiblePicture final : public AccessibleClickable {
public:
    explicit AccessiblePicture(PictureBox* picture) : AccessibleClickable(picture) {}

    QAccessible::Role role() const override {
        switch (static_cast<const PictureBox*>(widget())->purpose()) {
            case PictureBox::Purpose::Button:
                return QAccessible::PushButton;
            case PictureBox::Purpose::Link:
                return QAccessible::Link;
            case PictureBox::Purpose::Picture:
                break;
        }
        return QAccessible::Graphic;
    }
};

// A label: a link, or a text to read, named by its text, that names its buddy field.
class AccessibleLabel final : public AccessibleClickable {
public:
    explicit AccessibleLabel(ClickLabel* label) : AccessibleClickable(label) {}

    QAccessible::Role role() const override { return label().isLink() ? QAccessible::Link : QAccessible::StaticText; }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && label().accessibleName().isEmpty()) {
            return label().text();
        }
        return AccessibleClickable::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        auto relations = AccessibleClickable::relations(match);
        if ((match & QAccessible::Labelled) != 0 && label().buddy() != nullptr) {
            if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(label().buddy())) {
                relations.append({field, QAccessible::Labelled});
            }
        }
        return relations;
    }

private:
    const ClickLabel& label() const { return *static_cast<const ClickLabel*>(widget()); }
};

template <typename Class>
bool Is(const QString& key) {
    return key == QLatin1String(Class::staticMetaObject.className());
}

// Asked for every class of an object, the most derived first; answers only for ours.
QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (auto* picture = qobject_cast<PictureBox*>(object); picture != nullptr && Is<PictureBox>(key)) {
        return new AccessiblePicture(picture);
    }
    if (auto* label = qobject_cast<ClickLabel*>(object); label != nullptr && Is<ClickLabel>(key)) {
        return new AccessibleLabel(label);
    }
    if (auto* form = qobject_cast<TForm1*>(object); form != nullptr && Is<TForm1>(key)) {
        return new QAccessibleWidget(form, QAccessible::Dialog);
    }
    return nullptr;
}

}  // namespace

void Install() {
    QAccessible::installFactory(Factory);
}

}  // namespace ravelkit::AccessibleControls
