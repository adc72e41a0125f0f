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

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickTracker m_clicks;
};

}  // namespace ravelkit
