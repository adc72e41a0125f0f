#include "AccessibleControls.h"

#include <QAccessibleWidget>

#include "PictureButton.h"
#include "StepPage.h"

namespace ravelkit::AccessibleControls {

namespace {

// A control that opens a page or a mail. Pressed as Qt presses a button for assistive
// technology: the click follows a moment later through the event loop, so the screen
// reader has its answer before the handler runs (a handler can keep the loop busy with a
// message box for as long as the box stays open).
class AccessibleLink final : public QAccessibleWidget {
public:
    explicit AccessibleLink(PictureButton* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return link().text();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        const QStringList inherited = QAccessibleWidget::actionNames();
        return widget()->isEnabled() ? QStringList{pressAction()} + inherited : inherited;
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled()) {
            link().animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    PictureButton& link() const { return *static_cast<PictureButton*>(widget()); }
};

template <typename Class>
bool Is(const QString& key) {
    return key == QLatin1String(Class::staticMetaObject.className());
}

// Asked for every class of an object, the most derived first; answers only for ours. A
// picture button gets no answer here, and so Qt's own interface for a button.
QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (auto* control = qobject_cast<PictureButton*>(object); control != nullptr && Is<PictureButton>(key)) {
        switch (control->purpose()) {
            case PictureButton::Purpose::Link:
                return new AccessibleLink(control);
            case PictureButton::Purpose::Picture:
                return new QAccessibleWidget(control, QAccessible::Graphic);
            case PictureButton::Purpose::Button:
                break;
        }
        return nullptr;
    }
    if (auto* page = qobject_cast<StepPage*>(object); page != nullptr && Is<StepPage>(key)) {
        return new QAccessibleWidget(page, QAccessible::Pane);
    }
    return nullptr;
}

}  // namespace

void Install() {
    QAccessible::installFactory(Factory);
}

}  // namespace ravelkit::AccessibleControls
