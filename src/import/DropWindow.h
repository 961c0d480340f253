// The drop window: a small frameless tool window that stays on top of every
// window, without a taskbar entry, onto which the user drags received transfer files. Its
// picture shows whether it takes drops (ready, in colour) or not (busy, in grey). The left
// button moves it, its edge resizes it, the right button opens its menu ("S&tandaard
// grootte", "&Sluiten"). Enter and Escape do not close it; it lives as long as the main
// window, which creates it without a parent so that minimising the main window leaves it
// on the screen.
#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QMenu;

namespace Ui {
class DropWindow;
}

namespace velmora {

class DropWindow : public QDialog {
public:
    // The client area of the standard size, and the smallest the user can make it.
    static constexpr int kStandardSize = 31;
    static constexpr int kMinimumSize = 18;
    // The thin edge around the client area, by which the window is also resized.
    static constexpr int kEdge = 2;
    // The numbers of the ready (colour) and the busy (grey) picture among the program's
    // bitmaps.
    static constexpr int kReadyBitmap = 142;
    static constexpr int kBusyBitmap = 141;

    explicit DropWindow(QWidget* parent = nullptr);
    ~DropWindow() override;

    // Builds the window's controls and menu at the standard size; false when it cannot be made.
    bool Create();

    // Shows the ready (true) or the busy picture. The picture changes only when the state
    // does; the state always takes the value.
    void SetReady(bool ready);
    bool IsReady() const { return m_ready; }

    // Sizes the window so that its client area is 31 x 31, and brings it back onto the
    // screen when it lies wholly left of or above it.
    void StandardSize();

    QLabel* GetPicture() const;
    QRect ClientArea() const;
    // The window's own menu, as the right button opens it (for tests).
    QMenu* GetMenu() const { return m_menu; }

    // For tests: the next Create fails as if no window could be made.
    static void SimulateCreationFailure(bool on);

protected:
    void accept() override {} // Enter does not close it
    void reject() override {} // nor does Escape
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowPicture();
    Qt::Edges EdgesAt(const QPoint& position) const;

    std::unique_ptr<Ui::DropWindow> m_ui;
    QMenu* m_menu = nullptr;
    bool m_ready = true;
    bool m_created = false;
    // A move by hand, where the window manager cannot move the window itself.
    bool m_moving = false;
    QPoint m_grab;
};

} // namespace velmora
