#pragma once

#include <QObject>

class QWidget;

namespace ravelkit {

// While it exists, the window and its controls take no clicks, keys, wheel turns,
// shortcuts or close requests: they are dropped, not kept for later. Painting goes on, and
// the window's other windows (its message boxes) take their input. Installed on the
// application, so that it sees events before any control does.
class BusyInputFilter final : public QObject {
    Q_OBJECT

public:
    explicit BusyInputFilter(QWidget& window);
    ~BusyInputFilter() override;
    Q_DISABLE_COPY_MOVE(BusyInputFilter)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BelongsToWindow(const QObject* watched) const;

    QWidget& m_window;
};

}  // namespace ravelkit
