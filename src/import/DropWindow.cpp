/*
 * A frameless window that stays on top and shows a ready or a busy picture; the user can move it,
 * resize it at its edges and hide it from a context menu. The constructor only sets window flags,
 * and Create() builds the widgets and the menu, so it must come before anything that touches the
 * picture. Presses are offered to the window system first; m_moving and m_grab carry a drag that
 * it does not take over. The kEdge border is at once the drawn frame's margin and the resize zone.
 */
#include "DropWindow.h"

#include "platform/qt/Resources.h"
#include "ui_DropWindow.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWindow>

namespace velmora {
namespace {

bool g_failCreation = false;

constexpr char kStandardSizeItem[] = "S&tandaard grootte";
constexpr char kCloseItem[] = "&Sluiten";

} // namespace

// The drop window never takes the keyboard focus: it is used with the mouse only, and when a
// window of the program closes the focus must go back to the main window, not to it.
DropWindow::DropWindow(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_ui(std::make_unique<Ui::DropWindow>()) {}

DropWindow::~DropWindow() = default;

void DropWindow::SimulateCreationFailure(bool on) {
    g_failCreation = on;
}

bool DropWindow::Create() {
    // A repeated call succeeds without building again, which would double the widgets and menu
    // items.
    if (m_created)
        return true;
    if (g_failCreation) {
        // Cleared here, so a single call fails and the next one builds the window.
        g_failCreation = false;
        return false;
    }
    m_ui->setupUi(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMinimumSize(kMinimumSize, kMinimumSize);
    // Without tracking, move events come only while a button is down and the resize cursors would
    // not appear on hovering.
    setMouseTracking(true);

    m_menu = new QMenu(this);
    QAction* standard = m_menu->addAction(QString::fromUtf8(kStandardSizeItem));
    standard->setObjectName(QStringLiteral("actionStandaardGrootte"));
    connect(standard, &QAction::triggered, this, [this] { StandardSize(); });
    QAction* close = m_menu->addAction(QString::fromUtf8(kCloseItem));
    close->setObjectName(QStringLiteral("actionSluiten"));
    // Hides the window only; its widgets, position and ready state remain for the next show.
    connect(close, &QAction::triggered, this, [this] { hide(); });

    m_created = true;
    StandardSize();
    ShowPicture();
    return true;
}

QLabel* DropWindow::GetPicture() const {
    return m_ui->afbeeldingLabel;
}

QRect DropWindow::ClientArea() const {
    return rect().adjusted(kEdge, kEdge, -kEdge, -kEdge);
}

void DropWindow::StandardSize() {
    // The edge is added on both sides, so that ClientArea() comes out kStandardSize wide and high.
    const int outer = kStandardSize + 2 * kEdge;
    resize(outer, outer);
    QPoint at = pos();
    if (const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = display->geometry();
        // Brought back only when wholly past the left or top side: with area.left() 0 and a width
        // of 100, x = -100 becomes 0, while x = -99 still shows one pixel column and stays.
        if (at.x() + width() <= area.left())
            at.setX(0);
        if (at.y() + height() <= area.top())
            at.setY(0);
    }
    move(at);
}

void DropWindow::SetReady(bool ready) {
    const bool changed = ready != m_ready;
    m_ready = ready;
    // Before Create() there is no label to draw on; the state is just kept, and Create() shows it.
    if (changed && m_created)
        ShowPicture();
}

void DropWindow::ShowPicture() {
    QLabel* picture = GetPicture();
    picture->setPixmap(BitmapResource(m_ready ? kReadyBitmap : kBusyBitmap, devicePixelRatioF()));
}

void DropWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The thin sunken edge around the picture.
    QPainter painter(this);
    const QPalette colours = palette();
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    // These lines start at 1, so the dark lines keep the top right and bottom left corner pixels.
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(width() - 1, 1, width() - 1, height() - 1);
    painter.drawLine(1, height() - 1, width() - 1, height() - 1);
}

Qt::Edges DropWindow::EdgesAt(const QPoint& position) const {
    Qt::Edges edges;
    // With a kEdge of 4 and a width of 100, x 0 to 3 is the left edge and 96 to 99 the right. A
    // corner sets two flags.
    if (position.x() < kEdge)
        edges |= Qt::LeftEdge;
    if (position.x() >= width() - kEdge)
        edges |= Qt::RightEdge;
    if (position.y() < kEdge)
        edges |= Qt::TopEdge;
    if (position.y() >= height() - kEdge)
        edges |= Qt::BottomEdge;
    return edges;
}

void DropWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The edge resizes, anywhere else moves the window, as its caption would.
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    QWindow* handle = windowHandle();
    // Returns false where the platform cannot do it, and the press falls through to the window's
    // own drag below.
    if (handle && edges && handle->startSystemResize(edges))
        return;
    if (handle && !edges && handle->startSystemMove())
        return;
    m_moving = true;
    // The pointer's offset within the window: frame at (200, 100) and press at (230, 110) give
    // (30, 10), so a pointer at (250, 115) later moves the window to (220, 105).
    m_grab = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void DropWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_moving && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_grab);
        return;
    }
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    // In a corner, left and top agree at top left (both set) and bottom right (neither set), which
    // share one diagonal; the other two corners take the opposite one.
    if ((edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge)))
        setCursor(((edges & Qt::LeftEdge) != 0) == ((edges & Qt::TopEdge) != 0)
                      ? Qt::SizeFDiagCursor
                      : Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void DropWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_moving = false;
    QDialog::mouseReleaseEvent(event);
}

void DropWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_menu)
        return;
    raise();
    activateWindow();
    // popup() returns at once; the chosen item runs through the connections made in Create().
    m_menu->popup(event->globalPos());
}

} // namespace velmora
