#pragma once

#include <QLabel>

#include "ClickTracker.h"

namespace ravelkit {

// A text label that reports clicks, for the links on the step pages. Its text is
// always plain: an account name or password holding '<' must not turn it into markup.
class ClickLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);

    // A link opens something when clicked; assistive technology announces it as a link.
    void setLink(bool link) { m_link = link; }
    bool isLink() const { return m_link; }

    // A press that does not come from the mouse (a key, assistive technology): the same
    // click, when the label can take one, that is when it is shown and enabled. Returns
    // whether it clicked.
    bool activate();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickTracker m_clicks;
    bool m_link = false;
};

}  // namespace ravelkit
